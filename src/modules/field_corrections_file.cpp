/*
 * Turns the correction sections that an ini file holds for one form into FIELDSCORRECT blocks of
 * the definition. Sections are numbered from 1 and the first one without a title ends the search,
 * so a gap in the numbers hides the sections after it. In each section the keys that start with a
 * digit become FC lines, their origin and size turned into corners.
 */
#include "modules/field_corrections_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <QDir>
#include <QFileInfo>

#include "core/ini/fast_mem_ini_file.h"
#include "core/text/unique_name.h"
#include "modules/elements/xml_escaping.h"
#include "platform/number_conversion.h"

namespace blankor::modules {

namespace {

using namespace Qt::StringLiterals;

// The place of one field: whole numbers, blanks and "~" between them.
platform::TStringList Items(const QString& value) {
  platform::TStringList items;
  items.SetDelimiter(u'~');
  items.SetQuoteChar(u'"');
  items.SetDelimitedText(value);
  return items;
}

// Text that is no number gives the fallback; callers check Count before they ask for an index.
int64_t Item(const platform::TStringList& items, qsizetype index, int32_t fallback) {
  return platform::StrToIntDef(items.Strings(index), fallback);
}

// Hundredths of a millimetre, kept within the 32-bit coordinates of a
// definition whatever numbers the file holds.
QString Scaled(int64_t tenths) {
  // Clamping before the multiplication keeps the product in range: 214748364 * 10 is 2147483640.
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max() / 10;
  return QString::number(std::clamp(tenths, -kLimit, kLimit) * 10);
}

// The FC line of one field; a field of several lines may have its own place
// under "p" and its symbol.
QString CorrectionLine(const QString& symbol, const QString& value,
                       const platform::TStringList& section) {
  platform::TStringList items = Items(value);
  int64_t factor = 1;
  if (items.Count() >= 5) {
    // The fifth number is the count of lines. A place found under "p" replaces the whole list and
    // its height is used as it stands; otherwise a height of 40 with 3 lines becomes 120.
    if (const int64_t lines = Item(items, 4, 1); lines >= 2) {
      const qsizetype own = section.IndexOfName(u'p' + symbol);
      if (own >= 0)
        items = Items(section.ValueFromIndex(own));
      else
        factor = lines;
    }
  }
  // A corner whose number the list lacks stays -1 and is written as -10.
  int64_t left = -1;
  int64_t top = -1;
  int64_t right = -1;
  int64_t bottom = -1;
  if (items.Count() >= 1)
    left = Item(items, 0, 0);
  if (items.Count() >= 2)
    top = Item(items, 1, 0);
  // The far edge is the last unit covered: 100~50~30~20 gives corners 100,50,129,69, written as
  // 1000,500,1290,690.
  if (items.Count() >= 3)
    right = Item(items, 2, 0) + left - 1;
  if (items.Count() >= 4)
    bottom = Item(items, 3, 0) * factor + top - 1;
  return u"<FC S=\""_s + QuoteToXML(symbol) + u"\"><XY>"_s + Scaled(left) + u',' + Scaled(top) +
         u',' + Scaled(right) + u',' + Scaled(bottom) + u"</XY></FC>"_s;
}

// The digit test also keeps out the "p" entries, which CorrectionLine looks up itself.
bool IsFieldKey(const QString& key) {
  return !key.isEmpty() && key.compare(u"NAZWA"_s, Qt::CaseInsensitive) != 0 &&
         key.front() >= u'0' && key.front() <= u'9';
}

}  // namespace

// Only the last suffix is replaced: forms.v2.dll gives forms.v2.KOR in the same folder.
QString FieldsCorrectionsFileName(const QString& libFileName) {
  const QFileInfo library(libFileName);
  return library.absoluteDir().absoluteFilePath(library.completeBaseName() + u".KOR"_s);
}

void AddFieldsCorrections(const QString& fileName, const QString& formSymbol,
                          platform::TStringList& S) {
  const QFileInfo file(fileName);
  // A missing or oversized file adds nothing and reports nothing; the size is checked before the
  // ini reader gets the file.
  if (!file.isFile() || file.size() > kMaxFieldsCorrectionsFileSize)
    return;
  core::TFastMemIniFile ini(fileName);
  for (int32_t n = 1;; ++n) {
    const QString section = u"korekta_%1_%2XJQ"_s.arg(formSymbol.toUpper()).arg(n);
    const QString title = ini.ReadString(section, u"nazwa"_s, QString());
    if (title.isEmpty())
      return;
    platform::TStringList lines;
    ini.ReadSectionValues(section, lines);
    // A section with no more than its title is passed over, but the numbering goes on.
    if (lines.Count() <= 1)
      continue;
    S.Add(u"<FIELDSCORRECT ID=\""_s + QuoteToXML(core::NewUniqueName(true)) + u"\" TITLE=\""_s +
          QuoteToXML(title) + u"\">"_s);
    for (qsizetype i = 0; i < lines.Count(); ++i) {
      const QString key = lines.Names(i);
      if (!IsFieldKey(key))
        continue;
      QString symbol = key;
      // Only the first "/" is changed: 12/3/4 becomes 12_3/4.
      if (const qsizetype slash = symbol.indexOf(u'/'); slash >= 0)
        symbol[slash] = u'_';
      S.Add(CorrectionLine(symbol, lines.ValueFromIndex(i), lines));
    }
    S.Add(u"</FIELDSCORRECT>"_s);
  }
}

}  // namespace blankor::modules
