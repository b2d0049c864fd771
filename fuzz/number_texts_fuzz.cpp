// Numbers inside texts the user types: cutting a text into number and text
// pieces gives it back whole, and grouping thousands settles.
#include <iterator>

#include "core/text/number_texts.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// Feeds a fuzzed text and two separators, d for decimals and t for thousands, to the number
// functions of core, and requires properties that must hold for whatever text comes. The entry
// point takes d, t and a caret from the first three bytes and the text from the rest, hands them
// to CheckPieces and CheckGrouping and adds three checks of its own. Either separator can be the
// null character, which stands for none.
QChar Separator(uint8_t choice) {
  static constexpr char16_t kSeparators[] = {u',', u'.', u' ', u'\'', u'\u00A0', u'\0', u'-', u'x'};
  // The remainder keeps the index inside the table: byte 12 gives 12 % 8 = 4, the no-break space.
  return QChar(kSeparators[choice % std::size(kSeparators)]);
}

void CheckPieces(const QString& text, QChar d, QChar t) {
  QString joined;
  for (const core::TExtractFloatsWordRec& piece : core::ExtractFloatsWords(text, d, t)) {
    joined += piece.word;
    if (!piece.isfloat)
      continue;
    Require(!piece.word.isEmpty(), "a number piece is not empty", text);
    for (const QChar c : piece.word)
      Require(core::IsDecimalDigit(c) || c == d || c == t,
              "a number piece holds digits and separators only", piece.word);
    // With a null d this would look for two NUL characters, so the rule is checked for a real
    // separator only.
    if (!d.isNull())
      Require(!piece.word.contains(QString(2, d)),
              "a number piece has no two decimal separators in a row", piece.word);
  }
  Require(joined == text, "the pieces join to the text", text);
  Require(core::ChangeNumberSeparators(text, d, t, d, t) == text,
          "changing the separators to themselves changes nothing", text);
}

void CheckGrouping(const QString& text, QChar d, QChar t, int32_t caret) {
  // Separators left of the first digit may keep one in front for a pass.
  const QString grouped = core::GroupThousandsInText(text, d, t);
  const QString regrouped = core::GroupThousandsInText(grouped, d, t);
  Require(core::GroupThousandsInText(regrouped, d, t) == regrouped,
          "grouping settles after a second pass", text + u" gave "_s + regrouped);
  int32_t plainCaret = -1;
  int32_t regroupedCaret = -1;
  Require(core::GroupThousandsInTextEx(text, d, t, false, plainCaret) ==
              core::GroupThousandsInTextEx(grouped, d, t, false, regroupedCaret),
          "a text and its grouped form lose their groups alike", text);
  // The call can move the caret, so its starting value is kept. A start outside the text, such as
  // -1, is passed in too, but its result is not checked.
  const int32_t given = caret;
  const QString result = core::GroupThousandsInTextEx(text, d, t, caret % 2 == 0, caret);
  if (given >= 0 && given <= text.size())
    Require(caret >= 0 && caret <= result.size(), "the caret stays within the text",
            QStringLiteral("%1 in %2 became %3 in %4").arg(given).arg(text).arg(caret).arg(result));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QChar d = Separator(input.Byte());
  QChar t = Separator(input.Byte());
  // One character cannot play both parts: bytes 1 and 9 both pick the point, so t becomes null.
  if (t == d)
    t = QChar();
  // The signed cast also yields carets left of the text: byte 200 becomes -56.
  const int32_t caret = static_cast<int8_t>(input.Byte());
  const QString text = input.RestText();

  CheckPieces(text, d, t);
  CheckGrouping(text, d, t, caret);
  Require(core::RemoveSeparatorsInNumbers(text, d, t).size() <= text.size(),
          "removing separators adds nothing", text);
  Require(core::ReplaceCharInNumbers(text, d, d) == text,
          "replacing a character by itself changes nothing", text);
  Require(core::RemoveCharBetweenDigits(text, d).size() <= text.size(),
          "removing a character adds nothing", text);
  return 0;
}
