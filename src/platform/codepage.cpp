#include "platform/codepage.h"

#include <array>
#include <iconv.h>

#include <QHash>

namespace blankor::platform {
namespace {

// The upper half of the code page, read once from iconv. The five bytes that
// the code page leaves undefined map to the control character of the same
// value, so that every byte survives a round trip.
class Windows1250Table {
 public:
  Windows1250Table() {
    iconv_t converter = iconv_open("UTF-16LE", "WINDOWS-1250");
    for (int byte = 0x80; byte < 0x100; ++byte) {
      char in = static_cast<char>(byte);
      char16_t out = static_cast<char16_t>(byte);
      char* inPtr = &in;
      char* outPtr = reinterpret_cast<char*>(&out);
      size_t inLeft = 1;
      size_t outLeft = sizeof out;
      if (converter == reinterpret_cast<iconv_t>(-1) ||
          iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        out = static_cast<char16_t>(byte);
      toUnicode_[byte - 0x80] = out;
      toAnsi_.insert(out, static_cast<char>(byte));
    }
    if (converter != reinterpret_cast<iconv_t>(-1))
      iconv_close(converter);
  }

  char16_t ToUnicode(unsigned char byte) const {
    return byte < 0x80 ? byte : toUnicode_[byte - 0x80];
  }
  char ToAnsi(char16_t c) const {
    if (c < 0x80)
      return static_cast<char>(c);
    return toAnsi_.value(c, '?');
  }

 private:
  std::array<char16_t, 128> toUnicode_{};
  QHash<char16_t, char> toAnsi_;
};

const Windows1250Table& Table() {
  static const Windows1250Table table;
  return table;
}

}  // namespace

QByteArray ToAnsi(QStringView text) {
  const Windows1250Table& table = Table();
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    bytes[i] = table.ToAnsi(text[i].unicode());
  return bytes;
}

QString FromAnsi(QByteArrayView bytes) {
  const Windows1250Table& table = Table();
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i)
    text[i] = QChar(table.ToUnicode(static_cast<unsigned char>(bytes[i])));
  return text;
}

}  // namespace blankor::platform
