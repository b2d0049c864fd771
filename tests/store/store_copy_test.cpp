/*
 * Exercises the copying of one document store into another through ImportFrom: which documents are
 * taken or passed over, what the progress object is told, and what is on disk after a break or a
 * failed save. A test fills a source and, where needed, a destination below one temporary folder,
 * runs the copy, then checks the destination, in some tests through a store opened anew.
 * Modification dates decide between two copies of a document, so the helpers set them by hand:
 * 45000 in the source, 44000 or 46000 in a destination that already holds the document.
 */
#include "store/store_copy.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "../support/full_disk.h"
#include "../support/refusing_folder.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/ui/progress_window.h"
#include "store/db_manager.h"
#include "store/one_file_store.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

// Records every call; sets the break flag at the call numbered `breakAt`
// or at the one telling `breakWhenHandled` documents handled; keeps what
// the copy told as saved whole, with the documents handled then.
class TRecordingProgress : public core::IKemoLIBProgress, public IStoreCopyTally {
 public:
  // Answers for the tally interface and nothing else. The cast is needed: with two bases the
  // tally's address can differ from `this`, and a void pointer carries no type by which to correct
  // it later. No reference is counted.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override {
    *obj = iid == IStoreCopyTally::IID ? static_cast<IStoreCopyTally*>(this) : nullptr;
    return *obj ? S_OK : E_NOINTERFACE;
  }
  // The object sits on a test's stack, so counting is switched off and a release cannot delete it.
  // It has to outlive the copy.
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }
  void OnProgress(int32_t, int32_t AMaxA, int32_t AValueA, int32_t, int32_t AMaxB, int32_t AValueB,
                  bool& Break, const QString& Errors) override {
    // Stored before the break test below, so calls are numbered from 1: with breakAt 2 the flag is
    // set during the second call. The flag is set here but not cleared.
    calls.push_back({AMaxA, AValueA, AMaxB, AValueB});
    if (!Errors.isEmpty())
      errors.append(Errors);
    if (static_cast<int>(calls.size()) == breakAt || AValueA == breakWhenHandled)
      Break = true;
  }
  void OnSavedWhole(int32_t Documents, int32_t Tables) override {
    // A save does not say how many documents were handled, so the number comes from the latest
    // progress call, or is 0 if there was none.
    saved.push_back({calls.empty() ? 0 : calls.back().valueA, Documents, Tables});
  }
  struct TCall {
    int32_t maxA, valueA, maxB, valueB;
    bool operator==(const TCall&) const = default;
  };
  struct TSaved {
    int32_t handled, documents, tables;
    bool operator==(const TSaved&) const = default;
    // Found by GoogleTest through the argument's type, so a failed comparison shows these numbers
    // by name and not as raw bytes.
    friend void PrintTo(const TSaved& s, std::ostream* out) {
      *out << "{handled " << s.handled << ", documents " << s.documents << ", tables " << s.tables
           << "}";
    }
  };
  std::vector<TCall> calls;
  std::vector<TSaved> saved;
  QStringList errors;
  // With -1 no call number can match, as the count is at least 1 when it is compared.
  int breakAt = -1;
  int breakWhenHandled = -1;
};

class StoreCopyTest : public testing::Test {
 protected:
  ~StoreCopyTest() override { core::TakeUnsavedIniChanges(); }

  // Gives each name a folder of its own; its document tables lie in the Dane folder below that.
  // Opening a name again makes another store object over the same files.
  IntfPtr<TPelvor_DBManager> OpenStore(const QString& name) {
    const QString dir = dir_.path() + u'/' + name + u'/';
    return IntfPtr<TPelvor_DBManager>(core::New<TPelvor_DBManager>(
        u"Dane"_s, dir, u"Apl"_s, dir, u"Apl"_s, dir, false, false, false));
  }
  // Gives null when the document is not there, so a test that goes straight on to use the result
  // relies on its being present.
  static IntfPtr<IPelvor_DataDoc> Doc(IPelvor_DBManager& store, const QString& form,
                                      const QString& id) {
    return store.GetDataFile(form, {}, {})->DataDocByID(id);
  }
  // Changes the document if the ID exists and creates it otherwise. The area both selects the data
  // file and is stored on the document; left empty, it means the empty context.
  static void SaveDoc(IPelvor_DBManager& store, const QString& form, const QString& id,
                      const QString& data, TDateTime modified, const QString& area = {}) {
    const IntfPtr<IPelvor_DataFile> file = store.GetDataFile(form, {}, area);
    IntfPtr<IPelvor_DataDoc> doc = file->DataDocByID(id);
    if (!doc)
      doc = file->NewDataDoc(id, form);
    doc->SetData(data);
    doc->SetDataAreaID(area);
    doc->SetDateModify(modified);
    file->Post(true);
  }

  // `count` documents "D0".."D<count-1>" of `form`, saved at once.
  static void SaveDocs(IPelvor_DBManager& store, const QString& form, int count) {
    const IntfPtr<IPelvor_DataFile> file = store.GetDataFile(form, {}, {});
    for (int i = 0; i < count; ++i) {
      const IntfPtr<IPelvor_DataDoc> doc = file->NewDataDoc(u"D%1"_s.arg(i), form);
      doc->SetData(u"P1=%1"_s.arg(i));
      doc->SetDateModify(45000);
    }
    file->Post(true);
  }

  QTemporaryDir dir_;
};

TEST_F(StoreCopyTest, CopiesDocumentsSettingsAndWordsAndPassesOverNewerCopies) {
  // NOWY is missing from the destination, STARSZY_W_CELU is older there (44000 against 45000) and
  // NOWSZY_W_CELU is newer there (46000). The first two must arrive from the source, while the
  // third keeps the destination's data.
  const IntfPtr<TPelvor_DBManager> source = OpenStore(u"zrodlo"_s);
  const IntfPtr<TPelvor_DBManager> dest = OpenStore(u"cel"_s);
  SaveDoc(*source, u"PIT-37"_s, u"NOWY"_s, u"P1=Łódź"_s, 45000);
  SaveDoc(*source, u"PIT-37"_s, u"STARSZY_W_CELU"_s, u"P1=źródło"_s, 45000);
  SaveDoc(*source, u"PIT-37"_s, u"NOWSZY_W_CELU"_s, u"P1=źródło"_s, 45000);
  // Lies in a context of its own, so the copy has to visit more than the empty one.
  SaveDoc(*source, u"VAT-7"_s, u"W_KONTEKSCIE"_s, u"P2=2"_s, 45000, u"DANE0001.OBS"_s);
  {
    const IntfPtr<IPelvor_DataFile> file = source->GetDataFile(u"PIT-37"_s, {}, {});
    const IntfPtr<IPelvor_DataDoc> doc = file->DataDocByID(u"NOWY"_s);
    doc->SetUserCaption(u"Zeznanie żony"_s);
    doc->SetNotes(u"uwagi"_s);
    doc->SetDataEx(u"UserSets"_s, u"UserApproved=1"_s);
    doc->HiddenInfoIDs()->Add(u"E-1"_s);
    file->Post(true);
  }
  SaveDoc(*dest, u"PIT-37"_s, u"STARSZY_W_CELU"_s, u"P1=stary"_s, 44000);
  SaveDoc(*dest, u"PIT-37"_s, u"NOWSZY_W_CELU"_s, u"P1=nowy"_s, 46000);
  source->GetUserProfile({})->SetFontName(u"Liberation Serif"_s);
  source->GetUserProfile({})->HiddenInfoIDs()->Add(u"INFO-3"_s);
  source->GetUserProfile({})->Flush();
  source->GetDataStreamDefaultFile({})->SetAsString(u"DictCaptions"_s, u"MIASTO=Miasta"_s);
  source->GetDictionaryFile({}, {})->AddStrings(u"MIASTO"_s, u"Gdańsk\r\nKraków"_s);

  TRecordingProgress progress;
  EXPECT_TRUE(dest->ImportFrom(source.get(), &progress));

  const IntfPtr<IPelvor_DataDoc> copied = Doc(*dest, u"PIT-37"_s, u"NOWY"_s);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetData(), u"P1=Łódź"_s);
  EXPECT_EQ(copied->GetUserCaption(), u"Zeznanie żony"_s);
  EXPECT_EQ(copied->GetNotes(), u"uwagi"_s);
  EXPECT_EQ(copied->GetDataEx(u"UserSets"_s), u"UserApproved=1"_s);
  EXPECT_TRUE(copied->HiddenInfoIDs()->IsID(u"E-1"_s));
  // The date travels with the document. A copy stamped with the time of copying would look newer
  // than the source it came from.
  EXPECT_EQ(copied->GetDateModify(), 45000);
  EXPECT_EQ(Doc(*dest, u"PIT-37"_s, u"STARSZY_W_CELU"_s)->GetData(), u"P1=źródło"_s);
  EXPECT_EQ(Doc(*dest, u"PIT-37"_s, u"NOWSZY_W_CELU"_s)->GetData(), u"P1=nowy"_s);
  const IntfPtr<IPelvor_DataDoc> inContext = Doc(*dest, u"VAT-7"_s, u"W_KONTEKSCIE"_s);
  ASSERT_NE(inContext, nullptr);
  EXPECT_EQ(inContext->GetDataAreaID(), u"DANE0001.OBS"_s);
  EXPECT_EQ(dest->GetUserProfile({})->GetFontName(), u"Liberation Serif"_s);
  EXPECT_TRUE(dest->GetUserProfile({})->HiddenInfoIDs()->IsID(u"INFO-3"_s));
  // GetStrings wants a flag variable; its value plays no part in the comparison.
  bool separate = false;
  EXPECT_EQ(dest->GetDictionaryFile({}, {})->GetStrings(u"MIASTO"_s, separate),
            source->GetDictionaryFile({}, {})->GetStrings(u"MIASTO"_s, separate));

  // Two contexts: the empty one and DANE0001.OBS, so the second bar counts them.
  ASSERT_FALSE(progress.calls.empty());
  // The opening report comes before any document is counted: 0 handled of 0, and 0 of 2 contexts
  // done.
  EXPECT_EQ(progress.calls.front(), (TRecordingProgress::TCall{0, 0, 2, 0}));
  EXPECT_EQ(progress.calls.back().maxB, 2);
  EXPECT_EQ(progress.calls.back().valueB, 2);
  EXPECT_EQ(progress.calls.back().valueA, progress.calls.back().maxA)
      << "every counted document was handled";
}

TEST_F(StoreCopyTest, ABreakEndsTheCopyWhereItStandsAndReportsNoSuccess) {
  const IntfPtr<TPelvor_DBManager> source = OpenStore(u"zrodlo"_s);
  const IntfPtr<TPelvor_DBManager> dest = OpenStore(u"cel"_s);
  SaveDoc(*source, u"PIT-37"_s, u"D1"_s, u"P1=1"_s, 45000);
  SaveDoc(*source, u"PIT-37"_s, u"D2"_s, u"P1=2"_s, 45000);
  TRecordingProgress progress;
  // Counting the one symbol is the first call; the first document the second.
  progress.breakAt = 2;
  EXPECT_FALSE(dest->ImportFrom(source.get(), &progress));
  // The calls are the count, D1 with the break set, and the save of D1. D2 is not reached.
  EXPECT_EQ(progress.calls.size(), 3U) << "the save's report ends it";
  EXPECT_NE(Doc(*dest, u"PIT-37"_s, u"D1"_s), nullptr) << "what was copied is saved";
  EXPECT_EQ(Doc(*dest, u"PIT-37"_s, u"D2"_s), nullptr);
  // Without a source the answer is a plain false, and the progress object may be null as well.
  EXPECT_FALSE(dest->ImportFrom(nullptr, nullptr));
}

// A large table goes to the destination a block of copied documents at a
// time, each save told with what is then saved whole; a break between two
// saves leaves that on disk, each document whole. The first document is
// passed over (the destination's copy is newer) and is not counted.
TEST_F(StoreCopyTest, ATableIsSavedABlockAtATimeAndWhatIsToldSavedIsOnDisk) {
  constexpr int kBlock = kCopiedDocumentsPerSave;
  // Goes 250 past one block, which leaves room for a second save and for a break at 100 past the
  // block.
  constexpr int kCount = kBlock + 250;
  // Handled counts D0, which is passed over, while documents does not. The first save therefore
  // comes at kBlock + 1 handled with kBlock copied. Run to the end, kBlock + 250 are handled,
  // kBlock + 249 copied and the one table is complete. Broken off at kBlock + 100, there are
  // kBlock + 99 copied and the table stays uncounted.
  const struct {
    int breakWhenHandled;
    bool copied;
    std::vector<TRecordingProgress::TSaved> saved;
  } cases[] = {
      {-1, true, {{kBlock + 1, kBlock, 0}, {kCount, kCount - 1, 1}}},
      {kBlock + 100, false, {{kBlock + 1, kBlock, 0}, {kBlock + 100, kBlock + 99, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.breakWhenHandled);
    // Keeps the cases apart on disk: the first uses zrodlo-1 and cel-1.
    const QString name = u"%1"_s.arg(c.breakWhenHandled);
    const IntfPtr<TPelvor_DBManager> source = OpenStore(u"zrodlo"_s + name);
    SaveDocs(*source, u"PIT-37"_s, kCount);
    {
      const IntfPtr<TPelvor_DBManager> dest = OpenStore(u"cel"_s + name);
      SaveDoc(*dest, u"PIT-37"_s, u"D0"_s, u"P1=nowszy"_s, 46000);
      TRecordingProgress progress;
      progress.breakWhenHandled = c.breakWhenHandled;
      EXPECT_EQ(dest->ImportFrom(source.get(), &progress), c.copied);
      EXPECT_EQ(progress.saved, c.saved);
    }
    // Takes away what is still in memory alone, so that the store opened next shows what really
    // reached the disk.
    core::TakeUnsavedIniChanges();
    const IntfPtr<TPelvor_DBManager> reopened = OpenStore(u"cel"_s + name);
    const IntfPtr<IPelvor_DataFile> file = reopened->GetDataFile(u"PIT-37"_s, {}, {});
    EXPECT_TRUE(file->GetErrors().isEmpty()) << file->GetErrors().toStdString();
    // The extra one is D0, which the destination had before. After the break that makes kBlock +
    // 99 + 1 documents.
    ASSERT_EQ(file->DataDocCount(), c.saved.back().documents + 1);
    EXPECT_EQ(file->DataDocByID(u"D0"_s)->GetData(), u"P1=nowszy"_s);
    // Documents are copied in the order of their numbers, so those present must run from D1
    // without a gap. The assertions stop at the first bad one and spare a message for each that
    // follows.
    for (int i = 1; i < file->DataDocCount(); ++i) {
      const IntfPtr<IPelvor_DataDoc> copied = file->DataDocByID(u"D%1"_s.arg(i));
      ASSERT_NE(copied, nullptr) << i;
      ASSERT_EQ(copied->GetData(), u"P1=%1"_s.arg(i)) << i;
    }
  }
}

// A table whose every document the destination holds as new already is
// left as it is: no save of it is tried, so a destination whose data
// folder refuses writes takes the copy, and the table counts as copied
// whole.
TEST_F(StoreCopyTest, ATableWithNothingToCopyIsNotSaved) {
  const IntfPtr<TPelvor_DBManager> source = OpenStore(u"zrodlo"_s);
  const IntfPtr<TPelvor_DBManager> dest = OpenStore(u"cel"_s);
  SaveDoc(*source, u"PIT-37"_s, u"D1"_s, u"P1=stary"_s, 45000);
  SaveDoc(*dest, u"PIT-37"_s, u"D1"_s, u"P1=nowy"_s, 46000);
  TRecordingProgress progress;
  // Declared outside the block so that the result can be checked once the folder object is gone.
  bool copied = false;
  {
    const test::TRefusingFolder refusing(dir_.filePath(u"cel/Dane"_s),
                                         test::TRefusingFolder::TKind::ReadOnly);
    // If the folder did not refuse writes, a needless save would pass unnoticed and the test would
    // show nothing.
    ASSERT_TRUE(refusing.Made());
    copied = dest->ImportFrom(source.get(), &progress);
  }
  EXPECT_TRUE(copied);
  EXPECT_TRUE(progress.errors.isEmpty()) << progress.errors.join(u'\n').toStdString();
  ASSERT_FALSE(progress.saved.empty());
  // One document handled, none copied, one table complete: passing over still counts as handling.
  EXPECT_EQ(progress.saved.back(), (TRecordingProgress::TSaved{1, 0, 1}));
}

// A damaged record of the destination is told of a table the copy saved
// into; a table with nothing to copy is not read through for it.
TEST_F(StoreCopyTest, TheDestinationsDamageIsToldOfATableTheCopySaved) {
  // With D1 alone nothing is copied, since the destination's is newer, and the damage goes
  // unmentioned. Adding D2 makes the copy save into the table, and then it must be told.
  const struct {
    bool anotherDocument;
    bool told;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anotherDocument);
    const QString name = c.anotherDocument ? u"2"_s : u"1"_s;
    const IntfPtr<TPelvor_DBManager> source = OpenStore(u"zrodlo"_s + name);
    SaveDoc(*source, u"PIT-37"_s, u"D1"_s, u"P1=stary"_s, 45000);
    if (c.anotherDocument)
      SaveDoc(*source, u"PIT-37"_s, u"D2"_s, u"P1=2"_s, 45000);
    SaveDoc(*OpenStore(u"cel"_s + name), u"PIT-37"_s, u"D1"_s, u"P1=nowy"_s, 46000);
    // The next store has to read the damaged bytes from disk and not find the table's earlier
    // state in memory.
    core::TakeUnsavedIniChanges();
    QFile table(dir_.filePath(u"cel%1/Dane/D_PIT-37.dta"_s.arg(name)));
    ASSERT_TRUE(table.open(QIODevice::ReadWrite));
    QByteArray bytes = table.readAll();
    const qsizetype check = bytes.indexOf("\r\nSK=");
    ASSERT_GE(check, 0);
    // The text searched for is five characters long, so the added 0 lands directly after the
    // equals sign and changes the stored value.
    bytes.insert(check + 5, '0');
    // Reading left the position at the end. The new bytes are one longer than the old, so writing
    // from the start leaves no old tail behind.
    ASSERT_TRUE(table.seek(0));
    ASSERT_EQ(table.write(bytes), bytes.size());
    table.close();
    TRecordingProgress progress;
    // The copy succeeds in both cases: damage in the destination is reported, but it does not make
    // the import fail.
    EXPECT_EQ(OpenStore(u"cel"_s + name)->ImportFrom(source.get(), &progress), true);
    EXPECT_EQ(!progress.errors.isEmpty(), c.told) << progress.errors.join(u'\n').toStdString();
  }
}

// The progress window whose "Przerwij" is pressed once the bar reaches
// `clickAt`.
class TClickedProgressWindow : public core::TProgressbarFMXForm {
 public:
  void OnProgress(int32_t AMinA, int32_t AMaxA, int32_t AValueA, int32_t AMinB, int32_t AMaxB,
                  int32_t AValueB, bool& Break, const QString& Errors) override {
    // The same value may be reported again, for instance by a save; the second condition keeps the
    // button from being pressed twice.
    if (AValueA == clickAt && !IsBreak())
      Button1->click();
    TProgressbarFMXForm::OnProgress(AMinA, AMaxA, AValueA, AMinB, AMaxB, AValueB, Break, Errors);
  }
  int32_t clickAt = -1;
};

// From a document file's store into the built-in store, followed in the
// progress window: its bar moves, and "Przerwij" stops the copy between two
// documents with those copied so far saved whole.
TEST_F(StoreCopyTest, TheProgressWindowFollowsTheCopyAndItsStopButtonEndsIt) {
  const IntfPtr<TPelvor_DBManager> main = OpenStore(u"glowna"_s);
  // The one-file store is built over a main store of its own, separate from the destination.
  const IntfPtr<IPelvor_DBManager> source(
      core::New<TPelvorOneFile_DBManager>(dir_.path() + u"/dokumenty.BLANKOR"_s, true, main));
  for (int i = 1; i <= 3; ++i)
    SaveDoc(*source, u"PIT-37"_s, u"D%1"_s.arg(i), u"P1=%1"_s.arg(i), 45000);
  source->Flush();
  const IntfPtr<TPelvor_DBManager> dest = OpenStore(u"cel"_s);
  TClickedProgressWindow window;
  // Of three documents the second one triggers the button, so the bar must stand at 2 of 3, with
  // D1 and D2 copied and D3 left out.
  window.clickAt = 2;
  window.show();
  EXPECT_FALSE(dest->ImportFrom(source.get(), &window));
  EXPECT_TRUE(window.IsBreak());
  EXPECT_EQ(window.ProgressBarA->maximum(), 3);
  EXPECT_EQ(window.ProgressBarA->value(), 2);
  const IntfPtr<TPelvor_DBManager> reopened = OpenStore(u"cel"_s);
  for (int i = 1; i <= 2; ++i) {
    const IntfPtr<IPelvor_DataDoc> copied = Doc(*reopened, u"PIT-37"_s, u"D%1"_s.arg(i));
    ASSERT_NE(copied, nullptr) << i;
    EXPECT_EQ(copied->GetData(), u"P1=%1"_s.arg(i));
  }
  EXPECT_EQ(Doc(*reopened, u"PIT-37"_s, u"D3"_s), nullptr) << "the copy stopped before it";
}

// A destination that cannot be written is told with the store's own
// reason, and the copy does not pass for done.
TEST_F(StoreCopyTest, AFailedSaveIsToldInPolishAndTheCopyFails) {
  const IntfPtr<TPelvor_DBManager> source = OpenStore(u"zrodlo"_s);
  const IntfPtr<TPelvor_DBManager> dest = OpenStore(u"cel"_s);
  SaveDoc(*source, u"PIT-37"_s, u"D1"_s, u"P1=1"_s, 45000);
  TRecordingProgress progress;
  // Starts as true, so the check below can pass only if ImportFrom itself returned false.
  bool copied = true;
  {
    // Lives for this block alone: the source was saved before it, and the copy is the one step
    // that meets the lack of room.
    const test::TNoRoomForWrites noRoom;
    copied = dest->ImportFrom(source.get(), &progress);
  }
  EXPECT_FALSE(copied);
  // The failure has to be told once, though progress may be reported several times.
  ASSERT_EQ(progress.errors.size(), 1) << progress.errors.join(u'\n').toStdString();
  // The opening words and the table's name are compared; the reason that follows them is left
  // open.
  EXPECT_TRUE(
      progress.errors[0].startsWith(u"Nie udało się zapisać dokumentów w pliku "
                                    u"\"D_PIT-37.dta\"."_s))
      << progress.errors[0].toStdString();
}

}  // namespace
}  // namespace blankor::store
