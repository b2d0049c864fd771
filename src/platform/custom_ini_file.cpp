/*
 * Builds the typed reads and writes, and the section queries, on the few text operations that a
 * derived class supplies. Numbers, flags and binary data pass through ReadString and WriteString
 * as text, so storage stays wholly with the derived class. Section nesting exists only in the
 * names, split here at backslashes.
 */
#include "platform/custom_ini_file.h"

#include "platform/number_conversion.h"

namespace blankor::platform {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Keeps the first occurrence, so names stay in the order they were met.
void AddOnce(TStringList& strings, const QString& name) {
  if (strings.IndexOf(name) < 0)
    strings.Add(name);
}

}  // namespace

// The empty default isn't a number, so a missing value ends in the fallback just as malformed text
// does.
int32_t TCustomIniFile::ReadInteger(const QString& section, const QString& ident,
                                    int32_t fallback) {
  return StrToIntDef(ReadString(section, ident, QString()), fallback);
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value) {
  WriteString(section, ident, QString::number(value));
}

// Text that isn't a number, such as "yes", gives the fallback.
bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool fallback) {
  return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

qint64 TCustomIniFile::ReadBinaryStream(const QString& section, const QString& name,
                                        QIODevice& value) {
  const QByteArray hex = ReadString(section, name, QString()).toLatin1();
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  // An odd last digit is ignored: "4A4" yields the single byte 0x4A.
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0)
      break;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes.isEmpty() ? 0 : value.write(bytes);
}

void TCustomIniFile::WriteBinaryStream(const QString& section, const QString& name,
                                       QIODevice& value) {
  WriteString(section, name, QString::fromLatin1(value.readAll().toHex().toUpper()));
}

void TCustomIniFile::ReadSections(const QString& section, TStringList& strings) {
  ReadSubSections(section, strings, false);
}

void TCustomIniFile::ReadSubSections(const QString& section, TStringList& strings, bool recurse) {
  TStringList all;
  ReadSections(all);
  // The trailing backslash keeps section "A" from matching "AB\C". An empty section gives an empty
  // prefix, which matches every name and so lists from the top level.
  const QString prefix = section.isEmpty() ? QString() : section + u'\\';
  strings.BeginUpdate();
  strings.Clear();
  for (qsizetype i = 0; i < all.Count(); ++i) {
    const QString& name = all.Strings(i);
    if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() == prefix.size())
      continue;
    const QString rest = name.mid(prefix.size());
    // For section "A" and the name "A\B\C", rest is "B\C". With recurse this loop adds "B" and the
    // line below adds "B\C"; without it only "B" is added. A parent is thus listed even when no
    // section of its own exists.
    for (qsizetype end = rest.indexOf(u'\\'); recurse && end >= 0;
         end = rest.indexOf(u'\\', end + 1))
      AddOnce(strings, rest.left(end));
    AddOnce(strings, recurse ? rest : rest.section(u'\\', 0, 0));
  }
  strings.EndUpdate();
}

// Looks for the name rather than the text, so an ident with an empty value can still be found.
bool TCustomIniFile::ValueExists(const QString& section, const QString& ident) {
  TStringList names;
  ReadSection(section, names);
  return names.IndexOf(ident) >= 0;
}

bool TCustomIniFile::SectionExists(const QString& section) {
  TStringList names;
  ReadSection(section, names);
  return names.Count() > 0;
}

}  // namespace blankor::platform
