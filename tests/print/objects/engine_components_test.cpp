/*
 * Exercises the wrapper components over the form definition model: how documents are paired with
 * definitions while a text loads, who frees a wrapped object, and what stays of a footer text
 * beyond the component that set it. The tests run inside the model fixture, so an engine object
 * left alive shows up as a failure at tear-down. The ownership tests lean on this: they delete
 * some raw engine objects themselves and leave others to the components' destructors.
 */
#include "print/objects/engine_components.h"

#include <gtest/gtest.h>

#include "../model_test_fixture.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/texts/footer_setting.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::Lines;
using testing::Rooted;

const QString kDefinition = uR"(<FDEF SYMBOL="F" VERSION="1"><GRAPH><PD ID="1"/></GRAPH></FDEF>)"_s;

// The version is fixed at 1, as in kDefinition, so the symbol alone decides whether a document
// finds its definition: F does, G does not.
QString Document(const QString& id, const QString& symbol) {
  return u"<DOCDATA ID=\"%1\"><FDS>%2</FDS><FDV>1</FDV></DOCDATA>"_s.arg(id, symbol);
}

class EngineComponentsTest : public testing::ModelTest {};

TEST_F(EngineComponentsTest, WithoutHandlerOnlyDocumentsOfLoadedDefinitionsGetOne) {
  TGorv2VCLFormuls formuls;
  ASSERT_TRUE(formuls.LoadFromStrings(
      Lines(Rooted(kDefinition + Document(u"A"_s, u"F"_s) + Document(u"B"_s, u"G"_s)))));
  ASSERT_EQ(formuls.FormulDataCount(), 2);
  EXPECT_EQ(formuls.FormulDataByID(u"A"_s)->FormulDefinition(), formuls.GetFormulDef(0));
  // A document without a definition does not fail the load. It is still counted and found by ID,
  // with a null definition and an entry in its error list.
  EXPECT_EQ(formuls.FormulDataByID(u"B"_s)->FormulDefinition(), nullptr);
  EXPECT_FALSE(formuls.FormulDataByID(u"B"_s)->ErrorsList().isEmpty());
}

TEST_F(EngineComponentsTest, AsksItsHandlerForAMissingDefinition) {
  TGorv2VCLFormuls formuls;
  QStringList asked;
  formuls.OnGetFormulDefinition = [&](TGorv2VCLFormuls* Sender, const QString& symbol,
                                      const QString& version,
                                      formdef::TGorv2FormulDefinition*& definition) {
    EXPECT_EQ(Sender, &formuls);
    asked.append(symbol + u' ' + version);
    // The answer goes back through the reference parameter. Nothing here deletes the object, and
    // it is later found as definition 0 of formuls.
    definition = new formdef::TGorv2FormulDefinition;
    definition->LoadFromStrings(Lines(Rooted(kDefinition)));
  };
  ASSERT_TRUE(formuls.LoadFromStrings(Lines(Rooted(Document(u"A"_s, u"F"_s)))));
  EXPECT_EQ(asked, QStringList{u"F 1"_s});
  EXPECT_NE(formuls.FormulDataByID(u"A"_s)->FormulDefinition(), nullptr);
  EXPECT_EQ(formuls.FormulDefinitionBySymbol(u"F"_s, u"1"_s), formuls.GetFormulDef(0));
}

TEST_F(EngineComponentsTest, AReplacedManagerIsNotFreedAndTheHeldOneIs) {
  auto* own = new formdef::TGorv2Formuls;
  {
    TGorv2VCLFormuls formuls;
    formdef::TGorv2Formuls* made = formuls.Formuls();
    formuls.SetFormuls(own);
    delete made;  // what the component made is the caller's once replaced
    EXPECT_EQ(formuls.Formuls(), own);
  }
  // `own` went with the component; the model's check at shut-down sees no
  // manager left.
}

TEST_F(EngineComponentsTest, ForgetsWrappedObjectsFreedElsewhere) {
  TGorv2VCLFormuls formuls;
  // The component has to notice this deletion: a stale pointer would be returned by the next call
  // and freed again by the destructor.
  delete formuls.Formuls();
  EXPECT_EQ(formuls.Formuls(), nullptr);

  // Declared before the painter, so the design and page it lends to the page painter stay valid
  // for longer.
  formdef::TGorv2FormulDefinition definition;
  ASSERT_TRUE(definition.LoadFromStrings(Lines(Rooted(kDefinition))));
  TGorv2VCLPagePainter painter;
  painter.SetPagePainter(
      new formdef::TGorv2PagePainter(definition.FormulDesign(), definition.PageDef(0)));
  delete painter.PagePainter();
  EXPECT_EQ(painter.PagePainter(), nullptr);

  TGorv2VCLGraphicsDefinitions graphics;
  auto* design = new formdef::TGorv2FormulDesign;
  graphics.SetGraphicDefs(design);
  auto* other = new formdef::TGorv2FormulDesign;
  // Replacing does not free the earlier design, so the test deletes it itself below.
  graphics.SetGraphicDefs(other);
  delete design;  // no longer watched: the component keeps the other one
  EXPECT_EQ(graphics.GraphicDefs(), other);
}

TEST_F(EngineComponentsTest, AnEmptyFooterTextStillSwitchesTheFooterOn) {
  TGorv2VCLFormuls formuls;
  EXPECT_FALSE(formdef::FooterTextIsSet());
  // A null string is still a setting: what counts is that the call was made, not that there is
  // text.
  formuls.SetFooterText(QString());
  EXPECT_TRUE(formuls.IsFooterText());
  EXPECT_TRUE(formdef::FooterTextIsSet());
  // The flag of a component is its own, while the one in formdef is shared. A new component
  // therefore reads false although the footer stays on.
  TGorv2VCLFormuls later;
  EXPECT_FALSE(later.IsFooterText());
  EXPECT_TRUE(formdef::FooterTextIsSet());
}

}  // namespace
}  // namespace blankor::print
