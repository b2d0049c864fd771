/*
 * Answers queries about saved documents from the sections of one index table, each section holding
 * one attribute. Queries first let the database re-read what changed on disk; those for symbols
 * and names also reconcile the index with changed tables where the object mends them. GetDocsNames
 * gathers lines of key and name and narrows them by area, dates and parents, looking up each key
 * in the other sections, while queries about one document find their row through RowKey. Repair
 * goes the opposite way, from the tables to the index, and the constructor runs it when the stored
 * version is too low.
 */
#include "store/data_file_index.h"

#include <QDir>
#include <QSet>

#include "core/ini/ini_escape.h"
#include "core/objects/string_list_intf.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "store/data_file.h"
#include "store/index_reconcile.h"
#include "store/record_check.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using platform::TStringList;

constexpr int32_t kIndexVersion = kDataFileIndexVersion;
// Params holds the format version, DocIndex is keyed by table file name, ShortNames by form symbol
// and the others by document ID, so that one ID joins its rows across sections.
const QString kParams = u"Params"_s;
const QString kDocIndex = u"DocIndex"_s;
const QString kShortNames = u"ShortNames"_s;
const QString kSymbols = u"Symbols"_s;
const QString kNames = u"Names"_s;
const QString kDataAreas = u"DataAreas"_s;
const QString kParents = u"Parents"_s;
const QString kCreationDates = u"CreationDates"_s;
const QString kModificationDates = u"ModificationDates"_s;

// Name=value lines with their values as the index's texts hold them.
void UnescapeValues(TStringList& lines) {
  // Decodes only what follows the first "=", so that the keys keep the form in which the index is
  // searched.
  for (qsizetype i = 0; i < lines.Count(); ++i)
    if (const QString& line = lines.Strings(i); line.contains(u'%'))
      if (const qsizetype separator = line.indexOf(u'='); separator >= 0)
        lines.SetStrings(i, line.left(separator + 1) + core::UnescapeIni(line.mid(separator + 1)));
}

// The interface pointer takes the list before it is filled, so an exception while copying still
// releases it.
IntfPtr<IStringList> ListOf(const TStringList& lines) {
  auto* list = core::New<core::TStringList_>();
  IntfPtr<IStringList> result(list);
  list->List().AddStrings(lines);
  return result;
}

// The rows Repair wrote, per section, so that the others can go.
struct TRepairedRows {
  // Asking for a section without rows makes an empty set, so Repair then deletes every key that
  // section still has.
  QSet<QString>& Of(const QString& section) { return rows[section]; }
  QHash<QString, QSet<QString>> rows;
};

}  // namespace

TPelvor_DataFileIndex::TPelvor_DataFileIndex(const QString& AUserID, const QString& ADataAreaID,
                                             IntfPtr<core::IIniDataBase> AIniDB)
    : TPelvor_DataFileIndex(AUserID, ADataAreaID, std::move(AIniDB), kDataFileIndexTable, true) {}

TPelvor_DataFileIndex::TPelvor_DataFileIndex(const QString& AUserID, const QString& ADataAreaID,
                                             IntfPtr<core::IIniDataBase> AIniDB,
                                             QString AIndexTableName, bool ARepairOld)
    : FIniDB(std::move(AIniDB)),
      FUserID(AUserID),
      FDataAreaID(ADataAreaID),
      FIndexTableName(AIndexTableName.isEmpty() ? kDataFileIndexTable : std::move(AIndexTableName)),
      FMendsTables(ARepairOld) {
  platform::Assert(FIniDB != nullptr, u"UPelvor_DataFileIndex",
                   u"Brak bazy danych indeksu dokumentów.");
  // A missing version reads as 0, which is below 6, so an index not yet made is built here like an
  // old one. Called from a constructor, Repair runs this class's body even where a derived class
  // overrides it.
  if (ARepairOld && FIniDB->ReadInteger(FIndexTableName, kParams, u"Version"_s, 0) < kIndexVersion)
    Repair();
}

// The database is re-read first, so that reconciling works on the tables as they are on disk now.
void TPelvor_DataFileIndex::Refresh() {
  FIniDB->Refresh(false);
  if (FMendsTables)
    ReconcileChangedTables(*FIniDB, FIndexTableName);
}

IntfPtr<IStringList> TPelvor_DataFileIndex::GetAllFormSymbols() {
  Refresh();
  TStringList lines;
  FIniDB->ReadSectionValues(FIndexTableName, kDocIndex, lines);
  TStringList symbols;
  for (qsizetype i = 0; i < lines.Count(); ++i)
    symbols.Add(lines.ValueFromIndex(i));
  return ListOf(symbols);
}

IntfPtr<IStringList> TPelvor_DataFileIndex::GetAllFormShortTitles() {
  FIniDB->Refresh(false);
  TStringList lines;
  FIniDB->ReadSectionValues(FIndexTableName, kShortNames, lines);
  UnescapeValues(lines);
  return ListOf(lines);
}

// Empty Symbols means documents of every form. The lines keep the index's own keys until the
// filters are done, because each filter looks its section up by that key; shortening the keys
// earlier would miss rows whose keys end in blanks.
IntfPtr<IStringList> TPelvor_DataFileIndex::GetDocsNames(const QStringList& Symbols,
                                                         TDateTime DateFrom, TDateTime DateTo,
                                                         uint8_t DateKind, bool SkipChildren) {
  Refresh();
  TStringList lines;
  if (!Symbols.isEmpty()) {
    // Symbols are compared without regard to case, and the set lets one pass over the rows serve
    // any number of them.
    QSet<QString> wanted;
    for (const QString& symbol : Symbols)
      wanted.insert(symbol.toCaseFolded());
    TStringList all;
    FIniDB->ReadSectionValues(FIndexTableName, kSymbols, all);
    lines.BeginUpdate();
    for (qsizetype i = 0; i < all.Count(); ++i)
      if (wanted.contains(all.ValueFromIndex(i).toCaseFolded())) {
        // A document with a symbol but no row in Names is still listed, with an empty name.
        const QString docID = all.Names(i);
        lines.Add(docID + u'=' + FIniDB->ReadString(FIndexTableName, kNames, docID, {}));
      }
    lines.EndUpdate();
  } else {
    FIniDB->ReadSectionValues(FIndexTableName, kNames, lines);
  }
  if (FDataAreaID != u"*"_s)
    KeepDataArea(lines);
  if (DateFrom != 0 || DateTo != 0)
    KeepDates(lines, DateFrom, DateTo, DateKind);
  // A row in Parents is enough to drop a document, whatever its value. Going backwards keeps the
  // indexes still to be visited valid after a deletion.
  if (SkipChildren)
    for (qsizetype i = lines.Count() - 1; i >= 0; --i)
      if (FIniDB->ValueExists(FIndexTableName, kParents, lines.Names(i)))
        lines.Delete(i);
  // Document files made elsewhere key rows as their [DocList] keys, with
  // blanks at the end: a document is listed under the ID its list gives it.
  for (qsizetype i = 0; i < lines.Count(); ++i)
    if (const QString key = lines.Names(i); ListedID(key).size() != key.size())
      lines.SetStrings(i, ListedID(key).toString() + u'=' + lines.ValueFromIndex(i));
  UnescapeValues(lines);
  return ListOf(lines);
}

// An exact key wins. Otherwise a longer key that names the same document is searched for: asked
// for "A1" where the row is "A1 ", it returns "A1 ". With no match it returns DocID itself, and
// the caller's read then gives its default.
QString TPelvor_DataFileIndex::RowKey(const QString& section, const QString& DocID) {
  if (FIniDB->ValueExists(FIndexTableName, section, DocID))
    return DocID;
  TStringList keys;
  FIniDB->ReadSection(FIndexTableName, section, keys);
  for (qsizetype i = 0; i < keys.Count(); ++i)
    if (const QString& key = keys.Strings(i);
        key.size() > DocID.size() && ListedID(key).compare(DocID, Qt::CaseInsensitive) == 0)
      return key;
  return DocID;
}

// Equal to the area, or holding it as one item of its comma list; an empty
// area holds only documents of no area.
bool TPelvor_DataFileIndex::InDataArea(const QString& areas) const {
  if (areas == FDataAreaID)
    return true;
  // Containing the text is a quick first test, not the answer: area "12" occurs in "112,3", yet
  // the split items "112" and "3" do not match it, while "3,12" does.
  if (FDataAreaID.isEmpty() || !areas.contains(FDataAreaID))
    return false;
  TStringList items;
  items.SetStrictDelimiter(true);
  items.SetDelimitedText(areas);
  return items.IndexOf(FDataAreaID) >= 0;
}

// A document without a row in DataAreas reads as having no area, so it stays only when the wanted
// area is empty too. The caller skips this filter for "*".
void TPelvor_DataFileIndex::KeepDataArea(TStringList& lines) {
  TStringList kept;
  kept.BeginUpdate();
  for (qsizetype i = 0; i < lines.Count(); ++i)
    if (InDataArea(
            core::UnescapeIni(FIniDB->ReadString(FIndexTableName, kDataAreas, lines.Names(i), {}))))
      kept.Add(lines.Strings(i));
  kept.EndUpdate();
  lines.Clear();
  lines.AddStrings(kept);
}

// Kind 1 tests creation dates and kind 2 modification dates; 3 is refused, and another kind keeps
// nothing, since its date stays 0.
void TPelvor_DataFileIndex::KeepDates(TStringList& lines, TDateTime from, TDateTime to,
                                      uint8_t kind) {
  platform::Assert(kind != 3, u"UPelvor_DataFileIndex", u"Nieobsługiwany rodzaj daty.");
  const QString section = kind == 1 ? kCreationDates : kModificationDates;
  TStringList kept;
  kept.BeginUpdate();
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const TDateTime date = kind == 1 || kind == 2
                               ? FIniDB->ReadDateTime(FIndexTableName, section, lines.Names(i), 0)
                               : 0;
    // Undated documents drop out, a bound of 0 is open, and both bounds are inclusive to the time
    // of day: with `to` 45001, a date of 45001 stays and 45001.5 goes.
    if (date != 0 && (from == 0 || date >= from) && (to == 0 || date <= to))
      kept.Add(lines.Strings(i));
  }
  kept.EndUpdate();
  lines.Clear();
  lines.AddStrings(kept);
}

// Gives an empty text for a document the index does not know, which GetDataDocs of the manager
// takes as not found.
QString TPelvor_DataFileIndex::GetFormSymbol(const QString& DocID) {
  FIniDB->Refresh(false);
  return FIniDB->ReadString(FIndexTableName, kSymbols, RowKey(kSymbols, DocID), {});
}

QString TPelvor_DataFileIndex::GetFormDataArea(const QString& DocID) {
  FIniDB->Refresh(false);
  return core::UnescapeIni(
      FIniDB->ReadString(FIndexTableName, kDataAreas, RowKey(kDataAreas, DocID), {}));
}

bool TPelvor_DataFileIndex::ParentsExists(const QString& DocID) {
  FIniDB->Refresh(false);
  return FIniDB->ReadBool(FIndexTableName, kParents, RowKey(kParents, DocID), false);
}

void TPelvor_DataFileIndex::Repair() {
  core::IIniDataBase& db = *FIniDB;
  const QString& index = FIndexTableName;
  TRepairedRows repaired;
  // Remembers each key in folded case, so that the deletion at the end spares a row whose key
  // differs from the written one only in case.
  const auto write = [&](const QString& section, const QString& key, const QString& value) {
    db.WriteString(index, section, key, value);
    repaired.Of(section).insert(key.toCaseFolded());
  };
  const auto writeDate = [&](const QString& section, const QString& key, TDateTime value) {
    db.WriteDateTime(index, section, key, value);
    repaired.Of(section).insert(key.toCaseFolded());
  };
  // Without a folder no table is read, and the deletion at the end then empties the eight
  // sections.
  const QString folder = db.GetDir();
  const QStringList tables =
      folder.isEmpty() ? QStringList() : QDir(folder).entryList({u"*.dta"_s}, QDir::Files);
  for (const QString& table : tables) {
    // The pattern also matches tables that hold no documents; the missing list tells them apart.
    if (!db.SectionExists(table, u"DocList"_s))
      continue;
    const std::vector<TListedDoc> docs = ListedDocuments(db, table);
    // Chosen at the table's first document and used for the rest of them. A table whose list is
    // empty gets no rows, so its old ones go.
    QString symbol;
    const QString title = db.ReadString(table, kParams, u"Title"_s, {});
    for (std::size_t i = 0; i < docs.size(); ++i) {
      const QString& docID = docs[i].id;
      const QString section = u"Doc_"_s + docID;
      if (i == 0) {
        // The first of them that keeps the rule of symbols.
        symbol.clear();
        // The candidates are tried in order: the list's symbol, the record's, then the table's ID.
        // If none passes, the symbol stays empty.
        for (const QString& read : {docs[0].symbol, db.ReadString(table, section, u"Symbol"_s, {}),
                                    db.ReadString(table, kParams, u"ID"_s, {})})
          if (symbol.isEmpty() && IsSafeFormSymbol(read))
            symbol = read;
        write(kDocIndex, table, symbol);
        write(kShortNames, symbol, title);
      }
      write(kSymbols, docID, symbol);
      write(kNames, docID, db.ReadString(table, section, u"Name"_s, title));
      write(kDataAreas, docID, db.ReadString(table, section, u"DataArea"_s, {}));
      // The row is left out when there is no parent, because GetDocsNames tests only whether it
      // exists.
      if (!db.ReadString(table, section, u"PID"_s, {}).isEmpty())
        write(kParents, docID, u"1"_s);
      writeDate(kCreationDates, docID, db.ReadDateTime(table, section, u"DateCreate"_s, 0));
      writeDate(kModificationDates, docID, db.ReadDateTime(table, section, u"DateModify"_s, 0));
    }
  }
  for (const QString& section : {kDocIndex, kShortNames, kSymbols, kNames, kDataAreas, kParents,
                                 kCreationDates, kModificationDates}) {
    // The keys are read into a list of their own, so deleting rows does not disturb the loop.
    TStringList keys;
    db.ReadSection(index, section, keys);
    for (qsizetype i = 0; i < keys.Count(); ++i)
      if (!repaired.Of(section).contains(keys.Strings(i).toCaseFolded()))
        db.DeleteKey(index, section, keys.Strings(i));
  }
  // Set after the rows, so that a repair broken off by an exception does not mark the index as
  // current.
  db.WriteInteger(index, kParams, u"Version"_s, kIndexVersion);
  db.UpdateFiles();
}

}  // namespace blankor::store
