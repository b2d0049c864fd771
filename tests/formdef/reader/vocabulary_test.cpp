/*
 * Checks the table of class and key names against the three registers that are filled from it when
 * the form definition model starts. One test walks the whole table and looks each name up in the
 * register its entry names; others pin totals, duplicate flags, chosen codes and types, and the
 * separation of the registers. The registers can be used only while the model is running, so the
 * fixture starts it before each test and shuts it down afterwards.
 */
#include "formdef/reader/vocabulary.h"

#include <gtest/gtest.h>

#include "formdef/engine/form_definition_model.h"
#include "formdef/reader/param_conversion.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;

// Copies by length, so the view needs no terminating zero. The cast relies on QChar having the
// size and layout of a UTF-16 code unit.
QString Text(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Data leaves the switch and shares the final return, which gives the function a result on every
// path.
TGorv2ClassesRegister& Governing(TVocabularyRegister governing) {
  switch (governing) {
    case TVocabularyRegister::Documents:
      return DocumentsRegister();
    case TVocabularyRegister::Graphics:
      return GraphicsRegister();
    case TVocabularyRegister::Data:
      break;
  }
  return DataRegister();
}

class VocabularyTest : public testing::Test {
 protected:
  void SetUp() override { StartFormDefinitionModel(); }
  void TearDown() override { ShutDownFormDefinitionModel(); }
};

TEST_F(VocabularyTest, EveryNameOfTheTableIsFoundInItsRegister) {
  for (const TVocabularyClass& entry : FormDefinitionVocabulary()) {
    const TGorv2ClassesRegister& target = Governing(entry.governing);
    const QString basicClass = Text(entry.className);
    for (const std::u16string_view name : entry.names) {
      // A list of names may hold empty places, which are not names to look up.
      if (name.empty())
        continue;
      EXPECT_EQ(target.ClassByKeyName(Text(name)), basicClass) << basicClass.toStdString();
      // Lookups ignore case, for classes here and for the types of keys below.
      EXPECT_EQ(target.ClassByKeyName(Text(name).toLower()), basicClass);
    }
    // Shared keys are looked up under the entry's own class, just like the keys it lists itself.
    for (const auto& keys : {entry.sharedKeys, entry.keys}) {
      for (const TVocabularyKey& key : keys) {
        for (const std::u16string_view name : key.names) {
          if (name.empty())
            continue;
          EXPECT_EQ(target.ValueIDByName(basicClass, Text(name)), key.code)
              << basicClass.toStdString() << " " << Text(name).toStdString();
          EXPECT_EQ(target.ValueTypeByName(basicClass, Text(name).toLower()), key.type);
        }
      }
    }
  }
}

TEST_F(VocabularyTest, TheTableHoldsTheWholeVocabulary) {
  qsizetype classes = 0;
  qsizetype keys = 0;
  for (const TVocabularyClass& entry : FormDefinitionVocabulary()) {
    ++classes;
    // Shared keys count once for every class that uses them. A class or key added to the table
    // changes these totals, and the expected numbers have to follow.
    keys += static_cast<qsizetype>(entry.sharedKeys.size() + entry.keys.size());
  }
  EXPECT_EQ(classes, 39);
  EXPECT_EQ(keys, 219);
}

TEST_F(VocabularyTest, DefinitionsAndDocumentDataCarryTheDuplicateFlag) {
  // The flag is found through any name of the class and in any case, long or short.
  for (const QString& name : {u"fdef"_s, u"Fdef"_s, u"FORMDEFINITION"_s}) {
    EXPECT_EQ(DocumentsRegister().ClassByKeyName(name), u"TGorv2FormulDefinition"_s);
    EXPECT_TRUE(DocumentsRegister().DuplicateByKeyName(name));
  }
  EXPECT_TRUE(DocumentsRegister().DuplicateByKeyName(u"DOCDATA"_s));
  EXPECT_FALSE(DocumentsRegister().DuplicateByKeyName(u"GRAPH"_s));
  EXPECT_FALSE(GraphicsRegister().DuplicateByKeyName(u"PEN"_s));
}

struct KeyCase {
  TVocabularyRegister governing;
  QString basicClass;
  QString name;
  int32_t code;
  uint16_t type;
  QString shortest;
};

TEST_F(VocabularyTest, KeysHaveTheirCodesKindsAndShortNames) {
  using enum TVocabularyRegister;
  // Names must match the table's spelling apart from case, so forms such as Vartical and
  // MarginRigthType have to stay as they are.
  const KeyCase cases[] = {
      {Documents, u"TGorv2FormulDefinition"_s, u"formversion"_s, 5, varInteger, u"FV"_s},
      {Graphics, u"TGorv2CurrencyFieldDefinition"_s, u"Min"_s, 15, varCurrency, u"N"_s},
      {Graphics, u"TGorv2FloatFieldDefinition"_s, u"X"_s, 16, varDouble, u"X"_s},
      {Graphics, u"TGorv2DateFieldDefinition"_s, u"V"_s, 14, varDate, u"V"_s},
      {Graphics, u"TGorv2StringFieldDefinition"_s, u"NoEdit"_s, 6, varBoolean, u"NE"_s},
      {Graphics, u"TGorv2Repeat"_s, u"Elements"_s, 1, varInteger, u"E"_s},
      {Graphics, u"TGorv2Pen"_s, u"JoinMitter"_s, 17, varEmpty, u"JOINMITTER"_s},
      {Graphics, u"TGorv2Brush"_s, u"Vartical"_s, 13, varEmpty, u"VARTICAL"_s},
      {Graphics, u"TGorv2Font"_s, u"Undeline"_s, 12, varEmpty, u"U"_s},
      {Graphics, u"TGorv2MemoElement"_s, u"MarginRigthType"_s, 12, varInteger, u"MGRT"_s},
      {Data, u"TGorv2DateData"_s, u"DC"_s, 12, varString, u"DC"_s},
  };
  for (const KeyCase& c : cases) {
    const TGorv2ClassesRegister& target = Governing(c.governing);
    EXPECT_EQ(target.ValueIDByName(c.basicClass, c.name), c.code) << c.name.toStdString();
    EXPECT_EQ(target.ValueTypeByName(c.basicClass, c.name), c.type) << c.name.toStdString();
    // The way back from a code gives the shortest name, in capitals: Undeline is found as code 12,
    // and code 12 returns U.
    EXPECT_EQ(target.ValueNameByID(c.basicClass, c.code), c.shortest) << c.name.toStdString();
  }
  EXPECT_EQ(GraphicsRegister().KeyNameByClass(u"TGorv2DataFieldsDefinitions"_s), u"FIELDSDEF"_s);
  EXPECT_EQ(DataRegister().KeyNameByClass(u"TGorv2DateData"_s), u"D"_s);
}

// P_FLOAT is known to the data register but not to the graphics one, so a lookup must go to the
// right register; an unknown name gives an empty string.
TEST_F(VocabularyTest, NamesOfOneRegisterAreUnknownToTheOthers) {
  EXPECT_EQ(GraphicsRegister().ClassByKeyName(u"FDEF"_s), QString());
  EXPECT_EQ(DocumentsRegister().ClassByKeyName(u"PEN"_s), QString());
  EXPECT_EQ(DataRegister().ClassByKeyName(u"PN"_s), QString());
  EXPECT_EQ(GraphicsRegister().ClassByKeyName(u"P_FLOAT"_s), QString());
  EXPECT_EQ(DataRegister().ClassByKeyName(u"P_FLOAT"_s), u"TGorv2FloatData"_s);
}

// Uses no fixture, because the model must not be running at the start.
TEST(FormDefinitionModel, RegistersExistOnlyBetweenStartAndShutDown) {
  EXPECT_THROW(GraphicsRegister(), platform::EAssertionFailed);
  StartFormDefinitionModel();
  EXPECT_THROW(StartFormDefinitionModel(), platform::EAssertionFailed);
  // The refused second start leaves the registers of the first one usable.
  EXPECT_EQ(GraphicsRegister().ClassByKeyName(u"ML"_s), u"TGorv2MemoElement"_s);
  ShutDownFormDefinitionModel();
  EXPECT_THROW(DocumentsRegister(), platform::EAssertionFailed);
}

}  // namespace
}  // namespace blankor::formdef
