// Document data texts of stored documents: whatever a stored document holds
// is read into a field set without harm, also merged into one that has
// values, leaves it out of system-values mode, and what the field set then
// writes is a data text that reads back to itself. The same input as a text
// field's value and note comes back through the data text, line breaks and
// all.
#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/switch_fields.h"
#include "calc/fields/text_field.h"
#include "calc/values/engine_types.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::calc;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

template <class Field>
Field& Add(TFormul3Fields& doc, uint16_t number, uint16_t subNumber = 0) {
  IntfPtr<Field> field(core::New<Field>(&doc));
  field->SetnrPola(number);
  field->SetPodnumer(subNumber);
  doc.AddField(field.get());
  return *field;
}

// A document of each field kind, a switch group among them.
IntfPtr<TFormul3Fields> NewDocument() {
  IntfPtr<TFormul3Fields> doc(core::New<TFormul3Fields>());
  doc->SetDecimalSeparator(u',');
  doc->SetThousandSeparator(u' ');
  doc->SetUseThousandsSeparator(true);
  Add<TKwotaField>(*doc, 1);
  Add<TTekstField>(*doc, 2);
  Add<TDataField>(*doc, 3);
  Add<TProcentField>(*doc, 4);
  TPrzelacznikiField& group = Add<TPrzelacznikiField>(*doc, 6);
  for (uint16_t position : {1, 2}) {
    TPrzelacznikField& bit = Add<TPrzelacznikField>(*doc, 6, position);
    bit.SetIndex(position - 1);
    bit.SetChoiceGroup(1);
    group.AddBit(&bit);
  }
  return doc;
}

QString ReadAndWrite(const QString& text) {
  const IntfPtr<TFormul3Fields> doc = NewDocument();
  doc->SetAsString({}, {}, text);
  Require(!doc->GetSysValues(), "reading leaves system-values mode", text);
  return doc->GetAsString({}, {});
}

// The value as the data text gives it back: each line break, and each
// substitute for one that the value held, as CR LF; spaces as no-break
// spaces in a field that converts them.
QString ComesBack(const QString& value, bool noBreakSpaces) {
  QString back;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\r' || c == u'\n' || c == LineBreakSubstitute) {
      back += u"\r\n"_s;
      if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
        ++i;
    } else {
      back += noBreakSpaces && c == u' ' ? QChar(0x00A0) : c;
    }
  }
  return back;
}

// A value ends at a NUL, as the field text is read.
void CheckValueComesBack(const QString& text) {
  const QString value = text.left(text.indexOf(QChar(0)));
  const IntfPtr<TFormul3Fields> doc = NewDocument();
  TFormul3Field& field = *doc->PolaFormul().FieldBySymbol(u"2"_s);
  field.SetAsTekst(value);
  field.SetNotes(value);
  const IntfPtr<TFormul3Fields> copy = NewDocument();
  copy->SetAsString({}, {}, doc->GetAsString({}, {}));
  TFormul3Field& read = *copy->PolaFormul().FieldBySymbol(u"2"_s);
  Require(read.AsTekst() == ComesBack(value, read.Convert32To160()), "a value comes back", value);
  Require(read.GetNotes() == ComesBack(value, false), "a note comes back", value);
  Require(copy->GetAsString({}, {}) == doc->GetAsString({}, {}), "nothing else changes", value);
}

// A quoted item keeps whatever line breaks it holds in its one field: no
// other field is read from it.
void CheckQuotedItemStaysInItsField(const QString& text) {
  QString item = text.left(text.indexOf(QChar(0)));
  item.replace(u'"', u"\"\""_s);
  const IntfPtr<TFormul3Fields> doc = NewDocument();
  doc->SetAsString({}, {}, u"#DataVersion=1\r\n2=\"V="_s + item + u'"');
  QStringList others = doc->GetAsString({}, {}).split(u"\r\n"_s);
  others.removeIf([](const QString& line) { return line.startsWith(u"2="_s); });
  QStringList untouched = NewDocument()->GetAsString({}, {}).split(u"\r\n"_s);
  untouched.removeIf([](const QString& line) { return line.startsWith(u"2="_s); });
  Require(others == untouched && doc->ErrorCount() == 0, "a quoted item is one field's",
          others.join(u"\r\n"_s));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString text = input.RestText();
  const QString written = ReadAndWrite(text);
  const QStringList lines = written.split(u"\r\n"_s);
  Require(lines.front() == u"#DataVersion=1"_s, "the text begins with its version", written);
  for (qsizetype at = 1; at < lines.size(); ++at)
    Require(lines[at].indexOf(u'=') > 0, "every field line has a symbol", written);
  const IntfPtr<TFormul3Fields> merged = NewDocument();
  merged->SetAsString({}, {}, written);
  merged->AddAsString(text);
  Require(!merged->GetSysValues(), "merging leaves system-values mode", text);
  Require(ReadAndWrite(written) == written, "a written data text reads back to itself", written);
  CheckValueComesBack(text);
  CheckQuotedItemStaysInItsField(text);
  return 0;
}
