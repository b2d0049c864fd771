// Saving documents to the store from the main window: whole sets from their
// top-most parent, the attachments' captions, and a save the store refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "docview/view/dokument.h"
#include "docview/view/rysownik.h"
#include "main_docs_fixture.h"
#include "platform/shared_file.h"
#include "support/refusing_folder.h"

namespace blankor::shell::testing_support {
namespace {

using SavingTest = MainDocsTest;

// Builds a chain of three, top over middle over leaf, and saves with only the leaf given. All
// three must reach the store.
TEST_F(SavingTest, AnAttachmentAloneSavesItsWholeSetFromTheTopMostParent) {
  TMainWindow& window = NewMainWindow();
  const auto top = Open(window);
  const auto middle = Open(window);
  const auto leaf = Open(window);
  Attach(*top, *middle);
  Attach(*middle, *leaf);
  top->SetUserCaption(u"Zeznanie"_s);
  Type(*leaf, u"10"_s, u"123"_s);
  // The top document counts as unchanged, so finding it in the store shows that the set is saved
  // as a whole and not only its modified members.
  top->SetIsModified(false);

  window.SaveDaneDokumentow(Mine(window, {leaf}), false);

  for (const auto& data : {top, middle, leaf}) {
    EXPECT_TRUE(Stored(data->GetID())) << data->GetID().toStdString();
    EXPECT_FALSE(data->GetIsModified());
  }
  // The leaf hangs under the middle document, so the top one lists a single child and not two.
  EXPECT_EQ(Stored(top->GetID())->ChildDataDocIDCount(), 1);
  EXPECT_EQ(Stored(top->GetID())->GetChildDataDocID(0), middle->GetID());
  const QString shortCaption = window.GetMojeDokumenty(0)->GetDefFormul()->GetShortCaption();
  // An attachment without a name of its own is stored under its form's short caption, then " do: "
  // and the parent's name, here "Zeznanie".
  EXPECT_EQ(Stored(middle->GetID())->GetUserCaption(), shortCaption + u" do: Zeznanie"_s);
  EXPECT_FALSE(window.FastInfoShown()) << "no error strip after a good save";
  EXPECT_TRUE(window.UserProfile()->GetHistoryOpenedData()->Exists(leaf->GetID()));
}

// The name the save question gave shows on the page and its tab at once.
TEST_F(SavingTest, TheSavedNameReachesThePageAndTheTab) {
  TMainWindow& window = NewMainWindow();
  const auto data = Open(window);
  data->SetUserCaption(u"Nazwa z zapisu"_s);
  window.SaveDaneDokumentow(Mine(window, {data}), false);
  docview::TFMDokument* shown = window.FindFMDok(data->GetPelvor_Doc().get());
  ASSERT_TRUE(shown);
  // The new caption may reach the tab only after further events, so the test keeps them running
  // for up to two seconds.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return shown->GetRysownik(0)->TabCaption().contains(u"Nazwa z zapisu"_s); }, 2000))
      << shown->GetRysownik(0)->TabCaption().toStdString();
}

TEST_F(SavingTest, AnAttachmentWithTwoParentsNamesBothInItsCaption) {
  TMainWindow& window = NewMainWindow();
  const auto first = Open(window);
  const auto second = Open(window);
  const auto child = Open(window);
  first->SetUserCaption(u"Pierwszy"_s);
  second->SetUserCaption(u"Drugi"_s);
  Attach(*first, *child);
  Attach(*second, *child);
  // Only the parents are given; the child is stored because it is attached to them.
  window.SaveDaneDokumentow(Mine(window, {first, second}), false);
  const QString shortCaption = window.GetMojeDokumenty(0)->GetDefFormul()->GetShortCaption();
  // Both names follow " do: ", separated by a comma and in the order in which the parents were
  // opened and attached.
  EXPECT_EQ(Stored(child->GetID())->GetUserCaption(), shortCaption + u" do: Pierwszy, Drugi"_s);
}

TEST_F(SavingTest, ARefusedSaveKeepsTheDocumentModifiedAndSaysWhy) {
  TMainWindow& window = NewMainWindow();
  const auto data = Open(window);
  data->SetUserCaption(u"Zablokowany"_s);
  Type(*data, u"10"_s, u"1"_s);
  // A first good save puts the document in the store, so the later refusal can only come from the
  // locks.
  window.SaveDaneDokumentow(Mine(window, {data}), false);
  ASSERT_TRUE(Stored(data->GetID()));

  // Another program holds every table of the store.
  std::vector<std::unique_ptr<platform::TFileWriteLock>> locks;
  QDirIterator files(TMainWindow::DBManager()->GetDataPath(), QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    // The locks live in the vector and hold the files until it is cleared, so the save below meets
    // them all.
    locks.push_back(std::make_unique<platform::TFileWriteLock>(files.next()));
    ASSERT_TRUE(locks.back()->Acquire());
  }
  Type(*data, u"10"_s, u"2"_s);
  // The flag is raised by hand to see that a failed save does not lower it.
  data->SetSaveQueryRequired(true);
  window.SaveDaneDokumentow(Mine(window, {data}), false);

  EXPECT_TRUE(data->GetIsModified()) << "a failed save never looks saved";
  EXPECT_TRUE(data->GetSaveQueryRequired());
  EXPECT_TRUE(window.FastInfoShown());
  EXPECT_FALSE(window.FastInfoText().isEmpty());
  // The reason is also kept as an error on the document under "SaveError", and its text names the
  // document by its caption.
  const IntfPtr<calc::IPelvor_Error> error = ErrorOf(*data, u"SaveError"_s);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Text(), u"Wystąpił błąd zapisu danych formularza Zablokowany"_s);

  // Clearing the vector destroys the locks and frees the files, so the same save can now succeed.
  locks.clear();
  window.SaveDaneDokumentow(Mine(window, {data}), false);
  EXPECT_FALSE(data->GetIsModified());
  EXPECT_FALSE(ErrorOf(*data, u"SaveError"_s)) << "a later good save clears the mark";
}

// A save that a full disk refuses leaves the store's copy as the disk holds
// it, so the window's next activation takes it for nobody else's save; the
// change reaches the disk with the next save that can write.
TEST_F(SavingTest, ASaveAFullDiskRefusesLeavesTheStoredCopyAsTheDiskHoldsIt) {
  TMainWindow& window = NewMainWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"1"_s);
  window.SaveDaneDokumentow(Mine(window, {data}), false);
  ASSERT_FALSE(data->GetIsModified());
  // Date and data are kept as they stand after the good save, to be compared with the stored copy
  // after the refused one.
  const platform::TDateTime savedAt = Stored(data->GetID())->GetDateModify();
  const QString savedData = Stored(data->GetID())->GetData();
  // The store keeps whole seconds: the refused save comes a second later.
  const qint64 second = QDateTime::currentSecsSinceEpoch();
  // Two saves within the same second would carry equal dates, and a date wrongly moved by the
  // refused save would go unnoticed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > second; }, 3000));

  Type(*data, u"10"_s, u"2"_s);
  {
    // The folder refuses writes only while this object lives. The block ends right after the save,
    // so the last save of the test can write again.
    const test::TRefusingFolder full(TMainWindow::DBManager()->GetDataPath(),
                                     test::TRefusingFolder::TKind::Full);
    // Where the full folder cannot be set up, the test is skipped, because the save would simply
    // succeed.
    if (!full.Made())
      GTEST_SKIP() << "no mount namespace for a full folder";
    window.SaveDaneDokumentow(Mine(window, {data}), false);
  }
  ASSERT_TRUE(window.FastInfoShown());
  EXPECT_TRUE(data->GetIsModified());
  ASSERT_TRUE(Stored(data->GetID()));
  EXPECT_EQ(Stored(data->GetID())->GetDateModify(), savedAt);
  EXPECT_EQ(Stored(data->GetID())->GetData(), savedData);

  // Looks for saves made by others. Had the refused save changed the stored copy, this call could
  // take the difference for a foreign save and ask about it.
  window.SprawdzCzyZapisaneDaneSieZmienily();
  // The message is built only when the expectation fails, and then the list has a first entry to
  // read.
  EXPECT_TRUE(boxes_.shown().isEmpty()) << boxes_.shown()[0].text.toStdString();
  EXPECT_TRUE(data->GetIsModified());

  window.SaveDaneDokumentow(Mine(window, {data}), false);
  EXPECT_FALSE(data->GetIsModified());
  EXPECT_NE(Stored(data->GetID())->GetData(), savedData);
  // After the good save the stored date and the document's own agree again, so a later check finds
  // no difference.
  EXPECT_EQ(Stored(data->GetID())->GetDateModify(), data->GetDateModify());
}

TEST_F(SavingTest, OnSaveBeforeHandledSkipsTheStore) {
  TMainWindow& window = NewMainWindow();
  const auto data = Open(window);
  bool toFileSeen = false;
  // Setting handled stops the save before the store. The last argument passes on the flag given to
  // the save call, which is true here.
  window.SetOnSaveBefore([&](const TMojeDokumenty&, bool& handled, bool toFile) {
    toFileSeen = toFile;
    handled = true;
  });
  window.SaveDaneDokumentow(Mine(window, {data}), true);
  EXPECT_TRUE(toFileSeen);
  EXPECT_FALSE(Stored(data->GetID()));
}

TEST_F(SavingTest, TheSaveQuestionGivesBackWhatTheUserKept) {
  TMainWindow& window = NewMainWindow();
  TMojeDokumenty none;
  // An empty list is answered with true at once, so no click has to be prepared for this call.
  EXPECT_TRUE(window.SaveQueryForm(none, TSaveQueryFormMode::sqfm_save)) << "nothing to ask";

  const auto first = Open(window);
  const auto second = Open(window);
  first->SetUserCaption(u"Pierwszy"_s);
  second->SetUserCaption(u"Drugi"_s);
  for (const bool save : {true, false}) {
    TMojeDokumenty list = Mine(window, {first, second});
    // The call below does not return until its window closes, so the click is queued first and
    // runs inside the window's event loop.
    QTimer::singleShot(0, [save] {
      auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(question);
      auto* list = question->findChild<QListWidget*>();
      list->item(1)->setCheckState(Qt::Unchecked);
      if (save)
        question->findChild<QPushButton*>(u"bSave"_s)->click();
      else
        question->reject();
    });
    EXPECT_EQ(window.SaveQueryForm(list, TSaveQueryFormMode::sqfm_saveModified), save);
    if (save) {
      // The list is passed by reference and comes back without the unticked second document. After
      // a cancel only the false result is checked.
      EXPECT_EQ(TTestWindow::IDs(list), QStringList{first->GetID()});
    }
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support
