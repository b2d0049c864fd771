/*
 * Turns text into a form that fits on one INI line and back again, using one table of characters
 * and their three-character escapes for both directions. Keys have each character of the table
 * replaced; values are changed only where a line would break or a "%" would later read as an
 * escape. Both kinds are undone by the same function, which scans from left to right. The QString
 * overloads hand back the given text itself when nothing has to change.
 */
#include "core/ini/ini_escape.h"

#include <algorithm>
#include <array>
#include <utility>

namespace blankor::core {
namespace {

// "%" itself comes first, so that a text with an escape in it reads back as
// given.
constexpr std::array<std::pair<char16_t, QStringView>, 7> kEscapes{{
    {u'%', u"%25"},
    {u'=', u"%3D"},
    {u'[', u"%5B"},
    {u';', u"%3B"},
    {u'\r', u"%0D"},
    {u'\n', u"%0A"},
    {u'\0', u"%00"},
}};

const std::pair<char16_t, QStringView>* EscapeOfChar(QChar c) {
  const auto found = std::find_if(kEscapes.begin(), kEscapes.end(),
                                  [c](const auto& e) { return e.first == c.unicode(); });
  return found == kEscapes.end() ? nullptr : &*found;
}

// The escape that starts at `at`, or none.
const std::pair<char16_t, QStringView>* EscapeAt(QStringView text, qsizetype at) {
  // The length test comes before the slice below, which needs three characters: a "%2" at the very
  // end is plain text.
  if (text[at] != u'%' || text.size() - at < 3)
    return nullptr;
  const QStringView code = text.sliced(at, 3);
  const auto found = std::find_if(kEscapes.begin(), kEscapes.end(), [code](const auto& e) {
    return code.compare(e.second, Qt::CaseInsensitive) == 0;
  });
  return found == kEscapes.end() ? nullptr : &*found;
}

// Ends a line, or makes the reader take the file for a damaged one.
bool EndsALine(QChar c) {
  return c == u'\r' || c == u'\n' || c.isNull();
}

// Nothing of the value needs an escape.
bool StoredAsItIs(QStringView value) {
  return std::none_of(value.begin(), value.end(),
                      [](QChar c) { return EndsALine(c) || c == u'%'; });
}

bool IsControl(QChar c) {
  return c.unicode() < u' ' || c.unicode() == 0x7F;
}

}  // namespace

bool BreaksALine(QStringView text) {
  return std::any_of(text.begin(), text.end(), EndsALine);
}

QString EscapeIniKey(QStringView key) {
  QString stored;
  stored.reserve(key.size());
  for (const QChar c : key)
    if (const auto* escape = EscapeOfChar(c))
      stored += escape->second;
    else
      stored += c;
  return stored;
}

QString EscapeIniValue(QStringView value) {
  if (StoredAsItIs(value))
    return value.toString();
  QString stored;
  stored.reserve(value.size() + 8);
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    // In "50%3D" the "%" starts a known escape, so "50%253D" is stored and reads back as given;
    // the "%" of "50% off" starts none and stays. Whatever passes this test has an entry in the
    // table, so the pointer is not null.
    if (EndsALine(c) || EscapeAt(value, i) != nullptr)
      stored += EscapeOfChar(c)->second;
    else
      stored += c;
  }
  return stored;
}

QString UnescapeIni(QStringView stored) {
  if (!stored.contains(u'%'))
    return stored.toString();
  QString text;
  text.reserve(stored.size());
  for (qsizetype i = 0; i < stored.size(); ++i) {
    if (const auto* escape = EscapeAt(stored, i)) {
      text += QChar(escape->first);
      // Skips the two digits; the loop itself steps over the "%". A "%" produced here is not
      // scanned again, so "%253D" gives "%3D" and not "=".
      i += 2;
    } else {
      text += stored[i];
    }
  }
  return text;
}

QString EscapeIniValue(const QString& value) {
  return StoredAsItIs(value) ? value : EscapeIniValue(QStringView(value));
}

QString UnescapeIni(const QString& stored) {
  return stored.contains(u'%') ? UnescapeIni(QStringView(stored)) : stored;
}

bool IsPlainIniName(QStringView name) {
  return !name.isEmpty() && std::none_of(name.begin(), name.end(), IsControl) &&
         !name.contains(u'=') && name.front() != u'[' && name.front() != u';' &&
         name.front() != u' ' && name.back() != u' ';
}

}  // namespace blankor::core
