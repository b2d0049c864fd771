// Small helpers of the services' module-facing operations: texts across the
// boundary, open arrays of field numbers, and the guard that keeps every
// failure of the engine on the program's side.
#pragma once

#include <cstdint>
#include <span>

#include <QString>

#include <blankor/module_types.h>

#include "platform/codepage.h"
#include "platform/wide_text.h"

namespace blankor::calc {

// Runs an operation for a module; whatever it throws becomes `fallback`.
template <class Result, class Operation>
Result ForModule(Result fallback, Operation operation) noexcept {
  try {
    return operation();
  } catch (...) {
    return fallback;
  }
}

template <class Operation>
void ForModule(Operation operation) noexcept {
  try {
    operation();
  } catch (...) {
    // A failed request of the module leaves the document as it was.
  }
}

// A text handed to a wide operation for the length of the call.
inline const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

// Texts of single-byte modules, in the Windows-1250 code page.
inline QString FromShort(const TShortString& text) {
  const std::string_view view = text.View();
  return platform::FromAnsi(QByteArrayView(view.data(), static_cast<qsizetype>(view.size())));
}

inline QString FromAnsiText(const char* text) {
  return text == nullptr ? QString() : platform::FromAnsi(QByteArrayView(text));
}

inline TShortString ToShort(BSTR text) {
  const QByteArray ansi = platform::ToAnsi(platform::TakeBSTR(text));
  return TShortString::From(std::string_view(ansi.constData(), static_cast<size_t>(ansi.size())));
}

// An open array a module passes; a null or empty one is empty.
template <class T>
std::span<const T> OpenArray(const T* items, int32_t count) {
  return items == nullptr || count <= 0 ? std::span<const T>()
                                        : std::span<const T>(items, static_cast<size_t>(count));
}

}  // namespace blankor::calc
