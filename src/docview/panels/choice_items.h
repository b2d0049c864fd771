// The lines of a choice list as the choice window reads them: name=value
// lines whose shown part is searched, and as a tree, the lines indented by
// leading spaces under the lines before them.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace blankor::docview {

QString ChoiceNamePart(const QString& line);
QString ChoiceValuePart(const QString& line);
// The name part with Caption_Value, else the value part.
QString ChoiceShownPart(const QString& line, bool captionValue);
// A tree when any shown part begins with a space.
bool ChoiceTreeMode(const QStringList& lines, bool captionValue);

struct TChoiceNode {
  QString Text;
  // The line it stands for; -1 for a level no line gave.
  int Line = -1;
  std::vector<TChoiceNode> Children;
};

struct TChoiceTree {
  std::vector<TChoiceNode> Roots;
  // The lines that matched.
  int Matches = 0;
};

// Only the lines that contain the phrase (upper case; empty for all) and
// the levels above them.
TChoiceTree ChoiceTree(const QStringList& lines, bool captionValue, const QString& phrase);

}  // namespace blankor::docview
