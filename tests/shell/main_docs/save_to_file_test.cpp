// "Zapisz do pliku": the question window with the target file and the
// documents, an existing file replaced or added to, a file that cannot be
// written with the choice of another name; the documents written keep
// their state in the program's store.
#include <functional>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ui/decision_form.h"
#include "core/ui/kemo_lib_list_box.h"
#include "dialogs/save_query_to_file_form.h"
#include "main_docs_fixture.h"
#include "store/one_file_store.h"

namespace blankor::shell::testing_support {
namespace {

using dialogs::TSaveQueryToFileForm;

// A file that cannot be opened gives an empty array, the same as a file with no content.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The save command stays inside its modal windows until they close, so a test queues its answers
// first and then calls the command. A timer hands out the answers from within the windows' own
// event loops, while file names come from a separate queue and message boxes are answered through
// boxes_.
class SaveToFileTest : public MainDocsTest {
 protected:
  SaveToFileTest() {
    poll_.setInterval(5);
    // The connection has no receiver object and ends with poll_ itself. As poll_ is a member of
    // this fixture, the captured pointer stays valid for as long as the timer can fire.
    QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerModal(); });
    core::TSaveDialog::SetRunner([this](core::TSaveDialog& dialog, QWidget*) {
      ++fileDialogs_;
      EXPECT_FALSE(dialog.OverwritePrompt) << "the command asks itself";
      // An empty queue plays a user who cancels the file dialog; the call has already been counted
      // by then.
      if (fileNames_.isEmpty())
        return false;
      dialog.FileName = fileNames_.takeFirst();
      return true;
    });
  }
  // The runner is shared by all dialogs and holds a pointer to this fixture, so it must be taken
  // out before the fixture is gone.
  ~SaveToFileTest() override { core::TSaveDialog::SetRunner(nullptr); }

  // Each modal window met takes the next answer, in order.
  void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    // The timer may tick again while an answered window is still active. Without the comparison
    // with lastAnswered_, that window would use up the answer meant for the next one.
    if (!modal || modal == lastAnswered_ || answers_.empty())
      return;
    lastAnswered_ = modal;
    // The answer leaves the queue before it runs, because clicking a button can open another modal
    // window whose event loop ticks this timer again. That nested call must find the next answer
    // at the front.
    auto answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    answer(modal);
    // Clearing waits until control is back in an event loop. After that the same window, or a new
    // one at the same address, can be answered again.
    QTimer::singleShot(0, &poll_, [this] { lastAnswered_ = nullptr; });
  }
  void Then(std::function<void(QWidget*)> answer) {
    answers_.push_back(std::move(answer));
    poll_.start();
  }
  // The question window: the documents in the given rows unticked, then
  // "Zapisz zaznaczone".
  void SaveTicked(std::vector<int> untick = {}) {
    // The rows are captured by value, since the answer runs long after this function has returned.
    Then([this, untick](QWidget* modal) {
      auto* question = dynamic_cast<TSaveQueryToFileForm*>(modal);
      ASSERT_TRUE(question);
      questionShown_++;
      // Only the texts of the latest question window are kept, while questionShown_ goes on
      // counting over the whole test.
      listed_.clear();
      for (int i = 0; i < question->ListBox->count(); ++i)
        listed_ << question->ListBox->item(i)->text();
      for (int row : untick)
        question->ListBox->item(row)->setCheckState(Qt::Unchecked);
      question->Button1->click();
    });
  }
  void CancelQuestion() {
    Then([](QWidget* modal) {
      ASSERT_TRUE(dynamic_cast<TSaveQueryToFileForm*>(modal));
      static_cast<QDialog*>(modal)->reject();
    });
  }
  // The item is the position in the choice: in the tests below 0 replaces the existing file and 1
  // adds to it.
  void Decide(int item) {
    Then([item](QWidget* modal) {
      auto* choice = dynamic_cast<core::TKemoLIBDecisionForm*>(modal);
      ASSERT_TRUE(choice);
      EXPECT_EQ(choice->windowTitle(), u"Uwaga !"_s);
      EXPECT_TRUE(choice->TopText().contains(u"już istnieje!"_s));
      choice->SetItemIndex(item);
      choice->bOK->click();
    });
  }
  // Two typed documents in a new window.
  std::vector<IntfPtr<docview::IGorv5DaneDokumentu>> TwoDocuments(TMainWindow& window) {
    // Only the first document has a context, so the tests can tell a context that is put back from
    // one that was never there.
    const auto first = Open(window, u"FIRMA"_s);
    Type(*first, u"10"_s, u"111"_s);
    first->SetUserCaption(u"Pierwsze"_s);
    const auto second = Open(window);
    Type(*second, u"10"_s, u"222"_s);
    second->SetUserCaption(u"Drugie"_s);
    return {first, second};
  }
  IntfPtr<store::IPelvor_DataFile> FileStore(const QString& path) {
    // Each call makes a new manager for the path instead of reusing an earlier one. The managers
    // stay in files_ so that they outlive the data files handed out to the tests.
    files_.push_back(
        IntfPtr<store::TPelvorOneFile_DBManager>(core::New<store::TPelvorOneFile_DBManager>(
            path, false, IntfPtr<store::IPelvor_DBManager>(TMainWindow::DBManager()))));
    return files_.back()->GetDataFile({}, {}, {});
  }

  QTimer poll_;
  std::vector<std::function<void(QWidget*)>> answers_;
  QWidget* lastAnswered_ = nullptr;
  // Names for the coming file dialogs, used from the front; {bad, good} answers the first dialog
  // with bad and the second with good.
  QStringList fileNames_;
  int fileDialogs_ = 0;
  int questionShown_ = 0;
  QStringList listed_;
  std::vector<IntfPtr<store::TPelvorOneFile_DBManager>> files_;
};

TEST_F(SaveToFileTest, TheTickedDocumentsGoToTheFileAndKeepTheirStateInTheStore) {
  const QString path = dir_.filePath(u"dwa.BLANKOR"_s);
  TMainWindow& window = NewMainWindow();
  const auto docs = TwoDocuments(window);
  fileNames_ = {path};
  SaveTicked();
  window.SaveFormsToFile();
  EXPECT_EQ(questionShown_, 1);
  EXPECT_EQ(listed_.size(), 2);
  EXPECT_TRUE(window.FastInfoText().contains(u"Zapisano do pliku: \"%1\""_s.arg(path)));

  const auto file = FileStore(path);
  ASSERT_EQ(file->DataDocCount(), 2);
  for (const auto& data : docs) {
    const IntfPtr<store::IPelvor_DataDoc> written = file->DataDocByID(data->GetID());
    ASSERT_TRUE(written);
    // The typed "111" and "222" must appear in the written data, which shows that the content went
    // to the file and not just the IDs.
    EXPECT_TRUE(written->GetData().contains(data->DataFieldBySymbol(u"10"_s)->GetInputText()));
    EXPECT_TRUE(written->GetDataAreaID().isEmpty()) << "written without its context";
    EXPECT_TRUE(data->GetIsModified()) << "not saved in the program's store";
    EXPECT_FALSE(Stored(data->GetID()));
    EXPECT_FALSE(window.UserProfile()->GetHistoryOpenedData()->Exists(data->GetID()));
  }
  EXPECT_EQ(docs[0]->GetDataArea(), u"FIRMA"_s) << "the context is back";
  // The wait keeps events running, which the strip needs to hide, and gives up after five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.FastInfoShown(); }, 5000))
      << "the success strip hides on its own";
}

TEST_F(SaveToFileTest, AnExistingDocumentFileIsAddedToOrReplacedAndOnlyTickedOnesGo) {
  const QString path = dir_.filePath(u"zbior.BLANKOR"_s);
  TMainWindow& window = NewMainWindow();
  const auto docs = TwoDocuments(window);
  fileNames_ = {path};
  // Unticking row 1 leaves only the first document to be written, so the file starts with one.
  SaveTicked({1});
  window.SaveFormsToFile();
  ASSERT_EQ(FileStore(path)->DataDocCount(), 1) << "only the ticked one";

  fileNames_ = {path};
  SaveTicked({0});
  // The file already holds the first document; adding the second makes 1 + 1 = 2.
  Decide(1);
  window.SaveFormsToFile();
  EXPECT_EQ(FileStore(path)->DataDocCount(), 2) << "added to the file";

  fileNames_ = {path};
  SaveTicked({0});
  Decide(0);
  window.SaveFormsToFile();
  const auto replaced = FileStore(path);
  ASSERT_EQ(replaced->DataDocCount(), 1) << "the file replaced";
  // The count of one would fit either document, so the ID proves that the newly ticked one
  // replaced the old content.
  EXPECT_TRUE(replaced->DataDocByID(docs[1]->GetID()));

  // A cancelled choice leaves the file as it was.
  const QByteArray before = Bytes(path);
  fileNames_ = {path};
  SaveTicked();
  Then([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  window.SaveFormsToFile();
  EXPECT_EQ(Bytes(path), before);
  // An empty queue shows that the choice window really appeared and took the second answer;
  // otherwise the unchanged bytes would prove little.
  EXPECT_TRUE(answers_.empty());
}

TEST_F(SaveToFileTest, AFileThatIsNotADocumentFileCanOnlyBeReplaced) {
  const QString path = dir_.filePath(u"obcy.BLANKOR"_s);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("to nie jest plik dokumentów\n");
  }
  const QByteArray before = Bytes(path);
  TMainWindow& window = NewMainWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"5"_s);
  fileNames_ = {path};
  SaveTicked();
  // For a file with foreign content the command asks with a plain message box, not the choice
  // window, so the answer goes to boxes_ and not to the modal queue.
  boxes_.Answer(platform::IDNO);
  window.SaveFormsToFile();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text, u"Plik \"%1\" już istnieje!\n\nCzy zastąpić go?"_s.arg(path));
  EXPECT_EQ(boxes_.shown()[0].caption, u"Uwaga !"_s);
  EXPECT_EQ(Bytes(path), before);

  fileNames_ = {path};
  SaveTicked();
  boxes_.Answer(platform::IDYES);
  window.SaveFormsToFile();
  EXPECT_EQ(FileStore(path)->DataDocCount(), 1);
}

TEST_F(SaveToFileTest, AFailedWriteOffersAnotherNameOrTheQuestionAgain) {
  const QString blocker = dir_.filePath(u"plik"_s);
  {
    // Opening for writing is enough to create the empty file, and the end of the block closes it.
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A file where its folder should be: nobody writes there.
  const QString bad = blocker + u"/w.BLANKOR"_s;
  const QString good = dir_.filePath(u"dobry.BLANKOR"_s);
  TMainWindow& window = NewMainWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"7"_s);

  // No: the question again, then cancelled there.
  fileNames_ = {bad};
  SaveTicked();
  boxes_.Answer(platform::IDNO);
  // Three steps are expected in order: the question window, the message box answered with No, and
  // the question window once more. Only the first one adds to questionShown_.
  CancelQuestion();
  window.SaveFormsToFile();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Pliku \"%1\" nie można zapisać!\n\nCzy wybierzesz inną nazwę pliku?"_s.arg(bad));
  EXPECT_EQ(boxes_.shown()[0].flags, platform::MB_YESNOCANCEL | platform::MB_ICONERROR);

  // Yes: another name, written without the question window again.
  fileNames_ = {bad, good};
  SaveTicked();
  boxes_.Answer(platform::IDYES);
  // The first half of the test has already counted one question window, so the count starts again
  // here.
  questionShown_ = 0;
  window.SaveFormsToFile();
  // A single question for two file names means that the second name was written straight after the
  // message box.
  EXPECT_EQ(questionShown_, 1);
  EXPECT_EQ(FileStore(good)->DataDocCount(), 1);
  EXPECT_TRUE(answers_.empty());
  // The cast gives null as long as the program's manager is not a one-file store, so a file store
  // left in place after the save would fail here.
  EXPECT_EQ(dynamic_cast<store::TPelvorOneFile_DBManager*>(TMainWindow::DBManager()), nullptr)
      << "the program's store is back";
}

TEST_F(SaveToFileTest, ACancelledFileDialogOrAWindowWithoutDocumentsWritesNothing) {
  TMainWindow& window = NewMainWindow();
  window.SaveFormsToFile();
  EXPECT_EQ(fileDialogs_, 0) << "no documents: nothing asked";
  Open(window);
  // No file name is queued, so the file dialog counts as cancelled and the question window must
  // not follow.
  window.SaveFormsToFile();
  EXPECT_EQ(fileDialogs_, 1);
  EXPECT_EQ(questionShown_, 0) << "the file dialog comes first";
}

TEST_F(SaveToFileTest, TheQuestionWindowTicksButtonAndContextBox) {
  TMainWindow& window = NewMainWindow();
  const auto docs = TwoDocuments(window);
  // The window is driven directly here, without the save command, so no modal answers are queued.
  TSaveQueryToFileForm question(&window);
  // The fixture's runner expects this prompt to be off, and without the command the test has to
  // switch it off itself.
  question.SaveDialog1.OverwritePrompt = false;
  question.SetMojeDokumentyDoZapisu(Mine(window, docs));
  ASSERT_EQ(question.ListBox->count(), 2);
  EXPECT_EQ(question.ListBox->item(0)->text(),
            window.GetMojeDokumenty(0)->GetDefFormul()->GetShortCaption());
  EXPECT_TRUE(question.Button1->isEnabled());
  question.ListBox->item(0)->setCheckState(Qt::Unchecked);
  question.ListBox->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(question.Button1->isEnabled());
  // The Space key acts on the current row, so the row is chosen before the key is sent.
  question.ListBox->setCurrentRow(1);
  QTest::keyClick(question.ListBox, Qt::Key_Space);
  EXPECT_EQ(question.ListBox->item(1)->checkState(), Qt::Checked) << "Space ticks";
  EXPECT_TRUE(question.Button1->isEnabled());
  // Row 0 is still unticked, so the list given back holds the second document alone.
  ASSERT_EQ(question.MojeDokumentyDoZapisu().size(), 1u);
  EXPECT_EQ(question.MojeDokumentyDoZapisu()[0]->GetDaneDokumentu()->GetID(), docs[1]->GetID());

  question.SetFileName(u"/tmp/a.BLANKOR"_s);
  EXPECT_TRUE(question.c_SaveDateArea->isEnabled()) << "a document has a context";
  question.c_SaveDateArea->setChecked(true);
  fileNames_ = {u"/tmp/b.BLANKOR"_s};
  question.Button4->click();
  EXPECT_EQ(question.Edit1->text(), u"/tmp/b.BLANKOR"_s);
  EXPECT_FALSE(question.c_SaveDateArea->isChecked()) << "another file unticks it";
  // This was the only document with a context. The file name set next is the point at which the
  // box is checked again.
  docs[0]->SetDataArea(QString());
  question.SetFileName(u"/tmp/c.BLANKOR"_s);
  EXPECT_FALSE(question.c_SaveDateArea->isEnabled()) << "no document has a context";

  // With no file name, a cancelled dialog keeps the window open.
  question.SetFileName(QString());
  question.show();
  // The one queued name was used by Button4 above, so this click meets a cancelled file dialog.
  question.Button1->click();
  EXPECT_TRUE(question.isVisible());
  EXPECT_EQ(question.result(), 0);
}

}  // namespace
}  // namespace blankor::shell::testing_support
