// How a change of the text editor's memo reaches its field: what got
// shorter goes in as it is, typing is fitted around the caret, and a paste
// is fitted whole while the part the field already held keeps its lines.
#pragma once

#include <QString>

namespace blankor::docview {

enum class TTextChange { Shortened, Typed, Pasted };

// More characters than this at once count as a paste.
inline constexpr int kMostTypedCharacters = 30;

TTextChange ClassifyTextChange(const QString& memoText, const QString& fieldText);

// The spaces of the memo's text that stand in the field's old text, at the
// same place, become non-breaking (U+00A0): the whole old text when it
// occurs in the new one, else its common beginning and its common end.
QString ProtectKeptSpaces(const QString& memoText, const QString& fieldText);

}  // namespace blankor::docview
