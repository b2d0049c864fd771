// Text files of the original: a byte-order mark names a Unicode encoding,
// and a file without one is in the single-byte code page Windows-1250.
#pragma once

#include <algorithm>
#include <type_traits>

#include <QByteArray>
#include <QString>

namespace blankor::platform {

enum class TEncoding { Ansi, UTF8, Unicode, BigEndianUnicode };

// The encoding whose mark the bytes begin with; Ansi when there is none.
TEncoding EncodingOfMark(QByteArrayView bytes);
// Skips the encoding's own mark at the start; a second mark is text.
QString DecodeText(QByteArrayView bytes, TEncoding encoding);
QByteArray EncodeText(QStringView text, TEncoding encoding, bool writeMark);

// Lines end with CR LF, CR or LF, mixed as they come; a line end at the very
// end of the text starts no further line. Calls onLine(line, next, endedByCrLf)
// for each line of `text` (a QStringView or a QByteArrayView), `next` being
// the position after the line's end.
template <class View, class OnLine>
void ForEachLine(View text, OnLine onLine) {
  using Char = std::conditional_t<std::is_same_v<View, QStringView>, QChar, char>;
  const qsizetype size = text.size();
  // The first CR and the first LF at or after the line's start; each is
  // searched for again only once the lines have passed it, so that no part
  // of the text is searched twice whatever its line ends.
  qsizetype cr = -1;
  qsizetype lf = -1;
  const auto firstAfter = [&](qsizetype& found, char16_t c, qsizetype from) {
    if (found < from) {
      found = text.indexOf(Char(c), from);
      found = found < 0 ? size : found;
    }
    return found;
  };
  for (qsizetype start = 0; start < size;) {
    const qsizetype end = std::min(firstAfter(cr, u'\r', start), firstAfter(lf, u'\n', start));
    const bool crlf = end == cr && lf == end + 1;
    const qsizetype next = std::min(end + (crlf ? 2 : 1), size);
    onLine(text.sliced(start, end - start), next, crlf);
    start = next;
  }
}

}  // namespace blankor::platform
