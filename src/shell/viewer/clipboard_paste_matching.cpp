/*
 * Renames pasted "name=value" lines so that their names become those of target fields, or removes
 * them. The renaming goes either by position or through TSectionMatcher, which pairs the card-file
 * sections of both forms by name and then picks a free field with a common link symbol. Symbols
 * and names are compared without regard to letter case. The values are carried over unchanged.
 */
#include "shell/viewer/clipboard_paste_matching.h"

#include <optional>

#include "dialogs/clipboard_import_lists.h"
#include "platform/string_list.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

const QString kDropMark = u"!!!"_s;

using dialogs::CommaItem;

QStringList CommaList(const QString& text) {
  platform::TStringList list;
  list.SetCommaText(text);
  QStringList items;
  for (qsizetype i = 0; i < list.Count(); ++i)
    items << list.Strings(i);
  return items;
}

bool Holds(const QStringList& used, const QString& key) {
  return used.contains(key, Qt::CaseInsensitive);
}

// Pass 1 only drops the spaces; pass 2 first cuts leading numbering such
// as "1." or "A." from the trimmed name.
QString Normalized(QString name, int pass) {
  // "1.A. Name" loses "1." and then "A." and ends as "Name", but "10. Name" keeps its number,
  // since its dot is at index 2.
  if (pass > 1) {
    name = name.trimmed();
    for (qsizetype dot = name.indexOf(u'.'); dot == 0 || dot == 1; dot = name.indexOf(u'.'))
      name = name.mid(dot + 1);
  }
  return name.remove(u' ');
}

qsizetype IndexIgnoringCase(const QStringList& list, const QString& text) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].compare(text, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

bool SharesSymbol(const QStringList& symbols, const QString& linkSymbols) {
  const QStringList theirs = CommaList(linkSymbols);
  for (const QString& symbol : symbols)
    if (theirs.contains(symbol, Qt::CaseInsensitive))
      return true;
  return false;
}

// Matches in three passes from strict to loose, so that an exact section match claims its field
// before a looser one can. FUsed holds three kinds of key: target names already given away,
// "selData_" plus the index of a settled line, and "SID=LS" pairs that are given up. Target and
// TargetSections are held by reference and must outlive the matcher.
class TSectionMatcher {
 public:
  TSectionMatcher(const QStringList& Target, const QStringList& TargetSections,
                  const QStringList& SourceSections)
      : FTarget(Target), FTargetSections(TargetSections), FSource(SourceSections.mid(1)) {}

  void Run(QStringList& Lines) {
    for (int pass = 1; pass <= 3; ++pass) {
      // Pass 3 works on the names left by pass 2 and adds the search by link symbols alone.
      if (pass < 3)
        Normalize(pass);
      for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString mapped = u"selData_"_s + QString::number(i);
        if (Holds(FUsed, mapped))
          continue;
        const QString value = LineValue(Lines[i]);
        const QString sid = CommaItem(value, u"SID"_s);
        const QString ls = CommaItem(value, u"LS"_s);
        std::optional<QString> target = BySection(sid, ls);
        if (!target && pass == 3 && !Holds(FUsed, sid + u'=' + ls))
          target = ByLinkSymbols(ls);
        if (target) {
          Lines[i] = *target + u'=' + value;
          FUsed << *target << mapped;
        } else if (pass == 3) {
          // Unmatched lines are only marked here and removed after the last pass, because the
          // "selData_" keys rely on the line indexes staying put.
          Lines[i].prepend(kDropMark);
        }
      }
    }
    Lines.removeIf([](const QString& line) { return line.startsWith(kDropMark); });
  }

 private:
  void Normalize(int pass) {
    FSourceNames.clear();
    FSourceValues.clear();
    FTargetValues.clear();
    for (const QString& line : FSource) {
      FSourceNames << LineName(line);
      FSourceValues << Normalized(LineValue(line), pass);
    }
    for (const QString& line : FTargetSections)
      FTargetValues << Normalized(LineValue(line), pass);
  }

  std::optional<QString> BySection(const QString& sid, const QString& ls) {
    const qsizetype source = IndexIgnoringCase(FSourceNames, sid);
    if (ls.isEmpty() || source < 0 || Holds(FUsed, sid + u'=' + ls))
      return std::nullopt;
    const qsizetype at = IndexIgnoringCase(FTargetValues, FSourceValues[source]);
    if (at < 0)
      return std::nullopt;
    const QString targetID = LineName(FTargetSections[at]);
    const QStringList symbols = CommaList(ls);
    bool matched = false;
    for (const QString& line : FTarget) {
      const QString value = LineValue(line);
      // The plain search is a quick first test that also lets "SID=12" through for the ID 1; the
      // parsed item decides.
      if (!line.contains(u"SID="_s + targetID) || CommaItem(value, u"SID"_s) != targetID)
        continue;
      matched = true;
      const QStringList theirs = CommaList(CommaItem(value, u"LS"_s));
      for (const QString& symbol : symbols)
        if (theirs.contains(symbol, Qt::CaseInsensitive) && !Holds(FUsed, LineName(line)))
          return LineName(line);
    }
    // The right section was found but has no free field with a common symbol. Recording the pair
    // stops further tries for it, also the one by link symbols in pass 3, so the line is dropped
    // instead of landing in a field of another section.
    if (matched)
      FUsed << sid + u'=' + ls;
    return std::nullopt;
  }

  // Ignores section names: the first free target field that has any card-file link and shares a
  // symbol is taken.
  std::optional<QString> ByLinkSymbols(const QString& ls) const {
    const QStringList symbols = CommaList(ls);
    for (const QString& line : FTarget) {
      const QString value = LineValue(line);
      if (CommaItem(value, u"SID"_s).isEmpty() || !SharesSymbol(symbols, CommaItem(value, u"LS"_s)))
        continue;
      if (!Holds(FUsed, LineName(line)))
        return LineName(line);
    }
    return std::nullopt;
  }

  const QStringList& FTarget;
  const QStringList& FTargetSections;
  const QStringList FSource;
  QStringList FSourceNames;
  QStringList FSourceValues;
  QStringList FTargetValues;
  QStringList FUsed;
};

}  // namespace

QString LineName(const QString& Line) {
  const qsizetype eq = Line.indexOf(u'=');
  return eq < 0 ? Line : Line.left(eq);
}

QString LineValue(const QString& Line) {
  const qsizetype eq = Line.indexOf(u'=');
  return eq < 0 ? QString() : Line.mid(eq + 1);
}

void RenameInUserOrder(QStringList& Lines, const QString& ItemsOut) {
  const QStringList names = CommaList(ItemsOut);
  // With the lines A=1 and B=2 and the list "X" the result is X=1 and B=2; surplus lines keep
  // their names.
  for (qsizetype k = 0; k < std::min(Lines.size(), names.size()); ++k)
    Lines[k] = names[k] + u'=' + LineValue(Lines[k]);
}

void RenameThroughDataSections(QStringList& Lines, const QStringList& Target,
                               const QStringList& TargetSections,
                               const QStringList& SourceSections) {
  TSectionMatcher(Target, TargetSections, SourceSections).Run(Lines);
}

// Lines are compared with the target by name, so they must already carry target field names when
// this runs.
void DropLinesOfFilledFields(QStringList& Lines, const QStringList& Target) {
  QStringList filled;
  for (const QString& line : Target) {
    const QString value = LineValue(line);
    if (!CommaItem(value, u"V"_s).isEmpty() || !CommaItem(value, u"OT"_s).isEmpty())
      filled << LineName(line);
  }
  Lines.removeIf([&](const QString& line) { return Holds(filled, LineName(line)); });
}

}  // namespace blankor::shell
