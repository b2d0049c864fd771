/*
 * Resolves a module's help table into an address for the form and one for each field symbol
 * listed, in a single pass over its lines.
 */
#include "calc/doc/field_help_table.h"

#include "platform/string_list.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

THelpTable ParseHelpTable(const QString& table, const QString& moduleFolder) {
  platform::TStringList lines;
  lines.SetText(table);
  QString base = lines.Values(u"nPl"_s);
  const QString index = lines.Values(u"index"_s);
  const bool anchors = !index.isEmpty();
  if (anchors)
    base += u'/' + index;
  if (!base.isEmpty() && !moduleFolder.isEmpty())
    base = (moduleFolder.endsWith(u'/') ? moduleFolder : moduleFolder + u'/') + base;
  THelpTable help{base, {}};
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString target = lines.ValueFromIndex(i);
    // With base docs/help, target p10 gives docs/help#p10 and a.htm gives docs/help/a.htm; with
    // index=i.htm both become anchors of docs/help/i.htm.
    const bool anchor = anchors || !target.toUpper().contains(u".HTM"_s);
    const QString address = base + (anchor ? u'#' : u'/') + target;
    for (const QString& symbol : lines.Names(i).split(u','))
      if (!symbol.trimmed().isEmpty())
        help.fieldURLs.emplace_back(symbol.trimmed(), address);
  }
  return help;
}

}  // namespace blankor::calc
