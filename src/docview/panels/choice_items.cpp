/*
 * Splits name=value lines at the first equals sign and turns indented lines into a tree.
 * ChoiceTree first builds the whole tree and marks the matching nodes together with their
 * ancestors, then ShownChildren copies the marked ones into the result. A node made from a line
 * keeps that line's index, so a caller can get back to it after filtering.
 */
#include "docview/panels/choice_items.h"

#include <memory>

namespace blankor::docview {
namespace {

// The last character is not counted as indent: three spaces alone give level 2, an empty text 0.
int LeadingSpaces(const QString& text) {
  int level = 0;
  while (level < text.size() - 1 && text[level] == u' ')
    ++level;
  return level;
}

// The whole tree first, with the matches marked, then its shown part.
struct TBuildNode {
  QString text;
  int line = -1;
  bool shown = false;
  // Points back at the owner; it stays valid because children are held by pointer, so a growing
  // vector does not move them.
  TBuildNode* parent = nullptr;
  std::vector<std::unique_ptr<TBuildNode>> children;
};

std::vector<TChoiceNode> ShownChildren(const TBuildNode& node) {
  std::vector<TChoiceNode> shown;
  for (const auto& child : node.children)
    if (child->shown)
      shown.push_back({child->text, child->line, ShownChildren(*child)});
  return shown;
}

}  // namespace

QString ChoiceNamePart(const QString& line) {
  const qsizetype eq = line.indexOf(u'=');
  return eq < 0 ? line : line.left(eq);
}

QString ChoiceValuePart(const QString& line) {
  const qsizetype eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.mid(eq + 1);
}

QString ChoiceShownPart(const QString& line, bool captionValue) {
  return captionValue ? ChoiceNamePart(line) : ChoiceValuePart(line);
}

bool ChoiceTreeMode(const QStringList& lines, bool captionValue) {
  return std::any_of(lines.begin(), lines.end(), [captionValue](const QString& line) {
    return ChoiceShownPart(line, captionValue).startsWith(u' ');
  });
}

TChoiceTree ChoiceTree(const QStringList& lines, bool captionValue, const QString& phrase) {
  TBuildNode root;
  TBuildNode* current = &root;
  // The level of current, -1 at the root. After "A", the line "  B" at level 2 first gets an empty
  // node at level 1; a following "C" climbs three steps back to the root.
  int depth = -1;
  TChoiceTree tree;
  for (int i = 0; i < lines.size(); ++i) {
    const QString shown = ChoiceShownPart(lines[i], captionValue);
    const int level = LeadingSpaces(shown);
    while (depth >= level) {
      current = current->parent;
      --depth;
    }
    while (depth < level - 1) {
      auto empty = std::make_unique<TBuildNode>();
      empty->parent = current;
      current = current->children.emplace_back(std::move(empty)).get();
      ++depth;
    }
    auto node = std::make_unique<TBuildNode>();
    node->text = shown.trimmed();
    node->line = i;
    node->parent = current;
    current = current->children.emplace_back(std::move(node)).get();
    ++depth;
    if (phrase.isEmpty() || current->text.toUpper().contains(phrase)) {
      ++tree.Matches;
      // A marked node has marked ancestors, so the climb may stop at the first one.
      for (TBuildNode* up = current; up != nullptr && !up->shown; up = up->parent)
        up->shown = true;
    }
  }
  tree.Roots = ShownChildren(root);
  return tree;
}

}  // namespace blankor::docview
