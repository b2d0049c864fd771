// Fixed data from the test card file: "Pobierz dane stałe" through the
// chooser fills the sample form's name, identifier and tax office of the
// chosen taxpayer, also after a change of context; queued documents are
// filled at once; the chooser edits the card file's sections and their
// properties; a card file that answers badly changes no form.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/ui/list_box_forms.h"
#include "dialogs/select_dane_stale_form.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "main_docs_fixture.h"
#include "shell/fixed_data_fill.h"
#include "shell/kart_events_listener.h"

namespace blankor::shell::testing_support {
namespace {

using dialogs::TSelectDaneStale_Form;

// Rows come out in list order from top to bottom and carry the text alone, not the check state.
// Comparing them with an expected list therefore checks captions and order together.
QStringList Rows(const QListWidget& list) {
  QStringList rows;
  for (int row = 0; row < list.count(); ++row)
    rows << list.item(row)->text();
  return rows;
}

// Yields null both when the text is missing and when it occurs more than once, so a duplicate row
// fails a test instead of being picked by chance. The match is on the whole text, with case.
QListWidgetItem* Row(QListWidget& list, const QString& text) {
  const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
  return found.size() == 1 ? found[0] : nullptr;
}

// Runs `act` on the first shown modal window of type W, once.
template <class W>
void OnModal(std::function<void(W&)> act) {
  // Has to be called before the action that opens the window: a modal window keeps its caller
  // waiting, and the timer fires inside the window's own event loop. The type test lets several
  // watchers wait at once, each ignoring windows of another type and trying again 5 ms later.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto* window = dynamic_cast<W*>(QApplication::activeModalWidget());
        window != nullptr && window->isVisible()) {
      // Stopped before `act` runs, because `act` may open a further modal window whose event loop
      // would fire this timer again. Deletion is deferred since this code runs in a slot of the
      // timer itself, whose connection holds the lambda and its captures.
      poll->stop();
      poll->deleteLater();
      act(*window);
    }
  });
  poll->start();
}

// Prepares the answer and returns at once; the caller then clicks the button that opens the
// question. The caption must equal the row's whole text, for instance "Jan Kowalski".
void ChooseContextRow(const QString& caption) {
  OnModal<dialogs::TWyborKontekstuForm>([caption](dialogs::TWyborKontekstuForm& window) {
    QListWidgetItem* row = Row(*window.ListBox, caption);
    ASSERT_NE(row, nullptr) << caption.toStdString();
    window.ListBox->setCurrentItem(row);
    window.bOK->click();
  });
}

// Sets the state on the item itself, which makes the list emit its change signal without a mouse
// click. The selected row stays as it was, so ticking a section and selecting it are separate
// steps in these tests.
void Tick(QListWidget& list, const QString& text) {
  QListWidgetItem* row = Row(list, text);
  ASSERT_NE(row, nullptr) << text.toStdString();
  row->setCheckState(Qt::Checked);
}

// Makes the row both the current and the sole selected one. The old selection is cleared first so
// that a list allowing several selected rows does not keep earlier ones, which a following section
// or field command would act on too.
void Select(QListWidget& list, const QString& text) {
  QListWidgetItem* row = Row(list, text);
  ASSERT_NE(row, nullptr) << text.toStdString();
  list.clearSelection();
  list.setCurrentItem(row);
  row->setSelected(true);
}

// These must equal the chooser's rows letter for letter, as `Row` matches the whole text. The
// section's code stands in front here, while the list of sections to add puts it behind the name,
// as in "Adres zamieszkania (D3)".
const QString kIdentification = u"(S1) Dane identyfikacyjne"_s;
const QString kTaxOffice = u"(S2) Urząd skarbowy"_s;

// Puts a card file library in place and drives the chooser over the sample form. A test calls
// `UseCardFile` before it creates its main window, opens a document, and then works inside
// `FetchThroughChooser`, reading the document once that has returned.
class FixedDataTest : public MainDocsTest {
 protected:
  // Copies the library into the test's own program folder and points the services at the copy. The
  // old copy is removed first because `QFile::copy` refuses to overwrite, which matters when one
  // test puts several libraries in place.
  void UseCardFile(const char* library = FIXTURE_CARDFILE) {
    const QString path =
        dir_.filePath(u"program/DLLs/"_s + QFileInfo(QString::fromUtf8(library)).fileName());
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(library), path));
    services_.kartDLL = path;
  }
  // "Pobierz dane stałe" on the window's first document; `act` runs in the
  // chooser.
  void FetchThroughChooser(TMainWindow& window, std::function<void(TSelectDaneStale_Form&)> act) {
    // `LoadDaneStaleOf` returns after the chooser has closed, so `act` has to end with OK or
    // Cancel. The flag catches the case where no chooser came up: without it `act` would be
    // skipped silently and its checks with it.
    bool shown = false;
    OnModal<TSelectDaneStale_Form>([&shown, act](TSelectDaneStale_Form& chooser) {
      shown = true;
      act(chooser);
    });
    window.LoadDaneStaleOf(window.PagesViewer()->GetDokument(0));
    EXPECT_TRUE(shown);
  }
  static QString Text(docview::IGorv5DaneDokumentu& data, const QString& symbol) {
    return data.DataFieldBySymbol(symbol)->GetValueAsText();
  }
  // Leaves a picture of the window for a person to look at. The result of saving is not checked,
  // so a missing picture fails no test.
  static void Grab(QWidget& window, const QString& name) {
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    window.grab().save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
  }
  // The order is identifier, surname, first name, tax office, for instance "1234563218",
  // "Kowalski", "Jan", "Urząd Skarbowy Kraków-Krowodrza". Field 4, the date of birth, is left out
  // because at the start it belongs to no listed section.
  static QStringList Identity(docview::IGorv5DaneDokumentu& data) {
    return {Text(data, u"1"_s), Text(data, u"2"_s), Text(data, u"3"_s), Text(data, u"7"_s)};
  }
  // A document of the sample form saved in Anna Nowak's context, as the
  // card file filled it when it was new, with `surname` typed when given.
  QString SaveInNowaksContext(const QString& surname) {
    TMainWindow& window = NewMainWindow();
    window.SetCurrentDataArea(u"2"_s);
    // Switched on before the document is added, so that the new document is filled from the card
    // file. `Settle` then gives the queued work time to end before the values are read.
    window.SetLoadingDaneStaleActive(true);
    TMojeDokumenty opened;
    window.AddNewFormuls(QStringList{u"PIT-PROBNY"_s}, u"2"_s, opened);
    EXPECT_EQ(opened.size(), 1u);
    if (opened.empty())
      return {};
    Settle();
    // This reference keeps the data alive after the document has left the window, so the
    // identifier can still be read at the end. A surname typed now replaces the card file's value,
    // which lets a later test tell stored values from freshly fetched ones.
    const IntfPtr<docview::IGorv5DaneDokumentu> data = opened[0]->GetDaneDokumentu();
    EXPECT_EQ(Text(*data, u"2"_s), u"Nowak"_s) << "a new document is filled";
    if (!surname.isEmpty())
      Type(*data, u"2"_s, surname);
    window.SaveDaneDokumentow(Mine(window, {data}), false);
    // The document is taken out of the window once it is saved, so a test that opens the returned
    // identifier gets it from the store and not from a window already showing it.
    window.DeleteMojeDokumenty(Mine(window, {data}), false);
    return data->GetID();
  }
};

TEST_F(FixedDataTest, ChooserFillsTheChosenTaxpayersDataAndFollowsAChangeOfContext) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Open(window);
  data->DataFieldBySymbol(u"4"_s)->SetValueAsText(u"1999-01-01"_s);
  // Read back instead of reusing the typed text, because the field may show a date in another form
  // than it was given. The later comparison is then between two texts produced the same way.
  const QString birth = Text(*data, u"4"_s);
  QStringList shownForKowalski;
  QStringList shownForNowak;
  QString contextCaption;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    EXPECT_EQ(chooser.windowTitle(), u"Pobieranie danych do formularzy"_s);
    EXPECT_EQ(Rows(*chooser.clb_Sections), (QStringList{kIdentification, kTaxOffice}))
        << "the inactive and outside sections are not listed";
    ChooseContextRow(u"Jan Kowalski"_s);
    chooser.b_Kontekst->click();
    Tick(*chooser.clb_Sections, kIdentification);
    Tick(*chooser.clb_Sections, kTaxOffice);
    shownForKowalski = Rows(*chooser.lb_Dane);
    // The values follow the context.
    ChooseContextRow(u"Anna Nowak"_s);
    chooser.b_Kontekst->click();
    contextCaption = chooser.b_Kontekst->text();
    // Both sections are ticked again after the change of context, so the result does not depend on
    // whether the earlier ticks outlived it. Ticking a row that is still ticked changes nothing.
    Tick(*chooser.clb_Sections, kIdentification);
    Tick(*chooser.clb_Sections, kTaxOffice);
    shownForNowak = Rows(*chooser.lb_Dane);
    chooser.bOK->click();
  });
  EXPECT_EQ(shownForKowalski, (QStringList{u"1234563218"_s, u"Kowalski"_s, u"Jan"_s,
                                           u"Urząd Skarbowy Kraków-Krowodrza"_s}));
  EXPECT_EQ(contextCaption, u"Anna Nowak  NIP 5260250274"_s);
  // `value(1)` gives an empty text when the list is too short, so a missing row shows up as a
  // failed comparison instead of an out-of-range access.
  EXPECT_EQ(shownForNowak.value(1), u"Nowak"_s);
  EXPECT_EQ(Identity(*data), (QStringList{u"5260250274"_s, u"Nowak"_s, u"Anna"_s,
                                          u"Pierwszy Urząd Skarbowy Warszawa-Śródmieście"_s}));
  EXPECT_EQ(Text(*data, u"4"_s), birth) << "a field outside every section is not fetched";
  EXPECT_TRUE(data->GetIsModified());
  EXPECT_FALSE(window.FastInfoShown());
}

// Opened while the surname is being edited: the surname and the rest of
// its section start chosen, and with no source context the chooser asks
// for one at once.
TEST_F(FixedDataTest, FromAFieldEditorItsSectionStartsChosenAndTheSourceContextIsAsked) {
  const TBaseFieldEditors editors;
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Open(window);
  // The tax office belongs to the other section, which is not chosen when the chooser starts from
  // the surname. The value kept here is therefore expected unchanged at the end, beside three
  // fetched ones.
  const QString office = Text(*data, u"7"_s);
  docview::TFieldRectangle* surname = ShownFieldOnFirstPage(window, u"2"_s);
  ASSERT_TRUE(surname);
  ASSERT_TRUE(window.PagesViewer()->StartEditor(surname, false, false));
  bool asked = false;
  // Prepared before the chooser opens, since the question appears without a click. Two watchers
  // are pending at that time, and their window types keep them apart.
  OnModal<dialogs::TWyborKontekstuForm>([&asked](dialogs::TWyborKontekstuForm& question) {
    asked = true;
    question.ListBox->setCurrentItem(Row(*question.ListBox, u"Zofia Wiśniewska"_s));
    question.bOK->click();
  });
  QStringList chosen;
  QStringList shown;
  int rowHeight = 0;
  bool panelShown = false;
  bool known = false;
  QString sourceCaption;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    // The chooser may be seen before the answer has reached it: it is read
    // once the source context shows, or when that has not come in time.
    auto* poll = new QTimer(&chooser);
    // The time limit ends the wait even if the source context never shows. The values are then
    // read as they are and the chooser is closed, so the test fails on its expectations instead of
    // hanging.
    const QDeadlineTimer limit(10000);
    QObject::connect(poll, &QTimer::timeout, [&, poll, limit] {
      sourceCaption = chooser.b_KontekstZrodla->text();
      if (sourceCaption == u"nieokreślony"_s && !limit.hasExpired())
        return;
      poll->stop();
      // Has to be read while the chooser is open, because the reference is expected to be null
      // once the fetch has returned.
      known = dialogs::SelectDaneStale_Form() == &chooser;
      panelShown = chooser.p_Sekcja->isVisible();
      for (int row = 0; row < chooser.clb_fields->count(); ++row)
        if (chooser.clb_fields->item(row)->checkState() == Qt::Checked)
          chosen << chooser.clb_fields->item(row)->text().section(u" - "_s, 0, 0);
      shown = Rows(*chooser.lb_Dane);
      if (chooser.lb_Dane->count() > 0)
        rowHeight = chooser.lb_Dane->visualItemRect(chooser.lb_Dane->item(0)).height();
      chooser.bOK->click();
    });
    poll->start(5);
  });
  EXPECT_TRUE(asked) << "the source context was asked for";
  EXPECT_TRUE(sourceCaption.startsWith(u"Zofia Wiśniewska"_s)) << sourceCaption.toStdString();
  EXPECT_TRUE(known) << "the program-wide reference is the open chooser";
  EXPECT_EQ(dialogs::SelectDaneStale_Form(), nullptr) << "and is cleared with it";
  EXPECT_TRUE(panelShown) << "the section's properties are shown";
  EXPECT_EQ(chosen, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
  EXPECT_EQ(shown, (QStringList{u"7740001454"_s, u"Wiśniewska"_s, u"Zofia"_s}))
      << "the values of the source context";
  EXPECT_EQ(rowHeight, 13);
  EXPECT_EQ(Identity(*data), (QStringList{u"7740001454"_s, u"Wiśniewska"_s, u"Zofia"_s, office}));
}

// Tab out of the value column goes to the description, or to "Pobierz"
// when there is none to edit; Shift+Tab out of the name column goes to the
// data type; the description passes Tab on.
TEST_F(FixedDataTest, TabLeavesTheParameterGridForTheDescriptionAndBack) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  Open(window);
  QStringList focused;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    // Keyboard focus is given to widgets of the active window, so the test waits for activation
    // before it sends keys or asks which widget has focus.
    chooser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    // The tax office section has one parameter, so the grid shows it in row 0 and an empty row 1
    // for a new one. The button below toggles the panel and is clicked just when the panel is
    // hidden, as a click on a shown panel would hide it.
    Select(*chooser.clb_Sections, kTaxOffice);
    if (!chooser.p_Sekcja->isVisible())
      chooser.cb_SectionParams->click();
    QTableWidget& grid = *chooser.g_Params;
    const auto focus = [&chooser] {
      return chooser.focusWidget() ? chooser.focusWidget()->objectName() : QString();
    };
    // Column 1 holds the parameter's name and column 2 its value. Each call puts the focus back in
    // the grid first, so one step's result does not depend on where the previous one left it.
    const auto tab = [&](int row, int column, Qt::Key key) {
      grid.setFocus();
      grid.setCurrentCell(row, column);
      QTest::keyClick(&grid, key);
      focused << focus();
    };
    tab(0, 2, Qt::Key_Tab);
    QTest::keyClick(chooser.e_Opis, Qt::Key_Tab);
    focused << (chooser.e_Opis->hasFocus() ? u"e_Opis"_s : u"dalej"_s);
    tab(1, 2, Qt::Key_Tab);
    tab(0, 1, Qt::Key_Backtab);
    tab(0, 1, Qt::Key_Tab);
    // Out of an open cell editor as well, the value kept.
    grid.setFocus();
    grid.setCurrentCell(0, 2);
    grid.editItem(grid.item(0, 2));
    // The cell editor is a child of the grid's viewport and exists while the cell is being edited,
    // so it is looked up after `editItem`. Keys go to it directly, which tests the way out of an
    // open editor and not out of the grid itself.
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"x"_s);
    QTest::keyClick(editor, Qt::Key_Tab);
    focused << focus();
    chooser.bCancel->click();
  });
  // In order: value of row 0 to the description; Tab in the description moves on; value of the
  // empty row 1 to the button, as there is no description to edit; Shift+Tab from the name to the
  // data type; Tab from the name stays in the grid; the open cell editor to the description.
  EXPECT_EQ(focused, (QStringList{u"e_Opis"_s, u"dalej"_s, u"bOK"_s, u"cb_TypDanych"_s,
                                  u"g_Params"_s, u"e_Opis"_s}));
}

// The columns and rows the user gave the chooser come back at its next
// opening in the run.
TEST_F(FixedDataTest, TheChoosersSplittersKeepTheirSizes) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  Open(window);
  QList<int> columns;
  int lists = 0;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    const QList<int> sizes = chooser.p_mid->sizes();
    const int all = sizes[0] + sizes[1] + sizes[2];
    // The third column takes what remains, 450 being 260 + 190, so the sum stays the same and the
    // splitter has no reason to scale the sizes. With 900 pixels in all the columns would be 260,
    // 190 and 450.
    chooser.p_mid->setSizes({260, 190, all - 450});
    auto* rows = qobject_cast<QSplitter*>(chooser.p_mid->parentWidget());
    ASSERT_TRUE(rows);
    QList<int> heights = rows->sizes();
    // Twenty pixels move from the second row to the first, which again keeps the sum. The sizes
    // are read back afterwards because a splitter may correct a request to respect its children's
    // minimum sizes.
    heights[0] += 20;
    heights[1] -= 20;
    rows->setSizes(heights);
    columns = chooser.p_mid->sizes();
    lists = chooser.p_mid->height();
    chooser.bCancel->click();
  });
  QList<int> again;
  int listsAgain = 0;
  // The first chooser was closed with Cancel, so this opening also shows that the sizes are kept
  // without an OK.
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    again = chooser.p_mid->sizes();
    listsAgain = chooser.p_mid->height();
    chooser.bCancel->click();
  });
  EXPECT_EQ(columns.mid(0, 2), (QList<int>{260, 190}));
  EXPECT_EQ(again, columns);
  EXPECT_EQ(listsAgain, lists);
}

TEST_F(FixedDataTest, CancelOrNoChosenFieldWritesNothing) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Open(window);
  const QStringList before = Identity(*data);
  // Two ways to write nothing: Cancel with a section ticked, and OK with no section ticked. A
  // context is chosen in both, so the missing values cannot be put down to a missing taxpayer.
  for (const bool ok : {false, true}) {
    FetchThroughChooser(window, [ok](TSelectDaneStale_Form& chooser) {
      ChooseContextRow(u"Jan Kowalski"_s);
      chooser.b_Kontekst->click();
      if (!ok)
        Tick(*chooser.clb_Sections, kIdentification);
      (ok ? chooser.bOK : chooser.bCancel)->click();
    });
    EXPECT_EQ(Identity(*data), before) << ok;
  }
}

// No chooser takes part here. The window's context "3" alone decides the taxpayer, and all four
// values must be that taxpayer's, the tax office included.
TEST_F(FixedDataTest, QueuedDocumentsAreFilledInTheWindowsContext) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  window.SetCurrentDataArea(u"3"_s);
  window.SetLoadingDaneStaleActive(true);
  TMojeDokumenty opened;
  window.AddNewFormuls(QStringList{u"PIT-PROBNY"_s}, u"3"_s, opened);
  ASSERT_EQ(opened.size(), 1u);
  Settle();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = opened[0]->GetDaneDokumentu();
  EXPECT_EQ(Identity(*data), (QStringList{u"7740001454"_s, u"Wiśniewska"_s, u"Zofia"_s,
                                          u"Urząd Skarbowy w Płocku"_s}));
}

TEST_F(FixedDataTest, ReadOnlyViewerRefusesTheCommand) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  Open(window);
  window.PagesViewer()->SetEditingReadOnly(true);
  // Called directly and not through `FetchThroughChooser`, which expects a chooser to appear. Here
  // the command must end in one message box, which the fixture records.
  window.LoadDaneStaleOf(window.PagesViewer()->GetDokument(0));
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Dokument jest przeznaczony tylko do odczytu. Nie można pobrać danych stałych."_s);
  EXPECT_EQ(boxes_.shown()[0].caption, u"Informacja"_s);
}

// A fetch is all or nothing: a fault in field 2 alone must leave fields 1, 3 and 7 untouched as
// well, the document unmodified, and the reason shown in the window's quick message.
TEST_F(FixedDataTest, BadAnswersLeaveTheFormsAsTheyWereWithAMessage) {
  const struct {
    const char* library;
    const char* message;
  } cases[] = {
      {FIXTURE_CARDFILE_EMPTY, "Kartoteka nie podała danych stałych dla wybranych pól"},
      {FIXTURE_CARDFILE_DAMAGED, "Kartoteka podała uszkodzoną wartość pola 2"},
      {FIXTURE_CARDFILE_OVERSIZED, "Kartoteka podała zbyt długą wartość pola 2"},
  };
  for (const auto& c : cases) {
    // The program-wide record is freed and started again for each library, so a case does not
    // begin with the state the previous card file left behind. The new library is copied in before
    // the next window is created.
    FreeGlobalRec();
    StartGlobalRec(services_, [] {
      TBuiltInEntries entries;
      entries.DB.push_back(BuiltInStoreEntry());
      return entries;
    }());
    UseCardFile(c.library);
    TMainWindow& window = NewMainWindow();
    const IntfPtr<docview::IGorv5DaneDokumentu> data = Open(window);
    const QStringList before = Identity(*data);
    FetchThroughChooser(window, [](TSelectDaneStale_Form& chooser) {
      ChooseContextRow(u"Jan Kowalski"_s);
      chooser.b_Kontekst->click();
      Tick(*chooser.clb_Sections, kIdentification);
      Tick(*chooser.clb_Sections, kTaxOffice);
      chooser.bOK->click();
    });
    EXPECT_EQ(Identity(*data), before) << c.library;
    EXPECT_TRUE(window.FastInfoShown()) << c.library;
    EXPECT_TRUE(window.FastInfoText().contains(QString::fromUtf8(c.message)))
        << window.FastInfoText().toStdString();
    EXPECT_FALSE(data->GetIsModified()) << c.library;
    // The windows go before the next round frees the program-wide record. This has to stay the
    // last step of the round, because `window` refers to an object destroyed here.
    mainWindows_.clear();
  }
}

TEST_F(FixedDataTest, SectionPropertiesShowAndChangeTheCardFilesSettings) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Open(window);
  QStringList sources;
  QStringList types;
  // Starts at -2 because -1 is a real answer of a combo box, meaning that nothing is chosen, and
  // is the one expected for the type. A value that was never read thus cannot pass for it.
  int source = -2;
  int type = -2;
  QStringList parameter;
  QString description;
  QString sourceCaption;
  QString sameCaption;
  QStringList shown;
  int rowsAfterNewParameter = 0;
  bool storeForContext = false;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    ChooseContextRow(u"Jan Kowalski"_s);
    chooser.b_Kontekst->click();
    Select(*chooser.clb_Sections, kTaxOffice);
    if (!chooser.p_Sekcja->isVisible())
      chooser.cb_SectionParams->click();
    EXPECT_TRUE(chooser.p_Sekcja->isVisible());
    for (int i = 0; i < chooser.cb_ZrodloDanych->count(); ++i)
      sources << chooser.cb_ZrodloDanych->itemText(i);
    for (int i = 0; i < chooser.cb_TypDanych->count(); ++i)
      types << chooser.cb_TypDanych->itemText(i);
    source = chooser.cb_ZrodloDanych->currentIndex();
    type = chooser.cb_TypDanych->currentIndex();
    for (int column = 0; column < 3; ++column)
      parameter << chooser.g_Params->item(0, column)->text();
    description = chooser.e_Opis->toPlainText();
    sameCaption = chooser.b_KontekstZrodla->text();
    // The tax office of another taxpayer.
    ChooseContextRow(u"Zofia Wiśniewska"_s);
    // The source context is set while the tax office section is selected and applies to that
    // section alone. The result mixes two taxpayers: identifier and names of Jan Kowalski, tax
    // office of Zofia Wiśniewska.
    chooser.b_KontekstZrodla->click();
    sourceCaption = chooser.b_KontekstZrodla->text();
    Tick(*chooser.clb_Sections, kIdentification);
    Tick(*chooser.clb_Sections, kTaxOffice);
    shown = Rows(*chooser.lb_Dane);
    // A parameter typed into the empty last row goes to the section.
    chooser.g_Params->item(1, 1)->setText(u"rok"_s);
    // The grid is refilled once the edit's signal has ended, with a new empty row.
    (void)QTest::qWaitFor([&] { return chooser.g_Params->rowCount() == 3; });
    // The result of the wait is ignored on purpose: if the new row does not come, the count read
    // here is wrong and the expectation after the chooser reports it.
    rowsAfterNewParameter = chooser.g_Params->rowCount();
    // Does the menu's preparation without opening the menu, so the state of its command can be
    // read straight afterwards.
    chooser.pm_OKPopup();
    storeForContext = chooser.pm_OK_DataArea->isEnabled();
    Grab(chooser, u"fixed_data_chooser"_s);
    chooser.bOK->click();
  });
  EXPECT_EQ(sources, (QStringList{u"Kartoteka podatników"_s, u"Kartoteka pracowników"_s}));
  EXPECT_EQ(types.size(), 3);
  EXPECT_EQ(source, 0) << "the code 100 is the first source";
  EXPECT_EQ(type, -1) << "with no type";
  EXPECT_EQ(parameter, (QStringList{u"S2"_s, u"oddzial"_s, u"główny"_s}));
  EXPECT_EQ(description, u"Oddział urzędu"_s);
  EXPECT_EQ(sameCaption, u"nieokreślony"_s);
  EXPECT_TRUE(sourceCaption.startsWith(u"Zofia Wiśniewska"_s)) << sourceCaption.toStdString();
  EXPECT_EQ(shown.value(3), u"Urząd Skarbowy w Płocku"_s);
  EXPECT_EQ(rowsAfterNewParameter, 3) << "two parameters and the empty row";
  EXPECT_TRUE(storeForContext);
  EXPECT_EQ(Identity(*data),
            (QStringList{u"1234563218"_s, u"Kowalski"_s, u"Jan"_s, u"Urząd Skarbowy w Płocku"_s}));
}

// Chooses a source and a type, leaves the section and comes back, and compares what the lists show
// then. With nothing chosen in either list, -1 and -1, the return shows 0 and 0.
TEST_F(FixedDataTest, DataSourceCodeOfTheTwoLists) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  Open(window);
  const struct {
    int source;
    int type;
    int readSource;
    int readType;
  } cases[] = {
      {-1, -1, 0, 0},  // code 0: the first source and the first type
      {1, 0, 1, 0},
      {1, 2, 1, 2},
      {0, 2, 0, 2},
  };
  for (const auto& c : cases) {
    // A start value that no combo box returns, so a chooser that never ran cannot match an
    // expected index.
    int readSource = -5;
    int readType = -5;
    FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
      Select(*chooser.clb_Sections, kIdentification);
      chooser.cb_ZrodloDanych->setCurrentIndex(c.source);
      chooser.cb_TypDanych->setCurrentIndex(c.type);
      // A combo box emits `activated` when the user picks an item, not when code sets the index.
      // It is emitted by hand here so that the chooser takes the two indexes as a user's choice.
      chooser.cb_TypDanych->activated(c.type);
      // Selecting another section and returning makes the panel show the section's kept setting
      // again; reading the lists at once would just give back the indexes set above.
      Select(*chooser.clb_Sections, kTaxOffice);
      Select(*chooser.clb_Sections, kIdentification);
      readSource = chooser.cb_ZrodloDanych->currentIndex();
      readType = chooser.cb_TypDanych->currentIndex();
      chooser.bCancel->click();
    });
    EXPECT_EQ(readSource, c.readSource) << c.source << " " << c.type;
    EXPECT_EQ(readType, c.readType) << c.source << " " << c.type;
  }
}

// Follows one chooser through adding sections, moving a field into one and deleting another, each
// step building on the one before. The steps cannot be reordered without changing the expected
// lists.
TEST_F(FixedDataTest, SectionsAreAddedDeletedAndTakeFields) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  const IntfPtr<docview::IGorv5DaneDokumentu> data = Open(window);
  const QString birth = Text(*data, u"4"_s);
  QStringList offered;
  QStringList sectionsAfterAdding;
  QStringList fieldsOffered;
  QStringList sectionsAfterDeleting;
  QStringList fieldsAfterDeleting;
  QStringList allFields;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    ChooseContextRow(u"Jan Kowalski"_s);
    chooser.b_Kontekst->click();
    // The inactive section and a new one, in one command.
    OnModal<core::TKemoLIBCheckListBoxForm>([&](core::TKemoLIBCheckListBoxForm& form) {
      offered = Rows(*form.ListBox);
      // Row 0 is the entry for a new section and row 1 the inactive one. The watcher for the name
      // question is set before the OK click, since that click leads to the question.
      form.SetChecked(0, true);
      form.SetChecked(1, true);
      OnModal<QInputDialog>([](QInputDialog& ask) {
        ask.setTextValue(u"Kontakt"_s);
        ask.accept();
      });
      form.bOK->click();
    });
    chooser.pmDodajSekcje->trigger();
    sectionsAfterAdding = Rows(*chooser.clb_Sections);
    // The date of birth, outside every section, joins the address section.
    Select(*chooser.clb_Sections, u"(D3) Adres zamieszkania"_s);
    OnModal<core::TKemoLIBCheckListBoxForm>([&](core::TKemoLIBCheckListBoxForm& form) {
      // Field 4 is the one field outside every section at this point, so a single row is offered.
      // After the deletion below, fields 1, 2 and 3 are outside as well.
      fieldsOffered = Rows(*form.ListBox);
      form.SetChecked(0, true);
      form.bOK->click();
    });
    chooser.pmAddFieldsToSection->trigger();
    Tick(*chooser.clb_Sections, u"(D3) Adres zamieszkania"_s);
    // The identification goes: its fields are outside every section.
    Select(*chooser.clb_Sections, kIdentification);
    chooser.pm_SectionsPopup();
    EXPECT_EQ(chooser.pmUsunSekcje->text(), u"Usuń sekcję"_s);
    chooser.pmUsunSekcje->trigger();
    sectionsAfterDeleting = Rows(*chooser.clb_Sections);
    fieldsAfterDeleting = Rows(*chooser.clb_fields);
    // The field list goes from two rows, fields 7 and 4, to five, as fields 1, 2 and 3 of the
    // deleted section are now shown too.
    chooser.pm_AllFields->trigger();
    allFields = Rows(*chooser.clb_fields);
    Tick(*chooser.clb_Sections, u"(D3) Adres zamieszkania"_s);
    chooser.bOK->click();
  });
  EXPECT_EQ(offered, (QStringList{u"Nowa... "_s, u"Adres zamieszkania (D3)"_s}));
  EXPECT_EQ(sectionsAfterAdding, (QStringList{kIdentification, kTaxOffice,
                                              u"(D3) Adres zamieszkania"_s, u"(N10) Kontakt"_s}));
  ASSERT_EQ(fieldsOffered.size(), 1);
  EXPECT_TRUE(fieldsOffered[0].startsWith(u"4 - "_s)) << fieldsOffered[0].toStdString();
  EXPECT_EQ(sectionsAfterDeleting,
            (QStringList{kTaxOffice, u"(D3) Adres zamieszkania"_s, u"(N10) Kontakt"_s}));
  EXPECT_EQ(fieldsAfterDeleting.size(), 2) << "the tax office and the date of birth";
  EXPECT_EQ(allFields.size(), 5) << "with the three outside every section";
  EXPECT_NE(Text(*data, u"4"_s), birth) << "the field fetched with its new section";
  EXPECT_TRUE(Text(*data, u"4"_s).contains(u"1980"_s)) << Text(*data, u"4"_s).toStdString();
  EXPECT_EQ(Text(*data, u"2"_s), QString()) << "fields outside every section are not fetched";
}

// This library serves the same two sections but supports no change to them. The test looks both at
// the disabled menu commands and at what the commands do when they are run all the same.
TEST_F(FixedDataTest, SectionCommandsTheCardFileDoesNotOfferAreRefused) {
  UseCardFile(FIXTURE_CARDFILE_FIXED_SECTIONS);
  TMainWindow& window = NewMainWindow();
  Open(window);
  bool deleteEnabled = true;
  bool moveEnabled = true;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    Select(*chooser.clb_Sections, kIdentification);
    chooser.pm_SectionsPopup();
    deleteEnabled = chooser.pmUsunSekcje->isEnabled();
    chooser.pm_FieldsPopup();
    moveEnabled = chooser.pm_DolaczDoSekcji->isEnabled();
    for (QAction* command : {chooser.pmDodajSekcje, chooser.pmUsunSekcje,
                             chooser.pmAddFieldsToSection, chooser.pmRemoveFieldsFromSection}) {
      // The refusal stands behind the menu's own disabling.
      command->setEnabled(true);
      // A disabled action ignores `trigger`, so it has to be enabled for its own refusal to be
      // reached. The four commands run in the order of the list, and their messages are compared
      // in that order.
      command->trigger();
    }
    EXPECT_EQ(Rows(*chooser.clb_Sections), (QStringList{kIdentification, kTaxOffice}));
    chooser.bCancel->click();
  });
  EXPECT_FALSE(deleteEnabled);
  EXPECT_FALSE(moveEnabled);
  QStringList texts;
  for (const auto& shown : boxes_.shown())
    texts << shown.caption + u": "_s + shown.text;
  EXPECT_EQ(texts,
            (QStringList{
                u"Informacja: Dodawanie sekcji nie jest obsługiwane przez podłączoną kartotekę."_s,
                u"Informacja: Usuwanie sekcji nie jest obsługiwane przez podłączoną kartotekę."_s,
                u"Informacja: Przenoszenie pól pomiędzy sekcjami nie jest obsługiwane przez "
                u"podłączoną kartotekę."_s,
                u"Usuwanie pól z sekcji: Usuwanie pól z sekcji nie jest obsługiwane przez "
                u"podłączoną kartotekę."_s}));
}

// The card file takes the field out and then refuses the section it was
// to join (gone from the card file meanwhile): the chooser shows the field
// outside every section, as the card file has it.
TEST_F(FixedDataTest, AFieldTheCardFileTookOutButRefusedIsOutside) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  Open(window);
  QString sectionOfSurname;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    // Deletes the section directly in the card file, so the chooser still lists it and offers it
    // as a target.
    chooser.KartotekaPodmiotow()->DeleteSection(u"PIT-PROBNY", u"S2");
    Select(*chooser.clb_Sections, kIdentification);
    Select(*chooser.clb_fields, chooser.clb_fields->item(1)->text());
    OnModal<core::TKemoLIBListBoxForm>([](core::TKemoLIBListBoxForm& form) {
      // Index 1 is the section S2, the same choice that succeeds while the card file still has it.
      // Row 1 of the field list, selected above, is the surname, field 2.
      form.SetItemIndex(1);
      form.bOK->click();
    });
    chooser.pm_DolaczDoSekcji->trigger();
    for (const auto& entry : chooser.FieldList())
      if (entry.DataField->Symbol() == u"2"_s)
        sectionOfSurname = entry.SectionID;
    chooser.bCancel->click();
  });
  // "XXX" is the section code the chooser's field list carries for a field outside every section.
  EXPECT_EQ(sectionOfSurname, u"XXX"_s);
}

// After a deletion in the card file the chooser stays on its own context
// while that still exists, and leaves it when it went.
TEST_F(FixedDataTest, DeletionInTheCardFileKeepsAnExistingContext) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  Open(window);
  QStringList contexts;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    // RTLD_NOLOAD returns the library already loaded from this path, or null if it is not loaded,
    // so the deletion reaches the very data the program is using. The call still counts as a use
    // of the library and is balanced by `dlclose` below.
    void* lib = dlopen(QFile::encodeName(services_.kartDLL).constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    const auto remove =
        reinterpret_cast<void (*)(const char16_t*)>(dlsym(lib, "FixtureCardFileDelete"));
    ChooseContextRow(u"Jan Kowalski"_s);
    chooser.b_Kontekst->click();
    TKartManagerEventsImpl& events = GlobalRec()->GetKartManagerEvents();
    // The order matters: deleting "2" leaves the chooser on its context "1", and deleting "1"
    // itself then empties it. Each deletion's round of events has to finish before the context is
    // read.
    for (const char16_t* taxpayer : {u"2", u"1"}) {
      EXPECT_TRUE(ReportAndWaitForTheRound(events, [&] { remove(taxpayer); }));
      contexts << chooser.DataArea();
    }
    dlclose(lib);
    chooser.bCancel->click();
  });
  EXPECT_EQ(contexts, (QStringList{u"1"_s, QString()}));
}

TEST_F(FixedDataTest, ValueChecksNameTheFieldAndTheFault) {
  // Line breaks, tabs and a complete surrogate pair are accepted, and the length limit is
  // inclusive. Refused are one character more, either half of a surrogate pair alone, the
  // characters 0 and 0x1B, 0xFFFF, and a leading 0xFEFF.
  const struct {
    QString value;
    bool sound;
  } cases[] = {
      {u"Kowalski"_s, true},
      {u"wiersz\r\ndrugi\tz tabulatorem"_s, true},
      {u"ząb 😀"_s, true},
      {QString(kMaxFixedDataValueLength, u'a'), true},
      {QString(kMaxFixedDataValueLength + 1, u'a'), false},
      {u"a"_s + QChar(0xD800) + u"b"_s, false},
      {u"a"_s + QChar(0xDC00), false},
      {u"a"_s + QChar(0), false},
      {u"a"_s + QChar(0x1B), false},
      {u"a"_s + QChar(0xFFFF), false},
      {QChar(0xFEFF) + u"Kowalski"_s, false},
  };
  for (const auto& c : cases) {
    // An empty answer means the value is accepted. Otherwise the text must name the field passed
    // in, so a user can find it in the form.
    const QString problem = CheckFixedDataValue(c.value, u"P7"_s);
    EXPECT_EQ(problem.isEmpty(), c.sound) << problem.toStdString();
    if (!c.sound) {
      EXPECT_TRUE(problem.contains(u"pola P7"_s));
    }
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support

namespace blankor::shell::testing_support {
namespace {

// A saved document shows what was stored, whichever window opens it: its
// own context's, or a new one opened for its context from a window of
// another; the card file fills new documents only.
TEST_F(FixedDataTest, ASavedDocumentOpensWithItsStoredValuesInAnyWindow) {
  UseCardFile();
  // The typed surname differs from the card file's "Nowak", so a document filled again on opening
  // would be noticed at once.
  const QString id = SaveInNowaksContext(u"Nawias"_s);
  const IntfPtr<store::IPelvor_DataDoc> stored = Stored(id);
  ASSERT_NE(stored, nullptr);
  // A copy of the stored record, compared after each opening to show that opening alone writes
  // nothing back.
  const QString record = stored->GetData();
  using TMode = TBlankorForm::TOpenMode;
  const struct {
    TMode mode;
    QString windowContext;
  } cases[] = {
      {TMode::om_Open, u"2"_s},
      {TMode::om_Open, u"1"_s},
      {TMode::om_OpenAs, u"2"_s},
      {TMode::om_OpenAs, u"1"_s},
  };
  for (const auto& c : cases) {
    const std::string label =
        std::to_string(static_cast<int>(c.mode)) + " " + c.windowContext.toStdString();
    TMainWindow& window = NewMainWindow();
    window.SetCurrentDataArea(c.windowContext);
    // A window of another context first gets a document of its own, so the saved one, which
    // belongs to "2", has to go to a new window. Windows are counted after this step so that it
    // does not disturb the difference.
    if (c.windowContext != u"2"_s)
      Open(window, c.windowContext);
    const int windows = DocumentsFormsCount();
    Choose(window, c.mode, {id}, u"2"_s);
    Settle();
    TDocumentsForm& receiving = c.windowContext == u"2"_s ? window : LastDocumentsForm();
    ASSERT_EQ(DocumentsFormsCount(), windows + (c.windowContext == u"2"_s ? 0 : 1)) << label;
    ASSERT_EQ(receiving.MojeDokumentyCount(), 1) << label;
    const IntfPtr<docview::IGorv5DaneDokumentu> data =
        receiving.GetMojeDokumenty(0)->GetDaneDokumentu();
    EXPECT_EQ(Text(*data, u"2"_s), u"Nawias"_s) << label;
    EXPECT_EQ(Text(*data, u"1"_s), u"5260250274"_s) << label;
    // Only a plain opening is held to leave the document unmodified; for the other mode the test
    // says nothing about that state.
    if (c.mode == TMode::om_Open)
      EXPECT_FALSE(data->GetIsModified()) << label;
    EXPECT_EQ(Stored(id)->GetData(), record) << label;
  }
}

// "Pobierz dane stałe" whose values the saved document holds already
// leaves it unchanged: closing it asks nothing.
TEST_F(FixedDataTest, FixedDataTheDocumentHoldsAlreadyChangesNothing) {
  UseCardFile();
  // With no surname typed, the saved values are exactly those the card file gives for this
  // taxpayer, so the fetch below writes equal values into every field.
  const QString id = SaveInNowaksContext({});
  TMainWindow& window = NewMainWindow();
  window.SetCurrentDataArea(u"2"_s);
  Choose(window, TBlankorForm::TOpenMode::om_Open, {id}, u"2"_s);
  Settle();
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = window.GetMojeDokumenty(0)->GetDaneDokumentu();
  ASSERT_FALSE(data->GetIsModified());
  FetchThroughChooser(window, [](TSelectDaneStale_Form& chooser) {
    ChooseContextRow(u"Anna Nowak"_s);
    chooser.b_Kontekst->click();
    Tick(*chooser.clb_Sections, kIdentification);
    Tick(*chooser.clb_Sections, kTaxOffice);
    chooser.bOK->click();
  });
  Settle();
  EXPECT_EQ(Text(*data, u"2"_s), u"Nowak"_s);
  EXPECT_FALSE(data->GetIsModified());
  EXPECT_EQ(QuestionsOnClose(window), 0);
}

}  // namespace
}  // namespace blankor::shell::testing_support

namespace blankor::shell::testing_support {
namespace {

// Return picks the selected row in "Wybór kontekstu", pressed in its list
// or in its search field, and in the list of sections to join.
TEST_F(FixedDataTest, ReturnPicksTheSelectedRowOfTheContextAndSectionLists) {
  UseCardFile();
  TMainWindow& window = NewMainWindow();
  Open(window);
  QStringList contexts;
  QString sectionOfSurname;
  FetchThroughChooser(window, [&](TSelectDaneStale_Form& chooser) {
    for (const bool inSearch : {false, true}) {
      const QString caption = inSearch ? u"Anna Nowak"_s : u"Jan Kowalski"_s;
      // The lambda may refer to `caption` and `inSearch` because the click below returns after the
      // question has closed, within the same pass of the loop.
      OnModal<dialogs::TWyborKontekstuForm>([&](dialogs::TWyborKontekstuForm& question) {
        question.ListBox->setCurrentItem(Row(*question.ListBox, caption));
        QWidget* target = inSearch ? static_cast<QWidget*>(question.FindEdit)
                                   : static_cast<QWidget*>(question.ListBox);
        QTest::keyClick(target, Qt::Key_Return);
        // If Return did not close the window, it is rejected here so that the test goes on and
        // fails on the recorded context instead of waiting without end.
        if (question.isVisible())
          question.reject();
      });
      chooser.b_Kontekst->click();
      contexts << chooser.DataArea();
    }
    Select(*chooser.clb_Sections, kIdentification);
    Select(*chooser.clb_fields, chooser.clb_fields->item(1)->text());
    OnModal<core::TKemoLIBListBoxForm>([](core::TKemoLIBListBoxForm& form) {
      // Index 1 is the section S2, as the expected result shows. The same safeguard against a
      // window left open follows the key press.
      form.SetItemIndex(1);
      QTest::keyClick(form.ListBox, Qt::Key_Return);
      if (form.isVisible())
        form.reject();
    });
    chooser.pm_DolaczDoSekcji->trigger();
    for (const auto& entry : chooser.FieldList())
      if (entry.DataField->Symbol() == u"2"_s)
        sectionOfSurname = entry.SectionID;
    chooser.bCancel->click();
  });
  EXPECT_EQ(contexts, (QStringList{u"1"_s, u"2"_s}));
  EXPECT_EQ(sectionOfSurname, u"S2"_s);
}

}  // namespace
}  // namespace blankor::shell::testing_support
