// Deleting stored documents from the main window: what goes and what stays
// open, marked modified. Without a card file the user holds every right,
// so nothing is kept and no box comes; the rules on rights and approval
// marks are shown over the store alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include "main_docs_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using DeletingTest = MainDocsTest;

TEST_F(DeletingTest, TwoDeletedTheOpenOneStaysOpenAndModified) {
  TMainWindow& window = NewMainWindow();
  const auto open = Open(window);
  const auto closed = Open(window);
  const auto other = Open(window);
  window.SaveDaneDokumentow(Mine(window, {open, closed, other}), false);
  window.DeleteMojeDokumenty(Mine(window, {closed}), false);
  ASSERT_TRUE(window.UserProfile()->GetHistoryOpenedData()->Exists(open->GetID()));

  window.DeleteDaneDokumentow(
      {{open->GetID(), true}, {closed->GetID(), false}, {u"NIEZNANY"_s, true}});

  EXPECT_FALSE(Stored(open->GetID()));
  EXPECT_FALSE(Stored(closed->GetID())) << "unticked entries are deleted too";
  EXPECT_TRUE(Stored(other->GetID()));
  EXPECT_EQ(window.MojeDokumentyCount(), 2);
  EXPECT_TRUE(open->GetIsModified()) << "the open copy can be saved again";
  EXPECT_FALSE(other->GetIsModified());
  EXPECT_FALSE(window.UserProfile()->GetHistoryOpenedData()->Exists(open->GetID()));
  EXPECT_TRUE(boxes_.shown().empty());
}

// Deleted from the store in one window, the document open in another is
// marked as the deleting window marks its own: its close asks to save it.
TEST_F(DeletingTest, ADocumentDeletedInOneWindowIsOfferedForSavingInTheOthers) {
  TMainWindow& first = NewMainWindow();
  const auto data = Open(first);
  first.SaveDaneDokumentow(Mine(first, {data}), false);
  ASSERT_FALSE(data->GetIsModified());
  TMainWindow& second = NewMainWindow();
  Choose(second, TBlankorForm::TOpenMode::om_Open, {data->GetID()});
  ASSERT_EQ(second.MojeDokumentyCount(), 1);
  const auto copy = second.GetMojeDokumenty(0)->GetDaneDokumentu();

  Choose(second, TBlankorForm::TOpenMode::om_Delete, {data->GetID()});

  ASSERT_FALSE(Stored(data->GetID()));
  EXPECT_TRUE(copy->GetIsModified());
  EXPECT_TRUE(data->GetIsModified()) << "the first window's copy too";
  bool closes = true;
  EXPECT_EQ(QuestionsOnClose(first, &closes), 1) << "Czy zapisać?";
  EXPECT_FALSE(closes) << "the question was cancelled";
}

// A declaration goes with its statement "PIT-Z"; an attachment that
// another stored set lists too stays until that set goes as well.
TEST_F(DeletingTest, ASetIsDeletedWholeAndASharedAttachmentStaysWithItsOtherSet) {
  QFile::copy(QString::fromUtf8(SAMPLE_PIT_Z), FormsFolder() + u"/PITZ.KXF"_s);
  catalogue_->real->Reload(modules::TUpdateType::ut_now, true, modules::TUpdateType::ut_none,
                           nullptr, dir_.filePath(u"temp"_s), u"ID1"_s);
  TMainWindow& window = NewMainWindow();
  const auto declaration = Open(window);
  const IntfPtr<TMojDokument> statement = window.AddNewFormul({u"PIT-Z"_s, QString()}, {}, {});
  ASSERT_TRUE(statement) << window.LastErrorText().toStdString();
  const auto pitZ = statement->GetDaneDokumentu();
  Attach(*declaration, *pitZ);
  const auto first = Open(window);
  const auto second = Open(window);
  const auto shared = Open(window);
  Attach(*first, *shared);
  Attach(*second, *shared);
  window.SaveDaneDokumentow(Mine(window, {declaration, first, second}), false);
  const auto stored = [](const QString& id) {
    const IntfPtr<store::IPelvor_DataFileIndex> index =
        TMainWindow::DBManager()->GetDataFileIndex(QString(), u"*"_s);
    const QString symbol = index->GetFormSymbol(id);
    const IntfPtr<store::IPelvor_DataFile> file =
        symbol.isEmpty() ? nullptr
                         : TMainWindow::DBManager()->GetDataFile(symbol, QString(), u"*"_s);
    return file && file->DataDocByID(id);
  };
  ASSERT_TRUE(stored(pitZ->GetID()));
  ASSERT_TRUE(stored(shared->GetID()));

  window.DeleteDaneDokumentow({{declaration->GetID(), true}, {first->GetID(), true}});
  EXPECT_FALSE(stored(declaration->GetID()));
  EXPECT_FALSE(stored(pitZ->GetID())) << "the statement goes with its declaration";
  EXPECT_TRUE(pitZ->GetIsModified()) << "its open copy can be saved again";
  EXPECT_FALSE(stored(first->GetID()));
  EXPECT_TRUE(stored(shared->GetID())) << "the second set still holds it";

  window.DeleteDaneDokumentow({{second->GetID(), true}});
  EXPECT_FALSE(stored(second->GetID()));
  EXPECT_FALSE(stored(shared->GetID()));
  EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
}  // namespace blankor::shell::testing_support
