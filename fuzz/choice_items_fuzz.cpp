// Lists of texts to choose from form modules, read by the choice window:
// whatever the lines, their tree holds each shown line once, in order,
// under its own text, and an empty phrase shows them all.
#include <QStringList>

#include "docview/panels/choice_items.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::docview;
using fuzz::Require;

namespace {

void Walk(const std::vector<TChoiceNode>& nodes, const QStringList& lines, bool captionValue,
          int& lastLine, int& shown) {
  for (const TChoiceNode& node : nodes) {
    if (node.Line >= 0) {
      Require(node.Line < lines.size(), "a node stands for a line of the list");
      Require(node.Line > lastLine, "lines keep their order, each once");
      Require(node.Text == ChoiceShownPart(lines[node.Line], captionValue).trimmed(),
              "a node shows its line's shown part", node.Text);
      lastLine = node.Line;
      ++shown;
    } else {
      Require(!node.Children.empty(), "a level no line gave holds lines");
    }
    Walk(node.Children, lines, captionValue, lastLine, shown);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const bool captionValue = input.Flag();
  const QString phrase = input.Text().trimmed().toUpper();
  const QStringList lines = input.RestText().split(u'\n');
  for (const QString& search : {QString(), phrase}) {
    const TChoiceTree tree = ChoiceTree(lines, captionValue, search);
    int lastLine = -1;
    int shown = 0;
    Walk(tree.Roots, lines, captionValue, lastLine, shown);
    Require(tree.Matches <= shown && shown <= lines.size(), "the matches are shown");
    if (search.isEmpty())
      Require(tree.Matches == lines.size() && shown == lines.size(), "no phrase shows all");
  }
  return 0;
}
