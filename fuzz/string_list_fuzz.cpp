// The string list's texts from outside: comma text and delimited text read
// into items that write back to a text reading the same items, and text
// files of any byte-order mark that save and load back the same lines.
#include <iterator>

#include <QBuffer>

#include "fuzz_support.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;
using platform::TStringList;

namespace {

QStringList Items(const TStringList& list) {
  QStringList items;
  for (qsizetype i = 0; i < list.Count(); ++i)
    items.append(list.Strings(i));
  return items;
}

void CheckCommaText(const QString& text) {
  TStringList list;
  list.SetCommaText(text);
  TStringList again;
  again.SetCommaText(list.CommaText());
  Require(Items(again) == Items(list), "comma text written reads back the same items",
          text + u" wrote "_s + list.CommaText());
}

void CheckDelimitedText(const QString& text, QChar delimiter, QChar quote, bool strict) {
  TStringList list;
  list.SetDelimiter(delimiter);
  list.SetQuoteChar(quote);
  list.SetStrictDelimiter(strict);
  list.SetDelimitedText(text);
  const QString written = list.DelimitedText();
  list.SetDelimitedText(written);
  TStringList first;
  first.SetDelimiter(delimiter);
  first.SetQuoteChar(quote);
  first.SetStrictDelimiter(strict);
  first.SetDelimitedText(text);
  Require(Items(list) == Items(first), "delimited text written reads back the same items",
          text + u" wrote "_s + written);
}

TStringList Loaded(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  TStringList list;
  list.LoadFromStream(buffer);
  return list;
}

QByteArray Saved(const TStringList& list) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  list.SaveToStream(buffer);
  return buffer.data();
}

void CheckTextFile(const QByteArray& bytes) {
  const TStringList loaded = Loaded(bytes);
  Require(loaded.Encoding() == platform::EncodingOfMark(bytes),
          "the byte-order mark chooses the encoding");
  const TStringList reloaded = Loaded(Saved(loaded));
  Require(reloaded.Encoding() == loaded.Encoding(), "a saved file keeps its encoding");
  // A byte or character the encoding cannot carry comes back replaced once,
  // and stays so.
  if (Items(loaded).join(QString()).contains(QChar::ReplacementCharacter)) {
    Require(Items(Loaded(Saved(reloaded))) == Items(reloaded),
            "lines saved and loaded again stay the same");
    return;
  }
  Require(Items(reloaded) == Items(loaded), "lines saved and loaded come back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr char16_t kDelimiters[] = {u',', u';', u' ', u'\t', u'|', u'"', u'a'};
  static constexpr char16_t kQuotes[] = {u'"', u'\'', u'|'};
  fuzz::TInput input(data, size);
  const QChar delimiter = kDelimiters[input.Byte() % std::size(kDelimiters)];
  const QChar quote = kQuotes[input.Byte() % std::size(kQuotes)];
  const bool strict = input.Flag();
  const QByteArray bytes = input.RestBytes().toByteArray();
  const QString text = fuzz::Utf8Text(bytes);

  CheckCommaText(text);
  // Blanks divide items outside strict mode, so a blank delimiter cannot
  // carry an empty item there.
  if (delimiter != quote && (strict || delimiter > u' '))
    CheckDelimitedText(text, delimiter, quote, strict);
  CheckTextFile(bytes);
  return 0;
}
