#include "store/record_check.h"

#include <algorithm>

#include <QBuffer>

#include "core/text/crc32.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"

namespace blankor::store {

QString DocumentCheckValue(QStringView dateCreateText, QStringView dateModifyText,
                           QStringView data) {
  QByteArray bytes = platform::ToAnsi(dateCreateText);
  bytes += platform::ToAnsi(dateModifyText);
  bytes += platform::ToAnsi(data);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  core::TCRC32 crc;
  crc.SetStream(&buffer);
  QString digits = QString::number(crc.CRC(), 16).toUpper();
  std::reverse(digits.begin(), digits.end());
  return digits;
}

bool IsSafeFormSymbol(QStringView symbol) {
  const bool badCharacter = std::any_of(symbol.begin(), symbol.end(), [](QChar c) {
    return c.unicode() < u' ' || c.unicode() == 0x7F || c == u'/' || c == u'\\';
  });
  return !badCharacter && !symbol.contains(u"..");
}

void CheckFormSymbol(const QString& symbol) {
  if (!IsSafeFormSymbol(symbol))
    throw platform::Exception(
        QStringLiteral("Nieprawidłowy symbol formularza \"%1\": symbol nie może zawierać "
                       "ukośników, \"..\" ani znaków sterujących.")
            .arg(symbol));
}

}  // namespace blankor::store
