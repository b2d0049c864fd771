// Deleting stored documents from the main window: what goes and what stays
// open, marked modified. Without a card file the user holds every right,
// so nothing is kept and no box comes; the rules on rights and approval
// marks are shown over the store alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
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
  int asked = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ++asked;
      question->reject();
    }
  });
  answer.start(5);
  EXPECT_FALSE(first.CloseQuery()) << "the question was cancelled";
  EXPECT_EQ(asked, 1) << "Czy zapisać?";
}

}  // namespace
}  // namespace blankor::shell::testing_support
