#include "platform/case_folding.h"

#include <algorithm>

namespace blankor::platform {

QString CaseFolded(const QString& text) {
  if (!QtPrivate::isAscii(text))
    return text.toCaseFolded();
  const auto upper = std::find_if(text.begin(), text.end(),
                                  [](QChar c) { return AsciiLower(c.unicode()) != c.unicode(); });
  if (upper == text.end())
    return text;
  QString folded = text;
  QChar* units = folded.data();
  for (qsizetype i = upper - text.begin(); i < folded.size(); ++i)
    units[i] = QChar(AsciiLower(units[i].unicode()));
  return folded;
}

}  // namespace blankor::platform
