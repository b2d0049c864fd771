// Document files ("*.BLANKOR") as users receive them: whatever the file
// holds is either refused with a message or opens, a read-only store leaves
// the file byte for byte, and a document saved into an accepted file loads
// again with every document it held before.
#include <QDir>
#include <QFile>

#include "core/ini/fast_mem_ini_file.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "store/db_manager.h"
#include "store/one_file_store.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

const QString kNewID = u"fuzz_nowy_dokument_7f3a"_s;

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList DocumentIDs(store::IPelvor_DataFile& file) {
  QStringList ids;
  for (int32_t i = 0; i < file.DataDocCount(); ++i)
    ids.append(file.GetDataDocs(i)->GetID());
  return ids;
}

// A save that the store refuses (a locked table, documents it cannot keep
// apart) raises with its message.
bool Saved(store::IPelvor_DataFile& file) {
  try {
    return file.Post(false);
  } catch (const platform::Exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QString dir = fuzz::ScratchDir() + u"/jeden_plik/"_s;
  QDir(dir).removeRecursively();
  Require(QDir().mkpath(dir), "the scratch folder is made");
  const QString path = dir + u"dokumenty.BLANKOR"_s;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly), "the scratch file opens");
    file.write(input);
  }
  const IntfPtr<store::IPelvor_DBManager> main(core::New<store::TPelvor_DBManager>(
      u"Dane"_s, dir, u"Dane"_s, dir, u"Dane"_s, dir, false, false, false));

  QStringList before;
  {
    const IntfPtr<store::TPelvorOneFile_DBManager> reader(
        core::New<store::TPelvorOneFile_DBManager>(path, false, main));
    const QString refusal = reader->CheckDataFile();
    Require(!refusal.isEmpty() || reader->IsDataFileValid(),
            "an accepted file has a document list");
    if (!refusal.isEmpty())
      return 0;
    const IntfPtr<store::IPelvor_DataFile> file = reader->GetDataFile({}, {}, {});
    before = DocumentIDs(*file);
    reader->GetDataFileIndex({}, u"*"_s)->GetAllFormSymbols();
    if (file->DataDocByID(kNewID) != nullptr)
      return 0;
    file->NewDataDoc(kNewID, u"PIT-37"_s)->SetData(u"P1=V=1"_s);
    Saved(*file);
    reader->Flush();
  }
  Require(Bytes(path) == input, "a read-only store leaves the file as it was");

  {
    const IntfPtr<store::TPelvorOneFile_DBManager> writer(
        core::New<store::TPelvorOneFile_DBManager>(path, true, main));
    const IntfPtr<store::IPelvor_DataFile> file = writer->GetDataFile({}, {}, {});
    file->NewDataDoc(kNewID, u"PIT-37"_s)->SetData(u"P1=V=1"_s);
    const bool saved = Saved(*file);
    writer->Flush();
    if (!saved) {
      // A file the store cannot read is kept aside under a name that says so.
      Require(Bytes(path) == input || Bytes(path + u".uszkodzony"_s) == input,
              "a refused save leaves the file as it was");
      core::TakeUnsavedIniChanges();
      return 0;
    }
  }
  const IntfPtr<store::TPelvorOneFile_DBManager> reader(
      core::New<store::TPelvorOneFile_DBManager>(path, false, main));
  Require(reader->CheckDataFile().isEmpty(), "a saved file opens again");
  const IntfPtr<store::IPelvor_DataFile> file = reader->GetDataFile({}, {}, {});
  const IntfPtr<store::IPelvor_DataDoc> added = file->DataDocByID(kNewID);
  Require(added != nullptr && added->GetData() == u"P1=V=1"_s, "the saved document loads again");
  // The table's keys ignore letter case, so IDs that differ only in case
  // name one document.
  const QStringList after = DocumentIDs(*file);
  for (const QString& id : before)
    Require(after.contains(id, Qt::CaseInsensitive), "a document of the file survives a save", id);
  core::TakeUnsavedIniChanges();
  return 0;
}
