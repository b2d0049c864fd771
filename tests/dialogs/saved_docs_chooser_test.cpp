// The saved-documents chooser over a store of documents of several forms,
// contexts and years: the context, the embedded forms chooser's forms, the
// period and the search narrow the list; the selection outlives them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "chooser_fixture.h"
#include "core/ui/elided_label.h"
#include "dialogs/context_bar.h"
#include "dialogs/dialog_services.h"
#include "dialogs/wybor_danych_form.h"
#include "dialogs/wybor_formularzy_form.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "docview/catalogue_entries.h"
#include "shell/login_manager.h"

namespace blankor::dialogs::testing_support {
namespace {

using docview::testing_support::Entry;
using TUserAction = TWyborDanychForm::TUserAction;
using TOpenMode = TWyborDanychForm::TOpenMode;

// These tests drive the chooser window through its own widgets and read the results back as row
// texts and handed-over documents. SetUp logs in, saves five documents D1 to D5 and builds a forms
// chooser that the window borrows through a callback. Filter changes start a short timer, so a
// test calls Rebuilt before it reads the list after one. Listed and Bottom return the upper and
// the lower list in row order, so comparisons check the sorting as well as the content.
class SavedDocsChooserTest : public ChooserTest {
 protected:
  void SetUp() override {
    UseDriver(u"caps=1;login=jan;perm=4"_s);
    GetManagerLogowania().RunLogin(true);
    const QDate today = QDate::currentDate();
    // The dates are counted from today so that the period filters give the same answer on whatever
    // day the tests run. D2, on 1 May two calendar years back, is at least 20 months old, so it is
    // outside the last year, while D1 at 40 days is inside the year but outside the last month. D4
    // belongs to context 2 and D5 to none.
    Save({{u"D1"_s, u"PIT-37"_s, u"PIT-37 Kowalski"_s, u"1"_s, today.addDays(-40)},
          {u"D2"_s, u"PIT-37"_s, u"PIT-37 Nowak"_s, u"1"_s, QDate(today.year() - 2, 5, 1)},
          {u"D3"_s, u"VAT-7"_s, u"VAT-7 styczeń"_s, u"1"_s, today.addDays(-3)},
          {u"D4"_s, u"PIT-37"_s, u"PIT-37 Firma B"_s, u"2"_s, today.addDays(-10)},
          {u"D5"_s, u"VAT-7"_s, u"VAT-7 bez kontekstu"_s, QString(), today.addDays(-5)}});
    catalogue->forms << Entry(u"PIT-37"_s, u"Zeznanie PIT-37"_s)
                     << Entry(u"VAT-7"_s, u"Deklaracja VAT-7"_s);
    forms = std::make_unique<TWyborFormularzyForm>(catalogue);
    auto offered = std::make_shared<std::vector<TRFormsList>>();
    // The offered list keeps the catalogue's order with nothing checked, so index 1 is VAT-7,
    // which the filter test relies on.
    for (const auto& form : catalogue->forms)
      offered->push_back({form, false});
    forms->SetFormsList(offered);
    window = std::make_unique<TWyborDanychForm>(Store());
    // The window gets a plain pointer; the fixture keeps owning the forms chooser.
    window->OnGetWyborFormularzyForm = [this] { return forms.get(); };
  }
  void TearDown() override {
    // The window goes first, because it borrows the forms chooser and may still have it embedded.
    window.reset();
    forms.reset();
  }

  QStringList Listed() const {
    QStringList texts;
    for (int row = 0; row < window->DatasListBox->count(); ++row)
      texts << window->DatasListBox->item(row)->text();
    return texts;
  }
  QStringList Bottom() const {
    QStringList texts;
    for (int row = 0; row < window->lbAllChecked->count(); ++row)
      texts << window->lbAllChecked->item(row)->text();
    return texts;
  }
  // Waits up to a second for the search timer to stop, and returns at once when it isn't running.
  // A failed ASSERT ends only this helper, so the calling test goes on and reports its own
  // mismatches too.
  void Rebuilt() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->EditFindTimer.isActive(); }, 1000));
  }
  // What the window hands over when "OK" is pressed.
  TDatasList ChosenByOk() {
    TDatasList chosen;
    window->OnUserAction = [&](TWyborDanychForm* sender, TUserAction action) {
      if (action == TUserAction::ua_OkClick)
        chosen = sender->DatasList();
    };
    window->OKButton->click();
    return chosen;
  }
  // The text must match the whole row. value(0) turns an empty result into null, so a caller that
  // isn't sure of the row has to test the pointer before using it.
  QListWidgetItem* Item(const QString& text) const {
    return window->DatasListBox->findItems(text, Qt::MatchExactly).value(0);
  }

  IntfPtr<docview::testing_support::TCatalogueStandIn> catalogue{
      core::New<docview::testing_support::TCatalogueStandIn>()};
  std::unique_ptr<TWyborFormularzyForm> forms;
  std::unique_ptr<TWyborDanychForm> window;
};

// The owner gives each chooser its own place and size, which may be low:
// the lists still show fifteen rows.
TEST_F(SavedDocsChooserTest, BothChoosersShowFifteenRowsInALowWindow) {
  constexpr int kRows = 15;
  // The height is too small on purpose: with a font 13 pixels high, fifteen rows need 195 pixels,
  // more than the whole 190 given here. The check can then pass only if the chooser grows beyond
  // the geometry it was handed.
  const QRect low(40, 40, 910, 190);
  for (QDialog* chooser :
       {static_cast<QDialog*>(window.get()), static_cast<QDialog*>(forms.get())}) {
    chooser->setGeometry(low);
    chooser->show();
    QListWidget* list = chooser == window.get() ? window->DatasListBox : forms->FormsListBox;
    EXPECT_GE(list->viewport()->height(), kRows * list->fontMetrics().height())
        << chooser->windowTitle().toStdString();
    // The forms chooser is embedded in the window while that one shows, so the window is hidden
    // before the forms chooser is shown by itself.
    chooser->hide();
  }
}

TEST_F(SavedDocsChooserTest, FiltersByContextFormPeriodAndSearch) {
  window->SetDataArea(u"1"_s);
  window->show();
  // "roku" with "ostatni rok" at first.
  EXPECT_TRUE(window->c_rok->isChecked());
  EXPECT_EQ(window->cb_lata->currentText(), u"ostatni rok"_s);
  EXPECT_EQ(forms->parentWidget(), window->TopLayaut);
  // Of context 1, D2 is too old; D4 and D5 drop out by context. The rows are ordered by name, not
  // by date: D1 comes first though it is 37 days older than D3.
  EXPECT_EQ(Listed(), (QStringList{u"PIT-37 Kowalski"_s, u"VAT-7 styczeń"_s}));
  EXPECT_TRUE(window->l_Node->FullText().endsWith(u" dla: \"Firma A\""_s))
      << window->l_Node->FullText().toStdString();

  // Another context through the context chooser.
  OnModal<TWyborKontekstuForm>([](TWyborKontekstuForm& chooser) {
    chooser.ListBox->setCurrentItem(chooser.ListBox->findItems(u"Firma B"_s, Qt::MatchExactly)[0]);
    chooser.bOK->click();
  });
  // The click opens the context chooser modally and returns only when that closes, so the handler
  // that answers it has to be installed beforehand.
  window->ContextBar->b_Kontekst->click();
  EXPECT_EQ(window->DataArea(), u"2"_s);
  EXPECT_EQ(Listed(), QStringList{u"PIT-37 Firma B"_s});
  // Clearing the context does not mean all contexts: only documents saved without one remain, here
  // D5.
  window->ContextBar->b_KontekstClear->click();
  EXPECT_EQ(Listed(), QStringList{u"VAT-7 bez kontekstu"_s});
  window->SetDataArea(u"1"_s);

  // The forms checked above narrow the list.
  (*forms->FormsList())[1].Checked = true;
  // Changing the flag in the list tells nobody, so the selection handler is called by hand. It
  // starts the timer rather than rebuilding at once, hence the wait that follows.
  forms->OnSelect(forms.get());
  EXPECT_TRUE(window->EditFindTimer.isActive());
  Rebuilt();
  EXPECT_EQ(Listed(), QStringList{u"VAT-7 styczeń"_s});
  EXPECT_TRUE(window->l_Node->FullText().startsWith(u"VAT-7, daty utworzenia od: "_s))
      << window->l_Node->FullText().toStdString();
  (*forms->FormsList())[1].Checked = false;

  // A year; then no period at all.
  const QString twoYearsAgo = QString::number(QDate::currentDate().year() - 2);
  window->cb_lata->setCurrentIndex(window->cb_lata->findText(twoYearsAgo));
  // setCurrentIndex doesn't emit activated, which Qt keeps for the user's own choice, so the test
  // emits it.
  window->cb_lata->activated(window->cb_lata->currentIndex());
  Rebuilt();
  // D2 is a PIT-37, so this also proves that unchecking VAT-7 took effect with the rebuild;
  // otherwise the list would be empty.
  EXPECT_EQ(Listed(), QStringList{u"PIT-37 Nowak"_s});
  // The box was checked, so this click leaves no period chosen and documents of any age in context
  // 1 are listed.
  window->c_rok->click();
  Rebuilt();
  EXPECT_EQ(Listed(), (QStringList{u"PIT-37 Kowalski"_s, u"PIT-37 Nowak"_s, u"VAT-7 styczeń"_s}));
  // One period box at a time.
  window->c_dzisiaj->click();
  window->c_mies->click();
  EXPECT_FALSE(window->c_dzisiaj->isChecked());
  Rebuilt();
  EXPECT_EQ(Listed(), QStringList{u"VAT-7 styczeń"_s});
  // A second click on the same box clears the period; with it still on, the search below could not
  // reach D2.
  window->c_mies->click();

  // Lower case and a space instead of the hyphen must still find "PIT-37 Nowak".
  QTest::keyClicks(window->EditFind, u"pit 37 nowak"_s);
  Rebuilt();
  EXPECT_EQ(Listed(), QStringList{u"PIT-37 Nowak"_s});
  Grab(*window, u"saved_docs_chooser_search"_s);
}

TEST_F(SavedDocsChooserTest, SelectionOutlivesTheFiltersAndIsReturnedOnOK) {
  window->SetDataArea(u"1"_s);
  window->show();
  // Without the year limit D2 gets a row; Item would return null for it otherwise.
  window->c_rok->click();
  Rebuilt();
  Item(u"PIT-37 Nowak"_s)->setCheckState(Qt::Checked);
  EXPECT_EQ(Bottom(), QStringList{u"PIT-37 Nowak"_s});
  window->EditFind->setText(u"kowal"_s);
  Rebuilt();
  EXPECT_EQ(Listed(), QStringList{u"PIT-37 Kowalski"_s});
  // Nowak has no row above any more, yet stays checked: the selection is not read from the visible
  // rows.
  EXPECT_EQ(Bottom(), QStringList{u"PIT-37 Nowak"_s});
  Item(u"PIT-37 Kowalski"_s)->setCheckState(Qt::Checked);
  // The checked list is sorted by name too, so Kowalski comes first though it was checked second.
  EXPECT_EQ(Bottom(), (QStringList{u"PIT-37 Kowalski"_s, u"PIT-37 Nowak"_s}));
  Grab(*window, u"saved_docs_chooser"_s);

  // Unchecked below, unchecked above.
  window->lbAllChecked->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Item(u"PIT-37 Kowalski"_s)->checkState(), Qt::Unchecked);
  // The row above is unchecked at once, but the lower list may drop its own row later, so this is
  // polled.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Bottom() == QStringList{u"PIT-37 Nowak"_s}; }))
      << Bottom().join(u", "_s).toStdString();

  const TDatasList chosen = ChosenByOk();
  // Only D2 comes back, although the search still hides it; D1, the one visible row, was
  // unchecked.
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].DocID, u"D2"_s);
  EXPECT_TRUE(chosen[0].Checked);
}

// Two saved documents of one name are told apart by their identifiers, in
// the list and among the checked ones; a name of its own stays bare.
TEST_F(SavedDocsChooserTest, DocumentsOfOneNameAreToldApartByTheirIdentifiers) {
  Save({{u"D6"_s, u"PIT-37"_s, u"PIT-37 Kowalski"_s, u"1"_s, QDate::currentDate().addDays(-2)}});
  window->SetDataArea(u"1"_s);
  window->show();
  Rebuilt();
  // Both namesakes get the identifier, not just the newer one, while the VAT-7 row, being unique,
  // stays as it was.
  EXPECT_EQ(Listed(), (QStringList{u"PIT-37 Kowalski (D1)"_s, u"PIT-37 Kowalski (D6)"_s,
                                   u"VAT-7 styczeń"_s}));
  QListWidgetItem* second = Item(u"PIT-37 Kowalski (D6)"_s);
  ASSERT_NE(second, nullptr);
  second->setCheckState(Qt::Checked);
  EXPECT_EQ(Bottom(), QStringList{u"PIT-37 Kowalski (D6)"_s});
  const TDatasList chosen = ChosenByOk();
  ASSERT_EQ(chosen.size(), 1u);
  // D6 and not D1 shows that the choice goes by identifier, not by the shared name.
  EXPECT_EQ(chosen[0].DocID, u"D6"_s);
}

// Each open mode's button shows its whole text, also with the checked
// list below.
TEST_F(SavedDocsChooserTest, TheOpenButtonsShowTheirWholeTextInEveryMode) {
  window->SetDataArea(u"1"_s);
  window->show();
  window->c_rok->click();
  Rebuilt();
  Item(u"PIT-37 Nowak"_s)->setCheckState(Qt::Checked);
  for (const TOpenMode mode :
       {TOpenMode::om_Open, TOpenMode::om_OpenAs, TOpenMode::om_OpenAsOnlyDataLinks,
        TOpenMode::om_OpenNew, TOpenMode::om_Delete}) {
    window->SetOpenMode(mode);
    // Lets the layout settle for the new caption before the widths are measured.
    QApplication::processEvents();
    for (QPushButton* button : {window->OKButton, window->OKButton2}) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
      // The button's right edge in window coordinates. An edge at 900 in a window 910 wide leaves
      // 10 pixels, and at least 6 are required.
      const int right = button->mapTo(window.get(), QPoint(button->width(), 0)).x();
      EXPECT_GE(window->width() - right, 6) << "clear of the window's edge";
    }
  }
  window->SetOpenMode(TOpenMode::om_OpenAs);
  QApplication::processEvents();
  Grab(*window, u"saved_docs_chooser_open_as_new"_s);
}

TEST_F(SavedDocsChooserTest, OwnersDocumentGetsTheCurrentOneBesideIt) {
  window->SetDataArea(u"1"_s);
  // The owner's document comes in unchecked and must be handed back all the same.
  window->SetDatasList({{u"D1"_s, false}});
  window->show();
  window->DatasListBox->setCurrentItem(Item(u"VAT-7 styczeń"_s));
  const TDatasList chosen = ChosenByOk();
  // The owner's D1 keeps the first place and the current row, D3, is added after it, though
  // neither was checked by the user.
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].DocID, u"D1"_s);
  EXPECT_EQ(chosen[1].DocID, u"D3"_s);

  // Not when one of the owner's documents was unchecked.
  window->SetDatasList({{u"D1"_s, true}, {u"D2"_s, true}});
  window->RemoveSelectedID(u"D2"_s);
  window->DatasListBox->setCurrentItem(Item(u"VAT-7 styczeń"_s));
  window->OKButton->click();
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_TRUE(chosen[0].Checked);
  EXPECT_EQ(chosen[1].DocID, u"D2"_s);
  EXPECT_FALSE(chosen[1].Checked);
}

TEST_F(SavedDocsChooserTest, DeletionKeepsTheWindowOpenAndRightsAreChecked) {
  window->SetDataArea(u"1"_s);
  window->show();
  Item(u"PIT-37 Kowalski"_s)->setCheckState(Qt::Checked);
  window->SetOpenMode(TOpenMode::om_Delete);
  EXPECT_EQ(window->OKButton->text(), u"Usuń"_s);
  EXPECT_EQ(window->windowTitle(), u"(login: jan) Wybór danych do usunięcia"_s);
  int deletes = 0;
  window->OnUserAction = [&](TWyborDanychForm*, TUserAction action) {
    // The comparison adds 1 for an OK and 0 for other actions.
    deletes += action == TUserAction::ua_OkClick;
  };
  window->OKButton->click();
  EXPECT_EQ(deletes, 1);
  EXPECT_TRUE(window->isVisible());
  // One deletion puts the window back into open mode and empties the selection, so a second OK
  // can't delete again by accident.
  EXPECT_EQ(window->OpenMode(), TOpenMode::om_Open);
  EXPECT_EQ(window->OKButton->text(), u"Otwórz"_s);
  EXPECT_TRUE(Bottom().isEmpty());

  GetManagerLogowania().SetPermission(TKartotekaUserPermission::kup_ReadOnly);
  // The deletion emptied the selection, so a current row is set to give OK a document to act on.
  window->DatasListBox->setCurrentRow(0);
  const struct {
    TOpenMode mode;
    const char16_t* ending;
  } denied[] = {
      {TOpenMode::om_OpenNew, u" nie ma uprawnień do tworzenia nowych dokumentów w kontekstach."},
      {TOpenMode::om_Delete, u" nie ma uprawnień do usuwania danych w kontekstach."}};
  for (const auto& d : denied) {
    window->SetOpenMode(d.mode);
    window->OKButton->click();
    ASSERT_FALSE(boxes_.shown().isEmpty());
    // The two endings differ, so the second round can't pass on the box left from the first. The
    // start of the text is not compared.
    EXPECT_TRUE(boxes_.shown().last().text.endsWith(QString::fromUtf16(d.ending)));
  }
  // Still 1: a refused action never reaches the owner.
  EXPECT_EQ(deletes, 1);
}

TEST_F(SavedDocsChooserTest, DocumentFileModeHidesContextAndPeriodAndEmbedsNothing) {
  window->SetMode(TWyborDanychForm::TWyborDanychMode::wdm_fromFile);
  window->show();
  EXPECT_FALSE(window->p_Mid->isVisible());
  EXPECT_FALSE(window->p_Bottom->isVisible());
  EXPECT_FALSE(window->TopLayaut->isVisible());
  // All five documents, since neither context nor period applies in this mode.
  EXPECT_EQ(Listed().size(), 5);
}

TEST_F(SavedDocsChooserTest, EscapeFirstEmptiesTheEmbeddedSearch) {
  window->show();
  forms->EditFind->setText(u"pit"_s);
  // The key goes to the outer window, which must clear the embedded search before it thinks of
  // closing.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(forms->EditFind->text(), QString());
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  // Qt deletes children with their parent, so a forms chooser left inside the window would be
  // deleted there although the fixture owns it.
  EXPECT_EQ(forms->parentWidget(), nullptr) << "the forms chooser goes back to its owner";
}

}  // namespace
}  // namespace blankor::dialogs::testing_support
