/*
 * Computes a record's check value and decides which document IDs and form symbols may be stored.
 * The yes-or-no tests hold the rules, and the Check functions turn a refusal into an exception.
 * Both kinds of name must suit an INI key, but a symbol also becomes part of a file name through
 * DataFileTableName, so it has to pass path and length rules too.
 */
#include "store/record_check.h"

#include <algorithm>

#include <QBuffer>

#include "core/ini/ini_database.h"
#include "core/ini/ini_escape.h"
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
  // A register of 0x12340 prints as "12340" and becomes "04321": zeros at the low end move to the
  // front and are kept.
  std::reverse(digits.begin(), digits.end());
  return digits;
}

QString DataFileTableName(const QString& id) {
  return QStringLiteral("D_") + id + QStringLiteral(".dta");
}

bool IsSafeFormSymbol(QStringView symbol) {
  const bool badCharacter = std::any_of(symbol.begin(), symbol.end(), [](QChar c) {
    return c.unicode() < u' ' || c.unicode() == 0x7F || c == u'/' || c == u'\\';
  });
  // Two dots are refused anywhere, so "a..b" fails while "a.b" passes this test.
  return !badCharacter && !symbol.contains(u"..") &&
         (symbol.isEmpty() || core::IsPlainIniName(symbol));
}

QString ShownFormSymbol(const QString& symbol) {
  constexpr qsizetype kShown = 40;
  // A symbol of 40 characters is shown whole; one of 41 becomes 40 plus the ellipsis.
  return symbol.size() > kShown ? symbol.left(kShown) + u'…' : symbol;
}

void CheckFormSymbol(const QString& symbol, const QString& folder) {
  // Length is tested first, on the full table name, which is 6 characters longer than the symbol.
  // The message below quotes the symbol uncut.
  if (!folder.isEmpty() && !core::TableNameFits(folder, DataFileTableName(symbol)))
    throw platform::Exception(
        QStringLiteral("Nieprawidłowy symbol formularza \"%1\": symbol jest za długi, by "
                       "nazwać plik danych w folderze \"%2\".")
            .arg(ShownFormSymbol(symbol), folder));
  if (!IsSafeFormSymbol(symbol))
    throw platform::Exception(
        QStringLiteral("Nieprawidłowy symbol formularza \"%1\": symbol nie może zawierać "
                       "ukośników, \"..\", znaku \"=\" ani znaków sterujących, zaczynać się "
                       "od \"[\" lub \";\" ani zaczynać się lub kończyć spacją.")
            .arg(symbol));
}

bool IsStorableDocumentID(QStringView id) {
  return core::IsPlainIniName(id);
}

void CheckDocumentID(const QString& id) {
  if (!IsStorableDocumentID(id))
    throw platform::Exception(
        QStringLiteral("Nieprawidłowy identyfikator dokumentu \"%1\": identyfikator nie może "
                       "być pusty, zawierać znaku \"=\" ani znaków sterujących, zaczynać się "
                       "od \"[\" lub \";\" ani zaczynać się lub kończyć spacją.")
            .arg(id));
}

}  // namespace blankor::store
