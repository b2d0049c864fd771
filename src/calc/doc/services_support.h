// Small helpers of the services' module-facing operations: texts across the
// boundary, open arrays of field numbers, and the guard that keeps every
// failure of the engine on the program's side.
#pragma once

#include <cstdint>
#include <span>

#include <QString>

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

// An open array a module passes; a null or empty one is empty.
template <class T>
std::span<const T> OpenArray(const T* items, int32_t count) {
  return items == nullptr || count <= 0 ? std::span<const T>()
                                        : std::span<const T>(items, static_cast<size_t>(count));
}

}  // namespace blankor::calc
