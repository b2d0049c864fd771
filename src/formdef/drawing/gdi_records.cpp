/*
 * Stores a font's face name in its fixed zero-terminated array and reads it back.
 */
#include "formdef/drawing/gdi_records.h"

#include <algorithm>

namespace blankor::formdef {

void LOGFONTW::SetFaceName(QStringView name) {
  // Clears leftovers of a longer name, which the defaulted comparison would count as a difference.
  lfFaceName.fill(0);
  const auto length = std::min<qsizetype>(name.size(), LF_FACESIZE - 1);
  std::copy_n(name.utf16(), length, lfFaceName.begin());
}

QString LOGFONTW::FaceName() const {
  const auto end = std::find(lfFaceName.begin(), lfFaceName.end(), u'\0');
  return QString(reinterpret_cast<const QChar*>(lfFaceName.data()), end - lfFaceName.begin());
}

}  // namespace blankor::formdef
