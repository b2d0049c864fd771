// Text files of the original: a byte-order mark names a Unicode encoding,
// and a file without one is in the single-byte code page Windows-1250.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include <QByteArray>
#include <QString>

namespace blankor::platform {

enum class TEncoding { Ansi, UTF8, Unicode, BigEndianUnicode };

// The encoding whose mark the bytes begin with; Ansi when there is none.
TEncoding EncodingOfMark(QByteArrayView bytes);
// Skips the encoding's own mark at the start; a second mark is text.
QString DecodeText(QByteArrayView bytes, TEncoding encoding);
QByteArray EncodeText(QStringView text, TEncoding encoding, bool writeMark);

// Where CR or LF (`ends`) and NUL (`nuls`) stand among the 64 characters
// from `chars`, one bit for each, lowest first; past `size` nothing counts.
struct TLineBits {
  uint64_t ends = 0;
  uint64_t nuls = 0;
};
TLineBits LineBitsAt(const char16_t* chars, qsizetype size);

// Lines end with CR LF, CR or LF, mixed as they come; a line end at the very
// end of the text starts no further line. Calls onLine(line, endedByCrLf,
// holdsNul) for each line of `text`. The text is looked at 64 characters at
// a time, whatever the length of its lines.
template <class OnLine>
void ForEachLineNotingNul(QStringView text, OnLine onLine) {
  const char16_t* chars = text.utf16();
  const qsizetype size = text.size();
  // A block's bits from its `k`th on: all for a place before it, none past it.
  const auto bitsFrom = [](qsizetype k) {
    return k >= 64 ? 0 : ~uint64_t{0} << std::max(k, qsizetype{0});
  };
  qsizetype start = 0;
  bool nulBefore = false;  // in the current line, before the block looked at
  for (qsizetype block = 0; block < size; block += 64) {
    const TLineBits bits = LineBitsAt(chars + block, size - block);
    // Only the ends from the line's start on: that drops the LF of a CR LF.
    for (uint64_t ends = bits.ends & bitsFrom(start - block); ends != 0;
         ends &= bitsFrom(start - block)) {
      const qsizetype end = block + std::countr_zero(ends);
      const bool nul =
          nulBefore ||
          (bits.nuls != 0 && (bits.nuls & bitsFrom(start - block) & ~bitsFrom(end - block)) != 0);
      const bool crlf = end + 1 < size && chars[end] == u'\r' && chars[end + 1] == u'\n';
      onLine(text.sliced(start, end - start), crlf, nul);
      start = end + (crlf ? 2 : 1);
      nulBefore = false;
    }
    nulBefore = nulBefore || (bits.nuls & bitsFrom(start - block)) != 0;
  }
  if (start < size)
    onLine(text.sliced(start), false, nulBefore);
}

template <class OnLine>
void ForEachLine(QStringView text, OnLine onLine) {
  ForEachLineNotingNul(text, [&onLine](QStringView line, bool crlf, bool) { onLine(line, crlf); });
}

}  // namespace blankor::platform
