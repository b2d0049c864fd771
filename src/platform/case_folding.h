// Case folding as names and IDs compare: nearly all of them are plain ASCII,
// which folds without Qt's case tables.
#pragma once

#include <QString>

namespace blankor::platform {

constexpr char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// As QString::toCaseFolded.
QString CaseFolded(const QString& text);

}  // namespace blankor::platform
