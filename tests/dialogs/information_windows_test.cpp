/*
 * Checks the texts behind the information windows and the way these windows open, answer and
 * close. HTML from outside is reduced to plain formatting tags, and the upgrade history page is
 * built from a parsed version list whose descriptions go through that reduction. The about report
 * is put together from the version facts of files. A modal window blocks its caller, so the key or
 * click that ends it has to be queued with WhenShown before the window is opened. The application
 * symbol and the viewer factory are shared by the whole process, so the fixtures put them back
 * after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dialogs/about_form.h"
#include "dialogs/html_view.h"
#include "dialogs/html_windows.h"
#include "dialogs/plain_html.h"
#include "platform/registry_hives.h"
#include "shell/params/application_params.h"
#include "window_grab.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

// The rows pin down the rules one by one. A tag outside the plain set goes but its text stays,
// except for script and style, which go with their content. Open tags are closed innermost first:
// "<b><i>x</b>y" becomes "<b><i>x</i></b>y", and tags left open are closed at the end. A closing
// tag without an opening one is dropped. Bare signs are escaped, while entities already written,
// such as &amp;, are not escaped twice.
TEST(PlainHtml, OnlyPlainFormattingTagsStayWithoutAttributes) {
  const struct {
    const char16_t* html;
    const char16_t* reduced;
  } cases[] = {
      {u"<b>Nowe</b> formularze", u"<b>Nowe</b> formularze"},
      {u"<p onclick=\"alert(1)\" style='x'>Tekst</p>", u"<p>Tekst</p>"},
      {u"a<script>alert('<b>')</script>b", u"ab"},
      {u"<SCRIPT src=x></SCRIPT >c<style>p{}</style>", u"c"},
      {u"<img src=\"http://zly.pl/x.png\" onerror=alert(1)>obraz", u"obraz"},
      {u"<a href=\"javascript:alert(1)\">link</a>", u"link"},
      {u"<iframe src=x>ramka</iframe>", u"ramka"},
      {u"<ul><li>jeden<li>dwa</ul>", u"<ul><li>jeden<li>dwa</li></li></ul>"},
      {u"<b><i>x</b>y", u"<b><i>x</i></b>y"},
      {u"<i>bez końca", u"<i>bez końca</i>"},
      {u"</b>zamknięty bez otwarcia", u"zamknięty bez otwarcia"},
      {u"a < b & c > d &amp; &#261; &#x105;", u"a &lt; b &amp; c &gt; d &amp; &#261; &#x105;"},
      {u"<!-- <script>x</script> -->tekst<!DOCTYPE html>", u"tekst"},
      {u"<b title=\"a>b\">x</b>", u"<b>x</b>"},
      {u"\"cudzysłów\" i 'apostrof'", u"&quot;cudzysłów&quot; i &#39;apostrof&#39;"},
      {u"<br/>linia<hr>", u"<br>linia<hr>"},
  };
  // The input is printed on failure, because the rows have no names.
  for (const auto& c : cases)
    EXPECT_EQ(ReduceToPlainHtml(QString::fromUtf16(c.html)), QString::fromUtf16(c.reduced))
        << QString::fromUtf16(c.html).toStdString();
}

// Packs a date the DOS way: years since 1980 from bit 25, the month from bit 21, the day from bit
// 16, and a zero time in the low half. For 15 March 2026 that is 46, 3 and 15, giving 1550778368.
// The shifts are done unsigned, since from 2044 on the year reaches the sign bit. Years before
// 1980 do not fit.
int32_t DosDate(int year, int month, int day) {
  return int32_t((uint32_t(year - 1980) << 25) | (uint32_t(month) << 21) | (uint32_t(day) << 16));
}

// Each line holds a version, an address, a description, a packed date and the application symbol.
// The three differ on purpose: a quoted description with a script in it, an empty description, and
// a version number with tags in it.
core::TListVersions ThreeVersions() {
  core::TListVersions versions;
  versions.SetAsString(
      u"3.2.0.0,https://serwer/v3.2,\"<b>Nowe</b> <script>alert(1)</script>PIT-37\",%1,KVT\r\n"
      u"3.1.0.0,https://serwer/v3.1,,%2,KVT\r\n"
      u"3.0.<i>0</i>,https://serwer/v3.0,Poprawki,%3,KVT\r\n"_s.arg(DosDate(2026, 3, 15))
          .arg(DosDate(2025, 12, 1))
          .arg(DosDate(2025, 6, 30)));
  // All three entries pass this filter, which the count of 3 in the test below relies on.
  versions.Filtruj();
  return versions;
}

TEST(UpgradeHistory, ThePageListsTheNewestVersionFirstWithItsDescription) {
  const core::TListVersions versions = ThreeVersions();
  ASSERT_EQ(versions.Count(), 3);
  const QString page = BuildUpgradeHistoryHtml(versions);
  EXPECT_TRUE(page.startsWith(u"<html>"_s));
  EXPECT_TRUE(page.endsWith(u"</html>"_s));
  // One entry is headed as the newest and the other two as plain versions, three in all.
  EXPECT_EQ(page.count(u"<li><b>Najnowsza wersja</b> "_s), 1);
  EXPECT_EQ(page.count(u"<li>wersja "_s), 2);
  EXPECT_EQ(page.count(u"<ul>"_s), 4) << "the list and one nested list an entry";
  // The script disappears together with its content, leaving "<b>Nowe</b> PIT-37". The date is
  // formatted with the system locale here as well, so the test does not depend on the machine's
  // settings.
  const QString newest = u"3.2.0.0 z dnia %1: <ul><b>Nowe</b> PIT-37</ul>"_s.arg(
      QLocale::system().toString(QDate(2026, 3, 15), QLocale::ShortFormat));
  EXPECT_TRUE(page.contains(newest)) << page.toStdString();
  EXPECT_TRUE(page.contains(u": <ul></ul>"_s)) << "an empty description, an empty list";
  EXPECT_TRUE(page.contains(u"3.0.&lt;i&gt;0&lt;/i&gt; z dnia"_s)) << "the version is escaped";
  EXPECT_FALSE(page.contains(u"script"_s));
}

// The windows answer by their buttons and keys; tests see the dialog that
// runs modally.
template <class Action>
void WhenShown(Action action) {
  // A zero timer fires once an event loop runs, and that is the loop of the modal window opened
  // after this call. The action has to close the window, otherwise the call that opened it never
  // returns. Each call serves one window, and the cast relies on the caller knowing which type is
  // shown.
  QTimer::singleShot(0, [action] {
    QWidget* shown = QApplication::activeModalWidget();
    ASSERT_NE(shown, nullptr);
    action(static_cast<QDialog*>(shown));
  });
}

TEST(UpgradeHistory, EscAnswersNoAndAktualizujAnswersYes) {
  // Esc and the button are the two ways out, and the function's result tells them apart: false for
  // Esc, true for the button.
  WhenShown([](QDialog* form) { QTest::keyClick(form, Qt::Key_Escape); });
  EXPECT_FALSE(ShowUpgradeHistory());
  WhenShown([](QDialog* form) { static_cast<TAppUpgradeHistory_Form*>(form)->BitBtn1->click(); });
  EXPECT_TRUE(ShowUpgradeHistory());
}

TEST(UpgradeHistory, TheViewGetsTheBuiltInStyleSheetAndNothingElse) {
  TAppUpgradeHistory_Form form;
  form.SetHTMLText(BuildUpgradeHistoryHtml(ThreeVersions()));
  form.show();
  ASSERT_NE(form.HTMLView(), nullptr);
  // The style sheet is handed out from memory under its bare file name.
  EXPECT_EQ(form.HTMLView()->loadResource(QTextDocument::StyleSheetResource,
                                          QUrl(u"UpgradeHistory.css"_s)),
            QVariant(UpgradeHistoryStyleSheet()));
  // A request for another name yields an invalid value, so neither the net nor the disk is read.
  // The second name ends in the right file name but has a host in front of it, and it is refused
  // too.
  for (const QString& other :
       {u"Inny.css"_s, u"http://zly.pl/UpgradeHistory.css"_s, u"file:///etc/passwd"_s})
    EXPECT_FALSE(form.HTMLView()->loadResource(QTextDocument::ImageResource, QUrl(other)).isValid())
        << other.toStdString();
  EXPECT_TRUE(form.HTMLView()->toPlainText().contains(u"Najnowsza wersja"_s));
}

// The program's parameters, which the test program's environment keeps.
class WithParametersTest : public ::testing::Test {
 protected:
  // Runs after each test, a failed one included. The parameters outlive the test, and without this
  // the next one would still find the symbol INNY.
  void TearDown() override { shell::GetParametryAplikacji()->SetApplicationSymbol(u"KVT"_s); }
};

TEST_F(WithParametersTest, TheLicenceTextIsTheApplicationsResource) {
  const QString text = ReadLicenceAgreementText();
  EXPECT_TRUE(text.startsWith(u"<html>\r\n"_s));
  EXPECT_TRUE(text.contains(u"Warunki licencji programu Blankor32Pro"_s));
  // The page is UTF-8: its Polish letters read as such, not as Windows-1250.
  EXPECT_TRUE(text.contains(u"wraz z modułami formularzy"_s));
  // The text is looked up by the application symbol, so an unknown symbol gives an empty text
  // rather than another program's licence.
  shell::GetParametryAplikacji()->SetApplicationSymbol(u"INNY"_s);
  EXPECT_EQ(ReadLicenceAgreementText(), QString());
}

// Without a viewer the windows say so and still close.
class WithoutViewerTest : public WithParametersTest {
 protected:
  // The factory is reached by reference, so assigning null takes the viewer away from every window
  // created afterwards. It is saved first, and TearDown restores it before the base fixture does
  // its own part.
  void SetUp() override {
    WithParametersTest::SetUp();
    savedFactory_ = HTMLViewFactory();
    HTMLViewFactory() = nullptr;
  }
  void TearDown() override {
    HTMLViewFactory() = savedFactory_;
    WithParametersTest::TearDown();
  }
  THTMLViewFactory savedFactory_;
};

TEST_F(WithoutViewerTest, TheLicenceWindowShowsTheCaptionAndClosesByEscOrButton) {
  // The first window checks the notice that stands in for the page and leaves by Esc; the second
  // leaves by the button. Each opening needs its own WhenShown, as the queued action runs once.
  WhenShown([](QDialog* form) {
    auto* licence = static_cast<TLicenseText_Form*>(form);
    EXPECT_EQ(licence->HTMLView(), nullptr);
    EXPECT_TRUE(licence->pHTML()->isVisible());
    EXPECT_EQ(licence->pHTML()->text(), u"Nie odnaleziono modułu HTML"_s);
    QTest::keyClick(form, Qt::Key_Escape);
  });
  ShowLicenceAgreement();
  WhenShown([](QDialog* form) { static_cast<THTMLWindow*>(form)->CloseButton()->click(); });
  ShowLicenceAgreement();
}

TEST(AboutReport, ABlockNamesTheAuthorOnlyWhenItIsNotTheMakersOwn) {
  TVersionFacts facts{u"Moduł"_s,      u"/opt/m.so"_s, u"1.2"_s,         u"1.2.3.4"_s,
                      u"01.02.2026"_s, u"Mervant"_s,   u"Jan Kowalski"_s};
  EXPECT_EQ(VersionBlock(facts),
            u"  nazwa: Moduł\n  plik: /opt/m.so\n  wersja: 1.2\n  wersja pliku: 1.2.3.4\n"
            u"  data pliku: 01.02.2026\n  ©: Mervant\n  autor: Jan Kowalski\n\n"_s);
  // This author is the makers' own team, so the line is left out although the field is filled. The
  // two fields cleared below lose their lines because they are empty.
  facts.Author = u"Zespół programistów Mervant"_s;
  facts.ProductName.clear();
  facts.LegalCopyright.clear();
  EXPECT_EQ(VersionBlock(facts),
            u"  plik: /opt/m.so\n  wersja: 1.2\n  wersja pliku: 1.2.3.4\n"
            u"  data pliku: 01.02.2026\n\n"_s);
}

TEST(AboutReport, OnlyExistingFilesWithVersionInformationAddBlocks) {
  TAboutFiles files;
  files.Program = QStringLiteral(BLANKOR32PRO);
  // The empty path and the missing file add nothing, and neither does the test program below,
  // which has no version information. The program and the driver remain, hence two blocks.
  files.Modules = {QString(), u"/nie/ma/takiego.so"_s, QStringLiteral(FIXTURE_DRIVER)};
  files.ProgramFolderFiles = {QCoreApplication::applicationFilePath()};
  const TAboutReport report = AboutVersionReport(files);
  EXPECT_TRUE(report.ProgramValid);
  EXPECT_TRUE(report.Memo.startsWith(u"  nazwa: Blankor32Pro\n  plik: "_s))
      << report.Memo.toStdString();
  EXPECT_EQ(report.Memo.count(u"  plik: "_s), 2) << report.Memo.toStdString();
  EXPECT_TRUE(report.Memo.contains(u"\n\nDołączone moduły:\n\n  nazwa: "_s));

  // Here the program itself has no version information: both labels stay empty, and the memo still
  // carries the heading of the modules.
  TAbautForm_ about(nullptr, {QCoreApplication::applicationFilePath(), {}, {}, {}});
  EXPECT_TRUE(about.Label1->text().isEmpty());
  EXPECT_TRUE(about.Label2->text().isEmpty());
  EXPECT_EQ(about.Memo1->toPlainText(), u"\nDołączone moduły:\n\n"_s);
}

TEST(AboutReport, ShowsTheCardDispatcherLibrarysVersion) {
  // The dispatcher is looked for in the folder of the store library, or of the program when no
  // store is named. These paths need not exist, because the function only puts the name together.
  EXPECT_EQ(CardDispatcherFile(u"/opt/b/Blankor32Pro"_s, QString()), u"/opt/b/libXJQDataBase.so"_s)
      << "the program's own store";
  EXPECT_EQ(CardDispatcherFile(u"/opt/b/Blankor32Pro"_s, u"/opt/db/libbaza.so"_s),
            u"/opt/db/libXJQDataBase.so"_s);
  const QString program = QStringLiteral(BLANKOR32PRO);
  const QString dispatcher = CardDispatcherFile(program, QString());
  ASSERT_TRUE(QFileInfo::exists(dispatcher)) << "the build puts it beside the program";
  const TAboutReport report = AboutVersionReport({program, {dispatcher}, {}, {}});
  EXPECT_TRUE(
      report.Memo.contains(u"  nazwa: XJQDataBase\n  plik: "_s + dispatcher + u"\n  wersja: "_s))
      << "the library names itself, not the program: " << report.Memo.toStdString();
}

TEST(InformationWindows, TheyLookRightWithTheirPolishCaptions) {
  TAbautForm_ about(nullptr,
                    {QStringLiteral(BLANKOR32PRO), {QStringLiteral(FIXTURE_DRIVER)}, {}, {}});
  testing_support::GrabAndCheckCaptions(about, u"about"_s);
  EXPECT_TRUE(about.Label1->text().startsWith(u"Autor:\n"_s));
  // Declared after its parent and so destroyed before it, which keeps the parent from deleting it
  // a second time.
  TPsalm_Form motto(&about);
  testing_support::GrabAndCheckCaptions(motto, u"motto"_s);

  TAppUpgradeHistory_Form history;
  history.SetHTMLText(BuildUpgradeHistoryHtml(ThreeVersions()));
  testing_support::GrabAndCheckCaptions(history, u"upgrade_history"_s);
  TLicenseText_Form licence;
  licence.SetHTMLText(u"<html><body><h3>Warunki licencji</h3><p>Treść</p></body></html>"_s);
  testing_support::GrabAndCheckCaptions(licence, u"licence"_s);
}

}  // namespace
}  // namespace blankor::dialogs
