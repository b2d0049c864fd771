// Data files as damaged disks and other programs leave them: whatever the
// table holds loads, every record that fails its check and a table that is
// no INI text are reported, and a save of a new document leaves every
// loaded record as it was, damaged ones line for line, while its own texts
// read back as they were given.
#include <QDir>
#include <QFile>
#include <QMap>

#include "core/ini/ini_database.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "store/data_file.h"
#include "store/record_check.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

const QString kTable = u"D_PIT-37.dta"_s;
const QString kNewID = u"fuzz_nowy_dokument_7f3a"_s;

struct TRecord {
  store::TDataDocError error;
  QString data;
  QStringList lines;
};

IntfPtr<store::TPelvor_DataFile> OpenFile(const QString& dir) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDir(dir);
  return IntfPtr<store::TPelvor_DataFile>(
      core::New<store::TPelvor_DataFile>(nullptr, u"PIT-37"_s, QString(), db));
}

QStringList RecordLines(const QString& dir, const QString& docID) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDir(dir);
  platform::TStringList lines;
  db->ReadSectionValues(kTable, u"Doc_"_s + docID, lines);
  QStringList result;
  for (qsizetype i = 0; i < lines.Count(); ++i)
    result.append(lines.Strings(i));
  return result;
}

// The first document of each ID, as DataDocByID finds it.
QMap<QString, TRecord> Records(store::IPelvor_DataFile& file, const QString& dir) {
  QMap<QString, TRecord> records;
  for (int32_t i = 0; i < file.DataDocCount(); ++i) {
    const IntfPtr<store::IPelvor_DataDoc> doc = file.GetDataDocs(i);
    if (!records.contains(doc->GetID()) && file.DataDocByID(doc->GetID()) == doc)
      records.insert(doc->GetID(),
                     {doc->LastError(), doc->GetData(), RecordLines(dir, doc->GetID())});
  }
  return records;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList IDs(store::IPelvor_DataFile& file) {
  QStringList ids;
  for (int32_t i = 0; i < file.DataDocCount(); ++i)
    ids.append(file.GetDataDocs(i)->GetID());
  return ids;
}

qsizetype IndexLines(const QString& dir, const QString& section) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDir(dir);
  platform::TStringList lines;
  db->ReadSectionValues(u"DIndex.dta"_s, section, lines);
  return lines.Count();
}

// A loaded document changed and saved keeps its place and its one line in
// the list, so that the table saves again and again; a symbol read from its
// record that breaks the rule of symbols refuses the save and changes
// nothing; the index grows by nothing.
void ChangeTheFirstDocumentTwice(const QString& dir, const QString& caption) {
  qsizetype shortNames = -1;
  for (int round = 1; round <= 2; ++round) {
    const IntfPtr<store::TPelvor_DataFile> file = OpenFile(dir);
    const QStringList ids = IDs(*file);
    const IntfPtr<store::IPelvor_DataDoc> doc = file->GetDataDocs(0);
    doc->SetUserCaption(caption + QString::number(round));
    const QByteArray stored = Bytes(dir + kTable);
    try {
      file->Post(false);
    } catch (const platform::Exception&) {
      Require(!store::IsSafeFormSymbol(doc->GetFormulSymbol()) && Bytes(dir + kTable) == stored,
              "only a record whose symbol breaks the rule refuses its save");
      return;
    }
    const IntfPtr<store::TPelvor_DataFile> again = OpenFile(dir);
    Require(IDs(*again) == ids, "a save keeps the documents and their order");
    Require(!again->GetErrors().contains(u"różnią się tylko wielkością liter"_s),
            "a save never lists a document twice");
    const qsizetype now = IndexLines(dir, u"ShortNames"_s);
    Require(shortNames < 0 || now == shortNames, "a save of the same form adds no short name");
    shortNames = now;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QString dir = fuzz::ScratchDir() + u"/dane/"_s;
  QDir(dir).removeRecursively();
  Require(QDir().mkpath(dir), "the scratch folder is made");
  {
    QFile file(dir + kTable);
    Require(file.open(QIODevice::WriteOnly), "the scratch table opens");
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }

  // The input's text is also the new document's caption and alias.
  const QString caption =
      fuzz::Utf8Text(QByteArrayView(data, static_cast<qsizetype>(size))).left(4'000);
  QMap<QString, TRecord> before;
  {
    const IntfPtr<store::TPelvor_DataFile> file = OpenFile(dir);
    bool damaged = false;
    for (int32_t i = 0; i < file->DataDocCount(); ++i)
      damaged = damaged || file->GetDataDocs(i)->LastError() != store::TDataDocError::dderr_none;
    Require(file->DataOK() == (!damaged && file->TableSound()),
            "DataOK tells whether a record failed its check or the table is damaged");
    Require(file->GetErrors().isEmpty() == file->DataOK(), "all damage found is reported");
    Require(file->TableSound() || file->GetErrors().contains(u"Plik danych \"%1\""_s.arg(kTable)),
            "a damaged table is named in the errors");
    before = Records(*file, dir);
    if (file->DataDocByID(kNewID) != nullptr)
      return 0;
    const IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(kNewID, u"PIT-37"_s);
    doc->SetData(u"#DataVersion=1\r\nP1=V=1"_s);
    doc->SetUserCaption(caption);
    doc->SetAlias(caption);
    // Two documents whose IDs differ only in case would share one record.
    if (file->GetErrors().contains(u"różnią się tylko wielkością liter"_s)) {
      const QByteArray stored = Bytes(dir + kTable);
      bool refused = false;
      try {
        file->Post(false);
      } catch (const platform::Exception&) {
        refused = true;
      }
      Require(refused && Bytes(dir + kTable) == stored, "a table of case twins is not saved");
      return 0;
    }
    Require(file->Post(false), "a save of a loaded table succeeds");
  }

  const IntfPtr<store::TPelvor_DataFile> file = OpenFile(dir);
  const IntfPtr<store::IPelvor_DataDoc> added = file->DataDocByID(kNewID);
  Require(added != nullptr && added->GetData() == u"#DataVersion=1\r\nP1=V=1"_s &&
              added->LastError() == store::TDataDocError::dderr_none,
          "the saved document loads again");
  Require(added->GetUserCaption() == caption && added->GetAlias() == caption,
          "the caption and the alias read back as saved");
  const QMap<QString, TRecord> after = Records(*file, dir);
  for (auto record = before.cbegin(); record != before.cend(); ++record) {
    const auto found = after.find(record.key());
    Require(found != after.end(), "a loaded document survives a save of another", record.key());
    Require(found->error == record->error && found->data == record->data,
            "a record loads as before after a save of another", record.key());
    if (record->error != store::TDataDocError::dderr_none)
      Require(found->lines == record->lines, "a damaged record stays line for line", record.key());
  }
  ChangeTheFirstDocumentTwice(dir, caption);
  return 0;
}
