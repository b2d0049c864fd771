// What the user types or pastes into a text or number editor: a change of
// any size is classed by its growth, the spaces a paste keeps from the old
// text become non-breaking and nothing else changes, and the hints and key
// rules take any text without harm.
#include "docview/editors/editor_hints.h"
#include "docview/editors/number_typing.h"
#include "docview/editors/typed_text_fitting.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

void CheckPaste(const QString& memoText, const QString& fieldText) {
  const qsizetype grown = memoText.size() - fieldText.size();
  const docview::TTextChange change = docview::ClassifyTextChange(memoText, fieldText);
  Require((change == docview::TTextChange::Shortened) == (grown <= 0),
          "a text that did not grow counts as shortened", memoText);
  Require((change == docview::TTextChange::Pasted) == (grown > docview::kMostTypedCharacters),
          "more than the typed limit counts as a paste", memoText);
  const QString kept = docview::ProtectKeptSpaces(memoText, fieldText);
  Require(kept.size() == memoText.size(), "the kept text is as long as the typed one", kept);
  for (qsizetype i = 0; i < kept.size(); ++i)
    Require(kept[i] == memoText[i] || (memoText[i] == u' ' && kept[i] == kNoBreakSpace),
            "only spaces become non-breaking", kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QChar decimal(char16_t{input.Byte()});
  const QChar thousand(char16_t{input.Byte()});
  const QString fieldText = input.Text();
  const QString memoText = input.Text();
  CheckPaste(memoText, fieldText);
  CheckPaste(fieldText + memoText, fieldText);
  docview::TextNeedsTextMode(memoText);
  for (const QChar c : memoText) {
    docview::KeyNeedsTextMode(c, decimal, thousand);
    const QChar typed = docview::DecimalKey(c, decimal, thousand);
    Require(typed == c || (c == u'.' && typed == decimal), "only a dot may become the decimal",
            memoText);
  }
  docview::DateHintText(fieldText, thousand, memoText);
  docview::CaptionHintText(fieldText, memoText);
  return 0;
}
