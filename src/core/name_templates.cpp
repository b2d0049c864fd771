/*
 * Turns name templates into names and back. A template marks its variable part with "%N" for a
 * number, "%S" for a letter or "%T" for a Polish ordinal. ExpandNameTemplate fills the mark in,
 * MatchesNameTemplate and ExtractTemplateNumber read a name against it, and GuessNameTemplate
 * derives a template from two names by splitting them into common beginning, differing middle and
 * common end. Extraction does not compare the fixed text; that is left to MatchesNameTemplate.
 */
#include "core/name_templates.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "core/hex_text.h"
#include "core/text_utils.h"
#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Entry i is the word for i + 1, so the order matters; OrdinalText takes its upper bound from the
// size.
constexpr std::array<std::u16string_view, 20> kOrdinals = {
    u"pierwszy",  u"drugi",       u"trzeci",     u"czwarty",       u"piąty",
    u"szósty",    u"siódmy",      u"ósmy",       u"dziewiąty",     u"dziesiąty",
    u"jedenasty", u"dwunasty",    u"trzynasty",  u"czternasty",    u"piętnasty",
    u"szesnasty", u"siedemnasty", u"osiemnasty", u"dziewiętnasty", u"dwudziesty",
};

qsizetype FindPlaceholder(QStringView nameTemplate, QChar kind) {
  const QChar placeholder[] = {u'%', kind};
  return nameTemplate.indexOf(QStringView(placeholder, 2), 0, Qt::CaseInsensitive);
}

// The "%N" or else the "%S" of a template, -1 without either.
qsizetype FindNumberPlaceholder(QStringView nameTemplate, QChar& kind) {
  // The order is a preference: "%N" is taken even where a "%S" stands before it.
  for (QChar candidate : {QChar(u'N'), QChar(u'S')}) {
    const qsizetype at = FindPlaceholder(nameTemplate, candidate);
    if (at >= 0) {
      kind = candidate;
      return at;
    }
  }
  return -1;
}

QString OrdinalText(int32_t index) {
  if (index == 0)
    return {};
  if (index >= 1 && index <= static_cast<int32_t>(kOrdinals.size()))
    return QStringView(kOrdinals[static_cast<std::size_t>(index - 1)]).toString();
  return QString::number(index) + u'.';
}

QString PlaceholderText(QChar kind, int32_t index) {
  if (kind == u'N')
    return QString::number(index);
  // 1 gives "A" and 26 gives "Z". The sum is made in 64 bits because index + 64 could overflow
  // int32_t.
  if (kind == u'S')
    return QString(QChar(static_cast<char16_t>(int64_t{index} + 64)));
  return OrdinalText(index);
}

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

bool IsNumber(const QString& text, int32_t& value) {
  return TryStrToIntHex(text, value);
}

// Where the common beginning of two names may be cut, so that the digits a
// series shares stay with its numbers ("Kopia 1" of "Kopia 10", "Kopia 11").
qsizetype CutPoint(QStringView prefix, const QString& hint) {
  // Only the text before the hint's first underscore counts: "Kopia 1_2" gives the digits "1".
  const QString base = hint.section(u'_', 0, 0);
  qsizetype digitsFrom = base.size();
  while (digitsFrom > 1 && IsDigit(base[digitsFrom - 1]))
    --digitsFrom;
  const QString digits = base.mid(digitsFrom);
  if (!digits.isEmpty()) {
    const qsizetype at = prefix.indexOf(digits);
    if (at >= 0 && at + digits.size() < prefix.size())
      return at + digits.size() - 1;
    return prefix.size() - 1;
  }
  // With no digits in the hint, digits 0 to 3 at the end go back to the numbers: "Kopia 1", common
  // to "Kopia 10" and "Kopia 11", is cut at its space. A prefix made only of such digits gives -1.
  qsizetype cut = prefix.size() - 1;
  while (cut >= 0 && prefix[cut] >= u'0' && prefix[cut] <= u'3')
    --cut;
  return cut;
}

bool IsCutChar(QChar c) {
  const QChar upper = c.toUpper();
  return upper == u' ' || upper == u'.' || upper == u'Z' || upper == u'_';
}

bool EndsABaseName(QChar c) {
  return c == u' ' || c == u'.' || IsDigit(c) || c == u'Z' || c == u'_' || c == u'n' || c == u'z';
}

}  // namespace

QString ExpandNameTemplate(const QString& nameTemplate, int32_t index) {
  QString name = nameTemplate;
  for (QChar kind : {QChar(u'N'), QChar(u'S'), QChar(u'T')}) {
    const qsizetype at = FindPlaceholder(nameTemplate, kind);
    // Built from the template, not from the name made so far, so at most one placeholder is
    // replaced; with several kinds, the last of N, S, T wins.
    if (at >= 0)
      name = nameTemplate.left(at) + PlaceholderText(kind, index) + nameTemplate.mid(at + 2);
  }
  return name;
}

QString NameFromTemplate(const QString& nameTemplate, int32_t index) {
  return ExpandNameTemplate(nameTemplate, index);
}

int32_t ExtractTemplateNumber(const QString& nameTemplate, const QString& name) {
  QChar kind;
  const qsizetype at = FindNumberPlaceholder(nameTemplate, kind);
  if (at < 0)
    return 0;
  const qsizetype after = nameTemplate.size() - at - 2;
  // The number is what the fixed ends leave over. For "Kopia %N.txt" and "Kopia 12.txt", at is 6
  // and after is 4, so length is 12 - 6 - 4 = 2 and part is "12".
  const qsizetype length = name.size() - at - after;
  const QString part = at < name.size() && length > 0 ? name.mid(at, length) : QString();
  if (kind == u'N')
    return platform::StrToIntDef(part, 0);
  if (part.isEmpty())
    return 0;
  return std::max(0, part[0].unicode() - 64);
}

bool MatchesNameTemplate(const QString& name, const QString& nameTemplate) {
  QChar kind;
  const qsizetype at = FindNumberPlaceholder(nameTemplate, kind);
  if (at < 0)
    return name.compare(nameTemplate, Qt::CaseInsensitive) == 0;
  // What stands between the two ends is not checked: "Kopia x" matches "Kopia %N".
  const QStringView before = QStringView(nameTemplate).left(at);
  const QStringView after = QStringView(nameTemplate).sliced(at + 2);
  // The two ends may not share characters of the name.
  return name.size() >= before.size() + after.size() &&
         name.startsWith(before, Qt::CaseInsensitive) && name.endsWith(after, Qt::CaseInsensitive);
}

QString GuessNameTemplate(const QString& name1, const QString& name2, bool numbered,
                          const QString& hint) {
  if (name1.isEmpty() || name2.isEmpty())
    return {};
  const qsizetype size1 = name1.size();
  const qsizetype size2 = name2.size();
  qsizetype prefixSize = 0;
  while (prefixSize < size1 && prefixSize < size2 && name1[prefixSize] == name2[prefixSize])
    ++prefixSize;
  // Here name2 equals name1 or is its beginning, so it has no differing part.
  if (prefixSize == size2)
    return {};
  qsizetype suffixSize = 0;
  // Counting stops at the prefix, so the two parts cannot overlap in the shorter name.
  while (suffixSize < size1 - prefixSize && suffixSize < size2 - prefixSize &&
         name1[size1 - 1 - suffixSize] == name2[size2 - 1 - suffixSize])
    ++suffixSize;
  if (suffixSize == size2 && size1 > size2)
    return {};
  QString prefix = name1.left(prefixSize);
  const QString suffix = name1.right(suffixSize);
  QString middle1 = name1.mid(prefixSize, size1 - prefixSize - suffixSize);
  QString middle2 = name2.mid(prefixSize, size2 - prefixSize - suffixSize);
  if (!numbered && !prefix.isEmpty())
    return TrimChars(prefix, platform::CharSet(u" -"));

  int32_t number1 = 0;
  int32_t number2 = 0;
  bool accepted = false;
  // A prefix of one to three characters is accepted as it is. A longer one must end like a base
  // name or, before two numbers, equal the hint: "Raport5" and "Raport6" pass with the hint
  // "Raport" but not with "Plan".
  if (prefix.size() > 3) {
    const qsizetype cut = CutPoint(prefix, hint);
    if (cut >= 0 && IsCutChar(prefix[cut])) {
      const QString tail = prefix.mid(cut + 1);
      middle1.prepend(tail);
      middle2.prepend(tail);
      prefix.truncate(cut + 1);
    }
    if (!middle1.isEmpty() && EndsABaseName(prefix.back()))
      accepted = true;
    else if (middle1 == middle2 || (IsNumber(middle1, number1) && IsNumber(middle2, number2)))
      accepted = prefix == hint;
  } else if (!prefix.isEmpty()) {
    accepted = true;
  }
  if (!accepted && (suffix.startsWith(u' ') || suffix.startsWith(u'_')))
    accepted = true;
  if (!accepted)
    return {};

  // Only neighbours make a series: 1 and 2 give "%N", 1 and 3 an empty result. The 64-bit
  // difference cannot overflow.
  if (IsNumber(middle1, number1) && IsNumber(middle2, number2))
    return std::abs(int64_t{number1} - number2) == 1 ? prefix + u"%N"_s + suffix : QString();
  const bool letters = middle1.size() == 1 && middle2.size() == 1 && !IsNumber(middle1, number1) &&
                       !IsNumber(middle2, number2);
  if (numbered && letters)
    return std::abs(middle1[0].unicode() - middle2[0].unicode()) == 1 ? prefix + u"%S"_s + suffix
                                                                      : QString();
  // The middles are not looked up in kOrdinals: "Plan lato" and "Plan zima" also give "Plan %T".
  return prefix + u"%T"_s + suffix;
}

}  // namespace blankor::core
