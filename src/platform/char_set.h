// A set of character codes 0 to 255; a character above 255 is never a member.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <QChar>

namespace blankor::platform {

class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::u16string_view members) {
    for (char16_t c : members)
      Include(c);
  }

  // Both ends belong to the set, and first above last gives an empty one. The counter is wider
  // than char16_t, so the loop also ends when last is 0xFFFF.
  static constexpr CharSet Range(char16_t first, char16_t last) {
    CharSet set;
    for (char32_t c = first; c <= last; ++c)
      set.Include(static_cast<char16_t>(c));
    return set;
  }

  // Code 65 sets bit 1 of word 1; codes from 256 up are dropped silently.
  constexpr void Include(char16_t c) {
    if (c < 256)
      words_[c / 64] |= uint64_t{1} << (c % 64);
  }
  constexpr bool Contains(QChar c) const {
    const char16_t code = c.unicode();
    return code < 256 && (words_[code / 64] >> (code % 64) & 1) != 0;
  }

  // Takes a by value, so the caller's set stays unchanged.
  friend CharSet operator|(CharSet a, const CharSet& b) {
    for (std::size_t i = 0; i < a.words_.size(); ++i)
      a.words_[i] |= b.words_[i];
    return a;
  }

 private:
  std::array<uint64_t, 4> words_{};
};

}  // namespace blankor::platform
