// The data text an exchange file's form becomes, whatever its fields' kinds
// and values hold: one line per field, each line begun by that field's
// symbol, and read into a document it sets no field that the form does not
// name. The symbols are plain ones, as the import checks them before.
#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/text_field.h"
#include "fuzz_support.h"
#include "store/exchange_import.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;
using TValueType = store::TDataFormRW::TValueType;

namespace {

constexpr int kMaxFields = 16;

template <class Field>
void AddField(calc::TFormul3Fields& doc, uint16_t number) {
  IntfPtr<Field> field(core::New<Field>(&doc));
  field->SetnrPola(number);
  doc.AddField(field.get());
}

IntfPtr<calc::TFormul3Fields> NewDocument() {
  IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
  doc->SetDecimalSeparator(u',');
  doc->SetThousandSeparator(u' ');
  AddField<calc::TKwotaField>(*doc, 1);
  AddField<calc::TTekstField>(*doc, 2);
  AddField<calc::TDataField>(*doc, 3);
  AddField<calc::TProcentField>(*doc, 4);
  AddField<calc::TTekstField>(*doc, 5);
  return doc;
}

QString PlainSymbol(QString text) {
  text.removeIf(
      [](QChar c) { return c.unicode() >= 0x80 || (!c.isLetterOrNumber() && c != u'_'); });
  return text;
}

const QStringList kSymbols = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};

// The symbols of the fields that reading `text` gives a value.
QStringList FieldsSet(const QString& text) {
  const IntfPtr<calc::TFormul3Fields> doc = NewDocument();
  doc->SetAsString({}, {}, text);
  QStringList set;
  for (const QString& symbol : kSymbols)
    if (!doc->DataFieldBySymbol(symbol)->GetIsEmpty())
      set << symbol;
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  store::TDataFormRW form(u"F"_s, 1);
  QStringList symbols;
  fuzz::TInput fields(data, size);
  for (int i = 0; i < kMaxFields; ++i) {
    const auto type = static_cast<TValueType>(fields.Byte() % 7);
    const QString symbol = PlainSymbol(fields.Text());
    const QString value = fields.Text();
    if (symbol.isEmpty())
      break;
    form.AddField(symbol, value, type);
    symbols << symbol;
  }
  const QString text = store::ExchangeFormDataText(form);
  Require(text.isEmpty() || text.endsWith(u"\r\n"_s), "every line ends", text);
  QStringList lines = text.split(u"\r\n"_s);
  lines.removeLast();
  Require(lines.size() == form.DataFieldCount(), "a line per field", text);
  for (const QString& line : lines) {
    Require(!line.contains(u'\r') && !line.contains(u'\n'), "a line break stays inside no line",
            line);
    const qsizetype equals = line.indexOf(u'=');
    Require(equals > 0 && symbols.contains(line.left(equals)), "a line begins with a symbol", line);
  }

  // The fields a symbol names, as the document reads it ("05" names field 5).
  QStringList named;
  for (const QString& symbol : std::as_const(symbols))
    named << FieldsSet(symbol + u"=V=1"_s);
  const QStringList set = FieldsSet(text);
  for (const QString& symbol : set)
    Require(named.contains(symbol), "a field the form does not name stays empty",
            symbol + u" in\n"_s + text);
  return 0;
}
