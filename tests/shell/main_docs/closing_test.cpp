// Closing a main window or its tab while the store cannot take the save:
// every close road keeps the window and its documents and tells why in the
// error box; "Nie zapisuj" and a save that succeeds let the close go on.
// A value typed into a field editor still open is the document's before
// the save question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <blankor/host_api.h>

#include "docview/panels/error_box.h"
#include "main_docs_fixture.h"
#include "support/refusing_folder.h"

namespace blankor::shell::testing_support {
namespace {

using test::TRefusingFolder;

class ClosingTest : public MainDocsTest {
 protected:
  // Presses `button` of the save question as soon as it shows; the number
  // of questions answered.
  int AnswerSaveQuestions(const QString& button) {
    asked_ = 0;
    answer_.disconnect();
    QObject::connect(&answer_, &QTimer::timeout, [this, button] {
      auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!question || question->objectName() != u"SaveQueryForm"_s)
        return;
      ++asked_;
      question->findChild<QPushButton*>(button)->click();
    });
    answer_.start(5);
    return asked_;
  }
  // A shown window holding one new document with a typed field.
  TMainWindow& WindowWithTypedDocument(IntfPtr<docview::IGorv5DaneDokumentu>& data) {
    TMainWindow& window = NewMainWindow();
    data = Open(window);
    data->SetUserCaption(u"Zeznanie"_s);
    Type(*data, u"10"_s, u"4321"_s);
    window.show();
    return window;
  }
  // Whether a table of the store on disk names the document.
  static bool OnDisk(const QString& id) {
    QDirIterator files(TMainWindow::DBManager()->GetDataPath(), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (file.open(QIODevice::ReadOnly) && file.readAll().contains(id.toUtf8()))
        return true;
    }
    return false;
  }
  // The error list as it stands once its timer has filled it with `text`.
  static QString ErrorBoxWith(TMainWindow& window, const QString& text) {
    const auto* box = window.findChild<docview::TFMErrorBox*>(u"ErrorBox"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->ErrorsAsText().contains(text); }, 2000));
    return box->ErrorsAsText();
  }

  QTimer answer_;
  int asked_ = 0;
};

// Each road closes and tells whether the close went on.
struct TCloseRoad {
  const char* name;
  std::function<bool(TMainWindow&)> close;
};

const TCloseRoad kRoads[] = {
    {"Koniec",
     [](TMainWindow& w) {
       w.findChild<QAction*>(u"mExit"_s)->trigger();
       return !w.isVisible();
     }},
    {"the window's close", [](TMainWindow& w) { return w.close(); }},
    {"the window manager", [](TMainWindow& w) { return w.windowHandle()->close(); }},
    {"the tab's close",
     [](TMainWindow& w) {
       w.findChild<QAction*>(u"mCloseForm"_s)->trigger();
       EXPECT_TRUE(QTest::qWaitFor(
           [&w] { return w.PendingCloseCommand() == TDocumentsForm::TCloseCommand::None; }));
       return w.MojeDokumentyCount() == 0;
     }},
    {"the host's CloseApp", [](TMainWindow&) { return blankor::CloseApp(); }},
};

TEST_F(ClosingTest, AFailedSaveOnEveryCloseRoadKeepsTheWindowAndSaysWhy) {
  for (const TRefusingFolder::TKind kind :
       {TRefusingFolder::TKind::ReadOnly, TRefusingFolder::TKind::Full}) {
    for (const TCloseRoad& road : kRoads) {
      const std::string what = std::string(road.name) +
                               (kind == TRefusingFolder::TKind::Full ? ", full" : ", read-only");
      IntfPtr<docview::IGorv5DaneDokumentu> data;
      TMainWindow& window = WindowWithTypedDocument(data);
      {
        const TRefusingFolder refusing(TMainWindow::DBManager()->GetDataPath(), kind);
        if (!refusing.Made())
          GTEST_SKIP() << "no private mount namespace here";
        AnswerSaveQuestions(u"bSave"_s);
        EXPECT_FALSE(road.close(window)) << what;
        answer_.stop();
        EXPECT_EQ(asked_, 1) << what;
        EXPECT_TRUE(window.isVisible()) << what;
        EXPECT_EQ(window.MojeDokumentyCount(), 1) << what;
        EXPECT_TRUE(data->GetIsModified()) << what;
        EXPECT_FALSE(OnDisk(data->GetID())) << what;
        const QString reason = window.FastInfoText();
        EXPECT_FALSE(reason.isEmpty()) << what;
        if (kind == TRefusingFolder::TKind::Full) {
          EXPECT_TRUE(reason.contains(u"brak miejsca na dysku"_s)) << what << reason.toStdString();
        }
        // The entry of the failed save holds the store's reason.
        const QString box = ErrorBoxWith(window, reason);
        EXPECT_TRUE(
            box.contains(u"SaveError~Wystąpił błąd zapisu danych formularza Zeznanie~"_s + reason))
            << what << "\n"
            << box.toStdString();
      }
      // The store takes it again: the same road saves and closes.
      AnswerSaveQuestions(u"bSave"_s);
      EXPECT_TRUE(road.close(window)) << what << window.FastInfoText().toStdString();
      answer_.stop();
      EXPECT_TRUE(OnDisk(data->GetID())) << what;
      EXPECT_FALSE(data->GetIsModified()) << what;
      window.hide();
    }
  }
}

TEST_F(ClosingTest, EveryCloseRoadTakesTheValueTypedInAnOpenEditorFirst) {
  const TRealFieldEditors editors;
  const struct {
    QString button;
    bool closes;
    bool stored;
  } answers[] = {
      {u"bSave"_s, true, true},
      {u"bNoSave"_s, true, false},
      {u"Button2"_s, false, false},
  };
  // The amount without its thousands separator.
  const auto income = [](docview::IGorv5DaneDokumentu& data) {
    return data.DataFieldBySymbol(u"10"_s)->GetInputText().remove(QChar(0xA0)).remove(u' ');
  };
  for (const TCloseRoad& road : kRoads)
    for (const auto& answer : answers) {
      SCOPED_TRACE(std::string(road.name) + ", " + answer.button.toStdString());
      TMainWindow& window = NewMainWindow();
      const IntfPtr<docview::IGorv5DaneDokumentu> data = Open(window);
      data->SetUserCaption(u"Zeznanie"_s);
      ASSERT_TRUE(TypedIntoOpenEditor(window, u"10"_s, u"4321"_s));
      ASSERT_EQ(income(*data), QString()) << "the document has not taken it yet";
      AnswerSaveQuestions(answer.button);
      EXPECT_EQ(road.close(window), answer.closes);
      answer_.stop();
      EXPECT_EQ(asked_, 1);
      EXPECT_EQ(income(*data), u"4321"_s);
      EXPECT_EQ(OnDisk(data->GetID()), answer.stored);
      mainWindows_.clear();
    }
}

TEST_F(ClosingTest, NieZapisujClosesAlthoughTheStoreRefuses) {
  IntfPtr<docview::IGorv5DaneDokumentu> data;
  TMainWindow& window = WindowWithTypedDocument(data);
  const TRefusingFolder refusing(TMainWindow::DBManager()->GetDataPath(),
                                 TRefusingFolder::TKind::ReadOnly);
  if (!refusing.Made())
    GTEST_SKIP() << "no private mount namespace here";
  AnswerSaveQuestions(u"bNoSave"_s);
  EXPECT_TRUE(kRoads[0].close(window));
  EXPECT_EQ(asked_, 1);
  EXPECT_FALSE(OnDisk(data->GetID()));
}

}  // namespace
}  // namespace blankor::shell::testing_support
