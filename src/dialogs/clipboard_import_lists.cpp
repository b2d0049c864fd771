/*
 * Merges the clipboard's documents with the open ones and turns sections and data lines into
 * sorted rows for display. ReadClipboardDocuments yields the merged text, its section names and
 * the ID lists; DocumentEntries makes entries from such names and lists, and FieldRows does the
 * same for one document's lines. Sorting moves the rows, so Index keeps the position in the input
 * list and is the way back from a chosen row to its source. Header rows carry -2 instead.
 */
#include "dialogs/clipboard_import_lists.h"

#include <algorithm>
#include <map>

#include <QSet>

#include "platform/format_settings.h"
#include "platform/string_list.h"

namespace blankor::dialogs {
namespace {

using namespace Qt::StringLiterals;

// Stored values hold these two marks in place of the decimal and date separators; ShownValue swaps
// in those of the current format settings.
constexpr QChar kInternalDecimalMark{0x00B7};
constexpr QChar kInternalDateMark{u'~'};
const QString kDeklaracjeSection = u"EDEKLARACJE"_s;

QString IdOf(const QString& SectionName) {
  return CommaItem(SectionName, u"ID"_s);
}

// Splits at the first '=' only, so "a=b=c" gives "a" and "b=c". A line without one is all name,
// with an empty value.
void SplitLine(const QString& line, QString& name, QString& value) {
  const qsizetype eq = line.indexOf(u'=');
  name = eq < 0 ? line : line.left(eq);
  value = eq < 0 ? QString() : line.mid(eq + 1);
}

bool LessIgnoringCase(const TListRow& a, const TListRow& b) {
  return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
}

// Leading digits of a key that starts with them, unless a digit follows a
// non-digit later; right-aligned so that numbers sort by size.
QString SortNumber(const QString& key) {
  QString number = key;
  if (!key.isEmpty() && key[0].isDigit()) {
    qsizetype digits = 0;
    while (digits < key.size() && key[digits].isDigit())
      ++digits;
    bool digitLater = false;
    // The scan looks for a digit straight after a non-digit. "12a" has none and sorts as 12, while
    // "12a3" has one and keeps its whole text.
    for (qsizetype i = digits + 1; i < key.size(); ++i)
      digitLater = digitLater || (key[i].isDigit() && !key[i - 1].isDigit());
    if (!digitLater)
      number = key.left(digits);
  }
  // Padding on the left makes a text comparison follow size: "9" comes before "10". Keys longer
  // than ten characters are not cut.
  return number.rightJustified(10, u' ');
}

// The caption without the field's number in it, from its first letter or digit.
QString CaptionWithoutNumber(const QString& caption, const QString& key) {
  QString text = caption.trimmed();
  if (text.startsWith(key + u'.') || text.startsWith(key + u' ')) {
    text = text.mid(key.size() + 1);
  } else {
    // Elsewhere in the caption the number must stand between blanks or end in a dot: with key
    // "12", "Poz. 12 netto" becomes "Poz. netto".
    for (const QString& mark : {u' ' + key + u'.', u' ' + key + u' '}) {
      const qsizetype at = text.indexOf(mark, 0, Qt::CaseInsensitive);
      if (at >= 0)
        text.replace(at, mark.size(), u" "_s);
    }
  }
  // Drops what is left in front, such as the blank after a removed "12.". A caption with no letter
  // A-Z and no digit ends up empty.
  qsizetype start = 0;
  while (start < text.size()) {
    const QChar c = text[start].toUpper();
    if ((c >= u'A' && c <= u'Z') || c.isDigit())
      break;
    ++start;
  }
  return text.mid(start);
}

// A non-empty OT is shown as it stands. Otherwise V is used, with its first decimal mark and all
// its date marks replaced: "12·5" shows as "12,5" where the separator is a comma.
QString ShownValue(const platform::TStringList& items) {
  const QString output = items.Values(u"OT"_s);
  if (!output.isEmpty())
    return output;
  QString value = items.Values(u"V"_s);
  const qsizetype mark = value.indexOf(kInternalDecimalMark);
  if (mark >= 0)
    value[mark] = platform::FormatSettings().DecimalSeparator;
  return value.replace(kInternalDateMark, platform::FormatSettings().DateSeparator);
}

QString SectionCaption(const QStringList& DataSections, const QString& sid) {
  for (const QString& line : DataSections) {
    QString name, value;
    SplitLine(line, name, value);
    if (name.compare(sid, Qt::CaseInsensitive) == 0)
      return value;
  }
  return {};
}

// Header rows before each card-file section's rows, which lose their
// section prefix; sections without caption, and the e-declaration one, go.
std::vector<TListRow> GroupBySections(const std::vector<TListRow>& rows,
                                      const QStringList& DataSections) {
  std::vector<TListRow> grouped;
  QString current;
  bool keep = false;
  for (const TListRow& row : rows) {
    const qsizetype bar = row.Text.indexOf(u'|');
    const QString prefix = row.Text.left(bar + 1);
    // A new group starts whenever the prefix changes, so the rows must arrive sorted; unsorted
    // ones would repeat headers. `keep` then holds for the whole run of that prefix.
    if (prefix != current) {
      current = prefix;
      // The prefix is a four-character number, the section ID and a bar: "   1AB|" loses its first
      // four characters and its last, leaving "AB".
      const QString caption = SectionCaption(DataSections, prefix.mid(4).chopped(1));
      keep = !caption.isEmpty() && caption != kDeklaracjeSection;
      if (keep)
        grouped.push_back({u"------ "_s + caption + u" ------"_s, -2});
    }
    if (keep)
      grouped.push_back({row.Text.mid(bar + 1), row.Index});
  }
  return grouped;
}

}  // namespace

QString CommaItem(const QString& CommaText, const QString& Name) {
  platform::TStringList items;
  items.SetCommaText(CommaText);
  return items.Values(Name);
}

bool IsDocumentSection(const QString& SectionName) {
  platform::TStringList items;
  items.SetCommaText(SectionName);
  return items.Count() > 0 && items.Names(0) == u"ID"_s;
}

// Both texts are read alike, as they are written: a section name reads back
// whatever its ID or caption holds.
TClipboardDocuments ReadClipboardDocuments(
    const QString& ClipboardText, const QString& DataDok,
    const std::function<void(qsizetype read, qsizetype size)>& progress) {
  // Both texts share one progress scale: with 300 and 200 characters, halfway through the second
  // reports 400 of 500.
  const qsizetype size = ClipboardText.size() + DataDok.size();
  const auto readOf = [&](qsizetype before) -> std::function<void(qsizetype)> {
    if (!progress)
      return {};
    // `before` and `size` are copied because the callback is used after readOf has returned;
    // `progress` may be a reference, as it lasts for the whole call.
    return [&progress, before, size](qsizetype read) { progress(before + read, size); };
  };
  TClipboardDocuments d;
  core::TMemIniText clipboard;
  clipboard.SetText(ClipboardText, readOf(0));
  // The names are taken before the text may be moved into d.Ini, since they are still needed after
  // that.
  const QStringList clipboardSections = clipboard.Sections();
  if (std::any_of(clipboardSections.begin(), clipboardSections.end(), IsDocumentSection)) {
    d.Ini = std::move(clipboard);
    for (const QString& section : clipboardSections)
      if (const QString id = IdOf(section); !id.isEmpty())
        d.ZeSchowkaList << id;
  }
  d.Open.SetText(DataDok, readOf(ClipboardText.size()));
  // The IDs still only in the clipboard.
  QSet<QString> onlyInClipboard(d.ZeSchowkaList.begin(), d.ZeSchowkaList.end());
  for (const QString& section : d.Open.Sections()) {
    d.sectionsOut << section;
    const QString id = IsDocumentSection(section) ? IdOf(section) : QString();
    // remove succeeds once per ID, so an ID shared by several open sections is listed once. What
    // remains in the set at the end is in the clipboard alone.
    if (!id.isEmpty() && onlyInClipboard.remove(id))
      d.JestTakzeWSchowku << id;
    QString name, value;
    for (const QString& line : d.Open.SectionLines(section)) {
      SplitLine(line, name, value);
      // A name present in both texts takes the open document's value; lines found only in the
      // clipboard stay.
      d.Ini.WriteString(section, name, value);
    }
  }
  d.ZeSchowkaList.removeIf([&](const QString& id) { return !onlyInClipboard.contains(id); });
  // Read after the merge, so it covers the open documents' sections as well.
  d.sectionsIn = d.Ini.Sections();
  return d;
}

std::vector<TListRow> DocumentEntries(const QStringList& Sections, const QStringList& ZeSchowka,
                                      const QStringList& JestTakzeWSchowku) {
  std::vector<TListRow> clipboard, open;
  const QSet<QString> inClipboard(ZeSchowka.begin(), ZeSchowka.end());
  const QSet<QString> alsoInClipboard(JestTakzeWSchowku.begin(), JestTakzeWSchowku.end());
  QSet<QString> seen;
  for (int i = 0; i < Sections.size(); ++i) {
    platform::TStringList items;
    items.SetCommaText(Sections[i]);
    if (items.IndexOfName(u"SECTIONS_ID"_s) >= 0 || items.IndexOfName(u"ID"_s) < 0)
      continue;
    const QString id = items.Values(u"ID"_s);
    const QString shortCaption = items.Values(u"SCAPT"_s);
    const QString caption = items.Values(u"CAPT"_s);
    // An ID counts as seen even when its section has no caption and is skipped below, so a later
    // section with that ID is not the first.
    const bool first = !seen.contains(id);
    seen.insert(id);
    if (shortCaption.isEmpty() && caption.isEmpty())
      continue;
    const QString text = shortCaption.isEmpty() ? caption : shortCaption + u" - "_s + caption;
    // For an ID in both places the first section is the clipboard entry and later ones are open:
    // sections 3 and 8 with one ID give "schowek" for 3 and "otwarty" for 8. An ID only in the
    // clipboard puts all its sections there.
    if (inClipboard.contains(id) || (alsoInClipboard.contains(id) && first))
      clipboard.push_back({text, i});
    else
      open.push_back({text, i});
  }
  std::vector<TListRow> entries;
  for (auto [group, label] : {std::pair{&clipboard, u"schowek: "_s}, {&open, u"otwarty: "_s}}) {
    // Sorted before the label is added; equal captions keep their section order.
    std::stable_sort(group->begin(), group->end(), LessIgnoringCase);
    for (const TListRow& row : *group)
      entries.push_back({label + row.Text, row.Index});
  }
  return entries;
}

std::vector<TListRow> FieldRows(const QStringList& Lines, const QStringList& DataSections,
                                const TFieldRowsOptions& Options) {
  std::vector<TListRow> rows;
  QString name, value;
  for (const QString& line : Lines) {
    SplitLine(line, name, value);
    // A data version above "1" yields no rows at all. The comparison is of texts, so "2" and "10"
    // both exceed "1".
    if (name.compare(u"#DataVersion"_s, Qt::CaseInsensitive) == 0 && value > u"1"_s)
      return {};
  }
  std::map<QString, int> sectionNumbers;
  for (int i = 1; i < Lines.size(); ++i) {
    SplitLine(Lines[i], name, value);
    if (name.startsWith(u'#'))
      continue;
    platform::TStringList items;
    items.SetCommaText(value);
    const QString userSymbol = items.Values(u"US"_s);
    // A user symbol starting with '-' hides the field in both modes, even when the key comes from
    // LS.
    if (userSymbol.startsWith(u'-'))
      continue;
    const QString key = Options.DaneStale ? items.Values(u"LS"_s) : userSymbol;
    if (key.isEmpty())
      continue;
    QString section;
    if (Options.DaneStale) {
      const QString sid = items.Values(u"SID"_s) + u'|';
      // Sections are numbered from 1 in order of first appearance; a known one keeps its number,
      // as emplace does not overwrite. Padding to four places sorts section 2 before section 10.
      const auto [at, added] = sectionNumbers.emplace(sid, int(sectionNumbers.size()) + 1);
      section = QString::number(at->second).rightJustified(4, u' ') + sid;
    }
    // Target rows fall back on the caption and stay even if that is empty too. Other rows without
    // a value are dropped only under NotEmpty.
    QString shown = ShownValue(items);
    if (shown.isEmpty() && Options.Target)
      shown = CaptionWithoutNumber(items.Values(u"CPT"_s), key);
    if (shown.isEmpty() && !Options.Target && Options.NotEmpty)
      continue;
    // The part up to '#' serves sorting only: key "12a" with value 5 gives "12" padded to ten
    // places, then "#12a: ", a tab and "5".
    rows.push_back({section + SortNumber(key) + u'#' + key + u": \t"_s + shown, i});
  }
  std::stable_sort(rows.begin(), rows.end(), LessIgnoringCase);
  if (Options.DaneStale)
    rows = GroupBySections(rows, DataSections);
  // Cuts the sort part off once the order is settled. Headers never had one and are left whole.
  for (TListRow& row : rows)
    if (row.Index != -2)
      row.Text = row.Text.mid(row.Text.indexOf(u'#') + 1);
  return rows;
}

}  // namespace blankor::dialogs
