// The progress and report window, and the question before a document with
// errors is printed or sent.
#include <functional>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dialogs/errors_exist_query_form.h"
#include "dialogs/progressbar_form.h"
#include "platform/codepage.h"
#include "window_grab.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

using enum TProgressPositionStatus;

// Reads the rows as the window shows them, so the checks cover both the text and its order.
QStringList Lines(const TProgressbarForm& window) {
  QStringList lines;
  for (int i = 0; i < window.ListBox1->count(); ++i)
    lines << window.ListBox1->item(i)->text();
  return lines;
}

QColor ColourOf(const TProgressbarForm& window, int row) {
  return window.ListBox1->item(row)->foreground().color();
}

// A step's line belongs to its position, and a later report for that position rewrites it in
// place: the five reports for steps 1 to 3 leave three lines.
TEST(ProgressbarForm, StepLinesTakeTheirStatesAndOnlyAStepTurnedToErrorCounts) {
  TProgressbarForm window;
  window.Clear();
  bool stop = true;
  window.ProgressEvent(1, 3, u"...pierwszy"_s, pps_work, stop);
  EXPECT_FALSE(stop) << "the break flag is read back";
  EXPECT_TRUE(window.b_copy->isVisibleTo(&window));
  window.ProgressEvent(1, 3, u"OK! pierwszy"_s, pps_ok, stop);
  window.ProgressEvent(2, 3, u"...drugi"_s, pps_work, stop);
  // Step 2 was reported as running before, so this change to an error counts; step 3 below is an
  // error from its first report.
  window.ProgressEvent(2, 3, u"Błąd! drugi"_s, pps_err, stop);
  window.ProgressEvent(3, 3, u"Błąd! trzeci"_s, pps_err, stop);
  EXPECT_EQ(Lines(window), (QStringList{u"OK! pierwszy"_s, u"Błąd! drugi"_s, u"Błąd! trzeci"_s}));
  EXPECT_EQ(window.ErrorCount(), 1) << "a line red from its first report does not count";
  EXPECT_TRUE(window.l_Err->isVisibleTo(&window));
  EXPECT_EQ(window.l_Err->text(), u"Wystąpił błędy"_s);
  EXPECT_EQ(ColourOf(window, 0), QColor(Qt::darkGreen));
  EXPECT_EQ(ColourOf(window, 1), QColor(Qt::red));
  EXPECT_EQ(ColourOf(window, 2), QColor(Qt::red));
  EXPECT_EQ(window.ProgressBar1->maximum(), 3);
  EXPECT_EQ(window.ProgressBar1->value(), 3);

  window.ProgressEvent(0, 3, u"zero"_s, pps_work, stop);
  EXPECT_EQ(Lines(window).size(), 3) << "position 0 only moves the bar";
  EXPECT_EQ(window.ProgressBar1->value(), 3) << "the bar never moves back";
  EXPECT_TRUE(window.ProgressBar0->isHidden());
  // The second bar has its own event and stays hidden until that event first arrives.
  window.ProgressEvent0(1, 2, {}, pps_work, stop);
  EXPECT_FALSE(window.ProgressBar0->isHidden());
  EXPECT_EQ(window.ProgressBar0->maximum(), 2);

  // A new run reported into an ended line starts afresh.
  window.ProgressEvent(1, 1, u"...znowu"_s, pps_work, stop);
  EXPECT_EQ(Lines(window), QStringList{u"...znowu"_s});
  EXPECT_EQ(window.ErrorCount(), 0);
}

TEST(ProgressbarForm, TheReportListsEachTextOncePerKindBetweenItsMarks) {
  TProgressbarForm window;
  // Puts the window into its starting state before a run; the tests here call it before their
  // first report.
  window.Clear();
  window.EndProgress();
  EXPECT_TRUE(Lines(window).isEmpty()) << "an empty report adds no lines";
  EXPECT_FALSE(window.b_copy->isVisibleTo(&window));
  EXPECT_EQ(window.b_Break->text(), u"Zamknij"_s);

  window.Clear();
  // The same text is kept once as a message and once as an error, so three calls leave two lines.
  // With the error added by AddRaport and the two marks that makes five rows, and row 2 is the red
  // one.
  window.RaportEvent(u"Importowano 2 dokumentów"_s, false);
  window.RaportEvent(u"Importowano 2 dokumentów"_s, false);
  window.RaportEvent(u"Importowano 2 dokumentów"_s, true);
  window.AddRaport(u"Błąd zapisu"_s, true);
  window.EndProgress();
  EXPECT_EQ(Lines(window),
            (QStringList{u"****************** RAPORT *******************"_s,
                         u"Importowano 2 dokumentów"_s, u"Importowano 2 dokumentów"_s,
                         u"Błąd zapisu"_s, u"************** KONIEC RAPORTU ***************"_s}));
  EXPECT_EQ(ColourOf(window, 2), QColor(Qt::red));
  EXPECT_TRUE(window.b_copy->isVisibleTo(&window));
  window.Clear();
  // With the collected report emptied, EndProgress has nothing to list and leaves out the marks as
  // well.
  window.RaportClear();
  window.EndProgress();
  EXPECT_TRUE(Lines(window).isEmpty());
}

TEST(ProgressbarForm, BreakStopsTheRunAtItsNextStepAndIsReportedOnce) {
  TProgressbarForm window;
  window.Clear();
  window.SetTextBreakRaport(u"Import został przerwany przez użytkownika"_s);
  window.SetTextTop(u"Trwa import formularzy..."_s);
  window.show();
  bool stop = false;
  // A step has to be under way before the click; the same button closes the window when no run is
  // going on.
  window.ProgressEvent(1, 3, u"...pierwszy"_s, pps_work, stop);
  QTest::mouseClick(window.b_Break, Qt::LeftButton);
  EXPECT_TRUE(window.isVisible()) << "the click does not close a running window";
  EXPECT_EQ(window.b_Break->text(), u"Zamknij"_s);
  // The click itself cannot reach the running code. The request is handed over through the flag of
  // the next report, so a run stops between steps and not within one.
  window.ProgressEvent(1, 3, u"OK! pierwszy"_s, pps_ok, stop);
  EXPECT_TRUE(stop);
  // The last step's final report leaves the flag as it was.
  bool untouched = false;
  window.ProgressEvent(3, 3, u"OK! trzeci"_s, pps_ok, untouched);
  EXPECT_FALSE(untouched);
  window.EndProgress();
  // The text appears once although further reports and the end of the run come after the click.
  EXPECT_EQ(Lines(window).count(u"Import został przerwany przez użytkownika"_s), 1);
  testing_support::GrabAndCheckCaptions(window, u"progress_window"_s);
  QTest::mouseClick(window.b_Break, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible()) << "after the run the button closes the window";
  EXPECT_EQ(window.result(), 8);
}

// Esc or the close button during a run would hide the window and its
// "Przerwij" while the run goes on: they ask to stop instead. Once the run
// is over they close the window.
TEST(ProgressbarForm, EscDuringARunAsksToStopAndTheWindowStays) {
  const std::function<void(TProgressbarForm&)> ways[] = {
      [](TProgressbarForm& window) { QTest::keyClick(&window, Qt::Key_Escape); },
      [](TProgressbarForm& window) { window.close(); },
  };
  // Each way gets a fresh window, since the first leaves its own stopped and closed.
  for (const auto& press : ways) {
    TProgressbarForm window;
    window.Clear();
    window.show();
    bool stop = false;
    window.ProgressEvent(1, 3, u"...pierwszy"_s, pps_work, stop);
    press(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.b_Break->text(), u"Zamknij"_s);
    // The request made by the key or the close button travels the same road as a click on the
    // button: the next report sets the flag.
    window.ProgressEvent(1, 3, u"OK! pierwszy"_s, pps_ok, stop);
    EXPECT_TRUE(stop);
    window.EndProgress();
    // The very same key or call now closes the window, because EndProgress has ended the run.
    press(window);
    EXPECT_FALSE(window.isVisible()) << "after the run it closes the window";
  }
}

// Steps coming faster than the eye follows repaint the list a few times a
// second, not once each, and a click on "Przerwij" among them still stops
// the run.
TEST(ProgressbarForm, QuickStepsRepaintNowAndThenAndTheStopButtonStillAnswers) {
  TProgressbarForm window;
  window.Clear();
  window.show();
  // Waits for the window to be on the screen, as a window not yet exposed gets no paint events and
  // the count would mean nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int paints = 0;
  // Counts paint events and returns false, so that the list still receives them and is drawn as
  // usual.
  struct TPaintCounter : QObject {
    int& count;
    explicit TPaintCounter(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      count += event->type() == QEvent::Paint;
      return false;
    }
  } counter(paints);
  // The filter goes on the viewport, because a list widget is painted there and not on the widget
  // itself.
  window.ListBox1->viewport()->installEventFilter(&counter);
  QElapsedTimer clock;
  clock.start();
  constexpr int kSteps = 400;
  bool stop = false;
  for (int i = 1; i <= kSteps; ++i) {
    // The total is one more than the last step, so none of these reports is the final one of the
    // run.
    window.ProgressEvent(i, kSteps + 1, u"...krok %1"_s.arg(i), pps_work, stop);
    window.ProgressEvent(i, kSteps + 1, u"OK! krok %1"_s.arg(i), pps_ok, stop);
  }
  // Allows one repaint for each 30 ms and three to spare: a run of 300 ms may repaint 13 times for
  // its 800 reports.
  EXPECT_LE(paints, clock.elapsed() / 30 + 3) << "in " << clock.elapsed() << " ms";
  // Skipping repaints must not skip lines: every step has its row.
  EXPECT_EQ(window.ListBox1->count(), kSteps);
  EXPECT_FALSE(stop);

  // Queued, so the click is delivered only when a report lets the event loop run. A direct call
  // would not show that the reports handle waiting events.
  QMetaObject::invokeMethod(window.b_Break, &QPushButton::click, Qt::QueuedConnection);
  clock.start();
  // Numbering goes on after the last step, because reporting an ended line again would start the
  // list afresh. The five seconds keep the test from running on forever if the click never
  // arrives.
  for (int i = kSteps + 1; !stop && clock.elapsed() < 5000; ++i)
    window.ProgressEvent(i, 1'000'000, u"...krok %1"_s.arg(i), pps_work, stop);
  EXPECT_TRUE(stop);
}

TEST(ProgressbarForm, TheListGoesToTheClipboardAndToATextFileInTheCodePage) {
  TProgressbarForm window;
  window.Clear();
  bool stop = false;
  window.ProgressEvent(1, 1, u"OK! Zeznanie żółte"_s, pps_ok, stop);
  window.AddRaport(u"Importowano 1 dokumentów"_s, false);
  window.EndProgress();
  window.CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), Lines(window).join(u'\n'));

  QTemporaryDir dir;
  const QString path = dir.filePath(u"raport.txt"_s);
  // The runner stands in for the file dialog: it fills in the name and answers as if the user had
  // accepted.
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    dialog.FileName = path;
    return true;
  });
  window.SaveToFile();
  // The runner holds for the whole process and refers to local variables of this test, so it has
  // to be taken off before they go.
  core::TSaveDialog::SetRunner(nullptr);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file ends each line with a carriage return and line feed, the last one included, while the
  // clipboard text above uses plain line feeds between lines.
  EXPECT_EQ(file.readAll(), platform::ToAnsi(Lines(window).join(u"\r\n"_s) + u"\r\n"_s));
}

class ErrorsExistQuestion : public ::testing::Test {
 protected:
  // Four entries, of which E3 is hidden, so the question shows three. E1 alone carries a link.
  ErrorsExistQuestion() {
    box_.AddError(u"E1"_s, u"Brak numeru NIP"_s, docview::TPelvor_ErrorRange::er_High, {},
                  u"cmd:GotoNIP"_s);
    box_.AddError(u"E2"_s, u"Kwota ujemna"_s, docview::TPelvor_ErrorRange::er_Low);
    box_.AddError(u"E3"_s, u"Ukryty"_s, docview::TPelvor_ErrorRange::er_Mid);
    box_.AddError(u"I1"_s, u"Informacja"_s, docview::TPelvor_ErrorRange::er_info);
    box_.SetHideErrors(u"E3"_s);
    // Checks the sender as well: the link has to come from the caller's box and not from the copy
    // inside the question.
    box_.OnGotoLink = [this](QObject* sender, const QString& link) {
      followed_ << link;
      EXPECT_EQ(sender, &box_);
    };
  }
  bool Ask() {
    return AskErrorsExist(u"Uwaga błędy"_s, u"Wystąpiły komunikaty o błędach:"_s, &box_);
  }

  docview::TFMErrorBox box_;
  QStringList followed_;
};

TEST_F(ErrorsExistQuestion, ListsTheEntriesNotHiddenAndAnswersByItsButtons) {
  // Without a box the answer is true at once, so the caller goes on with printing or sending.
  EXPECT_TRUE(AskErrorsExist(u"Uwaga błędy"_s, {}, nullptr)) << "no box: no question";
  EXPECT_TRUE(ErrorsToAskAbout(box_));
  // Filled while the question is open, since its own box is gone once Ask returns.
  QStringList copied;
  // Arranged before Ask, which blocks until the question is answered.
  testing_support::OnModal<TErrorsExistsQueryForm>([&](TErrorsExistsQueryForm& question) {
    EXPECT_EQ(question.windowTitle(), u"Uwaga błędy"_s);
    EXPECT_EQ(question.TopLabel->text(), u"Wystąpiły komunikaty o błędach:"_s);
    for (int i = 0; i < question.ErrorBox->Count(); ++i)
      copied << question.ErrorBox->GetErrRec(i).ID;
    testing_support::GrabAndCheckCaptions(question, u"errors_exist_question"_s);
    QTest::keyClick(&question, Qt::Key_Return);
  });
  EXPECT_TRUE(Ask()) << "Enter goes on";
  // Sorted so that the test does not depend on the order of the entries in the question.
  copied.sort();
  EXPECT_EQ(copied, (QStringList{u"E1"_s, u"E2"_s, u"I1"_s}));
  EXPECT_EQ(box_.Count(), 4) << "the caller's box is not changed";

  testing_support::OnModal<TErrorsExistsQueryForm>(
      [](TErrorsExistsQueryForm& question) { QTest::keyClick(&question, Qt::Key_Escape); });
  EXPECT_FALSE(Ask()) << "Esc goes back";
  testing_support::OnModal<TErrorsExistsQueryForm>(
      [](TErrorsExistsQueryForm& question) { question.Button2->click(); });
  EXPECT_FALSE(Ask());
  // Leaving by a key or a button must not follow a link.
  EXPECT_TRUE(followed_.isEmpty());
}

// The click falls on a label in the question's own box. The question closes with the answer false,
// and the link then goes to the handler of the box the caller passed in.
TEST_F(ErrorsExistQuestion, FollowingALinkGoesBackAndHandsTheLinkToTheCallersBox) {
  testing_support::OnModal<TErrorsExistsQueryForm>([](TErrorsExistsQueryForm& question) {
    for (auto* label : question.ErrorBox->Labels())
      if (label->ErrRec().ID == u"E1"_s)
        question.ErrorBox->GotoLinkClick(label);
  });
  EXPECT_FALSE(Ask());
  EXPECT_EQ(followed_, QStringList{u"cmd:GotoNIP"_s});
}

TEST_F(ErrorsExistQuestion, OnlyHiddenOrInformationEntriesAskNothing) {
  docview::TFMErrorBox box;
  box.AddError(u"I1"_s, u"Informacja"_s, docview::TPelvor_ErrorRange::er_info);
  // The entry has the high level and is still left out, because hiding counts before the level.
  box.AddError(u"E3"_s, u"Ukryty"_s, docview::TPelvor_ErrorRange::er_High);
  box.SetHideErrors(u"E3"_s);
  EXPECT_FALSE(ErrorsToAskAbout(box));
}

}  // namespace
}  // namespace blankor::dialogs
