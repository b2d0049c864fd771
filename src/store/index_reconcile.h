// How a data file's table and the document index are kept telling the same:
// the rows a saved document writes into the index, the [DocList] lines a
// table lists its documents by, and the mending of the gaps a save killed
// between the table and the index leaves. Each table's file stamp is kept in
// the index when both agree, so that a listing of the index mends only the
// tables changed since.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/ini/ini_database.h"
#include "platform/date_time.h"

namespace blankor::store {

inline const QString kDocListSection = QStringLiteral("DocList");
// The section of a table that holds the document's record.
inline QString DocSection(const QString& docID) {
  return QStringLiteral("Doc_") + docID;
}

// The index rows of one document; texts as the document holds them.
struct TIndexRow {
  QString docID;
  QString symbol;
  QString name;
  QString dataArea;
  bool hasParents = false;
  platform::TDateTime created = 0;
  platform::TDateTime modified = 0;
};

void WriteIndexRows(core::IIniDataBase& db, const QString& index, const QString& table,
                    const QString& title, const TIndexRow& row);
// The rows of every document named, each section gone through once.
void DeleteIndexRows(core::IIniDataBase& db, const QString& index, const QStringList& docIDs);

// One [DocList] line: the ID its record is kept under (the reader trims
// section names, so a blank at the key's end is not part of it) and the key
// as the line has it. Lines without "=" or without an ID are no documents.
struct TListedDoc {
  QString id;
  QString key;
  QString symbol;
};
std::vector<TListedDoc> ListedDocuments(core::IIniDataBase& db, const QString& table);
// The ID a [DocList] key names: the key without blanks at its end.
QStringView ListedID(QStringView key);

// Mends, under the locks of both, what the index lacks of the table and the
// rows of the table's form that the table does not hold, as the database
// reads them, and writes them. False when the locks or the write failed.
bool ReconcileIndex(core::IIniDataBase& db, const QString& table, const QString& index);
// The same, looking first at `listed`, the table's documents as the caller
// has just read them.
bool ReconcileIndex(core::IIniDataBase& db, const QString& table, const QString& index,
                    const std::vector<TListedDoc>& listed);

// The index keeps the stamp of the table file it last agreed with. A save
// drops it before it writes the table and records the new one only when the
// index agreed with the file before and the save took in nobody else's
// changes, so that a stamp never covers a gap.
bool TableStampAgrees(core::IIniDataBase& db, const QString& table, const QString& index);
void RecordTableStamp(core::IIniDataBase& db, const QString& table, const QString& index);
void DropTableStamp(core::IIniDataBase& db, const QString& table, const QString& index);
// Mends the data files of the database's folder whose stamp differs from
// the one the index recorded, and those the index names that are gone.
void ReconcileChangedTables(core::IIniDataBase& db, const QString& index);

}  // namespace blankor::store
