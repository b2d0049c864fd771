// The section filters of the document data text: entries naming data-link
// sections by ID ("S1", "S2", …) or by name, turned into a sorted list of
// IDs.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace blankor::calc {

struct TSectionRef {
  QString id;
  QString name;
};

// With `wholeListValues`, "*" stands for every section and "*-" for every
// section but the form's dates and e-filing ones. Names become IDs; an
// entry that matches no section stays as it is and matches nothing.
QStringList MakeSectionFilter(const QStringList& entries, const std::vector<TSectionRef>& sections,
                              bool wholeListValues);

}  // namespace blankor::calc
