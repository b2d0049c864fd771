// The CRC-32 of zlib and ZIP accumulated over streams and string lists.
#pragma once

#include <cstdint>

#include <QIODevice>

#include "platform/string_list.h"

namespace blankor::core {

// Holds the register without the final inversion: the standard CRC-32 of
// everything fed since the last Clear is ~CRC(). Feeding is cumulative.
class TCRC32 {
 public:
  void Clear() { CRCValue = kInitialValue; }
  uint32_t CRC() const { return CRCValue; }

  // Feeds the list's text, every line followed by its line break, as UTF-16
  // little-endian bytes. Null is ignored.
  void SetLines(const platform::TStringList* lines);
  // Feeds what can be read from the current position to the end. Null is
  // ignored.
  void SetStream(QIODevice* stream);

 private:
  static constexpr uint32_t kInitialValue = 0xFFFFFFFF;

  void Feed(const char* data, qsizetype size);

  uint32_t CRCValue = kInitialValue;
};

}  // namespace blankor::core
