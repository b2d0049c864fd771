/*
 * Exercises stores that keep a whole set of documents in one file: writing it, reading it back,
 * refusing files of another kind and coping with failed saves. Every one-file store is built over
 * a main store that lives in the same temporary folder. The usual path is to save through a store
 * opened with toSave true, flush it, then open a further store on the same name and compare its
 * answers, or the raw bytes on disk, with what went in.
 */
#include "store/one_file_store.h"

#include <gtest/gtest.h>
#include <utility>

#include <QFile>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "core/objects/string_list_intf.h"
#include "platform/exceptions.h"
#include "store/db_manager.h"
#include "store/read_only_ini_database.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

class OneFileStoreTest : public testing::Test {
 protected:
  // Unsaved changes are taken through a free function, not through a store, so what one test
  // leaves unwritten could outlast its stores. The body runs before dir_ and main_ are destroyed.
  ~OneFileStoreTest() override { core::TakeUnsavedIniChanges(); }

  QString Path(const QString& name) const { return dir_.path() + u'/' + name; }
  // A file that cannot be opened gives the same empty array as an empty one. It is read without
  // text mode, so line ends come back exactly as stored.
  QByteArray Bytes(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Replaces whatever the file held. A failed ASSERT_TRUE leaves this helper alone: the test that
  // called it is marked as failed but goes on running.
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Makes a new store object on each call, even for a name that is already open; the tests use
  // this to read a file again or to see what two stores share.
  IntfPtr<TPelvorOneFile_DBManager> OpenFile(const QString& name, bool toSave) {
    return IntfPtr<TPelvorOneFile_DBManager>(
        core::New<TPelvorOneFile_DBManager>(Path(name), toSave, main_));
  }
  // Saves two documents of different forms as the main window saves them.
  void SaveTwoForms(const QString& name) {
    const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(name, true);
    {
      // The inner block lets go of both data files before the store is flushed.
      const IntfPtr<IPelvor_DataFile> file = store->GetDataFile(u"PIT-37"_s, {}, {});
      file->NewDataDoc(u"D1"_s, u"PIT-37"_s)->SetData(u"P1=1"_s);
      file->SetTitle(u"Moje"_s);
      file->Post(false);
      // Form and both other arguments differ from the first call, yet the same object must come
      // back: there is one data file, whatever is asked for.
      const IntfPtr<IPelvor_DataFile> other = store->GetDataFile(u"VAT-7"_s, u"jan"_s, u"X"_s);
      EXPECT_EQ(other, file);
      other->NewDataDoc(u"D2"_s, u"VAT-7"_s)->SetData(u"P1=2"_s);
      other->Post(false);
      // The title set above does not stick; the data file goes on giving its fixed one.
      EXPECT_EQ(file->GetTitle(), u"One file"_s);
    }
    // Callers look at the bytes as soon as this helper returns, so the file has to be on disk by
    // then.
    store->Flush();
  }

  QTemporaryDir dir_;
  // Must stay below dir_: members are built in order of declaration and this initializer uses the
  // folder's path. Destruction runs the other way, so the store goes before its folder is removed.
  IntfPtr<IPelvor_DBManager> main_{core::New<TPelvor_DBManager>(
      u"Dane"_s, dir_.path(), u"Dane"_s, dir_.path(), u"Dane"_s, dir_.path(), false, false, false)};
};

TEST_F(OneFileStoreTest, DocumentsOfDifferentFormsShareTheOneFile) {
  SaveTwoForms(u"deklaracje.BLANKOR"_s);
  EXPECT_TRUE(Bytes(u"deklaracje.BLANKOR"_s).contains("Version=6")) << "the format is named";
  const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(u"deklaracje.BLANKOR"_s, false);
  EXPECT_TRUE(store->IsDataFileValid());
  // An empty text means that nothing is wrong with the file; a refused file gives a message
  // instead.
  EXPECT_EQ(store->CheckDataFile(), QString());
  const IntfPtr<IPelvor_DataFile> file = store->GetDataFile({}, {}, {});
  ASSERT_EQ(file->DataDocCount(), 2);
  EXPECT_EQ(file->DataDocByID(u"D2"_s)->GetData(), u"P1=2"_s);
  // The form is kept for each document, so D2 is still a VAT-7 although it lies beside a PIT-37.
  EXPECT_EQ(store->GetDataFileIndex({}, u"*"_s)->GetFormSymbol(u"D2"_s), u"VAT-7"_s);
  EXPECT_EQ(store->UserIDCount(), 1);
  // Data path and user profile are those of the main store handed over at construction.
  EXPECT_EQ(store->GetDataPath(), main_->GetDataPath());
  EXPECT_EQ(store->GetUserProfile({}), main_->GetUserProfile({}));
  EXPECT_FALSE(QFile::exists(Path(u"Dane/D_PIT-37.dta"_s))) << "nothing in the main store";
}

TEST_F(OneFileStoreTest, AReadOnlyFileStaysAsItWasOnDisk) {
  SaveTwoForms(u"a.BLANKOR"_s);
  const QByteArray before = Bytes(u"a.BLANKOR"_s);
  const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(u"a.BLANKOR"_s, false);
  const IntfPtr<IPelvor_DataFile> file = store->GetDataFile({}, {}, {});
  // One removal and one addition, so both kinds of change have to be kept off the disk. The
  // temporary pointer lives until the end of the statement, which keeps the raw one valid during
  // the call.
  file->RemoveDataDoc(file->DataDocByID(u"D1"_s).get());
  file->NewDataDoc(u"D3"_s, u"PIT-37"_s)->SetData(u"P1=3"_s);
  file->Post(false);
  store->Flush();
  EXPECT_EQ(Bytes(u"a.BLANKOR"_s), before);
}

TEST_F(OneFileStoreTest, LiveDataFilesAreToldApartByTheirFullPath) {
  QDir().mkpath(Path(u"inny"_s));
  // Both files are called x.BLANKOR; the folder alone tells them apart.
  const IntfPtr<TPelvorOneFile_DBManager> first = OpenFile(u"x.BLANKOR"_s, true);
  const IntfPtr<TPelvorOneFile_DBManager> second = OpenFile(u"inny/x.BLANKOR"_s, true);
  const IntfPtr<IPelvor_DataFile> file = first->GetDataFile({}, {}, {});
  // Another store on the same path has to join the data file that `file` keeps alive, not load a
  // second one whose changes would compete with it.
  EXPECT_EQ(OpenFile(u"x.BLANKOR"_s, true)->GetDataFile(u"A"_s, {}, {}), file);
  EXPECT_NE(second->GetDataFile({}, {}, {}), file);
}

TEST_F(OneFileStoreTest, FilesThatAreNoDocumentFilesGetAClearMessage) {
  Write(u"obcy.BLANKOR"_s, "to nie jest plik dokumentów\r\n");
  // Saved files carry Version=6, so 99 counts as newer. A document list is present, which leaves
  // the version as the reason for the message.
  Write(u"nowszy.BLANKOR"_s, "[Params]\r\nVersion=99\r\n[DocList]\r\n0=D1\r\n");
  Write(u"uciety.BLANKOR"_s, "[DocL");
  // Pairs a file name with a part of the message expected for it. The last name is not written
  // anywhere, so it stands for a file that cannot be read.
  for (const auto& [name, text] : {std::pair{u"obcy.BLANKOR"_s, u"nie jest plikiem"_s},
                                   {u"nowszy.BLANKOR"_s, u"nowsza wersja"_s},
                                   {u"uciety.BLANKOR"_s, u"nie jest plikiem"_s},
                                   {u"brak.BLANKOR"_s, u"Nie można odczytać"_s}}) {
    const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(name, false);
    EXPECT_TRUE(store->CheckDataFile().contains(text)) << store->CheckDataFile().toStdString();
  }
  // Checking a foreign file must not rewrite it.
  EXPECT_EQ(Bytes(u"obcy.BLANKOR"_s), "to nie jest plik dokumentów\r\n");
}

TEST_F(OneFileStoreTest, AFileWhoseLastDocumentWasDeletedIsStillADocumentFile) {
  SaveTwoForms(u"a.BLANKOR"_s);
  {
    const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(u"a.BLANKOR"_s, true);
    const IntfPtr<IPelvor_DataFile> file = store->GetDataFile({}, {}, {});
    // Removing a document moves the rest up, so index 0 is taken until none is left.
    while (file->DataDocCount() > 0)
      file->RemoveDataDoc(file->GetDataDocs(0).get());
    store->Flush();
  }
  EXPECT_EQ(OpenFile(u"a.BLANKOR"_s, false)->CheckDataFile(), QString());
}

// Nothing was written: the file keeps its bytes, its line ends included.
TEST_F(OneFileStoreTest, ARefusedSaveLeavesTheFileAsItWas) {
  // The store ends its lines with \r\n. With a lone \r here, a rewrite would show in the bytes
  // even if the content stayed the same.
  const QByteArray stored = "[DocList]\rD1=PIT-37\r\r[Doc_D1]\rID=D1\rSymbol=PIT-37\r";
  Write(u"a.BLANKOR"_s, stored);
  const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(u"a.BLANKOR"_s, true);
  {
    const IntfPtr<IPelvor_DataFile> file = store->GetDataFile({}, {}, {});
    file->NewDataDoc(u"d1"_s, u"PIT-37"_s)->SetData(u"P1=1"_s);
    EXPECT_THROW(file->Post(false), platform::Exception) << "IDs that differ only in case";
  }
  // The refused document must not be waiting in memory for this flush to write it.
  store->Flush();
  EXPECT_EQ(Bytes(u"a.BLANKOR"_s), stored);
}

// A file where the folder should be: no user, not even root, writes there.
TEST_F(OneFileStoreTest, AFolderThatCannotBeWrittenFailsTheSaveWithAMessage) {
  // An ordinary file named plik makes the path plik/a.BLANKOR impossible to create.
  Write(u"plik"_s, "dane");
  const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(u"plik/a.BLANKOR"_s, true);
  const IntfPtr<IPelvor_DataFile> file = store->GetDataFile({}, {}, {});
  file->NewDataDoc(u"D1"_s, u"PIT-37"_s)->SetData(u"P1=1"_s);
  EXPECT_THROW(file->Post(false), platform::Exception);
  EXPECT_EQ(Bytes(u"plik"_s), "dane");

  // The second half fails a save after a good file has been loaded, so there is an earlier state
  // to go back to.
  SaveTwoForms(u"a.BLANKOR"_s);
  QDir().mkpath(Path(u"d"_s));
  ASSERT_TRUE(QFile::rename(Path(u"a.BLANKOR"_s), Path(u"d/a.BLANKOR"_s)));
  const IntfPtr<TPelvorOneFile_DBManager> saving = OpenFile(u"d/a.BLANKOR"_s, true);
  ASSERT_TRUE(saving->IsDataFileValid());
  const IntfPtr<IPelvor_DataFile> docs = saving->GetDataFile({}, {}, {});
  // The file's place taken by a folder: the failed save leaves the store as
  // the file was, nothing of it kept to be written later.
  ASSERT_TRUE(QFile::remove(Path(u"d/a.BLANKOR"_s)));
  ASSERT_TRUE(QDir().mkpath(Path(u"d/a.BLANKOR"_s)));
  docs->NewDataDoc(u"D3"_s, u"PIT-37"_s)->SetData(u"P1=3"_s);
  try {
    docs->Post(false);
    ADD_FAILURE() << "a failed write reported as done";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().contains(u"Nie można zapisać pliku"_s)) << e.Message().toStdString();
  }
  // The new document was already in memory when the write failed; it has to be gone again.
  EXPECT_FALSE(docs->DataDocByID(u"D3"_s));
  EXPECT_NO_THROW(saving->Flush());
}

TEST_F(OneFileStoreTest, SeveralFilesReadAsOneTheFirstWinning) {
  Write(u"1.BLANKOR"_s, "[DocList]\r\n0=D1\r\n[Doc_D1]\r\nName=pierwszy\r\n");
  Write(u"2.BLANKOR"_s, "[DocList]\r\n0=D2\r\n[Doc_D1]\r\nName=drugi\r\nExtra=x\r\n");
  const IntfPtr<TIniDataBaseForReadOnly> db(core::New<TIniDataBaseForReadOnly>());
  // Paths joined by a line break are read as one table.
  const QString both = Path(u"1.BLANKOR"_s) + u'\n' + Path(u"2.BLANKOR"_s);
  EXPECT_EQ(db->ReadString(both, u"Doc_D1"_s, u"Name"_s, {}), u"pierwszy"_s);
  EXPECT_EQ(db->ReadString(both, u"Doc_D1"_s, u"Extra"_s, {}), u"x"_s);
  platform::TStringList keys;
  db->ReadSection(both, u"Doc_D1"_s, keys);
  // Keys are listed file by file without merging: Name from the first, Name and Extra from the
  // second, 1 + 2 = 3.
  EXPECT_EQ(keys.Count(), 3) << "Name twice";
  db->WriteString(both, u"Doc_D1"_s, u"Name"_s, u"zmiana"_s);
  // Reports success although the changed name does not reach the disk, as the next check shows.
  EXPECT_TRUE(db->UpdateFiles());
  EXPECT_EQ(Bytes(u"1.BLANKOR"_s), "[DocList]\r\n0=D1\r\n[Doc_D1]\r\nName=pierwszy\r\n");

  const IntfPtr<TPelvorOneFile_DBManagerForReadMultipleFiles> store(
      core::New<TPelvorOneFile_DBManagerForReadMultipleFiles>(
          QStringList{Path(u"1.BLANKOR"_s), Path(u"2.BLANKOR"_s)}, main_));
  EXPECT_TRUE(store->IsDataFileValid());
  // Both lists use the key 0, yet D1 and D2 are both counted.
  EXPECT_EQ(store->GetDataFile({}, {}, {})->DataDocCount(), 2);
}

// A document file made elsewhere keys a document with a blank at the end of
// its ID, in its list and its index alike: it is listed, found and opened
// under the ID its list names, as the store's own tables are.
TEST_F(OneFileStoreTest, AnIDEndingInABlankOpensItsDocument) {
  SaveTwoForms(u"a.BLANKOR"_s);
  QByteArray bytes = Bytes(u"a.BLANKOR"_s);
  // Puts the blank into the list key, the section name and the ID value. The line ends in the
  // patterns tie them to whole entries, so a longer ID starting with D1 would not be touched.
  for (const auto& [from, to] : {std::pair{"\nD1=", "\nD1 ="}, std::pair{"[Doc_D1]", "[Doc_D1 ]"},
                                 std::pair{"\nID=D1\r", "\nID=D1 \r"}})
    bytes.replace(from, to);
  Write(u"a.BLANKOR"_s, bytes);
  const IntfPtr<TPelvorOneFile_DBManagerForReadMultipleFiles> store(
      core::New<TPelvorOneFile_DBManagerForReadMultipleFiles>(QStringList{Path(u"a.BLANKOR"_s)},
                                                              main_));
  const IntfPtr<IPelvor_DataFileIndex> index = store->GetDataFileIndex({}, u"*"_s);
  const IntfPtr<IStringList> listed = index->GetDocsNames({}, 0, 0, 0, true);
  QStringList ids;
  for (int32_t i = 0; i < listed->Count(); ++i) {
    const OwnedBSTR line(listed->GetStrings(i));
    // The ID is the part before the first equals sign. A blank kept from "D1 =" would stay in it
    // and fail the comparison below.
    ids.append(QString::fromUtf16(line.data(), line.size()).section(u'=', 0, 0));
  }
  EXPECT_EQ(ids, (QStringList{u"D1"_s, u"D2"_s}));
  ASSERT_EQ(index->GetFormSymbol(u"D1"_s), u"PIT-37"_s);
  EXPECT_EQ(index->GetFormDataArea(u"D1"_s), index->GetFormDataArea(u"D2"_s));
  const IntfPtr<IPelvor_DataDoc> doc =
      store->GetDataFile(u"PIT-37"_s, {}, {})->DataDocByID(u"D1"_s);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetData(), u"P1=1"_s);
  // Reading must not write the ID back without its blank.
  EXPECT_EQ(Bytes(u"a.BLANKOR"_s), bytes);
}

TEST_F(OneFileStoreTest, AnUnbalancedEndBufferedIsAnAssertion) {
  const IntfPtr<TPelvorOneFile_DBManager> store = OpenFile(u"b.BLANKOR"_s, true);
  store->BeginBuffered();
  // The returned pointer is released at the end of this statement, so the raw one stays usable
  // just because the buffering store holds the data file.
  IPelvor_DataFile* file = store->GetDataFile({}, {}, {}).get();
  EXPECT_EQ(store->GetDataFile({}, {}, {}).get(), file) << "kept alive by the buffer";
  store->EndBuffered();
  // The single BeginBuffered is already matched, so a second end has nothing to close.
  EXPECT_THROW(store->EndBuffered(), platform::EAssertionFailed);
}

}  // namespace
}  // namespace blankor::store
