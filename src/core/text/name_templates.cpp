/*
 * Fills numbered-name templates, reads the number back out of a name, and guesses the template
 * from two names. Filling and reading share the placeholder search, and PlaceholderText sets the
 * letter coding that ExtractTemplateNumber undoes. Guessing runs in a fixed order: SplitNames
 * finds what the names share, MoveCutTail returns shared digits to the differing middles, IsSeries
 * decides whether the pair counts, and SeriesTemplate picks the placeholder. The steps pass one
 * TNameParts along, and an empty text is the answer when one of them refuses.
 */
#include "core/text/name_templates.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "core/text/hex_text.h"
#include "core/text/number_texts.h"
#include "core/text/text_utils.h"
#include "platform/number_conversion.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// The ordinal of n stands at position n - 1. OrdinalText takes its upper limit from the array's
// size and writes numbers beyond it as digits with a point.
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
  // "%N" wins even when "%S" stands earlier. `kind` receives the upper-case letter whatever the
  // template's case, so callers can compare it directly; it is untouched when nothing is found.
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
  // 1 gives "A" and 26 gives "Z". The letters do not start over: 27 gives the next character code,
  // "[".
  if (kind == u'S')
    return QString(QChar(static_cast<char16_t>(int64_t{index} + 64)));
  return OrdinalText(index);
}

// Where the common beginning of two names may be cut, so that the digits a
// series shares stay with its numbers ("Kopia 1" of "Kopia 10", "Kopia 11").
qsizetype CutPoint(QStringView prefix, const QString& hint) {
  // Only the part before the first underscore counts, and its first character is never taken as a
  // digit: "AB12_3" gives "12".
  const QString base = hint.section(u'_', 0, 0);
  qsizetype digitsFrom = base.size();
  while (digitsFrom > 1 && IsDecimalDigit(base[digitsFrom - 1]))
    --digitsFrom;
  const QString digits = base.mid(digitsFrom);
  if (!digits.isEmpty()) {
    const qsizetype at = prefix.indexOf(digits);
    if (at >= 0 && at + digits.size() < prefix.size())
      return at + digits.size() - 1;
    return prefix.size() - 1;
  }
  // Steps back over closing digits from 0 to 3, so "Kopia 1" is cut at its space. A beginning made
  // only of such digits gives -1, which MoveCutTail refuses.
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
  return c == u' ' || c == u'.' || IsDecimalDigit(c) || c == u'Z' || c == u'_' || c == u'n' ||
         c == u'z';
}

// Two names as their common beginning and end and the middles that differ.
struct TNameParts {
  QString prefix;
  QString suffix;
  QString middle1;
  QString middle2;
};

// False when a name is missing or the second is all of the first's beginning or end.
bool SplitNames(const QString& name1, const QString& name2, TNameParts& parts) {
  if (name1.isEmpty() || name2.isEmpty())
    return false;
  const qsizetype size1 = name1.size();
  const qsizetype size2 = name2.size();
  qsizetype prefixSize = 0;
  while (prefixSize < size1 && prefixSize < size2 && name1[prefixSize] == name2[prefixSize])
    ++prefixSize;
  // The order of the names matters: "Kopia 1" before "Kopia 11" goes on with the middles "" and
  // "1", while the reverse order stops here, as do two equal names.
  if (prefixSize == size2)
    return false;
  qsizetype suffixSize = 0;
  // The end may use only characters the beginning left over. Otherwise "Nr 11" and "Nr 111" would
  // count the same digits twice and the lengths of the middles would go negative.
  while (suffixSize < size1 - prefixSize && suffixSize < size2 - prefixSize &&
         name1[size1 - 1 - suffixSize] == name2[size2 - 1 - suffixSize])
    ++suffixSize;
  if (suffixSize == size2 && size1 > size2)
    return false;
  parts.prefix = name1.left(prefixSize);
  parts.suffix = name1.right(suffixSize);
  parts.middle1 = name1.mid(prefixSize, size1 - prefixSize - suffixSize);
  parts.middle2 = name2.mid(prefixSize, size2 - prefixSize - suffixSize);
  return true;
}

// Gives the characters of the beginning after a cut point back to the middles.
void MoveCutTail(TNameParts& parts, const QString& hint) {
  const qsizetype cut = CutPoint(parts.prefix, hint);
  if (cut < 0 || !IsCutChar(parts.prefix[cut]))
    return;
  // For "Kopia 10" and "Kopia 11" the beginning "Kopia 1" shrinks to "Kopia " and the middles "0"
  // and "1" become "10" and "11". Without this the template would be "Kopia 1%N".
  const QString tail = parts.prefix.mid(cut + 1);
  parts.middle1.prepend(tail);
  parts.middle2.prepend(tail);
  parts.prefix.truncate(cut + 1);
}

bool BothNumbers(const TNameParts& parts, int32_t& number1, int32_t& number2) {
  return TryStrToIntHex(parts.middle1, number1) && TryStrToIntHex(parts.middle2, number2);
}

// Whether the two names look like members of one series.
bool IsSeries(const TNameParts& parts, const QString& hint) {
  int32_t number1 = 0;
  int32_t number2 = 0;
  bool series = false;
  // A beginning of more than three characters counts when it ends like a base name and the first
  // middle is not empty, or when it equals the hint and both middles are numbers. A shorter one
  // only has to exist. The test of the suffix at the end admits "1 kopia" and "2 kopia", which
  // have no common beginning.
  if (parts.prefix.size() > 3) {
    if (!parts.middle1.isEmpty() && EndsABaseName(parts.prefix.back()))
      series = true;
    else if (parts.middle1 == parts.middle2 || BothNumbers(parts, number1, number2))
      series = parts.prefix == hint;
  } else {
    series = !parts.prefix.isEmpty();
  }
  return series || parts.suffix.startsWith(u' ') || parts.suffix.startsWith(u'_');
}

QString SeriesTemplate(const TNameParts& parts, bool numbered) {
  const auto withPlaceholder = [&](const QString& placeholder) {
    return parts.prefix + placeholder + parts.suffix;
  };
  int32_t number1 = 0;
  int32_t number2 = 0;
  // Only neighbouring numbers make a series: 1 and 2 do, 1 and 3 give an empty template. The
  // difference is taken in 64 bits so that far apart numbers cannot overflow it.
  if (BothNumbers(parts, number1, number2))
    return std::abs(int64_t{number1} - number2) == 1 ? withPlaceholder(u"%N"_s) : QString();
  const bool letters = parts.middle1.size() == 1 && parts.middle2.size() == 1 &&
                       !TryStrToIntHex(parts.middle1, number1) &&
                       !TryStrToIntHex(parts.middle2, number2);
  // Single letters follow the same rule: "A" and "B" give "%S", "A" and "C" give nothing.
  if (numbered && letters) {
    const int step = parts.middle1[0].unicode() - parts.middle2[0].unicode();
    return std::abs(step) == 1 ? withPlaceholder(u"%S"_s) : QString();
  }
  // Other differing middles become "%T" without being compared with kOrdinals.
  return withPlaceholder(u"%T"_s);
}

}  // namespace

QString ExpandNameTemplate(const QString& nameTemplate, int32_t index) {
  QString name = nameTemplate;
  for (QChar kind : {QChar(u'N'), QChar(u'S'), QChar(u'T')}) {
    const qsizetype at = FindPlaceholder(nameTemplate, kind);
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
  // The name is cut by lengths alone; the text around the number is not compared. "Kopia %N.doc"
  // has 6 characters before and 4 after its placeholder, so "Kopia 12.doc" leaves "12".
  const qsizetype after = nameTemplate.size() - at - 2;
  const qsizetype length = name.size() - at - after;
  const QString part = at < name.size() && length > 0 ? name.mid(at, length) : QString();
  if (kind == u'N')
    return platform::StrToIntDef(part, 0);
  if (part.isEmpty())
    return 0;
  // "C" has the code 67 and gives 3. Only the first character counts, and codes up to 64 give 0.
  return std::max(0, part[0].unicode() - 64);
}

bool MatchesNameTemplate(const QString& name, const QString& nameTemplate) {
  QChar kind;
  const qsizetype at = FindNumberPlaceholder(nameTemplate, kind);
  // A "%T" is not searched for, so such a template is compared as plain text. With a placeholder
  // found, the characters in its place are not examined: "Kopia x" matches "Kopia %N".
  if (at < 0)
    return name.compare(nameTemplate, Qt::CaseInsensitive) == 0;
  const QStringView before = QStringView(nameTemplate).left(at);
  const QStringView after = QStringView(nameTemplate).sliced(at + 2);
  // The two ends may not share characters of the name.
  return name.size() >= before.size() + after.size() &&
         name.startsWith(before, Qt::CaseInsensitive) && name.endsWith(after, Qt::CaseInsensitive);
}

QString GuessNameTemplate(const QString& name1, const QString& name2, bool numbered,
                          const QString& hint) {
  TNameParts parts;
  if (!SplitNames(name1, name2, parts))
    return {};
  // Here the common beginning is the answer and no series test follows. Names without one go
  // through the steps below even when not numbered.
  if (!numbered && !parts.prefix.isEmpty())
    return TrimChars(parts.prefix, platform::CharSet(u" -"));
  // Has to come before IsSeries and SeriesTemplate, as both read the middles it changes.
  if (parts.prefix.size() > 3)
    MoveCutTail(parts, hint);
  if (!IsSeries(parts, hint))
    return {};
  return SeriesTemplate(parts, numbered);
}

}  // namespace blankor::core
