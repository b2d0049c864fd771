/*
 * Converts positions and texts between LF and CR LF line breaks; positions outside the text end up
 * at its nearest end.
 */
#include "core/ui/fmx_edit_control.h"

#include <algorithm>

namespace blankor::core {

int32_t CrLfPosition(const QString& plain, int32_t position) {
  const int32_t clamped = std::clamp<int32_t>(position, 0, static_cast<int32_t>(plain.size()));
  return clamped + static_cast<int32_t>(QStringView(plain).left(clamped).count(u'\n'));
}

int32_t PlainPosition(const QString& plain, int32_t crLfPosition) {
  int32_t remaining = std::max(crLfPosition, 0);
  int32_t position = 0;
  while (position < plain.size() && remaining > 0) {
    // Both characters of a break have to fit: in "a\nb" position 3 gives 2, while 2, which lies
    // between CR and LF, stops at 1.
    remaining -= plain[position] == u'\n' ? 2 : 1;
    if (remaining >= 0)
      ++position;
  }
  return position;
}

QString ToCrLf(const QString& plain) {
  QString text = plain;
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

QString FromCrLf(const QString& text) {
  QString plain = text;
  // Pairs go first, otherwise each CR LF would become two breaks.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return plain.replace(u'\r', u'\n');
}

}  // namespace blankor::core
