// Texts across the module boundary.
//
// - An argument text is `const char16_t*`: UTF-16, null-terminated, read
//   only during the call (a BSTR may be passed as one).
// - A result text is a BSTR that the callee allocates and the caller frees
//   with SysFreeString. Its layout, fixed here so that every module can
//   allocate and free alike: one block of the C heap holding a 32-bit byte
//   count, the UTF-16 units and a terminating 0; the BSTR points at the
//   first unit. A null BSTR is the empty text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace blankor {

using BSTR = char16_t*;

inline BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  void* block = std::malloc(sizeof(uint32_t) + (std::size_t{length} + 1) * sizeof(char16_t));
  if (block == nullptr)
    throw std::bad_alloc();
  const uint32_t bytes = length * static_cast<uint32_t>(sizeof(char16_t));
  std::memcpy(block, &bytes, sizeof bytes);
  auto* units = reinterpret_cast<char16_t*>(static_cast<char*>(block) + sizeof(uint32_t));
  if (text != nullptr && length > 0)
    std::memcpy(units, text, length * sizeof(char16_t));
  units[length] = 0;
  return units;
}

inline uint32_t SysStringLen(const char16_t* text) {
  if (text == nullptr)
    return 0;
  uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(uint32_t), sizeof bytes);
  return bytes / static_cast<uint32_t>(sizeof(char16_t));
}

inline void SysFreeString(BSTR text) {
  if (text != nullptr)
    std::free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

// Owns a BSTR result and frees it when it goes.
class OwnedBSTR {
 public:
  OwnedBSTR() = default;
  explicit OwnedBSTR(BSTR text) : text_(text) {}
  OwnedBSTR(OwnedBSTR&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  OwnedBSTR& operator=(OwnedBSTR&& other) noexcept {
    if (this != &other) {
      SysFreeString(text_);
      text_ = other.text_;
      other.text_ = nullptr;
    }
    return *this;
  }
  ~OwnedBSTR() { SysFreeString(text_); }

  const char16_t* data() const { return text_; }
  uint32_t size() const { return SysStringLen(text_); }

 private:
  BSTR text_ = nullptr;
};

}  // namespace blankor
