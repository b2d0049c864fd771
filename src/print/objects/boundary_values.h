// Values as they cross the print module's object model: status members that
// turn an exception into a failure code, texts handed out as BSTRs, and
// values carried as variants.
#pragma once

#include <utility>

#include <QString>
#include <QVariant>

#include <blankor/interface.h>
#include <blankor/ole_variant.h>
#include <blankor/wide_string.h>

namespace blankor::print {

template <class Step>
HRESULT StatusOf(Step&& step) noexcept {
  try {
    step();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// A getter fails, as on any fault inside, when the host hands no place for
// its result.
template <class Result, class Step>
HRESULT StatusOf(Result* out, Step&& step) noexcept {
  if (out == nullptr)
    return E_UNEXPECTED;
  return StatusOf(std::forward<Step>(step));
}

// An `out` text: the old one is freed, a new one stored.
void PutText(BSTR* Value, const QString& text);
QString TextOf(const char16_t* Value);

// Numbers, texts, Booleans and dates; any other value becomes its text.
void PutVariant(VARIANT* Value, const QVariant& value);
QVariant VariantValue(const VARIANT* Value);

}  // namespace blankor::print
