// The forms chooser over a catalogue of the sample modules: the section
// tree, the search, the recently opened forms, the check marks, the dates
// and the context that card-file events keep or drop.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/catalogue_fixture.h"
#include "chooser_fixture.h"
#include "core/ui/elided_label.h"
#include "dialogs/context_bar.h"
#include "dialogs/dialog_services.h"
#include "dialogs/wybor_formularzy_form.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "docview/catalogue_entries.h"
#include "shell/login_manager.h"

namespace blankor::dialogs::testing_support {
namespace {

using TUserAction = TWyborFormularzyForm::TUserAction;

// The helpers work through the window's own controls, so what a test reads is what the list offers
// at that moment. Steps that change the search or the section go through WaitForList before the
// list is read.
class FormsChooserTest : public ChooserTest, public modules::test::CatalogueTest {
 protected:
  // Copies the sample modules under numbered names, MODUL1.KXF, MODUL2.KXF and so on, and reloads
  // the manager only afterwards, because the reload has to find the files in place.
  IntfPtr<modules::IMainFormXJQMan_ver1_0> SampleCatalogue() {
    int n = 0;
    for (const auto& [symbol, path] : modules::test::SampleModules())
      Copy(path, u"MODUL%1.KXF"_s.arg(++n));
    IntfPtr<modules::IMainFormXJQMan_ver1_0> manager = Manager();
    Reload(*manager);
    return manager;
  }
  // Wraps every form of the manager in an unchecked entry. The vector is shared with the window,
  // which writes its check marks into it; that is how the tests see a mark change.
  static TFormsList Offered(modules::IMainFormXJQMan_ver1_0& manager) {
    auto forms = std::make_shared<std::vector<TRFormsList>>();
    for (int32_t i = 0; i < manager.GetFormCount(); ++i)
      forms->push_back({manager.Get_Forms(i), false});
    return forms;
  }
  // Makes each row current in turn and asks the window for the symbol, since the sample forms
  // share one title and the row text could not tell them apart.
  static QStringList Listed(TWyborFormularzyForm& window) {
    QStringList symbols;
    for (int row = 0; row < window.FormsListBox->count(); ++row) {
      window.FormsListBox->setCurrentRow(row);
      symbols << window.GetSelectedFormSymbol();
    }
    // Leaves no row current, so a selection made before the call is lost too.
    window.FormsListBox->setCurrentItem(nullptr);
    return symbols;
  }
  // Waits until the search timer has run out, for one second at most; with no timer running it
  // returns at once. A failed ASSERT leaves only this helper, so the calling test still goes on
  // and fails again at its own checks.
  static void WaitForList(TWyborFormularzyForm& window) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.EditFindTimer.isActive(); }, 1000));
  }
  // Finds the section by its exact title at whatever depth it sits. Without a match value(0)
  // yields a null item, which leaves the tree with no current section.
  static void Choose(TWyborFormularzyForm& window, const QString& section) {
    window.TreeView->setCurrentItem(
        window.TreeView->findItems(section, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    WaitForList(window);
  }
};

// One window is taken through all the steps, and each step starts from the section, search and
// marks that the step before it left behind. Moving a block therefore changes what the later ones
// should expect.
TEST_F(FormsChooserTest, FiltersBySectionSearchAndRecentAndReturnsCheckedFormsWithDates) {
  Rec();
  const IntfPtr<modules::IMainFormXJQMan_ver1_0> manager = SampleCatalogue();
  // One of the five, VAT-PROBNY, is hidden, which is why the full list counts 4 below.
  ASSERT_EQ(manager->GetFormCount(), 5);
  const IntfPtr<store::IPelvor_UserProfile> profile = Store()->GetUserProfile({});
  // These two symbols are the whole history, so the recent filter can leave no more than two rows
  // later on.
  profile->GetHistoryOpenedForms()->Add(u"PIT-PROBNY-T"_s);
  profile->GetHistoryOpenedForms()->Add(u"PIT-PROBNY-1"_s);

  TWyborFormularzyForm window(manager);
  window.SetFormsList(Offered(*manager));
  window.SetUserProfile(profile);
  window.show();
  QStringList groups;
  for (int i = 0; i < window.TreeView->topLevelItemCount(); ++i)
    groups << window.TreeView->topLevelItem(i)->text(0);
  EXPECT_EQ(groups,
            (QStringList{u"Wszystkie"_s, u"Najaktualniejsze"_s, u"Nieaktualne"_s, u"Testowe"_s}));
  // Every form but the hidden one, in title order (one title for all).
  EXPECT_EQ(Listed(window).size(), 4);
  EXPECT_FALSE(Listed(window).contains(u"VAT-PROBNY"_s));

  Choose(window, u"Testowe"_s);
  EXPECT_EQ(Listed(window), QStringList{u"PIT-PROBNY-T"_s});
  // The three outdated forms and the single test form together make up the four forms listed
  // before.
  Choose(window, u"Nieaktualne"_s);
  EXPECT_EQ(Listed(window), (QStringList{u"PIT-PROBNY"_s, u"PIT-PROBNY-3"_s, u"PIT-PROBNY-1"_s}));
  // Goes to the first section below the group of all forms, which holds the four forms again, so
  // the search that follows starts from a full list.
  window.TreeView->setCurrentItem(window.TreeView->topLevelItem(0)->child(0));
  WaitForList(window);
  EXPECT_EQ(window.l_Node->FullText(), window.TreeView->currentItem()->text(0));
  EXPECT_EQ(Listed(window).size(), 4);

  // Blanks drop out of the search key, so this looks for ZEZNANIEDOCHODU as one unbroken run,
  // which no title contains. The single word set next is found in all four titles.
  QTest::keyClicks(window.EditFind, u"zeznanie dochodu"_s);
  WaitForList(window);
  EXPECT_EQ(Listed(window), QStringList());
  window.EditFind->setText(u"osiągniętego"_s);
  WaitForList(window);
  EXPECT_EQ(Listed(window).size(), 4);
  EXPECT_TRUE(window.l_Node->FullText().startsWith(u"\"osiągniętego\" "_s));

  ASSERT_TRUE(window.c_Ostatnio->isVisible());
  // The recent filter comes on top of the search still in the field: four forms match the word,
  // and two of those are in the history.
  window.c_Ostatnio->click();
  WaitForList(window);
  EXPECT_EQ(Listed(window), (QStringList{u"PIT-PROBNY-1"_s, u"PIT-PROBNY-T"_s}));
  EXPECT_TRUE(window.l_Node->FullText().endsWith(u", ostatnio otwierane"_s));

  // Checked by its box; the mark stays while the form is filtered out.
  window.FormsListBox->item(1)->setCheckState(Qt::Checked);
  // The second click takes the recent filter off. The search for "xyz" then empties the list and
  // clearing it fills the list anew, so the mark has to survive the rebuilding of its row.
  window.c_Ostatnio->click();
  window.EditFind->setText(u"xyz"_s);
  WaitForList(window);
  window.EditFind->clear();
  WaitForList(window);
  // Setting today's date by hand moves the combo box to its entry for today, so the two controls
  // stay in step.
  window.e_DataDok->setDate(QDate::currentDate());
  EXPECT_EQ(window.cbDataDok->currentText(), u"Dzisiaj"_s);
  window.e_DataWypelnienia->setDate(QDate(2026, 1, 31));
  Grab(window, u"forms_chooser"_s);

  QStringList checked;
  std::vector<TUserAction> actions;
  // The marks are read through the sender inside the handler, at the moment OK is reported, as a
  // real caller would read them. Every action is also recorded in order for the last check.
  window.OnUserAction = [&](TWyborFormularzyForm* sender, TUserAction action) {
    actions.push_back(action);
    if (action == TUserAction::ua_OkClick)
      for (const TRFormsList& entry : *sender->FormsList())
        if (entry.Checked)
          checked << entry.FParam->GetSymbol();
  };
  window.OKButton->click();
  EXPECT_EQ(checked, QStringList{u"PIT-PROBNY-T"_s});
  EXPECT_EQ(window.e_DataDok->date(), QDate::currentDate());
  EXPECT_EQ(window.e_DataWypelnienia->date(), QDate(2026, 1, 31));
  // The test never sets this date: without a choice it starts at 1 January of the current year.
  EXPECT_EQ(window.e_DataOd->date(), QDate(QDate::currentDate().year(), 1, 1));
  window.close();
  // After the click and the closing the handler has received both actions, OK first. A cancel
  // therefore does not mean that no OK came before it.
  EXPECT_EQ(actions,
            (std::vector<TUserAction>{TUserAction::ua_OkClick, TUserAction::ua_CancelClick}));
}

// A catalogue of one form, PIT-11.
IntfPtr<docview::testing_support::TCatalogueStandIn> Pit11Catalogue() {
  auto catalogue = IntfPtr<docview::testing_support::TCatalogueStandIn>(
      core::New<docview::testing_support::TCatalogueStandIn>());
  catalogue->forms << docview::testing_support::Entry(u"PIT-11"_s, u"PIT-11 (25)"_s);
  return catalogue;
}

// Starts with no list at all, then gives the window one marked form and follows that mark through
// the keyboard and the clearing button.
TEST_F(FormsChooserTest, EmptyListOffersTheDownloadAndClearingDropsFilterAndMarks) {
  Rec();
  const auto catalogue = Pit11Catalogue();
  TWyborFormularzyForm window(catalogue);
  window.show();
  EXPECT_TRUE(window.b_Actual1->isVisibleTo(&window));
  // With the off-line box on, refilling the still empty list takes the download button away.
  window.c_offlineOnly->setChecked(true);
  window.UpdateFormsListBox();
  EXPECT_FALSE(window.b_Actual1->isVisibleTo(&window));

  auto forms = std::make_shared<std::vector<TRFormsList>>();
  // The entry starts marked, so the first Space takes the mark off and the second puts it back.
  // The off-line box is still on, and the form passes that filter.
  forms->push_back({catalogue->forms[0], true});
  window.SetFormsList(forms);
  // The key of "pit 11" is PIT11, which is found in the key of the title "PIT-11 (25)".
  window.EditFind->setText(u"pit 11"_s);
  WaitForList(window);
  ASSERT_EQ(window.FormsListBox->count(), 1);
  // Counts changes of the marks: one for each plain Space, none for Shift+Space, and one more when
  // the button clears them, which makes 3.
  int selects = 0;
  window.OnSelect = [&](TWyborFormularzyForm*) { ++selects; };
  // Space in the search field toggles the current form, Shift+Space types.
  window.FormsListBox->setCurrentRow(0);
  QTest::keyClick(window.EditFind, Qt::Key_Space);
  EXPECT_FALSE((*forms)[0].Checked);
  EXPECT_EQ(window.FormsListBox->item(0)->checkState(), Qt::Unchecked);
  QTest::keyClick(window.EditFind, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(window.EditFind->text(), u"pit 11 "_s);
  // The blank typed just before adds nothing to the search key, so the same form is still there to
  // be marked again.
  QTest::keyClick(window.EditFind, Qt::Key_Space);
  EXPECT_TRUE((*forms)[0].Checked);
  EXPECT_EQ(selects, 2);
  // One click empties the search, unchecks the off-line box and drops the marks.
  window.SpeedButton2->click();
  EXPECT_EQ(window.EditFind->text(), QString());
  EXPECT_FALSE(window.c_offlineOnly->isChecked());
  EXPECT_FALSE((*forms)[0].Checked);
  EXPECT_EQ(selects, 3);
  // "Aktualizuj spis" asks for a refresh and closes the window.
  window.b_Actual->click();
  EXPECT_TRUE(window.UpdateFormListNow());
  EXPECT_FALSE(window.isVisible());
}

// A long search, with a line break pasted in, keeps the window on the
// screen; the title is cut and whole in its tool tip.
TEST_F(FormsChooserTest, ALongSearchNeverWidensTheWindowPastTheScreen) {
  Rec();
  const auto catalogue = Pit11Catalogue();
  TWyborFormularzyForm window(catalogue);
  window.show();
  // The width is taken after showing, because only then has the layout given the window its real
  // size.
  const int before = window.width();
  const int screen = window.screen()->availableGeometry().width();
  // That makes 301 characters, far more than the title line can show. The tool tip is expected to
  // hold them with the line break turned into a blank.
  window.EditFind->setText(QString(150, u'x') + u"\n"_s + QString(150, u'y'));
  WaitForList(window);
  // Layout changes caused by the new title are handled through posted events; without this call
  // the old width would be read and the comparison would prove nothing.
  QApplication::processEvents();
  EXPECT_LE(window.frameGeometry().width(), screen);
  EXPECT_EQ(window.width(), before);
  // The minimum counts as well as the present size: a title that demanded its full width here
  // would let a later layout pass push the window off the screen.
  EXPECT_LE(window.minimumSizeHint().width(), screen);
  EXPECT_TRUE(window.l_Node->toolTip().contains(QString(150, u'x') + u' ' + QString(150, u'y')));
  Grab(window, u"forms_chooser_long_search"_s);
  window.EditFind->clear();
  WaitForList(window);
  QApplication::processEvents();
  EXPECT_EQ(window.width(), before);
}

// An empty list says beside "Pobierz" that the forms folder holds no forms,
// or that it is not there, naming it.
TEST_F(FormsChooserTest, AnEmptyListSaysWhatTheFormsFolderHolds) {
  Rec();
  auto catalogue = IntfPtr<docview::testing_support::TCatalogueStandIn>(
      core::New<docview::testing_support::TCatalogueStandIn>());
  TWyborFormularzyForm window(catalogue);
  window.SetFormsList(std::make_shared<std::vector<TRFormsList>>());
  window.show();
  // The path lies inside the test's own temporary folder and is never created, so the first case
  // is a missing folder and the second an existing one without forms.
  const QString missing = dir_.filePath(u"brak formularzy"_s);
  const struct {
    QString folder;
    QString said;
  } cases[] = {
      {missing, u"Nie znaleziono folderu formularzy:\n"_s + missing},
      {dir_.path(), u"Folder formularzy nie zawiera żadnych formularzy:\n"_s + dir_.path()},
  };
  // The same window takes both cases, so the second note has to replace the first.
  for (const auto& c : cases) {
    window.SetFormsFolder(c.folder);
    EXPECT_TRUE(window.b_Actual1->isVisibleTo(&window));
    EXPECT_TRUE(window.l_FormsFolderNote->isVisibleTo(&window)) << c.folder.toStdString();
    EXPECT_EQ(window.l_FormsFolderNote->text(), c.said);
    Grab(window, u"forms_chooser_folder_missing"_s);
  }
}

TEST_F(FormsChooserTest, UserWithoutTheRightToCreateIsToldAndTheWindowStays) {
  // The driver's settings have to be in place before the login, which takes the user and his
  // rights from them.
  UseDriver(u"caps=1;login=jan;perm=2"_s);
  GetManagerLogowania().RunLogin(true);
  auto catalogue = IntfPtr<docview::testing_support::TCatalogueStandIn>(
      core::New<docview::testing_support::TCatalogueStandIn>());
  TWyborFormularzyForm window(catalogue);
  window.SetDataArea(u"1"_s);
  bool ok = false;
  // The refusal has to come inside the window, before ua_OkClick is reported; the flag gathers
  // over all calls, so a single OK would turn it true for good.
  window.OnUserAction = [&](TWyborFormularzyForm*, TUserAction action) {
    ok |= action == TUserAction::ua_OkClick;
  };
  window.show();
  window.OKButton->click();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(boxes_.shown().size(), 1);
  // The two blanks after the bracket belong to the expected text.
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Zalogowany użytkownik (login: jan)  nie ma uprawnień do tworzenia nowych dokumentów "
            u"w kontekstach."_s);
  EXPECT_EQ(boxes_.shown()[0].caption, u"Informacja"_s);
}

// Without a card file the quick button points at the parameters window,
// which comes with a later version: it says so instead of offering it.
TEST_F(FormsChooserTest, TheQuickContextButtonSaysTheParametersWindowIsNotAvailable) {
  Rec();  // no card file chosen: the quick button shows
  auto catalogue = IntfPtr<docview::testing_support::TCatalogueStandIn>(
      core::New<docview::testing_support::TCatalogueStandIn>());
  TWyborFormularzyForm window(catalogue);
  window.show();
  ASSERT_TRUE(window.ContextBar->b_QKontekst->isVisible());
  window.ContextBar->b_QKontekst->click();
  ASSERT_EQ(boxes_.shown().size(), 1);
  // Only the end of the message is compared. Of the words before it the test rules out just the
  // offer to open the window.
  EXPECT_TRUE(boxes_.shown()[0].text.endsWith(
      u"Okno właściwości programu nie jest jeszcze dostępne w tej wersji programu."_s))
      << boxes_.shown()[0].text.toStdString();
  EXPECT_FALSE(boxes_.shown()[0].text.contains(u"Czy otworzyć"_s));
}

// Follows the chosen context through its sources: a direct setting, the chooser window and an
// event from the card file.
TEST_F(FormsChooserTest, ContextTakesTheFirstItemAndSurvivesADeletionOfAnotherSubject) {
  UseDriver(u"caps=1025;login=jan;perm=4;v02=1"_s);
  GetManagerLogowania().RunLogin(true);
  auto catalogue = IntfPtr<docview::testing_support::TCatalogueStandIn>(
      core::New<docview::testing_support::TCatalogueStandIn>());
  TWyborFormularzyForm window(catalogue);
  window.show();
  // The window works with one subject, so "1,2" is cut down to "1".
  window.SetDataArea(u"1,2"_s);
  EXPECT_EQ(window.DataArea(), u"1"_s);
  EXPECT_TRUE(window.ContextBar->b_KontekstClear->isVisible());
  window.c_LoadDaneStale->setChecked(true);
  // The asterisk names no single subject and leaves the context empty. UpdateControls then carries
  // this over to the box, which cannot stay checked without a context.
  window.SetDataArea(u"*"_s);
  EXPECT_EQ(window.DataArea(), QString());
  window.UpdateControls();
  EXPECT_FALSE(window.c_LoadDaneStale->isChecked());

  // Fixed data need a context: without one chosen the box stays unchecked.
  window.SetDataArea(QString());
  // The answer has to be arranged before the click, because the click opens the chooser modally
  // and does not return until it is closed.
  OnModal<TWyborKontekstuForm>([](TWyborKontekstuForm& chooser) { chooser.reject(); });
  window.c_LoadDaneStale->click();
  EXPECT_FALSE(window.c_LoadDaneStale->isChecked());
  OnModal<TWyborKontekstuForm>([](TWyborKontekstuForm& chooser) {
    // The last row is subject 2, which tells this choice apart from the subject 1 used above.
    chooser.ListBox->setCurrentRow(chooser.ListBox->count() - 1);
    chooser.bOK->click();
  });
  window.c_LoadDaneStale->click();
  EXPECT_TRUE(window.c_LoadDaneStale->isChecked());
  EXPECT_EQ(window.DataArea(), u"2"_s);

  // A subject the card file still has stays the context; one it lost goes.
  window.SetDataArea(u"2"_s);
  // The same event is sent both times and the call names no subject, so the result depends on the
  // context alone: 2 is still in the card file and stays, while 7 is not there and is cleared.
  ReportFromDriverAndWait(TKartManagerEventID::eid_Delete);
  EXPECT_EQ(window.DataArea(), u"2"_s);
  window.SetDataArea(u"7"_s);
  ReportFromDriverAndWait(TKartManagerEventID::eid_Delete);
  EXPECT_EQ(window.DataArea(), QString());
  EXPECT_FALSE(window.ContextBar->b_KontekstClear->isVisible());
}

TEST_F(FormsChooserTest, EmbeddedItIsAPanelWithDalejAndGoesBackToAWindow) {
  Rec();
  auto catalogue = IntfPtr<docview::testing_support::TCatalogueStandIn>(
      core::New<docview::testing_support::TCatalogueStandIn>());
  TWyborFormularzyForm window(catalogue);
  QDialog host;
  // The dialog takes ownership of the layout, which is why it is never deleted here.
  new QVBoxLayout(&host);
  window.SetAsChild(&host, true);
  host.show();
  EXPECT_EQ(window.parentWidget(), &host);
  EXPECT_FALSE(window.pTop0->isVisibleTo(&window));
  EXPECT_FALSE(window.OKButton->isVisibleTo(&window));
  EXPECT_EQ(window.CancelButton->text(), u"Dalej"_s);
  int nexts = 0;
  window.OnNext = [&](TWyborFormularzyForm*) { ++nexts; };
  // Enter in the search field acts as "Dalej" while the window is embedded, so it ends in OnNext.
  window.EditFind->setFocus();
  QTest::keyClick(window.EditFind, Qt::Key_Return);
  EXPECT_EQ(nexts, 1);
  // As a panel the window cannot simply close itself, so a refresh ends the host dialog as
  // rejected. The caller tells it from a plain cancel by UpdateFormListNow.
  window.b_Actual->click();
  EXPECT_TRUE(window.UpdateFormListNow());
  EXPECT_EQ(host.result(), QDialog::Rejected);
  EXPECT_FALSE(host.isVisible());

  // This step matters for the teardown too. The host is declared after the window and so is
  // destroyed first; a window still parented to it would be deleted by the host and then destroyed
  // once more as a local object.
  window.SetAsChild(nullptr, false);
  EXPECT_EQ(window.parentWidget(), nullptr);
  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.CancelButton->text(), u"Anuluj"_s);
  EXPECT_TRUE(window.OKButton->isVisibleTo(&window));
}

}  // namespace
}  // namespace blankor::dialogs::testing_support
