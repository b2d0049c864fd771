#include "store/index_reconcile.h"

#include <QDebug>
#include <QDir>
#include <QSet>

#include "core/ini/ini_escape.h"
#include "platform/case_folding.h"
#include "platform/shared_file.h"
#include "platform/string_list.h"
#include "store/record_check.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using platform::TStringList;

const QString kSymbols = u"Symbols"_s;
const QString kTableStamps = u"TableStamps"_s;
const QString kParams = u"Params"_s;

QString Stored(const QString& text) {
  return core::EscapeIniValue(text);
}

// Releases a table's writers' lock however the mending ends.
struct TLockHeld {
  core::IIniDataBase& db;
  const QString& table;
  ~TLockHeld() { db.Unlock(table); }
};

struct TIndexGaps {
  QStringList unlisted;  // held by the table, not in the index
  QStringList orphans;   // in the index under this table's form, not held
  bool Empty() const { return unlisted.isEmpty() && orphans.isEmpty(); }
};

// The form whose documents the table holds, as its name says: the ID in
// [Params] may name another. Empty for a table of no form.
QString FormOfTable(const QString& table) {
  if (!table.startsWith(u"D_"_s, Qt::CaseInsensitive) ||
      !table.endsWith(u".dta"_s, Qt::CaseInsensitive) || table.size() <= 6)
    return {};
  return table.sliced(2, table.size() - 6);
}

// Every line of the section as its name and its value, however the
// database hands them over.
template <class Each>
void ForEachLine(core::IIniDataBase& db, const QString& table, const QString& section, Each each) {
  if (const std::optional<core::TFastStringList> lines = db.SectionSnapshot(table, section)) {
    for (qsizetype i = 0; i < lines->Count(); ++i) {
      const auto [name, value] = lines->NameAndValue(i);
      each(name, value);
    }
    return;
  }
  TStringList lines;
  db.ReadSectionValues(table, section, lines);
  for (qsizetype i = 0; i < lines.Count(); ++i)
    each(lines.Names(i), lines.ValueFromIndex(i));
}

// The index gives the document a form, as a read of its symbol would answer;
// `symbols` is the index's section where the database hands it over.
bool IndexGivesAForm(core::IIniDataBase& db, const QString& index,
                     const std::optional<core::TFastStringList>& symbols, const QString& docID) {
  if (!symbols)
    return !db.ReadString(index, kSymbols, docID, {}).isEmpty();
  const qsizetype line = symbols->IndexOfName(docID);
  return line >= 0 && !symbols->Values(line).isEmpty();
}

TIndexGaps FindIndexGaps(core::IIniDataBase& db, const QString& table, const QString& index,
                         const std::vector<TListedDoc>& listedDocs) {
  TIndexGaps gaps;
  QSet<platform::TNoCaseName> held;
  held.reserve(static_cast<qsizetype>(listedDocs.size()));
  const std::optional<core::TFastStringList> symbols = db.SectionSnapshot(index, kSymbols);
  for (const TListedDoc& listed : listedDocs) {
    held.insert(platform::TNoCaseName(listed.id));
    if (!IndexGivesAForm(db, index, symbols, listed.id) &&
        db.SectionExists(table, DocSection(listed.id)))
      gaps.unlisted.append(listed.id);
  }
  const QString form = FormOfTable(table);
  if (form.isEmpty())
    return gaps;
  ForEachLine(db, index, kSymbols, [&](QStringView docID, QStringView symbol) {
    if (symbol == form && !held.contains(platform::TNoCaseName(docID)))
      gaps.orphans.append(docID.toString());
  });
  return gaps;
}

QString StampText(const QString& path) {
  const platform::TFileStamp stamp = platform::FileStamp(path);
  if (!stamp.exists)
    return u"-"_s;
  return u"%1,%2,%3"_s.arg(stamp.size).arg(stamp.inode).arg(stamp.modifiedNs);
}

QString TablePath(core::IIniDataBase& db, const QString& table) {
  return db.GetDir() + table;
}

void KeepStamp(core::IIniDataBase& db, const QString& table, const QString& index,
               const QString& stamp) {
  if (db.ReadString(index, kTableStamps, table, {}) != stamp)
    db.WriteString(index, kTableStamps, table, stamp);
}

}  // namespace

void WriteIndexRows(core::IIniDataBase& db, const QString& index, const QString& table,
                    const QString& title, const TIndexRow& row) {
  db.WriteString(index, kSymbols, row.docID, row.symbol);
  db.WriteString(index, u"Names"_s, row.docID, Stored(row.name));
  db.WriteString(index, u"DataAreas"_s, row.docID, Stored(row.dataArea));
  db.WriteDateTime(index, u"CreationDates"_s, row.docID, row.created);
  db.WriteDateTime(index, u"ModificationDates"_s, row.docID, row.modified);
  if (row.hasParents)
    db.WriteBool(index, u"Parents"_s, row.docID, true);
  else
    db.DeleteKey(index, u"Parents"_s, row.docID);
  // A symbol read from a record may break the rule new ones keep: as a key
  // it would name no line, and each save would add one.
  if (IsSafeFormSymbol(row.symbol))
    db.WriteString(index, u"ShortNames"_s, row.symbol, Stored(title));
  db.WriteString(index, u"DocIndex"_s, table, row.symbol);
}

void DeleteIndexRows(core::IIniDataBase& db, const QString& index, const QStringList& docIDs) {
  for (const QString& section :
       {kSymbols, u"Parents"_s, u"Names"_s, u"ModificationDates"_s, u"CreationDates"_s})
    db.DeleteKeys(index, section, docIDs);
}

std::vector<TListedDoc> ListedDocuments(core::IIniDataBase& db, const QString& table) {
  std::vector<TListedDoc> listed;
  QString symbol;  // mostly one for all the table's documents, kept once
  ForEachLine(db, table, kDocListSection, [&](QStringView name, QStringView value) {
    const qsizetype end = ListedID(name).size();
    if (value.isNull() || end == 0)
      return;
    if (value != symbol)
      symbol = value.toString();
    QString key = name.toString();
    QString id = end == key.size() ? key : key.left(end);
    listed.push_back({std::move(id), std::move(key), symbol});
  });
  return listed;
}

QStringView ListedID(QStringView key) {
  qsizetype end = key.size();
  while (end > 0 && key[end - 1].unicode() <= u' ')
    --end;
  return key.first(end);
}

// Looked at without the locks, mended under both, from the files as they
// are then, so that a save of another program is never half taken for a gap.
bool ReconcileIndex(core::IIniDataBase& db, const QString& table, const QString& index) {
  return index.compare(table, Qt::CaseInsensitive) == 0 ||
         ReconcileIndex(db, table, index, ListedDocuments(db, table));
}

bool ReconcileIndex(core::IIniDataBase& db, const QString& table, const QString& index,
                    const std::vector<TListedDoc>& listed) {
  if (index.compare(table, Qt::CaseInsensitive) == 0 ||
      FindIndexGaps(db, table, index, listed).Empty())
    return true;
  if (!db.Lock(table))
    return false;
  const TLockHeld tableLock{db, table};
  if (!db.Lock(index))
    return false;
  const TLockHeld indexLock{db, index};
  db.Refresh(true);
  const TIndexGaps gaps = FindIndexGaps(db, table, index, ListedDocuments(db, table));
  DeleteIndexRows(db, index, gaps.orphans);
  const QString title = core::UnescapeIni(db.ReadString(table, kParams, u"Title"_s, {}));
  for (const QString& docID : gaps.unlisted) {
    const QString section = DocSection(docID);
    const auto read = [&](const QString& key) { return db.ReadString(table, section, key, {}); };
    const QString listed = db.ReadString(table, kDocListSection, docID, {});
    WriteIndexRows(db, index, table, title,
                   {docID, listed.isEmpty() ? read(u"Symbol"_s) : listed,
                    core::UnescapeIni(read(u"Name"_s)), core::UnescapeIni(read(u"DataArea"_s)),
                    !read(u"PID"_s).isEmpty(), db.ReadDateTime(table, section, u"DateCreate"_s, 0),
                    db.ReadDateTime(table, section, u"DateModify"_s, 0)});
  }
  if (!db.UpdateFiles()) {
    qWarning().noquote() << "Index of" << table << "not mended:" << db.GetLastError();
    return false;
  }
  return true;
}

bool TableStampAgrees(core::IIniDataBase& db, const QString& table, const QString& index) {
  return index.compare(table, Qt::CaseInsensitive) != 0 &&
         db.ReadString(index, kTableStamps, table, {}) == StampText(TablePath(db, table));
}

void RecordTableStamp(core::IIniDataBase& db, const QString& table, const QString& index) {
  if (index.compare(table, Qt::CaseInsensitive) != 0)
    KeepStamp(db, table, index, StampText(TablePath(db, table)));
}

void DropTableStamp(core::IIniDataBase& db, const QString& table, const QString& index) {
  if (index.compare(table, Qt::CaseInsensitive) != 0 && db.ValueExists(index, kTableStamps, table))
    db.DeleteKey(index, kTableStamps, table);
}

void ReconcileChangedTables(core::IIniDataBase& db, const QString& index) {
  const QString folder = db.GetDir();
  if (folder.isEmpty())
    return;
  QStringList tables = QDir(folder).entryList({u"D_*.dta"_s}, QDir::Files);
  TStringList named;
  db.ReadSection(index, u"DocIndex"_s, named);
  for (qsizetype i = 0; i < named.Count(); ++i)
    if (!tables.contains(named.Strings(i), Qt::CaseInsensitive) &&
        !FormOfTable(named.Strings(i)).isEmpty())
      tables.append(named.Strings(i));
  std::vector<std::pair<QString, QString>> changed;  // table, stamp
  for (const QString& table : std::as_const(tables))
    if (QString stamp = StampText(TablePath(db, table));
        db.ReadString(index, kTableStamps, table, {}) != stamp)
      changed.emplace_back(table, std::move(stamp));
  if (changed.empty())
    return;
  // What is looked at is the files as they are now; a stamp taken before is
  // older at worst, and the next listing looks again.
  db.Refresh(true);
  for (const auto& [table, stamp] : changed)
    if (ReconcileIndex(db, table, index))
      KeepStamp(db, table, index, stamp);
  if (!db.UpdateFiles())
    qWarning().noquote() << "Index stamps not written:" << db.GetLastError();
}

}  // namespace blankor::store
