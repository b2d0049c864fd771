// The engine's main road with the sample declaration: the field set is
// built from the module, an edit is recalculated, checks reach their
// fields, and the values travel through the document data text.
#include <gtest/gtest.h>

#include <blankor/intf_ptr.h>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/formul3_field.h"
#include "modules/formul3_dll.h"
#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

// The file name must be set before the module is activated. The caller has to deactivate the
// module when done, as TearDown does.
IntfPtr<modules::TFormul3DLL> LoadSample(const char* path) {
  IntfPtr<modules::TFormul3DLL> module(core::New<modules::TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(path));
  module->SetActive(true);
  return module;
}

// The module comes first because the fields are built from it; InitValues then fills in its
// starting values, such as the rate in field 14 that a later test relies on.
IntfPtr<TFormul3Fields> NewDocument(modules::TFormul3DLL* module) {
  IntfPtr<TFormul3Fields> doc(core::New<TFormul3Fields>());
  doc->SetFormul3DLL(module);
  doc->InitValues();
  return doc;
}

// Keeps the order of the field's errors, so comparing two of these lists also compares their
// number and order.
QStringList ErrorTexts(IPelvor_DataField& field) {
  QStringList texts;
  for (int32_t i = 0; i < field.ErrorCount(); ++i)
    texts.append(field.GetErrors(i)->Text());
  return texts;
}

// The wide and the single-byte build of the sample take the same road.
class CalculationRoad : public ::testing::TestWithParam<const char*> {
 protected:
  // The document goes before its module is deactivated, since it was built from that module.
  // Copies made inside a test are local to its body and already released here.
  void TearDown() override {
    doc = nullptr;
    module->SetActive(false);
  }

  // The symbol must exist in the declaration: a missing one is reported by name, but the callers
  // use the result without a check of their own.
  IntfPtr<IPelvor_DataField> Field(const QString& symbol) {
    IntfPtr<IPelvor_DataField> field = doc->DataFieldBySymbol(symbol);
    EXPECT_TRUE(field) << symbol.toStdString();
    return field;
  }

  // Imitates an edit by the user: the text goes in as input, and the calculation then gets the
  // field as its sender, so dependent fields and checks are up to date on return.
  void Type(const QString& symbol, const QString& text) {
    IntfPtr<IPelvor_DataField> field = Field(symbol);
    field->SetInputText(text);
    doc->Calculate(field.get(), false, false, false, false);
  }

  // The cast relies on the document's fields being TFormul3Field objects behind the interface.
  long double Amount(const QString& symbol) {
    return static_cast<TFormul3Field*>(Field(symbol).get())->AsKwota();
  }

  // Must stay declared before the document, whose initializer uses it.
  IntfPtr<modules::TFormul3DLL> module = LoadSample(GetParam());
  IntfPtr<TFormul3Fields> doc = NewDocument(module.get());
};

TEST_P(CalculationRoad, BuildsTheTypedFieldsOfTheDeclaration) {
  ASSERT_GT(doc->DataFieldCount(), 20);
  EXPECT_EQ(Field(u"10"_s)->GetFieldValue()->ValueType(), TPelvor_ValueType::vt_Currency);
  EXPECT_EQ(Field(u"4"_s)->GetFieldValue()->ValueType(), TPelvor_ValueType::vt_Date);
  EXPECT_EQ(Field(u"6"_s)->GetFieldValue()->ValueType(), TPelvor_ValueType::vt_Bits);
  EXPECT_EQ(Field(u"6_2"_s)->GetFieldValue()->ValueType(), TPelvor_ValueType::vt_Bool);
  // The switches of group 6, such as 6_2, are reached by symbol and do not count as sub-fields,
  // unlike the parts of 21 below.
  EXPECT_EQ(Field(u"6"_s)->SubFieldCount(), 0);
  EXPECT_EQ(Field(u"21"_s)->SubFieldCount(), 2) << "22 and 23 are the parts of 21";
  EXPECT_EQ(Field(u"22"_s)->ParentField().get(), Field(u"21"_s).get());
  EXPECT_TRUE(Field(u"10"_s)->DoTabStop());
  EXPECT_FALSE(Field(u"12"_s)->DoTabStop()) << "12 is computed, not in the moving queue";
  EXPECT_LT(Field(u"10"_s)->OrderIndex(), Field(u"11"_s)->OrderIndex());
}

TEST_P(CalculationRoad, AnEditIsFollowedByItsDependentFieldsAndChecks) {
  Type(u"10"_s, u"5000"_s);
  Type(u"11"_s, u"7000"_s);
  // 5000 - 7000 = -2000: a loss is kept as a negative amount and not cut to zero.
  EXPECT_EQ(Amount(u"12"_s), -2000);
  EXPECT_EQ(Amount(u"20"_s), -2000) << "the sum of 12 and 16 follows";
  EXPECT_TRUE(ErrorTexts(*Field(u"11"_s))
                  .contains(u"Koszty uzyskania przychodów (poz. 11) są wyższe od przychodu "
                            u"(poz. 10)."_s));

  Type(u"11"_s, u"1000"_s);
  EXPECT_EQ(Amount(u"12"_s), 4000);
  Type(u"13"_s, u"2000"_s);
  EXPECT_EQ(Amount(u"15"_s), 400) << "20 % of 13, from the module's initial value of 14";
  // 12 gives 5000 - 1000 = 4000 and 16 gives 2000 - 400 = 1600, together 5600.
  EXPECT_EQ(Amount(u"20"_s), 5600) << "a sum across the two pages";
  EXPECT_EQ(Amount(u"24"_s), 5600);
  EXPECT_TRUE(ErrorTexts(*Field(u"11"_s)).isEmpty());
}

// A tax identifier stands one character to a cell of its comb of 11: a NIP
// typed with its dashes keeps its ten digits, and no valid identifier is
// found too long or wrong.
TEST_P(CalculationRoad, AValidTaxIdentifierStandsInItsCombWithoutAnError) {
  const struct {
    const char16_t* typed;
    const char16_t* shown;
  } cases[] = {{u"5260250274", u"5260250274"},
               {u"526-025-02-74", u"5260250274"},
               {u"85010112345", u"85010112345"}};
  // The cases share one document, so each identifier also replaces the one before it.
  for (const auto& c : cases) {
    Type(u"1"_s, QString::fromUtf16(c.typed));
    // A full calculation without a sender follows the edit, so the shown text and the errors are
    // checked after a run over the whole form too.
    doc->Calculate(nullptr, false, true, false, true);
    EXPECT_EQ(Field(u"1"_s)->GetOutputText(), QString::fromUtf16(c.shown));
    EXPECT_EQ(ErrorTexts(*Field(u"1"_s)), QStringList())
        << QString::fromUtf16(c.typed).toStdString();
  }
}

// Field 7 takes its list from the module. The existence check and the getter are tested apart,
// because the getter returns a usable list object even where the check says there is none.
TEST_P(CalculationRoad, TheModulesChoiceTableGivesAFieldItsList) {
  IntfPtr<IPelvor_DataField> office = Field(u"7"_s);
  EXPECT_TRUE(office->ListOfTextsToChooseExists(QString()));
  IntfPtr<IListOfTextsToChoose> offices = office->GetListOfTextsToChoose(QString());
  EXPECT_EQ(offices->GetCaption(), u"Wybierz urząd skarbowy"_s);
  ASSERT_EQ(offices->Count(), 4);
  EXPECT_EQ(offices->GetItemsCaption(0), u"1471"_s);
  EXPECT_EQ(offices->GetItemsValue(0), u"Urząd Skarbowy Warszawa-Bielany"_s);

  EXPECT_FALSE(Field(u"2"_s)->ListOfTextsToChooseExists(QString())) << "the module answers \"-\"";
  EXPECT_EQ(Field(u"2"_s)->GetListOfTextsToChoose(QString())->Count(), 0);
  // Each line of a caller's text becomes one item, so this gives two items and no caption.
  const QString own = u"Tak=1\r\nNie=0"_s;
  EXPECT_FALSE(office->ListOfTextsToChooseExists(own)) << "a caller's plain list is its own";
  IntfPtr<IListOfTextsToChoose> given = office->GetListOfTextsToChoose(own);
  EXPECT_EQ(given->Count(), 2);
  EXPECT_EQ(given->GetCaption(), QString());
  EXPECT_FALSE(Field(u"6_1"_s)->ListOfTextsToChooseExists(own)) << "a switch has none";
}

TEST_P(CalculationRoad, TheDataTextGivesAnotherDocumentTheSameValuesAndErrors) {
  Type(u"10"_s, u"5000"_s);
  Type(u"11"_s, u"7000"_s);
  const QString text = doc->GetAsString({}, {});
  EXPECT_TRUE(text.startsWith(u"#DataVersion=1\r\n"_s));

  IntfPtr<TFormul3Fields> copy = NewDocument(module.get());
  copy->SetAsString({}, {}, text);
  // Reading the text does not stand in for a run: the copy is calculated before its results and
  // errors are compared with those of the source.
  copy->Calculate(nullptr, false, false, false, false);
  for (const QString& symbol : {u"1"_s, u"10"_s, u"11"_s, u"12"_s, u"20"_s}) {
    IntfPtr<IPelvor_DataField> field = copy->DataFieldBySymbol(symbol);
    EXPECT_EQ(static_cast<TFormul3Field*>(field.get())->AsKwota(), Amount(symbol))
        << symbol.toStdString();
    EXPECT_EQ(ErrorTexts(*field), ErrorTexts(*Field(symbol))) << symbol.toStdString();
  }
  // Two empty error lists would also compare equal, so this makes sure the error of field 11
  // really arose in the copy.
  EXPECT_FALSE(ErrorTexts(*copy->DataFieldBySymbol(u"11"_s)).isEmpty());
}

// The sample's group 26 has one switch, which shares the group's user symbol.
TEST_P(CalculationRoad, WritingAndReadingGiveBackEverySavedFieldsShownText) {
  Type(u"10"_s, u"5000"_s);
  const QString text = doc->GetAsString({}, {});
  IntfPtr<TFormul3Fields> copy = NewDocument(module.get());
  copy->SetAsString({}, {}, text);
  for (const IntfPtr<TFormul3Field>& field : doc->PolaFormul().Fields()) {
    if (field->ValueType() == TPelvor_ValueType::vt_Bool)
      continue;  // a switch travels in its group's line
    // The copy is not calculated here, so its shown texts must come right from reading alone.
    EXPECT_EQ(copy->DataFieldBySymbol(field->Symbol())->GetOutputText(), field->GetOutputText())
        << field->Symbol().toStdString();
  }
  // Writing the copy out again must give the identical text, which also covers the switches
  // skipped above.
  EXPECT_EQ(copy->GetAsString({}, {}).toStdString(), text.toStdString());
}

// A check comparing two fields follows every edit of either, whichever way
// the comparison turns.
TEST_P(CalculationRoad, ACheckFollowsEveryEditOfTheFieldsItCompares) {
  // The error stands on field 11, but half of the edits are made in field 10, so the check has to
  // run again for a field that was not itself edited. The pairs of 10 and 11 run 5000/7000 with
  // the error, 8000/7000 and 8000/5000 without it, then 4000/5000 with it again.
  const QString costsAboveIncome =
      u"Koszty uzyskania przychodów (poz. 11) są wyższe od przychodu (poz. 10)."_s;
  Type(u"10"_s, u"5000"_s);
  Type(u"11"_s, u"7000"_s);
  EXPECT_TRUE(ErrorTexts(*Field(u"11"_s)).contains(costsAboveIncome));
  Type(u"10"_s, u"8000"_s);
  EXPECT_FALSE(ErrorTexts(*Field(u"11"_s)).contains(costsAboveIncome)) << "stale after 10 rose";

  Type(u"11"_s, u"5000"_s);
  EXPECT_FALSE(ErrorTexts(*Field(u"11"_s)).contains(costsAboveIncome));
  Type(u"10"_s, u"4000"_s);
  EXPECT_TRUE(ErrorTexts(*Field(u"11"_s)).contains(costsAboveIncome)) << "missed after 10 fell";
  EXPECT_EQ(Amount(u"12"_s), -1000);
}

// A line whose field text cannot be read leaves its field as it was and
// the field carries the error through the recalculations after it, until
// the field gets a value again.
TEST_P(CalculationRoad, ADamagedLineOfTheDataTextKeepsItsFieldAndItsError) {
  const QString unreadable = u"Tekstu pola nie można odczytać: cudzysłów nie został zamknięty."_s;
  Type(u"10"_s, u"5000"_s);
  // The quote opened in the line of field 10 is never closed. It must not swallow the next line,
  // so 13 still becomes 2000 while 10 keeps the typed 5000 and does not turn into 6000.
  doc->SetAsString({}, {}, u"#DataVersion=1\r\n10=\"V=6000\r\n13=V=2000"_s);
  doc->Calculate(nullptr, false, false, false, false);
  EXPECT_EQ(Amount(u"10"_s), 5000);
  EXPECT_EQ(Amount(u"13"_s), 2000) << "the lines after it are read";
  EXPECT_TRUE(ErrorTexts(*Field(u"10"_s)).contains(unreadable));
  // Errors found by checks are cleared by the next run, but this one came from reading the text,
  // so an edit of another field must leave it in place.
  Type(u"13"_s, u"2500"_s);
  EXPECT_TRUE(ErrorTexts(*Field(u"10"_s)).contains(unreadable));
  // A new value for the field itself is what takes the reading error away.
  Type(u"10"_s, u"6000"_s);
  EXPECT_FALSE(ErrorTexts(*Field(u"10"_s)).contains(unreadable));
}

// Runs each test of the suite once per build of the sample module, with the same expected values
// for both.
INSTANTIATE_TEST_SUITE_P(Kinds, CalculationRoad,
                         ::testing::Values(SAMPLE_DECLARATION_WIDE, SAMPLE_DECLARATION_ANSI),
                         ::blankor::test::TCaseNumber());

}  // namespace
}  // namespace blankor::calc
