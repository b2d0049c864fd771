#include "core/text/crc32.h"

#include <array>
#include <zlib.h>

#include <QByteArray>
#include <QtEndian>

namespace blankor::core {

void TCRC32::SetLines(const platform::TStringList* lines) {
  if (lines == nullptr)
    return;
  const QString text = lines->Text();
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
  Feed(bytes.constData(), bytes.size());
}

void TCRC32::SetStream(QIODevice* stream) {
  if (stream == nullptr)
    return;
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const qint64 read = stream->read(buffer.data(), buffer.size());
    if (read <= 0)
      return;
    Feed(buffer.data(), read);
  }
}

void TCRC32::Feed(const char* data, qsizetype size) {
  // zlib inverts the register before and after each call; undo both so that
  // the register carries on uninverted.
  CRCValue = ~static_cast<uint32_t>(
      crc32_z(~CRCValue, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
}

}  // namespace blankor::core
