/*
 * Puts documents into a store over and over, tells a descriptor how each change went, and later
 * compares a store's table with those reports. The writing loops share one path: make a document,
 * Post it, then Report its ID, so a reported save is one that had already returned. Removals are
 * reported before the store is asked. CheckStore takes the saved and removed IDs as sets and looks
 * for them in the table's raw sections, past the document classes.
 */
#include "store_writer_loop.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "store/data_file.h"
#include "store/db_manager.h"
#include "store/document_file_writer.h"
#include "store_fixture.h"

namespace blankor::store::test {
namespace {

using namespace Qt::StringLiterals;

IntfPtr<TPelvor_DataFile> OpenFile(const IntfPtr<core::TINIDataBase>& db, const QString& form) {
  return IntfPtr<TPelvor_DataFile>(core::New<TPelvor_DataFile>(nullptr, form, QString(), db));
}

// Writes straight to the descriptor, with no buffer of the process in between, so a line handed
// over is not lost when the process is killed a moment later. A failed write ends the process at
// once with code 3 and runs no destructors.
void Report(int fd, const QString& line) {
  const QByteArray bytes = (line + u'\n').toUtf8();
  if (::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
    std::_Exit(3);
}

QString Data(const QString& id) {
  return u"#DataVersion=1\r\nP1=V="_s + id;
}

// The store's refusal as the user would meet it: a message, never an end of
// the program.
template <class Change>
bool Taken(Change change, const QString& id, int reportFd) {
  // Only platform::Exception counts as a refusal; anything else passes on to the caller. The
  // message goes to standard error, so the report descriptor gets just the line with the ID.
  try {
    change();
    return true;
  } catch (const platform::Exception& e) {
    Report(reportFd, u"refused "_s + id);
    Report(STDERR_FILENO, e.Message());
    return false;
  }
}

}  // namespace

void WriteDocuments(const QString& dir, const QString& prefix, int count, const QString& oneForm,
                    int reportFd) {
  const IntfPtr<core::TINIDataBase> db = OpenDataBase(dir);
  const bool single = !oneForm.isEmpty();
  // With one form both entries open it and only files[0] is used. Otherwise i % 2 picks: document
  // 1 goes to VAT-7, document 2 to PIT-37, document 3 to VAT-7 again.
  const IntfPtr<TPelvor_DataFile> files[] = {OpenFile(db, single ? oneForm : u"PIT-37"_s),
                                             OpenFile(db, u"VAT-7"_s)};
  for (int i = 1; count == 0 || i <= count; ++i) {
    IPelvor_DataFile& file = *files[single ? 0 : i % 2];
    const QString id = prefix + u'_' + QString::number(i);
    IntfPtr<IPelvor_DataDoc> doc = file.NewDataDoc(id, file.GetID());
    doc->SetData(Data(id));
    doc->SetUserCaption(u"Dokument "_s + id);
    const bool counts = !single && i % 2 == 0;
    // The counter is set before the Post that saves the document, so one save covers both. With
    // prefix A, i = 2 stores A_2 and puts 2 into A_licznik, reported as "A_2 2"; i = 3 reports
    // "A_3 -".
    if (counts) {
      IntfPtr<IPelvor_DataDoc> counter = file.DataDocByID(prefix + kCounterSuffix);
      if (!counter)
        counter = file.NewDataDoc(prefix + kCounterSuffix, file.GetID());
      counter->SetData(QString::number(i));
    }
    if (!Taken([&] { file.Post(false); }, id, STDERR_FILENO))
      std::exit(2);
    Report(reportFd, id + u' ' + (counts ? QString::number(i) : u"-"_s));
  }
}

void SaveAndRemove(const QString& dir, const QString& prefix, int count, const QString& form,
                   int reportFd) {
  const IntfPtr<core::TINIDataBase> db = OpenDataBase(dir);
  const IntfPtr<TPelvor_DataFile> file = OpenFile(db, form);
  for (int i = 1; i <= count; ++i) {
    const QString id = prefix + u'_' + QString::number(i);
    IntfPtr<IPelvor_DataDoc> doc = file->NewDataDoc(id, form);
    doc->SetData(Data(id));
    doc->SetUserCaption(u"Dokument "_s + id);
    if (Taken([&] { file->Post(false); }, id, reportFd))
      Report(reportFd, u"saved "_s + id);
    // Even rounds remove the odd document before them: after i = 4, documents 1 and 3 have been
    // removed while 2 and 4 stay.
    if (i % 2 != 0)
      continue;
    const QString gone = prefix + u'_' + QString::number(i - 1);
    if (IntfPtr<IPelvor_DataDoc> old = file->DataDocByID(gone)) {
      Report(reportFd, u"removed "_s + gone);  // gone from the list at once, written or not
      // A refusal adds a "refused" line after the "removed" one of the same ID, and the loop goes
      // on.
      Taken([&] { file->RemoveDataDoc(old.get()); }, gone, reportFd);
    }
  }
}

QString TStoreCheck::Summary() const {
  // The IDs are filled in last, so that a percent sign in one is not taken for a place marker.
  return u"%1 removed back, %2 lost, %3 without symbol or data, %4 unlisted %5"_s.arg(removedBack)
      .arg(lost)
      .arg(withoutSymbolOrData)
      .arg(unlisted)
      .arg(examples.mid(0, 5).join(u' '));
}

void AddToDocumentFile(const QString& path, const QString& prefix, int reportFd) {
  const QString mainDir = path + u".main"_s;
  const IntfPtr<IPelvor_DBManager> mainStore(core::New<TPelvor_DBManager>(
      u"Dane"_s, mainDir, u"Dane"_s, mainDir, u"Dane"_s, mainDir, false, false, false));
  for (int i = 0;; ++i) {
    const QString id = prefix + u'_' + QString::number(i);
    {
      // One writer per document, destroyed at the end of this block, so the report below follows
      // both Commit and the destructor.
      TDocumentFileWriter writer(path, false, mainStore);
      const IntfPtr<IPelvor_DataFile> file = writer.Store()->GetDataFile({}, {}, {});
      file->NewDataDoc(id, i % 2 != 0 ? u"VAT-7"_s : u"PIT-37"_s)->SetData(Data(id));
      file->Post(false);
      writer.Commit();
    }
    Report(reportFd, id);
  }
}

TStoreCheck CheckStore(const QString& dir, const QString& form, const QSet<QString>& saved,
                       const QSet<QString>& removed) {
  TStoreCheck check;
  const IntfPtr<core::TINIDataBase> db = OpenDataBase(dir);
  const QString table = u"D_"_s + form + u".dta"_s;
  platform::TStringList listed;
  db->ReadSectionValues(table, u"DocList"_s, listed);
  QSet<QString> names;
  for (qsizetype i = 0; i < listed.Count(); ++i) {
    const QString id = listed.Names(i);
    names.insert(id);
    const QString section = u"Doc_"_s + id;
    // Symbol must hold text, while Data need only exist: a document with empty data still counts
    // as whole.
    if (db->ReadString(table, section, u"Symbol"_s, {}).isEmpty() ||
        !db->ValueExists(table, section, u"Data"_s)) {
      ++check.withoutSymbolOrData;
      check.examples.append(u"bare:"_s + id);
    }
  }
  platform::TStringList sections;
  db->ReadSections(table, sections);
  QSet<QString> recorded;
  for (qsizetype i = 0; i < sections.Count(); ++i)
    if (const QString& section = sections.Strings(i); section.startsWith(u"Doc_"_s)) {
      // Cuts off "Doc_", so section Doc_A_3 is the record of A_3.
      recorded.insert(section.mid(4));
      if (!names.contains(section.mid(4))) {
        ++check.unlisted;
        check.examples.append(u"unlisted:"_s + section.mid(4));
      }
    }
  for (const QString& id : removed)
    if (names.contains(id) || recorded.contains(id)) {
      ++check.removedBack;
      check.examples.append(u"back:"_s + id);
    }
  // A removed ID never counts as lost. A saved one that has a record but no entry in DocList
  // counts twice, as unlisted and as lost.
  for (const QString& id : saved)
    if (!removed.contains(id) && !names.contains(id)) {
      ++check.lost;
      check.examples.append(u"lost:"_s + id);
    }
  return check;
}

}  // namespace blankor::store::test
