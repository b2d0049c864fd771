// A data table the program holds while other programs cut it, append to it
// and save into it, in any order with the program's own saves, refused saves,
// refreshes and removals: after every save that succeeded, a fresh reader of
// a copy of the folder finds exactly the documents the program holds, besides
// those the other instance saved and the program has not read yet.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_database.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "store/data_file.h"
#include "support/full_disk.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

const QString kTable = u"D_PIT-37.dta"_s;
using TDocs = QMap<QString, QString>;

IntfPtr<core::TINIDataBase> OpenDataBase(const QString& dir) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDir(dir);
  return db;
}

IntfPtr<store::TPelvor_DataFile> OpenFile(const IntfPtr<core::TINIDataBase>& db) {
  return IntfPtr<store::TPelvor_DataFile>(
      core::New<store::TPelvor_DataFile>(nullptr, u"PIT-37"_s, QString(), db));
}

TDocs DocsOf(store::IPelvor_DataFile& file) {
  TDocs docs;
  for (int32_t i = 0; i < file.DataDocCount(); ++i)
    docs.insert(file.GetDataDocs(i)->GetID(), file.GetDataDocs(i)->GetData());
  return docs;
}

// The input read a byte at a time, zeros past its end.
struct TInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  QByteArray Bytes(size_t count) {
    QByteArray bytes;
    while (count-- > 0 && More())
      bytes.append(static_cast<char>(Byte()));
    return bytes;
  }
};

class TSequence {
 public:
  explicit TSequence(const QString& dir) : dir_(dir), db_(OpenDataBase(dir)), file_(OpenFile(db_)) {
    for (int i = 1; i <= 4; ++i)
      file_->NewDataDoc(u"D%1"_s.arg(i), u"PIT-37"_s)->SetData(u"dane %1"_s.arg(i).repeated(5));
    file_->Post(false);
    Check();
  }

  void Step(TInput& in) {
    switch (in.Byte() % 8) {
      case 0:
        Save(in);
        break;
      case 1:
        Outside(
            Table().first(Table().isEmpty() ? 0 : (in.Byte() * 256 + in.Byte()) % Table().size()));
        break;
      case 2:
        Outside(Table() +
                (in.Byte() % 2 == 0 ? QByteArray(in.Byte() * 16, '\0') : in.Bytes(in.Byte() % 64)));
        break;
      case 3:
        db_->Refresh(true);
        file_->Refresh();
        break;
      case 4: {
        const blankor::test::TNoRoomForWrites noRoom(static_cast<rlim_t>(in.Byte()) * 32);
        Save(in, false);
        break;
      }
      case 5:
        Remove(in);
        break;
      case 6:
        SecondInstanceSaves();
        break;
      default:
        Add();
        break;
    }
  }

 private:
  QByteArray Table() const {
    QFile file(dir_ + kTable);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Outside(const QByteArray& bytes) {
    QFile file(dir_ + kTable);
    Require(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "the outside write failed");
  }
  IntfPtr<store::IPelvor_DataDoc> Pick(TInput& in) {
    const int32_t count = file_->DataDocCount();
    return count == 0 ? nullptr : file_->GetDataDocs(in.Byte() % count);
  }
  // A refused save leaves the documents as the table holds them.
  void Save(TInput& in, bool room = true) {
    if (const IntfPtr<store::IPelvor_DataDoc> doc = Pick(in))
      doc->SetData(u"zmiana %1"_s.arg(++edits_));
    Post(room);
  }
  void Post(bool room) {
    try {
      file_->Post(false);
    } catch (const platform::Exception&) {
      Require(!room, "a save with room was refused");
      return;
    }
    if (room)
      Check();
  }
  void Add() {
    file_->NewDataDoc(u"N%1"_s.arg(++edits_), u"PIT-37"_s)->SetData(u"nowy %1"_s.arg(edits_));
    Post(true);
  }
  void Remove(TInput& in) {
    if (const IntfPtr<store::IPelvor_DataDoc> doc = Pick(in)) {
      file_->RemoveDataDoc(doc.get());
      Check();
    }
  }
  // Another instance of the program: its own view of the folder, through
  // another name for it, reads the table as it finds it and saves one
  // document of its own.
  void SecondInstanceSaves() {
    const QString other = dir_.chopped(1) + u"-inny/"_s;
    if (!QFile::exists(other.chopped(1)))
      Require(QFile::link(dir_.chopped(1), other.chopped(1)), "no second name for the folder");
    const QString id = u"INNY%1"_s.arg(++edits_);
    const IntfPtr<store::TPelvor_DataFile> file = OpenFile(OpenDataBase(other));
    file->NewDataDoc(id, u"PIT-37"_s)->SetData(u"inny"_s);
    file->Post(false);
    others_.insert(id);
  }
  // A fresh reader of a copy of the folder finds every document held as
  // held, and besides them only the other instance's.
  void Check() {
    QTemporaryDir copy;
    for (const QString& name : QDir(dir_).entryList({u"*.dta"_s}, QDir::Files))
      QFile::copy(dir_ + name, copy.path() + u'/' + name);
    const TDocs found = DocsOf(*OpenFile(OpenDataBase(copy.path() + u'/')));
    const TDocs held = DocsOf(*file_);
    for (auto doc = held.begin(); doc != held.end(); ++doc)
      Require(found.value(doc.key(), u"\x01"_s) == doc.value(),
              "a document held is not found as held");
    for (auto doc = found.begin(); doc != found.end(); ++doc)
      Require(held.contains(doc.key()) || others_.contains(doc.key()),
              "a document found that the program does not hold");
  }

  QString dir_;
  IntfPtr<core::TINIDataBase> db_;
  IntfPtr<store::TPelvor_DataFile> file_;
  QSet<QString> others_;
  int edits_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  platform::ScriptedMessageBoxes boxes;
  QTemporaryDir dir;
  {
    TSequence sequence(dir.path() + u"/Dane/"_s);
    TInput in{data, std::min<size_t>(size, 256)};
    while (in.More())
      sequence.Step(in);
  }
  core::TakeUnsavedIniChanges();
  return 0;
}
