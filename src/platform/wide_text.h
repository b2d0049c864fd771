// Conversions between QString and the texts of the module boundary.
#pragma once

#include <QString>

#include <blankor/wide_string.h>

namespace blankor::platform {

inline QString FromWide(const char16_t* text) {
  return text == nullptr ? QString() : QString::fromUtf16(text);
}

inline BSTR ToBSTR(QStringView text) {
  return SysAllocStringLen(text.utf16(), static_cast<uint32_t>(text.size()));
}

// Reads a BSTR result and frees it.
inline QString TakeBSTR(BSTR text) {
  const OwnedBSTR owned(text);
  return QString(reinterpret_cast<const QChar*>(owned.data()), owned.size());
}

}  // namespace blankor::platform
