#include "platform/case_folding.h"

#include <algorithm>

#include <QChar>
#include <QHashSeed>

namespace blankor::platform {

QString CaseFolded(const QString& text) {
  if (!QtPrivate::isAscii(text))
    return text.toCaseFolded();
  const auto upper = std::find_if(text.begin(), text.end(),
                                  [](QChar c) { return AsciiLower(c.unicode()) != c.unicode(); });
  if (upper == text.end())
    return text;
  QString folded = text;
  QChar* units = folded.data();
  for (qsizetype i = upper - text.begin(); i < folded.size(); ++i)
    units[i] = QChar(AsciiLower(units[i].unicode()));
  return folded;
}

namespace {

// The unit as the case-insensitive comparison folds it: on its own, except
// a low surrogate after a high one, which stands for the folded code point.
char32_t Folded(char16_t unit, char16_t before) noexcept {
  if (unit < 0x80)
    return AsciiLower(unit);
  if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(before))
    return QChar::toCaseFolded(QChar::surrogateToUcs4(before, unit));
  return QChar::toCaseFolded(char32_t{unit});
}

// FNV-1a over the folded units, then mixed so that the low bits a table
// uses depend on every bit.
std::size_t FoldedHash(QStringView name, std::size_t seed) noexcept {
  std::size_t hash = seed ^ 0xcbf29ce484222325U;
  char16_t before = 0;
  for (const QChar c : name) {
    hash = (hash ^ Folded(c.unicode(), before)) * 0x100000001b3U;
    before = c.unicode();
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdU;
  return hash ^ (hash >> 33);
}

}  // namespace

TNoCaseName::TNoCaseName(QStringView name) noexcept
    : name_(name), hash_(FoldedHash(name, QHashSeed::globalSeed())) {}

bool operator==(const TNoCaseName& a, const TNoCaseName& b) noexcept {
  // Folding keeps the number of units, so names of other lengths differ.
  return a.hash_ == b.hash_ && a.name_.size() == b.name_.size() &&
         a.name_.compare(b.name_, Qt::CaseInsensitive) == 0;
}

}  // namespace blankor::platform
