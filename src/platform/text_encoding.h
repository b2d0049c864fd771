// Text files of the original: a byte-order mark names a Unicode encoding,
// and a file without one is in the single-byte code page Windows-1250.
#pragma once

#include <algorithm>

#include <QByteArray>
#include <QString>

namespace blankor::platform {

enum class TEncoding { Ansi, UTF8, Unicode, BigEndianUnicode };

// The encoding whose mark the bytes begin with; Ansi when there is none.
TEncoding EncodingOfMark(QByteArrayView bytes);
// Skips the encoding's own mark at the start; a second mark is text.
QString DecodeText(QByteArrayView bytes, TEncoding encoding);
QByteArray EncodeText(QStringView text, TEncoding encoding, bool writeMark);

// The position of the first CR or LF at or after `from`, or the text's size.
qsizetype LineEndAfter(QStringView text, qsizetype from);

// Lines end with CR LF, CR or LF, mixed as they come; a line end at the very
// end of the text starts no further line. Calls onLine(line, endedByCrLf)
// for each line of `text`.
template <class OnLine>
void ForEachLine(QStringView text, OnLine onLine) {
  const qsizetype size = text.size();
  for (qsizetype start = 0; start < size;) {
    const qsizetype end = LineEndAfter(text, start);
    const bool crlf = end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n';
    onLine(text.sliced(start, end - start), crlf);
    start = std::min(end + (crlf ? 2 : 1), size);
  }
}

}  // namespace blankor::platform
