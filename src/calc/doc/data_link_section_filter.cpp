/*
 * Resolves each filter entry to section IDs and sorts the result as text, so "S10" comes before
 * "S2". Duplicates stay: "*" together with "S1" yields "S1" twice.
 */
#include "calc/doc/data_link_section_filter.h"

#include <algorithm>

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

bool IsSpecialSection(const QString& name) {
  return name == u"DATADEKLAR"_s || name == u"DATAWYPEL"_s || name == u"EDEKLARACJE"_s;
}

}  // namespace

QStringList MakeSectionFilter(const QStringList& entries, const std::vector<TSectionRef>& sections,
                              bool wholeListValues) {
  QStringList ids;
  for (const QString& entry : entries) {
    if (wholeListValues && (entry == u"*"_s || entry == u"*-"_s)) {
      for (const TSectionRef& section : sections)
        if (entry == u"*"_s || !IsSpecialSection(section.name))
          ids.append(section.id);
      continue;
    }
    // The first section of that name wins. An entry already given as an ID normally matches no
    // name and passes through unchanged.
    const auto named =
        std::find_if(sections.begin(), sections.end(),
                     [&](const TSectionRef& section) { return section.name == entry; });
    ids.append(named == sections.end() ? entry : named->id);
  }
  ids.sort();
  return ids;
}

}  // namespace blankor::calc
