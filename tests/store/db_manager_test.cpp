/*
 * Runs the store manager against real table files in a temporary folder that every test gets anew.
 * The manager is built from name and folder pairs for documents, application data and profile; it
 * hands out data files, indexes and profiles, and the tests compare pointers to learn when an
 * object is shared and when it is loaded again. Saves go through a data file's Post or through the
 * release of the buffer, and a second manager over the same folder then shows what reached the
 * disk. Live objects and the folder dialog are process-wide state, so some tests must mind what an
 * earlier step still holds.
 */
#include "store/db_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "platform/exceptions.h"
#include "platform/shared_file.h"
#include "store/builtin_db_driver.h"
#include "store/data_file.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

class DBManagerTest : public testing::Test {
 protected:
  // Runs before dir_ goes, as a destructor body precedes the members. The call names no store, so
  // what it takes is not bound to this fixture and could otherwise carry over into the next test.
  ~DBManagerTest() override { core::TakeUnsavedIniChanges(); }

  // With no argument the answer is the temporary folder with a closing slash, the form in which
  // the managers below get their folders.
  QString Dir(const QString& sub = {}) const { return dir_.path() + u'/' + sub; }
  // Documents in "Dane", application data in "Apl", the profile in `profile`.
  IntfPtr<TPelvor_DBManager> OpenStore(const QString& profilePath, const QString& profileName) {
    // Documents and application data are given as name, then folder, and the profile likewise.
    // Only the profile varies between callers, so a test can make it coincide with "Apl" or move
    // it elsewhere.
    return IntfPtr<TPelvor_DBManager>(core::New<TPelvor_DBManager>(
        u"Dane"_s, Dir(), u"Apl"_s, Dir(), profileName, profilePath, false, false, false));
  }
  // All three pairs are equal, so one folder, "Blankor.DTA", holds everything. Each call builds
  // another manager over the same files, which is how the tests stand in for a restart or for a
  // second user of the tables.
  IntfPtr<TPelvor_DBManager> OpenSharedStore() {
    return IntfPtr<TPelvor_DBManager>(
        core::New<TPelvor_DBManager>(u"Blankor.DTA"_s, Dir(), u"Blankor.DTA"_s, Dir(),
                                     u"Blankor.DTA"_s, Dir(), false, false, false));
  }
  // Creates one document and posts it. The file pointer ends with the call, so the caller holds no
  // reference to the data file afterwards.
  static void SaveDoc(IPelvor_DBManager& store, const QString& form, const QString& id,
                      const QString& data) {
    const IntfPtr<IPelvor_DataFile> file = store.GetDataFile(form, {}, {});
    file->NewDataDoc(id, form)->SetData(data);
    file->Post(false);
  }

  QTemporaryDir dir_;
};

// Only the temporary files of the tables' own writes, and only those whose
// table no writer holds.
TEST_F(DBManagerTest, TemporaryFilesThatAKilledWriteLeftGoAtTheNextStart) {
  ASSERT_TRUE(QDir().mkpath(Dir(u"Dane"_s)));
  // A leftover is a table's name, a dot and exactly six characters, as in "D_PIT-37.dta" +
  // ".aB3xYz".
  const QStringList leftovers{u"D_PIT-37.dta.aB3xYz"_s, u"DIndex.DTA.Qw12Er"_s};
  // Each name fails one condition: the first belongs to a table locked below, the second to no
  // table, the third has five characters instead of six, the fourth is the table itself, and the
  // last has a suffix of ten.
  const QStringList kept{u"D_VAT-7.dta.Zx98Cv"_s, u"notatki.txt.aB3xYz"_s, u"D_PIT-37.dta.aB3xY"_s,
                         u"D_PIT-37.dta"_s, u"D_PIT-37.dta.uszkodzony"_s};
  for (const QString& name : leftovers + kept) {
    QFile file(Dir(u"Dane/"_s) + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Must be held before the store opens and until the checks are done, since the lock is all that
  // sets the VAT-7 file apart from those that go.
  platform::TFileWriteLock writer(Dir(u"Dane/D_VAT-7.dta"_s));
  ASSERT_TRUE(writer.Acquire());
  // The manager is a temporary and is gone at the end of this statement, so the clean-up needs no
  // further call on it.
  OpenStore(Dir(), u"Profil"_s);
  for (const QString& name : leftovers)
    EXPECT_FALSE(QFile::exists(Dir(u"Dane/"_s) + name)) << name.toStdString();
  for (const QString& name : kept)
    EXPECT_TRUE(QFile::exists(Dir(u"Dane/"_s) + name)) << name.toStdString();
}

TEST_F(DBManagerTest, EqualFolderAndNamePairsShareOneDatabase) {
  const IntfPtr<TPelvor_DBManager> shared = OpenSharedStore();
  EXPECT_EQ(shared->DataDataBase(), shared->AppDataBase());
  EXPECT_EQ(shared->DataDataBase(), shared->UserProfileDataBase());
  EXPECT_EQ(shared->GetDataPath(), Dir(u"Blankor.DTA/"_s));

  // The profile pair is now equal to the application pair, while documents stay in "Dane": sharing
  // is settled pair by pair.
  const IntfPtr<TPelvor_DBManager> store = OpenStore(Dir(), u"Apl"_s);
  EXPECT_NE(store->DataDataBase(), store->AppDataBase());
  EXPECT_EQ(store->UserProfileDataBase(), store->AppDataBase()) << "the profile shares AppData";
  EXPECT_EQ(store->GetUserProfilePath(), Dir(u"Apl/"_s));
  // The same name in another folder is another place, so the name alone does not make a pair
  // equal.
  EXPECT_EQ(OpenStore(Dir(u"inny"_s), u"Apl"_s)->GetUserProfilePath(), Dir(u"inny/Apl/"_s));
}

TEST_F(DBManagerTest, SavedDocumentsAreListedReopenedAndDeleted) {
  {
    const IntfPtr<TPelvor_DBManager> store = OpenSharedStore();
    SaveDoc(*store, u"PIT-37"_s, u"D1"_s, u"P1=1"_s);
    SaveDoc(*store, u"PIT-37"_s, u"D2"_s, u"P1=2"_s);
    SaveDoc(*store, u"VAT-7"_s, u"D3"_s, u"P1=3"_s);
  }
  // The first manager ended with its scope, so these answers come from what it left on disk.
  const IntfPtr<TPelvor_DBManager> store = OpenSharedStore();
  // Three documents but two forms: PIT-37 counts once for D1 and D2.
  EXPECT_EQ(store->GetDataFileIndex({}, u"*"_s)->GetAllFormSymbols()->Count(), 2);
  std::vector<IntfPtr<IPelvor_DataDoc>> docs(3);
  // The slots follow the order of the IDs asked for, not of the tables. The unknown ID in the
  // middle leaves its slot null and turns the result to false, yet D1 after it is still found.
  EXPECT_FALSE(store->GetDataDocs({u"D3"_s, u"brak"_s, u"D1"_s}, docs, {}, u"*"_s));
  ASSERT_NE(docs[0], nullptr);
  EXPECT_EQ(docs[0]->GetData(), u"P1=3"_s);
  EXPECT_EQ(docs[1], nullptr);
  ASSERT_NE(docs[2], nullptr);
  EXPECT_EQ(docs[2]->GetFormulSymbol(), u"PIT-37"_s);

  const IntfPtr<IPelvor_DataFile> file = store->GetDataFile(u"PIT-37"_s, {}, {});
  // No Post follows, so the removal itself has to reach the table; the newly opened store below
  // would otherwise still find D1.
  EXPECT_EQ(file->RemoveDataDoc(file->DataDocByID(u"D1"_s).get()), 0);
  docs.assign(1, nullptr);
  EXPECT_FALSE(OpenSharedStore()->GetDataDocs({u"D1"_s}, docs, {}, u"*"_s));
  // The caller must size the vector beforehand: one ID with no slot is refused by an exception,
  // not by growing the vector.
  std::vector<IntfPtr<IPelvor_DataDoc>> tooFew;
  EXPECT_THROW(store->GetDataDocs({u"D2"_s}, tooFew, {}, {}), platform::EAssertionFailed);
}

TEST_F(DBManagerTest, ALiveObjectOfTheSameKeyIsHandedOutAgain) {
  const IntfPtr<TPelvor_DBManager> store = OpenSharedStore();
  const IntfPtr<IPelvor_DataFile> file = store->GetDataFile(u"PIT-37"_s, {}, {});
  // The second argument differs and the file is still the same object, so that argument does not
  // tell live data files apart.
  EXPECT_EQ(store->GetDataFile(u"PIT-37"_s, u"inny"_s, {}), file);
  EXPECT_NE(store->GetDataFile(u"pit-37"_s, {}, {}), file) << "keys compare exactly";
  // Both results live until the comparison ends, so equal pointers mean one shared object and not
  // an address used twice.
  EXPECT_EQ(store->GetUserProfile(u"jan"_s), store->GetUserProfile(u"jan"_s));
  EXPECT_NE(store->GetUserProfile(u"jan"_s), store->GetUserProfile(u"ewa"_s));
  EXPECT_EQ(store->GetAppProfile(u"KVT"_s), store->GetAppProfile(u"KVT"_s));
  EXPECT_EQ(store->GetFormsParams(), store->GetFormsParams());
  EXPECT_EQ(store->GetDataStreamFile(u"A"_s), store->GetDataStreamFile(u"A"_s));
  EXPECT_EQ(store->GetDictionaryFile({}, u"A"_s), store->GetDictionaryFile({}, u"A"_s));
  EXPECT_EQ(store->GetDataFileIndex({}, u"A"_s), store->GetDataFileIndex({}, u"A"_s));
  EXPECT_NE(store->GetDataFileIndex({}, u"A"_s), store->GetDataFileIndex({}, u"B"_s));

  // Another store's live tables are not this store's.
  const IntfPtr<TPelvor_DBManager> other = OpenStore(Dir(u"drugi"_s), u"Apl"_s);
  // Held in a variable so that the object is still alive when the other store is asked; the file
  // from the start of the test serves the same purpose below.
  const IntfPtr<IPelvor_DataStreamFile> streams = store->GetDataStreamFile(u"A"_s);
  EXPECT_NE(other->GetDataStreamFile(u"A"_s), streams);
  EXPECT_NE(other->GetFormsListData(), store->GetFormsListData());
  EXPECT_NE(other->GetDataFile(u"PIT-37"_s, {}, {}), file);
}

TEST_F(DBManagerTest, BufferedDataFilesLiveUntilTheLastEndBuffered) {
  const IntfPtr<TPelvor_DBManager> store = OpenSharedStore();
  store->BeginBuffered();
  store->BeginBuffered();
  // A raw pointer on purpose: the smart pointer ends with this statement, so from here only the
  // buffer keeps the file alive.
  IPelvor_DataFile* first = store->GetDataFile(u"PIT-37"_s, {}, {}).get();
  // The change is not posted. It reaches the disk only if releasing the buffer writes it.
  store->GetDataFile(u"PIT-37"_s, {}, {})->NewDataDoc(u"D1"_s, u"PIT-37"_s)->SetData(u"P1=1"_s);
  store->EndBuffered();
  EXPECT_EQ(store->GetDataFile(u"PIT-37"_s, {}, {}).get(), first) << "still buffered";
  store->EndBuffered();
  // The second EndBuffered takes the count from one to zero and lets the file go. Without this
  // check the lookup below might be answered from memory rather than from the table.
  EXPECT_EQ(TLiveEntry<TPelvor_DataFile>::Objects().size(), 0U);
  EXPECT_NE(store->GetDataFile(u"PIT-37"_s, {}, {})->DataDocByID(u"D1"_s), nullptr)
      << "the released file saved its change";
  store->GetDataFile(u"PIT-37"_s, {}, {})->DataDocByID(u"D1"_s)->SetData(u"P1=2"_s);
  EXPECT_THROW(store->EndBuffered(), platform::EAssertionFailed);
  EXPECT_EQ(TLiveEntry<TPelvor_DataFile>::Objects().size(), 0U) << "the buffer emptied";
  // Shows that the refused call did not leave the count at minus one: then this pair would go to
  // zero and back to minus one, and throw again.
  store->BeginBuffered();
  store->EndBuffered();  // the count went back to zero
}

// The file stays after the last EndBuffered while its table is as it read
// it, and then answers as a new load of the table would.
TEST_F(DBManagerTest, AnUnchangedDataFileStaysLoadedUntilItsTableChanges) {
  const IntfPtr<TPelvor_DBManager> store = OpenSharedStore();
  // One whole buffered round that hands the file out past its end, as a caller opening a form
  // again would see it.
  const auto open = [&] {
    store->BeginBuffered();
    IntfPtr<IPelvor_DataFile> file = store->GetDataFile(u"PIT-37"_s, {}, {});
    store->EndBuffered();
    return file;
  };
  // Goes round the manager with a database of its own, so it reads the table from disk and shares
  // no loaded object with the file under test.
  const auto fresh = [&] {
    IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
    db->SetDir(Dir(u"Blankor.DTA/"_s));
    return IntfPtr<IPelvor_DataFile>(
        core::New<TPelvor_DataFile>(nullptr, u"PIT-37"_s, QString(), db));
  };
  // Flattens what a caller can read, dates and errors included, into lines. Comparing two such
  // lists catches a kept file whose times differ from those the table holds.
  const auto answers = [](IPelvor_DataFile& file) {
    QStringList lines{file.GetTitle(), QString::number(file.GetDateModify()), file.GetErrors()};
    for (int32_t i = 0; i < file.DataDocCount(); ++i) {
      IPelvor_DataDoc& doc = *file.GetDataDocs(i);
      lines << doc.GetID() << doc.GetUserCaption() << doc.GetData()
            << QString::number(doc.GetDateCreate()) << QString::number(doc.GetDateModify())
            << QString::number(static_cast<int>(doc.LastError()));
    }
    return lines;
  };
  store->BeginBuffered();
  {
    const IntfPtr<IPelvor_DataFile> file = store->GetDataFile(u"PIT-37"_s, {}, {});
    file->SetTitle(u"Zeznanie"_s);
    for (const QString& id : {u"D1"_s, u"D2"_s}) {
      const IntfPtr<IPelvor_DataDoc> doc = file->NewDataDoc(id, u"PIT-37"_s);
      doc->SetData(u"P1="_s + id);
      doc->SetUserCaption(u"Dokument "_s + id);
    }
    file->Post(false);
  }
  store->EndBuffered();
  const IntfPtr<IPelvor_DataFile> kept = open();
  // Keeping the old document alive makes the later inequality sound: a reloaded document cannot
  // land at its address.
  const IntfPtr<IPelvor_DataDoc> d1 = kept->DataDocByID(u"D1"_s);
  EXPECT_EQ(answers(*kept), answers(*fresh())) << "after its own save";
  EXPECT_EQ(open()->DataDocByID(u"D1"_s), d1) << "not loaded again";

  // Another store of this process saves into the table.
  SaveDoc(*OpenSharedStore(), u"PIT-37"_s, u"D3"_s, u"P1=D3"_s);
  // The file object stays the same across the reload and only its documents are replaced, so
  // pointers to the file remain usable while old document pointers go stale.
  EXPECT_EQ(open().get(), kept.get());
  EXPECT_NE(kept->DataDocByID(u"D1"_s), d1) << "loaded again";
  EXPECT_EQ(kept->DataDocByID(u"D3"_s)->GetData(), u"P1=D3"_s);
  EXPECT_EQ(answers(*kept), answers(*fresh()));
}

TEST_F(DBManagerTest, DataAreasAreTheSortedValuesOfTheIndex) {
  QDir().mkpath(Dir(u"Blankor.DTA"_s));
  QFile index(Dir(u"Blankor.DTA/DIndex.dta"_s));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  // D1 lies in two areas and D2 in one of them. The values "B,A" and "A" split at the comma, merge
  // and sort to A, B, hence a count of two.
  index.write("[DataAreas]\r\nD1=B,A\r\nD2=A\r\n");
  index.close();
  const IntfPtr<TPelvor_DBManager> store = OpenSharedStore();
  // Asked before the count, so the list must be built by whichever call comes first.
  EXPECT_EQ(store->GetDataAreaID({}, 0), u"A"_s);
  EXPECT_EQ(store->DataAreaIDCount({}), 2);
  EXPECT_EQ(store->GetDataAreaID({}, 1), u"B"_s);
  // One past the end and a negative index both give an empty string, not an exception.
  EXPECT_EQ(store->GetDataAreaID({}, 2), QString());
  EXPECT_EQ(store->GetDataAreaID({}, -1), QString());
  EXPECT_EQ(store->UserIDCount(), 1);
  EXPECT_EQ(store->GetUserID(5), QString());
}

TEST_F(DBManagerTest, TheParamsWindowChangesOnlyTheDataFolder) {
  const IntfPtr<TPelvor_DBManager> store = OpenSharedStore();
  QString params = u"KatalogDanych=C:\\Dane;X=1"_s;
  // Without a dialog set the call declines.
  EXPECT_FALSE(store->OpenParamsWindow(nullptr, params, false)) << "no dialog";
  // The dialog gets the current folder by reference and edits it in place; its result says whether
  // the edit is taken. The other parameter, X=1, must come through untouched.
  SetDataFolderDialog([](QString& folder) {
    EXPECT_EQ(folder, u"C:\\Dane"_s);
    folder = u"D:\\Nowe"_s;
    return true;
  });
  EXPECT_TRUE(store->OpenParamsWindow(nullptr, params, false));
  EXPECT_EQ(params, u"KatalogDanych=D:\\Nowe;X=1"_s);
  // The folder is changed and then refused, so the parameters must ignore the edited value.
  SetDataFolderDialog([](QString& folder) {
    folder = u"/inny"_s;
    return false;
  });
  EXPECT_FALSE(store->OpenParamsWindow(nullptr, params, false));
  EXPECT_EQ(params, u"KatalogDanych=D:\\Nowe;X=1"_s);
  // The dialog is set by a free function and outlives the store, so it is cleared for the tests
  // that follow.
  SetDataFolderDialog({});
}

TEST(BuiltinDriver, OffersOneEntryForEveryIndex) {
  EXPECT_EQ(DBDLLManagerListCount(), 1);
  QString kind = u"x"_s, caption, proc, params;
  // Index 3 lies beyond the count of one and is answered all the same. The "x" set beforehand
  // proves that the call overwrites its arguments.
  ASSERT_TRUE(DBDLLManagerListItem(3, kind, caption, proc, params));
  EXPECT_EQ(kind, u"DB_Blankor"_s);
  EXPECT_EQ(caption, u"Wbudowana tekstowa baza danych"_s);
  EXPECT_EQ(proc, u"Pelvor_DBIni"_s);
  EXPECT_EQ(params, u"TXT"_s);
}

}  // namespace
}  // namespace blankor::store
