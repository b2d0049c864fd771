// The window's commands of "Widok", "Pomoc" and "Plik / formularz" on the
// sample form: the column layout, program and form help with the pop-up of
// forms, the forum page and clearing the shown documents.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "dialogs/html_windows.h"
#include "docview/model/form_definition.h"
#include "shell/params/application_params.h"
#include "shell/viewer/viewer_window_fixture.h"
#include "support/fake_opener.h"

namespace blankor::shell::testing_support {
namespace {

// Triggers the window's view, help, forum and clearing commands by the object names of their
// actions and checks what each leaves behind. A command can end in three places: the state of the
// window and its documents, a message caught in boxes_, or an address handed to the fake opener
// that takes the place of the desktop's. Hand-overs and some messages arrive later, so tests wait
// for those they expect and leave a short pause before claiming that nothing came.
class ViewerCommandsTest : public ViewerWindowTest {
 protected:
  // The window keeps the document open, so a caller that needs only an open form may drop the
  // result.
  static IntfPtr<TMojDokument> Open(TDocumentsForm& window) {
    IntfPtr<TMojDokument> document = window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, {}, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document;
  }
  // The sample form's definition, shared by its documents, has help or not.
  static void GiveHelp(TMojDokument& document, const QString& url, bool exists = true) {
    document.GetDefFormul()->Definition()->SetHelp(url, exists);
  }
  static QAction* Item(TDocumentsForm& window, const QString& name) {
    return window.findChild<QAction*>(name);
  }
  static QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
      texts << action->text();
    return texts;
  }

  // What the desktop's opener was handed once the window had time to hand
  // over more than Count.
  QStringList OpenedSettled(qsizetype Count) const {
    const QStringList opened = opener_.Opened(Count);
    // The pause leaves room for one hand-over too many. The second reading would then hold more
    // entries than expected and the caller's comparison would fail.
    QTest::qWait(200);
    return opener_.Opened(opened.size());
  }

  // A member, so it is in place before the test's body runs its first command.
  test::TFakeOpener opener_;
};

TEST_F(ViewerCommandsTest, TheLayoutMenuSetsTheColumnsOfTheActiveViewer) {
  TTestWindow& window = NewWindow();
  Open(window);
  // The columns are set on the viewer that is active at the time of the trigger, so a document has
  // to be open first.
  Item(window, u"mCol3"_s)->trigger();
  EXPECT_EQ(window.ActivePagesViewer()->PagesColumnsCount(), 3);
  Item(window, u"mCol0"_s)->trigger();
  EXPECT_EQ(window.ActivePagesViewer()->PagesColumnsCount(), 0) << "one row";
}

TEST_F(ViewerCommandsTest, HelpWithoutFormHelpIsTheProgramsOwn) {
  TTestWindow& window = NewWindow();
  // Help is switched off explicitly, so the outcome does not depend on what the sample definition
  // holds.
  GiveHelp(*Open(window), QString(), false);
  Item(window, u"mHelpApp"_s)->trigger();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text, u"Nie znaleziono pliku pomocy."_s)
      << "the build has no program help file";
  EXPECT_EQ(window.findChild<QMenu*>(u"PopupMenuFormHelp"_s), nullptr) << "no pop-up";
}

TEST_F(ViewerCommandsTest, HelpOverTwoFormsOffersEachAndOpensTheChosenOne) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> first = Open(window);
  Open(window);
  const QString url = u"https://pomoc.example/pit-probny.html"_s;
  // Set through the first document, yet it serves both, since they share one definition. That is
  // why choosing the second form below opens this same address.
  GiveHelp(*first, url);
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();

  // Shown twice on purpose: the program's entry and two forms make three items, where a menu that
  // was only added to would hold six.
  for (int round = 0; round < 2; ++round)
    window.mHelpAppClick();
  QMenu* popup = window.findChild<QMenu*>(u"PopupMenuFormHelp"_s);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Texts(*popup),
            (QStringList{u"Instrukcja obsługi programu"_s, viewer.GetDokument(0)->GetShortCaption(),
                         viewer.GetDokument(1)->GetShortCaption()}))
      << "rebuilt, not grown, at the second showing";
  popup->close();

  // Of the three requests only the middle one opens something. Index 0 of the pop-up is the
  // program's help, so its item 2 is the form at index 1 of the viewer, while the last call asks
  // for a form at index 2, which is past the end.
  window.mHelpForFormClick(TDocumentsForm::kOnlyFormHelp);
  popup->actions()[2]->trigger();
  window.mHelpForFormClick(2);
  EXPECT_EQ(OpenedSettled(1), QStringList{url})
      << "without the viewer module, in the desktop's browser; the fixed item serves only a "
         "single form and no form stands at index 2";
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

// A form's help file that is not on disk is said and never handed to the
// desktop; one that is there opens, its anchor kept; one that no program
// opens is said.
TEST_F(ViewerCommandsTest, AFormsHelpFileThatIsMissingIsSaidAndOneThatIsThereOpens) {
  const QString there = dir_.filePath(u"pit_probny.htm"_s);
  QFile file(there);
  // An empty file will do, as only its presence is tested.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString missing = dir_.filePath(u"forms/pit_probny.htm"_s);
  const QString anchored = there + u"#dane_podatnika"_s;
  // The anchor is not part of the file name: with it or without it, the missing file is reported
  // by its bare path. When the opener fails, the whole address with its anchor is named.
  const struct {
    QString url;
    int openerExit;
    QString said;
  } cases[] = {
      {missing, 0, u"Nie znaleziono pliku pomocy: "_s + missing + u'.'},
      {missing + u"#dane_podatnika"_s, 0, u"Nie znaleziono pliku pomocy: "_s + missing + u'.'},
      {anchored, 0, QString()},
      {anchored, 3, u"Nie udało się otworzyć pomocy: "_s + anchored + u'.'},
  };
  for (const auto& c : cases) {
    opener_.SetExitCode(c.openerExit);
    TTestWindow& window = NewWindow();
    GiveHelp(*Open(window), c.url);
    // Boxes and opened addresses add up over the rounds, so each round compares with the counts
    // taken just before its command.
    const qsizetype boxes = boxes_.shown().size();
    const qsizetype opened = opener_.Opened().size();
    window.mHelpForFormClick(TDocumentsForm::kOnlyFormHelp);
    // Covers the missing file with and without its anchor; the path of the existing one does not
    // begin this way.
    if (c.url.startsWith(missing)) {
      EXPECT_EQ(OpenedSettled(opened).size(), opened) << c.url.toStdString();
    } else {
      const QStringList handed = opener_.Opened(opened + 1);
      ASSERT_EQ(handed.size(), opened + 1) << c.url.toStdString();
      // The anchor has to travel as the fragment of the address. Taken as part of the path, it
      // would spoil the file name checked next.
      EXPECT_EQ(QUrl(handed.last()).fragment(), u"dane_podatnika"_s);
      EXPECT_EQ(QUrl(handed.last()).toLocalFile(), there);
    }
    if (c.said.isEmpty()) {
      // A message that should not come cannot be waited for, so a short time is allowed for it
      // instead.
      QTest::qWait(200);
      EXPECT_EQ(boxes_.shown().size(), boxes) << c.url.toStdString();
      continue;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes_.shown().size() == boxes + 1; }))
        << c.url.toStdString();
    EXPECT_EQ(boxes_.shown().last().text, c.said);
  }
}

// With no program to open links (the opener ends with 3) or no opener at
// all, the forum's address is said.
TEST_F(ViewerCommandsTest, TheForumWithoutABrowserSaysSoWithItsAddress) {
  const TParametryAplikacji* params = GetParametryAplikacji();
  // The expected text is built from the same symbol as the program's, with an empty one when there
  // are no parameters.
  const QString told =
      u"Nie udało się otworzyć przeglądarki internetowej. Adres forum programu: "_s +
      ForumAddress(params ? params->ApplicationSymbol() : QString()).toString();
  test::TFakeOpener opener(3);
  TTestWindow& window = NewWindow();
  Item(window, u"mForum"_s)->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes_.shown().size() == 1; }));
  EXPECT_EQ(boxes_.shown()[0].text, told);
  // The second way to fail: now no opener can be started at all, where before one ran and ended
  // with 3. Both have to lead to the same message.
  opener.Remove();
  Item(window, u"mForum"_s)->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes_.shown().size() == 2; }));
  EXPECT_EQ(boxes_.shown()[1].text, told);
}

TEST_F(ViewerCommandsTest, TheForumPageIsAskedForByTheProgramsSymbol) {
  const test::TFakeOpener opener;
  TTestWindow& window = NewWindow();
  Item(window, u"mForum"_s)->trigger();
  const QStringList opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1);
  // Only the host and the start of the query are compared, because the symbol behind them depends
  // on the program's parameters. The encoding is checked below with a fixed symbol.
  const QUrl forum(opened[0]);
  EXPECT_EQ(forum.host(), u"forum.mervant.pl"_s);
  EXPECT_TRUE(forum.query().startsWith(u"art="_s));
  // "&" becomes %26, "=" becomes %3D, the space %20 and "ż" its two UTF-8 bytes, %C5%BC. Left as
  // they are, the first two would begin a second query item.
  EXPECT_EQ(ForumAddress(u"A&b=1 ż"_s).toString(QUrl::FullyEncoded),
            u"https://forum.mervant.pl/?art=A%26b%3D1%20%C5%BC"_s)
      << "a symbol cannot add query items";
  QTest::qWait(200);
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

TEST_F(ViewerCommandsTest, TheLicenceItemOfHelpShowsTheLicenceWindow) {
  TTestWindow& window = NewWindow();
  bool licenceShown = false;
  // Set before the trigger, since the licence window is modal and trigger() does not return while
  // it is open. The timer fires inside the window's own event loop, notes its type and sends
  // Escape to close it. If no modal window is up, the cast of null gives null and the check fails.
  QTimer::singleShot(0, [&licenceShown] {
    QWidget* shown = QApplication::activeModalWidget();
    licenceShown = dynamic_cast<dialogs::TLicenseText_Form*>(shown) != nullptr;
    if (shown)
      QTest::keyClick(shown, Qt::Key_Escape);
  });
  Item(window, u"mLic"_s)->trigger();
  EXPECT_TRUE(licenceShown);
}

// The menu's item and the page pop-up's: the strip counts the empty form's
// errors at once, not at the next typed value.
TEST_F(ViewerCommandsTest, ClearingDataAndSettingsEmptiesTheShownDocumentsAndCountsTheirErrors) {
  for (const QString& item : {u"mClearDataAndParams"_s, u"pmClearDataAndSettings"_s}) {
    TTestWindow& window = NewWindow();
    const IntfPtr<TMojDokument> document = Open(window);
    window.findChild<QCheckBox*>(u"cAllErrors"_s)->setChecked(true);
    Settle();
    const auto strip = [&window] {
      return window.findChild<QPushButton*>(u"bOpenErrorBox"_s)->text();
    };
    // The strip of the untouched form is the measure for the end: clearing has to bring back
    // exactly this text.
    const QString empty = strip();
    const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
    data->DataFieldBySymbol(u"1"_s)->SetInputText(u"1234567890"_s);
    data->DataFieldBySymbol(u"5"_s)->SetInputText(u"2025"_s);
    data->DataFieldBySymbol(u"10"_s)->SetInputText(u"1500"_s);
    // The order matters: the document is marked for calculation, then calculated, and only then
    // are the errors gathered for the strip.
    window.ToCalculate(document.get(), false, false);
    window.CalculateMojeDokumenty(false, false, false);
    window.WypelnijOknoBledow(false);  // as a value typed in the page does
    Settle();
    // Makes sure that the values really changed the strip; otherwise finding the first text again
    // after clearing would prove nothing.
    ASSERT_NE(strip(), empty) << item.toStdString();
    Item(window, item)->trigger();
    Settle();
    // Read through the data object fetched before the command, so the fields must have been
    // emptied in place and not in a new document.
    EXPECT_TRUE(data->DataFieldBySymbol(u"10"_s)->GetInputText().isEmpty()) << item.toStdString();
    EXPECT_EQ(window.MojeDokumentyCount(), 1) << "the document stays open";
    EXPECT_EQ(strip(), empty) << item.toStdString();
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support
