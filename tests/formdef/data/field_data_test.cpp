/*
 * Checks what a field's value remembers, how a list finds and owns values, and how a document
 * identifies itself. Values are tied to a document and may hold a reference to a field definition,
 * so several tests compare the number of live engine objects before and after to see that nothing
 * is left over or kept too long.
 */
#include "formdef/data/field_data.h"

#include <gtest/gtest.h>

#include "../figures/design_fixtures.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using enum TDataState;

// Sets the decimal character and leaves the other parameters as they are passed in.
class TDocument : public TGorv2CustomFormulData {
 public:
  void GetDefaultParams(TRDefaultParams& params) override { params.DecimalChar = u","_s; }
};

class FieldDataTest : public DesignTest {
 protected:
  // The value has no definition, just a document. It is returned bare and has to be handed to a
  // list that will release it.
  TGorv2CustomFieldData* NewValue(const QString& symbol) {
    auto* value = new TGorv2CustomFieldData(nullptr, &document);
    value->SetSymbol(symbol);
    return value;
  }

  // The document goes before the design does. The reference below dangles from then on and must
  // not be used.
  void ReleaseDesign() override {
    document_.reset();
    DesignTest::ReleaseDesign();
  }

  std::unique_ptr<TDocument> document_ = std::make_unique<TDocument>();
  // Has to stay declared after the pointer: members are initialised in order of declaration, and
  // the other way round this would bind before the document exists.
  TDocument& document = *document_;
};

TEST_F(FieldDataTest, ValueAndVisibleTextKeepTheirFlags) {
  TGorv2CustomFieldData value(nullptr, &document);
  value.SetValue(0, 12);
  EXPECT_EQ(value.State(), TDataStates(ds_Modified));
  value.ClearModified();
  value.SetValueVisible(0, u"dwanaście"_s);
  EXPECT_EQ(value.GetValueVisible(0), u"dwanaście"_s);
  // Without a formula of its own, the value answers its visible text here; once a formula is set,
  // as further down, that one is answered.
  EXPECT_EQ(value.GetFormula(0), u"dwanaście"_s);
  value.ClearModified();
  // The same visible text again is no change, so the flag just cleared stays clear.
  value.SetValueVisible(0, u"dwanaście"_s);
  EXPECT_FALSE(value.Modified());

  // The same value again: not modified, but the visible text is dropped.
  value.SetValue(0, 12);
  EXPECT_FALSE(value.Modified());
  EXPECT_EQ(value.GetValueVisible(0), u"12"_s);
  value.SetFormula(0, u"P_1+P_2"_s);
  EXPECT_EQ(value.GetFormula(0), u"P_1+P_2"_s);
  EXPECT_FALSE(value.Modified());
}

TEST_F(FieldDataTest, ValueKeepsItsDefinitionAlive) {
  const qsizetype before = LiveEngineObjectsCount();
  auto* definition = new TGorv2StringFieldDefinition;
  {
    TGorv2CustomFieldData value(definition, &document);
    // The value holds the one reference there is. When it goes at the end of the block the
    // definition goes too, so the pointer is not used afterwards.
    EXPECT_EQ(definition->RefCount(), 1);
  }
  EXPECT_EQ(LiveEngineObjectsCount(), before);
}

TEST_F(FieldDataTest, ListFindsValuesBySymbolWhateverTheCase) {
  const qsizetype before = LiveEngineObjectsCount();
  TGorv2DataList list;
  TGorv2CustomFieldData* first = NewValue(u"P_1"_s);
  TGorv2CustomFieldData* second = NewValue(u"p_1"_s);
  list.Add(first);
  list.Add(NewValue(u"P_2"_s));
  list.Insert(0, second);
  // After the insertion the order is p_1, P_1, P_2.
  EXPECT_EQ(list.ItemBySymbol(u"P_2"_s), list.Items(2));
  // The first match in the list wins, not the one whose letter case agrees.
  EXPECT_EQ(list.ItemBySymbol(u"P_1"_s), second);
  // Remove answers the index the value had and also releases it: the test never frees it, yet the
  // count of live objects is back at its start at the end.
  EXPECT_EQ(list.Remove(second), 0);
  EXPECT_EQ(list.ItemBySymbol(u"p_1"_s), first);
  EXPECT_EQ(list.ItemBySymbol(u"P_3"_s), nullptr);

  // The list owns its values outright.
  BasicAddRef(first);
  // The extra reference does not keep the value alive, so the pointer is dead after this call.
  list.Clear();
  EXPECT_EQ(LiveEngineObjectsCount(), before);
}

TEST_F(FieldDataTest, DocumentKeepsTheIDItWasGiven) {
  const QString id = document.DataID();
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(document.DataID(), id);
  // Two documents never asked for the same ID must not share one.
  EXPECT_NE(TDocument().DataID(), id);

  QObject outside;
  // The object is a local of the test, so the document is merely lent it. It is found by name in
  // any letter case, and an unknown name gives null.
  document.ExternalData()->SetObjects(u"Kartoteka"_s, &outside);
  EXPECT_EQ(document.ExternalData()->Objects(u"KARTOTEKA"_s), &outside);
  EXPECT_EQ(document.ExternalData()->Objects(u"Inne"_s), nullptr);
}

}  // namespace
}  // namespace blankor::formdef
