// A window or its document closed while a field editor holds a typed value
// the document has not taken yet: the value is taken first, so the save
// question offers it, "Zapisz" stores it, "Nie zapisuj" stores nothing and
// "Anuluj" keeps it in the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <blankor/host_api.h>

#include "docview/editors/field_editor_classes.h"
#include "main_docs_fixture.h"

namespace blankor::shell::testing_support {
namespace {

class ClosingWithEditor : public MainDocsTest {
 protected:
  // Presses `button` of each save question as soon as it shows.
  void AnswerSaveQuestions(const QString& button) {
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
  }
  // A shown window with "4321" typed into the open editor of field 10.
  TMainWindow& WindowTyping(IntfPtr<docview::IGorv5DaneDokumentu>& data) {
    TMainWindow& window = NewMainWindow();
    data = Open(window);
    data->SetUserCaption(u"Zeznanie"_s);
    docview::TFieldRectangle* income = ShownFieldOnFirstPage(window, u"10"_s);
    EXPECT_TRUE(income);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.PagesViewer()->StartEditor(income, false, false));
    QTest::keyClicks(QApplication::focusWidget(), u"4321"_s);
    EXPECT_EQ(Income(*data), QString()) << "the document has not taken it yet";
    return window;
  }
  // The amount without its thousands separator.
  static QString Income(docview::IGorv5DaneDokumentu& data) {
    return data.DataFieldBySymbol(u"10"_s)->GetInputText().remove(QChar(0xA0)).remove(u' ');
  }

  struct TRealEditors {
    TRealEditors() { docview::InstallFieldEditors(); }
    ~TRealEditors() { docview::SetFieldEditorFactory(nullptr); }
  } editors_;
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
    {"Zamknij formularz (Alt+F3)",
     [](TMainWindow& w) {
       w.findChild<QAction*>(u"mCloseForm"_s)->trigger();
       EXPECT_TRUE(QTest::qWaitFor(
           [&w] { return w.PendingCloseCommand() == TDocumentsForm::TCloseCommand::None; }));
       return w.MojeDokumentyCount() == 0;
     }},
    {"the tab's close button",
     [](TMainWindow& w) {
       w.findChild<QToolButton*>(u"bCloseTab"_s)->click();
       EXPECT_TRUE(QTest::qWaitFor(
           [&w] { return w.PendingCloseCommand() == TDocumentsForm::TCloseCommand::None; }));
       return w.MojeDokumentyCount() == 0;
     }},
    {"the host's CloseApp", [](TMainWindow&) { return blankor::CloseApp(); }},
};

TEST_F(ClosingWithEditor, EveryCloseRoadTakesTheTypedValueBeforeTheQuestion) {
  const struct {
    QString button;
    bool closes;
    bool stored;
  } answers[] = {
      {u"bSave"_s, true, true},
      {u"bNoSave"_s, true, false},
      {u"Button2"_s, false, false},
  };
  for (const TCloseRoad& road : kRoads)
    for (const auto& answer : answers) {
      SCOPED_TRACE(std::string(road.name) + ", " + answer.button.toStdString());
      IntfPtr<docview::IGorv5DaneDokumentu> data;
      TMainWindow& window = WindowTyping(data);
      AnswerSaveQuestions(answer.button);
      EXPECT_EQ(road.close(window), answer.closes);
      answer_.stop();
      EXPECT_EQ(asked_, 1);
      EXPECT_EQ(Income(*data), u"4321"_s);
      EXPECT_EQ(Stored(data->GetID()) != nullptr, answer.stored);
      mainWindows_.clear();
    }
}

}  // namespace
}  // namespace blankor::shell::testing_support
