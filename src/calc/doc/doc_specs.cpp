/*
 * Reads the module's tables line by line into specification objects. For attachments, the order of
 * lines carries meaning: an "A_" line opens a specification or joins the last one, and the lines
 * after it fill in whichever specification is last. For parents, only the distinct aliases matter.
 */
#include "calc/doc/doc_specs.h"

#include <set>

#include "core/text/name_templates.h"
#include "platform/string_list.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

QStringList StrictCommaItems(const QString& value) {
  platform::TStringList items;
  items.SetStrictDelimiter(true);
  items.SetDelimitedText(value);
  QStringList result;
  for (qsizetype i = 0; i < items.Count(); ++i)
    result.append(items.Strings(i));
  return result;
}

}  // namespace

// For example, "A_X1=F", "OPIS_X1=Part 1", "A_X2=F", "OPIS_X2=Part 2" can give one specification
// with FMaxCount 2: the first caption counts one, the joining "A_" line adds one, and the second
// caption is skipped.
std::vector<IntfPtr<TChildDocSpec>> ReadChildDocSpecs(const QString& aliasTable) {
  std::vector<IntfPtr<TChildDocSpec>> specs;
  platform::TStringList lines;
  lines.SetText(aliasTable);
  bool merged = false;
  // The next line of a numbered family joins the last specification when
  // a common template (and a common caption) can be guessed.
  const auto joins = [&](TChildDocSpec& last, const QString& matrix, const QString& symbol,
                         qsizetype line) {
    // Once the template holds "%", later lines need only match it; their captions are no longer
    // compared.
    if (!last.FAliasMatrix.contains(u'%')) {
      const QString common = core::GuessNameTemplate(last.FAliasMatrix, matrix, true, symbol);
      if (common.isEmpty() || line + 1 >= lines.Count())
        return false;
      const QString caption =
          core::GuessNameTemplate(last.FCaption, lines.ValueFromIndex(line + 1), false, QString());
      if (caption.isEmpty())
        return false;
      // Changed only after both guesses succeed, so a refused line leaves the last specification
      // intact and opens its own.
      last.FAliasMatrix = common;
      last.FCaption = caption;
      return true;
    }
    return core::MatchesNameTemplate(matrix, last.FAliasMatrix);
  };
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString name = lines.Names(i);
    const QString upper = name.toUpper();
    const QString value = lines.ValueFromIndex(i);
    TChildDocSpec* last = specs.empty() ? nullptr : specs.back().get();
    if (upper.startsWith(u"A_"_s)) {
      const QString matrix = name.mid(2);
      if (last != nullptr && !matrix.contains(u'%') && value == last->FSymbol &&
          joins(*last, matrix, value, i)) {
        ++last->FMaxCount;
        merged = true;
        continue;
      }
      specs.emplace_back(core::New<TChildDocSpec>(value, matrix, QString()));
      merged = false;
    } else if (last == nullptr || merged) {
      // Details before the first "A_" line have no owner, and those after a joined line would
      // overwrite the shared caption and count the member twice.
      continue;
    } else if (upper.startsWith(u"OPIS_"_s)) {
      last->FCaption = value;
      ++last->FMaxCount;
    } else if (upper.startsWith(u"GR_"_s)) {
      last->FChoiceGroups = StrictCommaItems(value);
    } else if (upper.startsWith(u"PAR_"_s)) {
      last->FParentAliases = StrictCommaItems(value);
    }
  }
  return specs;
}

std::vector<IntfPtr<TParentDocSpec>> ReadParentDocSpecs(const QString& dependencyTable) {
  platform::TStringList lines;
  lines.SetText(dependencyTable);
  // The set compares aliases exactly, so "Abc" and "ABC" give two specifications.
  std::set<QString> aliases;
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString value = lines.ValueFromIndex(i);
    aliases.insert(value.left(value.indexOf(u'.')));
  }
  std::vector<IntfPtr<TParentDocSpec>> specs;
  for (const QString& alias : aliases)
    specs.emplace_back(core::New<TParentDocSpec>(alias));
  return specs;
}

}  // namespace blankor::calc
