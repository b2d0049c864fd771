// The characters a field is shown and edited in: its own, else the
// document's, else the definition's, else the fixed ones; the profile's
// editing settings on top when editing.
#include "docview/data/field_format_chars.h"

#include <gtest/gtest.h>

#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "document_fixture.h"
#include "docview/data/document_data.h"
#include "docview/definition_loading.h"
#include "docview/services/shell_services.h"
#include "platform/format_settings.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using calc::testing_support::TestDocument;

// Field 1 has no characters of its own, field 2 has both its own, and field 3 is a date, where DC
// holds the date separator instead of the decimal one.
const QString Fields = testing_support::Definition(
    u"<DC>;</DC><FIELDSDEF><CF><S>1</S></CF><CF><S>2</S><TC>_</TC><DC>.</DC></CF>"
    "<DF><S>3</S><DC>/</DC><F>yyyy/MM/dd</F></DF></FIELDSDEF>"_s);

class FieldFormatChars : public ::testing::Test {
 protected:
  // The editing settings are shared by the whole program, so a test that changes them must not
  // leave them to the next.
  void TearDown() override { EditingFormatSettings() = {}; }

  TestDocument d;
  IntfPtr<calc::TKwotaField> plain = d.Add<calc::TKwotaField>(1);
  IntfPtr<calc::TKwotaField> own = d.Add<calc::TKwotaField>(2);
  IntfPtr<calc::TDataField> date = d.Add<calc::TDataField>(3);
  IntfPtr<IGorv5DefinicjaFormularza> definition = testing_support::Load(Fields);
};

TEST_F(FieldFormatChars, OwnThenDocumentThenDefinitionThenFixed) {
  d.Doc().SetUseThousandsSeparator(false);
  d.Doc().SetDateSeparator(u'.');
  d.Doc().SetDateFormat(u"dd.MM.yyyy"_s);
  IntfPtr<TGorv5DaneDokumentu> data(core::New<TGorv5DaneDokumentu>(&d.Doc(), u""_s, nullptr));
  struct Case {
    IGorv5DefinicjaFormularza* definition;
    IGorv5DaneDokumentu* data;
    calc::IPelvor_DataField* field;
    TFieldFormatChars expected;
  };
  // The first three rows take the sources away one by one for field 1: its decimal character is
  // the document's comma, then the definition's semicolon, then the fixed comma. A definition
  // without TC means no grouping, while having no definition at all gives the fixed dot. The last
  // two rows show a field's own characters winning over both.
  const Case cases[] = {
      {definition.get(), data.get(), plain.get(), {u',', QChar(0), u'.', u"dd.MM.yyyy"_s}},
      {definition.get(), nullptr, plain.get(), {u';', QChar(0), u'-', u"dd-MM-yyyy"_s}},
      {nullptr, nullptr, plain.get(), {u',', u'.', u'-', u"dd-MM-yyyy"_s}},
      {definition.get(), data.get(), own.get(), {u'.', u'_', u'.', u"dd.MM.yyyy"_s}},
      {definition.get(), nullptr, date.get(), {u';', QChar(0), u'/', u"yyyy/MM/dd"_s}},
  };
  for (const Case& c : cases) {
    const TFieldFormatChars chars = GetFieldFormatChars(c.definition, c.data, *c.field, false);
    EXPECT_EQ(chars.DecimalChar, c.expected.DecimalChar) << c.field->Symbol().toStdString();
    EXPECT_EQ(chars.ThousandChar, c.expected.ThousandChar) << c.field->Symbol().toStdString();
    EXPECT_EQ(chars.DateChar, c.expected.DateChar) << c.field->Symbol().toStdString();
    EXPECT_EQ(chars.DateFormat, c.expected.DateFormat) << c.field->Symbol().toStdString();
  }
}

TEST_F(FieldFormatChars, TheProfileDecidesOnlyWhileEditing) {
  // The same field is asked twice: shown, it keeps its underscore; edited, it loses grouping but
  // keeps its own decimal dot.
  EditingFormatSettings() = {true, 0, 1, false};
  const TFieldFormatChars shown = GetFieldFormatChars(definition.get(), nullptr, *own, false);
  const TFieldFormatChars edited = GetFieldFormatChars(definition.get(), nullptr, *own, true);
  EXPECT_EQ(shown.ThousandChar, u'_');
  EXPECT_EQ(edited.ThousandChar, QChar(0));
  EXPECT_EQ(edited.DecimalChar, u'.');
  const TFieldFormatChars dateEdited = GetFieldFormatChars(definition.get(), nullptr, *date, true);
  // Compared with the platform's current setting, not a literal, so the result does not depend on
  // the machine's locale.
  EXPECT_EQ(dateEdited.DateChar, platform::FormatSettings().DateSeparator);
  EXPECT_NE(dateEdited.DateFormat, u"yyyy/MM/dd"_s);
  EXPECT_TRUE(dateEdited.DateFormat.contains(u"MM"_s));
}

TEST_F(FieldFormatChars, TheAdderTextListsTheRowsOfAnAdderFieldOnly) {
  EXPECT_EQ(GetAdderText(nullptr), QString());
  // A plain number has no rows, and a date field answers nothing even when its text looks like a
  // sum.
  plain->SetInputText(u"5"_s);
  EXPECT_EQ(GetAdderText(plain.get()), QString());
  date->SetInputText(u"1=SUM(1=a)"_s);
  EXPECT_EQ(GetAdderText(date.get()), QString());

  // The quotes keep the comma of "czynsz, maj" inside one row. Each row turns round from
  // value=description to description : value, and the middle dot is passed through as typed.
  plain->SetInputText(u"5\u00B75=SUM(\"2\u00B75=czynsz, maj\",3=b)"_s);
  EXPECT_EQ(GetAdderText(plain.get()), u"Sumator:\r\nczynsz, maj : 2\u00B75\r\nb : 3"_s);
}

}  // namespace
}  // namespace blankor::docview
