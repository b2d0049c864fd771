// The program itself, started as apps/ starts it, with a user's road
// played on its window. One run per test; the end-to-end test starts this
// program once per run, in a home folder of its own:
//   FillsAndSavesTheSampleForm  chooses the sample form, types, sees the
//                               recalculation and an error, saves through
//                               the save question, clicks a field and
//                               types under the "Zapisane" notice, and
//                               closes
//   FindsTheSavedDocument       finds it in the store and opens it again,
//                               started with "/SPECOUT=" a file in the home
//                               folder
//   ExitsInTheLoop              calls exit() with the store open, as the
//                               toolkit does when the display goes
//   GoesOnWithoutItsCardFile    started with a card-file driver that cannot
//                               serve: its box stays open a while, the
//                               window goes on and says nothing more
//   StartsAndCloses             closes the main window once it shows,
//                               printing every box
//   FillsItsDiskAndCloses       fills the filesystem of BLANKOR_FULL_DISK
//                               once the window shows, then closes it
//   OpensItsWindowsAndEndsWithNothingLeftOpen
//                               opens the windows of the main window and
//                               of its choosers, each closed again, then
//                               "Koniec"; every box is printed to the end
//   AttachesTheStatement        chooses the sample form with the statement
//                               it offers, from the forms folder as shipped
//   ListsEachFormAndReckonsTheTax
//                               sees every shipped form in the chooser and
//                               the sample's tax reckoned on its income
//   AsksAtAClosingSignal        opens a changed document and waits for a
//                               signal; its save question names and saves
//                               it, and the end prints the stored count
//   AsksAtAClosingSignalWithAValueTypedInAnOpenEditor
//                               the same with the value typed into the
//                               field's editor, left open
//   WaitsInTheSaveQuestion      opens a changed document and waits for a
//                               signal; its save question stays open
//   AsksAtASignalUnderAModalWindow
//                               opens a changed document and the modal
//                               window BLANKOR_MODAL names, and waits for a
//                               signal; its save question saves
//   SaysWhatTheLastRunKept      prints the stored count and the window's size
//   CancelsTheFirstSaveQuestion cancels the first save question, says so
//                               once back in the window; the next one saves
//   WaitsInTheLastBox           fills its disk and closes the window; the box
//                               that the settings were not written stays open
//   ChoosesNewTwice             prints every box to the end, opens the
//                               forms chooser with "Nowy" twice, leaving it
//                               each time with "Anuluj", and closes
// Each other run ends when its window closes, as the program does.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "catalogue/ui/load_forms_list_query_form.h"
#include "dialogs/attachments_form.h"
#include "dialogs/context_bar.h"
#include "dialogs/data_folder_form.h"
#include "dialogs/errors_exist_query_form.h"
#include "dialogs/save_query_form.h"
#include "dialogs/wybor_danych_form.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/panels/page_view_install.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "shell/app_params/application_params_form.h"
#include "shell/documents_windows.h"
#include "shell/global_rec.h"
#include "shell/main/blankor_form.h"
#include "shell/main/main_window_start.h"
#include "shell/main/program_hooks.h"
#include "shell/old_import/import_wizard_form.h"
#include "shell/start/program_main.h"
#include "store/pelvor_db_intf.h"
#include "support/full_disk.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

constexpr int kWaitMs = 20000;
constexpr int kRunLimitMs = 60000;
constexpr int kExitInTheLoop = 3;
const QString kSymbol = u"PIT-PROBNY"_s;
const QString kName = u"Zeznanie z próby"_s;

// A failed road leaves the program at once, whatever windows are open.
[[noreturn]] void EndNow(int code) {
  std::fflush(stdout);
  std::_Exit(code);
}

// Runs the program body with `script` played once its start window exists;
// a failed script ends the program at once.
int RunProgram(std::function<void()> script, const std::vector<std::string>& parameters = {}) {
  docview::InstallPageViewWindows();
  dialogs::InstallDataFolderDialog();
  InstallImportWizard();
  InstallMainWindow();
  TDocumentsWindows& seams = DocumentsWindows();
  seams.CreateStartWindow = [create = seams.CreateStartWindow, script] {
    QWidget* window = create();
    QTimer::singleShot(0, [script] {
      script();
      if (::testing::Test::HasFailure())
        EndNow(1);
    });
    // A road stuck in a window it does not expect.
    QTimer::singleShot(kRunLimitMs, [] {
      QWidget* modal = QApplication::activeModalWidget();
      const auto* box = qobject_cast<QMessageBox*>(modal);
      ADD_FAILURE() << "still running; the active window: "
                    << (modal ? typeid(*modal).name() : "none") << " "
                    << (box ? box->text().toStdString() : std::string());
      EndNow(2);
    });
    return window;
  };
  static char name[] = "Blankor32Pro";
  static std::vector<std::string> kept;
  static std::vector<char*> arguments;
  kept = parameters;
  arguments = {name};
  for (std::string& parameter : kept)
    arguments.push_back(parameter.data());
  arguments.push_back(nullptr);
  int count = static_cast<int>(arguments.size()) - 1;
  return ProgramMain(count, arguments.data());
}

// Once `find` gives a widget, `act` is done with it.
template <class TWidget>
void WhenShown(std::function<TWidget*()> find, std::function<void(TWidget&)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, find, act] {
    if (TWidget* widget = find(); widget && widget->isVisible()) {
      // The road may run the deferred deletes: this functor goes first.
      const std::function<void(TWidget&)> run = act;
      poll->stop();
      poll->deleteLater();
      run(*widget);
    }
  });
  poll->start();
}

template <class TDialog>
TDialog* ModalOf() {
  return dynamic_cast<TDialog*>(QApplication::activeModalWidget());
}

// The start's forms-list update asks what to fetch from the internet:
// nothing, the forms folder is enough.
// A box left open under the question is printed.
void FetchNothingFromTheInternet() {
  WhenShown<modules::TLoadFormsListQueryForm>(
      &ModalOf<modules::TLoadFormsListQueryForm>, [](modules::TLoadFormsListQueryForm& question) {
        for (QWidget* window : QApplication::topLevelWidgets())
          if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            std::printf("komunikat pod pytaniem: %s\n", box->text().toUtf8().constData());
        for (QCheckBox* box : {question.c_FormsList, question.c_AppNews, question.c_ServiceNews})
          box->setChecked(false);
        question.bOK->click();
      });
}

TBlankorForm* ShownStartWindow() {
  FetchNothingFromTheInternet();
  TBlankorForm* window = nullptr;
  const bool shown = QTest::qWaitFor(
      [&] {
        window = StartMainWindow();
        return window && window->isVisible() && window->FormInitialized();
      },
      kWaitMs);
  return shown ? window : nullptr;
}

// The list's items keep their index into the chooser's forms list.
QString SymbolOf(dialogs::TWyborFormularzyForm& chooser, const QListWidgetItem& item) {
  const int index = item.data(Qt::UserRole + 1).toInt();
  const dialogs::TFormsList& forms = chooser.FormsList();
  return index >= 0 && index < static_cast<int>(forms->size()) ? (*forms)[index].FParam->GetSymbol()
                                                               : QString();
}

// The forms chooser, once it shows: the sample form ticked, "Twórz nowe".
void ChooseTheSampleFormOnce(TBlankorForm& window) {
  WhenShown<dialogs::TWyborFormularzyForm>([&window] { return window.WyborFormularzyForm(); },
                                           [](dialogs::TWyborFormularzyForm& chooser) {
                                             QListWidget& list = *chooser.FormsListBox;
                                             for (int row = 0; row < list.count(); ++row)
                                               if (SymbolOf(chooser, *list.item(row)) == kSymbol)
                                                 list.item(row)->setCheckState(Qt::Checked);
                                             chooser.OKButton->click();
                                           });
}

// The sample can take a statement: none is added.
void AddNoAttachmentsOnce() {
  WhenShown<dialogs::TWyborZalacznikow_Form>(
      &ModalOf<dialogs::TWyborZalacznikow_Form>,
      [](dialogs::TWyborZalacznikow_Form& attachments) { attachments.BitBtn1->click(); });
}

docview::TFieldRectangle* FieldRect(docview::TFMPagesViewer& viewer, const QString& symbol) {
  docview::TFMDokument* document = viewer.GetDokument(0);
  for (int32_t p = 0; p < document->RysownikCount(); ++p) {
    docview::TFMRysownik* page = document->GetRysownik(p);
    page->TworzRysunek();
    for (int32_t i = 0; i < page->FieldRectangleCount(); ++i)
      if (page->GetFieldRectangle(i)->FieldSymbol() == symbol)
        return page->GetFieldRectangle(i);
  }
  return nullptr;
}

void TypeText(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    const int key = c.isDigit() ? int(c.unicode()) : int(Qt::Key_unknown);
    QTest::sendKeyEvent(QTest::KeyAction::Click, target, Qt::Key(key), QString(c), {});
  }
}

// A click on the field and the text typed; its editor stays open.
bool EditorOf(docview::TFMPagesViewer& viewer, const docview::TFieldRectangle* field) {
  docview::IMainFieldEditor* editor = viewer.GetFieldEditor();
  return editor != nullptr && editor->Fieldrectangle() == field;
}

void TypeWithTheEditorOpen(docview::TFMPagesViewer& viewer, const QString& symbol,
                           const QString& typed) {
  docview::TFieldRectangle* field = FieldRect(viewer, symbol);
  ASSERT_TRUE(field) << symbol.toStdString();
  const auto centre = [&] { return viewer.mapFromScene(field->sceneBoundingRect().center()); };
  viewer.ensureVisible(field);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return viewer.viewport()->rect().contains(centre()); }, kWaitMs))
      << symbol.toStdString();
  QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, centre());
  ASSERT_TRUE(QTest::qWaitFor([&] { return EditorOf(viewer, field); }, kWaitMs))
      << "the click opens the field's editor";
  TypeText(&viewer, typed);
}

// A click on the field, the text typed, Tab to leave it.
void TypeInto(docview::TFMPagesViewer& viewer, const QString& symbol, const QString& typed) {
  TypeWithTheEditorOpen(viewer, symbol, typed);
  const docview::TFieldRectangle* field = FieldRect(viewer, symbol);
  QTest::keyClick(&viewer, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !EditorOf(viewer, field); }, kWaitMs))
      << "Tab leaves the field";
}

IntfPtr<store::IPelvor_DataFile> StoredSampleDocuments() {
  const IntfPtr<IInterface> manager = GlobalRec()->GetDBManager();
  auto* db = static_cast<store::IPelvor_DBManager*>(manager.get());
  return db ? db->GetDataFile(kSymbol, QString(), u"*"_s) : nullptr;
}

TEST(Program, FillsAndSavesTheSampleForm) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window) << "the main window shows";
    QApplication::setActiveWindow(window);
    for (const TProgramHook& hook : ProgramHooks())
      EXPECT_TRUE(hook.Filled()) << hook.Name << ": not filled";

    // "Nowy": the forms chooser, the sample form ticked, "Twórz nowe".
    ChooseTheSampleFormOnce(*window);
    AddNoAttachmentsOnce();
    window->findChild<QPushButton*>(u"bNew"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->MojeDokumentyCount() == 1; }, kWaitMs))
        << "the ticked form opens; the active window: "
        << (QApplication::activeModalWidget()
                ? QApplication::activeModalWidget()->metaObject()->className()
                : "none");
    const IntfPtr<docview::IGorv5DaneDokumentu> data =
        window->GetMojeDokumenty(0)->GetDaneDokumentu();

    // The income and the higher costs typed into their fields, each ended
    // with Tab.
    docview::TFMPagesViewer& viewer = *window->ActivePagesViewer();
    for (const auto& [symbol, typed] : {std::pair{u"10"_s, u"1234,5"_s}, {u"11"_s, u"3000"_s}}) {
      TypeInto(viewer, symbol, typed);
      if (::testing::Test::HasFatalFailure())
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return FieldRect(viewer, u"12"_s)->Text() == u"-1765,50"_s; },
                                kWaitMs))
        << "income less costs: " << FieldRect(viewer, u"12"_s)->Text().toStdString();
    EXPECT_EQ(FieldRect(viewer, u"10"_s)->Text(), u"1234,50"_s);
    EXPECT_EQ(FieldRect(viewer, u"20"_s)->Text(), u"-1765,50"_s) << "the sum of the sources";
    EXPECT_GT(data->DataFieldBySymbol(u"11"_s)->ErrorCount(), 0) << "costs above the income";
    QPushButton* strip = window->findChild<QPushButton*>(u"bOpenErrorBox"_s);
    EXPECT_TRUE(
        QTest::qWaitFor([strip] { return !strip->text().startsWith(u"Błędy: 0"_s); }, kWaitMs))
        << strip->text().toStdString();

    // "Zapisz": the save question names the document and saves it.
    WhenShown<dialogs::TSaveQueryForm>(&ModalOf<dialogs::TSaveQueryForm>,
                                       [](dialogs::TSaveQueryForm& question) {
                                         question.ListBox->item(0)->setText(kName);
                                         question.bSave->click();
                                       });
    // The menu states follow the documents a moment later, by their timer.
    QAction* save = window->findChild<QAction*>(u"mSave"_s);
    ASSERT_TRUE(QTest::qWaitFor([save] { return save->isEnabled(); }, kWaitMs)) << "Zapisz";
    // The "Zapisane" notice needs no answer and moves nothing: a click
    // right after the save where a field stood before it, as the window
    // system delivers it, opens the field through the notice and its veil,
    // and the key that follows reaches it.
    docview::TFieldRectangle* costs = FieldRect(viewer, u"11"_s);
    const QPoint centre = viewer.mapFromScene(costs->sceneBoundingRect().center());
    ASSERT_TRUE(viewer.viewport()->rect().contains(centre));
    const QPoint aimed = viewer.viewport()->mapTo(window, centre);
    save->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !data->GetIsModified(); }, kWaitMs)) << "saved";
    ASSERT_TRUE(window->findChild<QWidget*>(u"MilkRectangle"_s)->isVisible()) << "the notice";
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, aimed);
    const auto editingCosts = [&] {
      docview::IMainFieldEditor* editor = viewer.GetFieldEditor();
      return editor != nullptr && editor->Fieldrectangle() == costs;
    };
    ASSERT_TRUE(QTest::qWaitFor(editingCosts, kWaitMs)) << "the click opens the field";
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editingCosts(); }, kWaitMs)) << "Tab leaves it";
    window->close();
  });
  EXPECT_EQ(code, 0);
}

// The chooser offers every shipped form by its own title; the declaration
// reckons its tax by the scale shipped beside the program.
TEST(Program, ListsEachFormAndReckonsTheTax) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    QStringList offered;
    WhenShown<dialogs::TWyborFormularzyForm>([window] { return window->WyborFormularzyForm(); },
                                             [&offered](dialogs::TWyborFormularzyForm& chooser) {
                                               QListWidget& list = *chooser.FormsListBox;
                                               for (int row = 0; row < list.count(); ++row) {
                                                 offered << SymbolOf(chooser, *list.item(row)) +
                                                                u": "_s + list.item(row)->text();
                                                 if (SymbolOf(chooser, *list.item(row)) == kSymbol)
                                                   list.item(row)->setCheckState(Qt::Checked);
                                               }
                                               chooser.OKButton->click();
                                             });
    AddNoAttachmentsOnce();
    window->findChild<QPushButton*>(u"bNew"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->MojeDokumentyCount() == 1; }, kWaitMs));
    offered.sort();
    EXPECT_EQ(
        offered,
        (QStringList{u"PIT-PROBNY: Zeznanie o wysokości osiągniętego dochodu (PIT-próbny)"_s,
                     u"PIT-Z: Informacja o dochodach z zagranicy (PIT-Z)"_s,
                     u"VAT-PROBNY: Deklaracja dla podatku od towarów i usług (VAT-próbny)"_s}));

    docview::TFMPagesViewer& viewer = *window->ActivePagesViewer();
    for (const auto& [symbol, typed] :
         {std::pair{u"5"_s, u"2025"_s}, {u"10"_s, u"88000"_s}, {u"27"_s, u"5000"_s}}) {
      TypeInto(viewer, symbol, typed);
      if (::testing::Test::HasFatalFailure())
        return;
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FieldRect(viewer, u"24"_s)->Text() == u"88000"_s; }, kWaitMs))
        << FieldRect(viewer, u"24"_s)->Text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return FieldRect(viewer, u"25"_s)->Text() == u"6960,00"_s; },
                                kWaitMs))
        << "12 % of 88 000 zł less 3 600 zł: " << FieldRect(viewer, u"25"_s)->Text().toStdString();
    EXPECT_EQ(FieldRect(viewer, u"28"_s)->Text(), u"1960,00"_s) << "to pay";
    EXPECT_EQ(FieldRect(viewer, u"29"_s)->Text(), u"!!x"_s) << "no overpayment: crossed out";
    window->GetMojeDokumenty(0)->GetDaneDokumentu()->SetIsModified(false);
    window->close();
  });
  EXPECT_EQ(code, 0);
}

TEST(Program, AttachesTheStatement) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    ChooseTheSampleFormOnce(*window);
    WhenShown<dialogs::TWyborZalacznikow_Form>(
        &ModalOf<dialogs::TWyborZalacznikow_Form>,
        [](dialogs::TWyborZalacznikow_Form& attachments) {
          ASSERT_EQ(attachments.Frames().size(), 1u);
          dialogs::TMainPanel& row = *attachments.Frames()[0]->GetPanels(0);
          EXPECT_TRUE(row.isEnabled()) << row.Label2()->text().toStdString();
          row.PanelIlosci()->SetCount(1);
          attachments.BitBtn1->click();
        });
    window->findChild<QPushButton*>(u"bNew"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->MojeDokumentyCount() == 2; }, kWaitMs))
        << "the declaration and its statement open";
    QStringList symbols;
    for (int32_t i = 0; i < window->MojeDokumentyCount(); ++i)
      symbols << window->GetMojeDokumenty(i)->GetDefFormul()->GetSymbol();
    EXPECT_TRUE(symbols.contains(u"PIT-Z"_s)) << symbols.join(u' ').toStdString();
    window->close();
  });
  EXPECT_EQ(code, 0);
}

TEST(Program, FindsTheSavedDocument) {
  const int code = RunProgram(
      [] {
        TBlankorForm* window = ShownStartWindow();
        ASSERT_TRUE(window);
        const IntfPtr<store::IPelvor_DataFile> file = StoredSampleDocuments();
        ASSERT_TRUE(file);
        ASSERT_EQ(file->DataDocCount(), 1);
        const QString id = file->GetDataDocs(0)->GetID();

        TMojeDokumenty opened;
        window->AddNewFormuls({TRFormSymbolAndDataID{kSymbol, id}}, QString(), true, false, true,
                              {}, {}, {}, opened);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]->GetUserCaption(), kName);
        docview::TFMPagesViewer& viewer = *window->ActivePagesViewer();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return FieldRect(viewer, u"12"_s)->Text() == u"-1765,50"_s; }, kWaitMs))
            << FieldRect(viewer, u"12"_s)->Text().toStdString();
        EXPECT_EQ(FieldRect(viewer, u"10"_s)->Text(), u"1234,50"_s);
        window->close();
      },
      {"/SPECOUT=" + QDir::home().filePath(u"specyfikacja.xml"_s).toStdString()});
  EXPECT_EQ(code, 0);
}

// Every message box shown, each printed and answered once it has been open
// for a second, as a user reads it.
class TBoxReader : public QObject {
 public:
  TBoxReader() {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { Look(); });
    poll->start(10);
  }
  int Shown() const { return FShown; }

 private:
  void Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
      return;
    if (box != FOpen) {
      FOpen = box;
      FOpenFor.start();
      ++FShown;
      std::printf("komunikat: %s\n", box->text().toUtf8().constData());
      std::fflush(stdout);
    } else if (FOpenFor.elapsed() > 1000) {
      box->defaultButton() ? box->defaultButton()->click() : box->reject();
    }
  }

  QPointer<QMessageBox> FOpen;
  QElapsedTimer FOpenFor;
  int FShown = 0;
};

TEST(Program, GoesOnWithoutItsCardFile) {
  const int code = RunProgram([] {
    const TBoxReader boxes;
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window) << "the window goes on";
    window->UpdateMenu();
    QTest::qWait(1500);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(boxes.Shown(), 1) << "the card file's failure is said once";
    EXPECT_FALSE(GlobalRec()->KartManagerLoaded());
    EXPECT_FALSE(GlobalRec()->GetKartManager()) << "and not tried again";
    window->close();
  });
  EXPECT_EQ(code, 0);
}

// Answers every modal window the road opens, to the program's very end,
// but the windows the road drives itself: a message box with "Tak" where it
// offers it (so that a question opens what it offers), otherwise with its
// default button; any other dialog as Esc does, again while it stays open
// (the first Esc may only leave a text field). Each one is printed once a
// showing.
class TWindowsAnswerer : public QObject {
 public:
  explicit TWindowsAnswerer(QObject* parent) : QObject(parent) {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { Answer(); });
    poll->start(10);
  }

 private:
  void Answer() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dynamic_cast<dialogs::TWyborFormularzyForm*>(dialog) ||
        dynamic_cast<dialogs::TWyborDanychForm*>(dialog) ||
        dynamic_cast<modules::TLoadFormsListQueryForm*>(dialog) ||
        dynamic_cast<dialogs::TSaveQueryForm*>(dialog) ||
        dynamic_cast<dialogs::TWyborZalacznikow_Form*>(dialog) ||
        dynamic_cast<dialogs::TErrorsExistsQueryForm*>(dialog))
      return;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (dialog != FShown) {
      FShown = dialog;
      // A window kept for later use is printed again at its next showing.
      connect(dialog, &QDialog::finished, this, [this] { FShown = nullptr; });
      std::printf(box ? "komunikat: %s\n" : "okno: %s\n",
                  (box ? box->text() : dialog->windowTitle()).toUtf8().constData());
      std::fflush(stdout);
    }
    if (box == nullptr) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    QAbstractButton* answer = yes ? yes : box->defaultButton();
    answer ? answer->click() : box->reject();
  }

  QPointer<QDialog> FShown;
};

// Opens the windows of a chooser's context bar, once the chooser shows: the
// card-file parameters through its question, and the context chooser; then
// leaves the chooser with Esc.
template <class TChooser>
void OpenContextBarWindows(std::function<TChooser*()> find) {
  WhenShown<TChooser>(find, [](TChooser& chooser) {
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(chooser.ContextBar->b_QKontekst),
                                    static_cast<QAbstractButton*>(chooser.ContextBar->b_Kontekst)})
      button->click();
    QTest::keyClick(&chooser, Qt::Key_Escape);
  });
}

TEST(Program, OpensItsWindowsAndEndsWithNothingLeftOpen) {
  const int code = RunProgram([] {
    new TWindowsAnswerer(qApp);
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    OpenContextBarWindows<dialogs::TWyborFormularzyForm>(
        [window] { return window->WyborFormularzyForm(); });
    window->findChild<QPushButton*>(u"bNew"_s)->click();
    OpenContextBarWindows<dialogs::TWyborDanychForm>(
        [window] { return window->WyborDanychForm(); });
    window->findChild<QPushButton*>(u"bOpen"_s)->click();
    window->findChild<QPushButton*>(u"bFromFile"_s)->click();
    for (const QString& command : {u"mAppPArams"_s, u"mInfo"_s, u"mImportFerlin"_s}) {
      QAction* action = window->findChild<QAction*>(command);
      ASSERT_TRUE(action) << command.toStdString();
      action->trigger();
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [window] {
          return QApplication::activeModalWidget() == nullptr &&
                 !window->WyborFormularzyForm()->isVisible() &&
                 !window->WyborDanychForm()->isVisible();
        },
        kWaitMs));
    // A new document of the sample form, and the windows of a document.
    ChooseTheSampleFormOnce(*window);
    AddNoAttachmentsOnce();
    window->findChild<QPushButton*>(u"bNew"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->MojeDokumentyCount() == 1; }, kWaitMs));
    // The sample's errors do not stop the print window.
    WhenShown<dialogs::TErrorsExistsQueryForm>(
        &ModalOf<dialogs::TErrorsExistsQueryForm>,
        [](dialogs::TErrorsExistsQueryForm& question) { question.accept(); });
    for (const QString& command : {u"mNoteForForm"_s, u"mGoto2"_s, u"mPrint"_s}) {
      QAction* action = window->findChild<QAction*>(command);
      ASSERT_TRUE(action) << command.toStdString();
      ASSERT_TRUE(QTest::qWaitFor([action] { return action->isEnabled(); }, kWaitMs))
          << command.toStdString();
      action->trigger();
      ASSERT_TRUE(
          QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWaitMs))
          << command.toStdString();
    }
    std::printf("Koniec\n");
    std::fflush(stdout);
    // The new document is not kept.
    WhenShown<dialogs::TSaveQueryForm>(
        &ModalOf<dialogs::TSaveQueryForm>,
        [](dialogs::TSaveQueryForm& question) { question.bNoSave->click(); });
    window->findChild<QAction*>(u"mExit"_s)->trigger();
  });
  EXPECT_EQ(code, 0);
}

TEST(Program, StartsAndCloses) {
  const int code = RunProgram([] {
    new TWindowsAnswerer(qApp);
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window) << "the main window shows";
    QTest::qWait(100);
    window->close();
  });
  EXPECT_EQ(code, 0);
}

// The filesystem of the folder BLANKOR_FULL_DISK names is filled to its
// last byte once the window shows; then the window is closed.
TEST(Program, FillsItsDiskAndCloses) {
  const QString folder = qEnvironmentVariable("BLANKOR_FULL_DISK");
  ASSERT_FALSE(folder.isEmpty());
  const int code = RunProgram([folder] {
    new TWindowsAnswerer(qApp);
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window) << "the main window shows";
    test::FillDisk(folder);
    std::printf("dysk pełny\n");
    std::fflush(stdout);
    window->close();
    std::printf("okno zamknięte\n");
    std::fflush(stdout);
  });
  EXPECT_EQ(code, 0);
}

// The sample form opened new with an income put in.
void OpenAChangedDocument(TBlankorForm& window) {
  ChooseTheSampleFormOnce(window);
  AddNoAttachmentsOnce();
  window.findChild<QPushButton*>(u"bNew"_s)->click();
  ASSERT_TRUE(QTest::qWaitFor([&window] { return window.MojeDokumentyCount() == 1; }, kWaitMs));
  const IntfPtr<docview::IGorv5DaneDokumentu> data = window.GetMojeDokumenty(0)->GetDaneDokumentu();
  data->DataFieldBySymbol(u"10"_s)->SetInputText(u"100"_s);
  data->SetIsModified(true);
}

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

void OpenAChangedDocumentAndWait(TBlankorForm& window) {
  OpenAChangedDocument(window);
  Say("czeka na sygnał");
}

void SayTheSaveQuestion() {
  Say("pytanie o zapis");
}

// Each save question names the document and saves it; the end prints the
// stored count.
void SaveAtTheQuestionAndSayTheStoredCount() {
  WhenShown<dialogs::TSaveQueryForm>(&ModalOf<dialogs::TSaveQueryForm>,
                                     [](dialogs::TSaveQueryForm& question) {
                                       SayTheSaveQuestion();
                                       question.ListBox->item(0)->setText(kName);
                                       question.bSave->click();
                                     });
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
    const IntfPtr<store::IPelvor_DataFile> file = StoredSampleDocuments();
    std::printf("zapisane: %d\n", file ? int(file->DataDocCount()) : -1);
    std::fflush(stdout);
  });
}

// The value typed into the editor still open is the document's first.
TEST(Program, AsksAtAClosingSignalWithAValueTypedInAnOpenEditor) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    ChooseTheSampleFormOnce(*window);
    AddNoAttachmentsOnce();
    window->findChild<QPushButton*>(u"bNew"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->MojeDokumentyCount() == 1; }, kWaitMs));
    TypeWithTheEditorOpen(*window->PagesViewer(), u"10"_s, u"100"_s);
    ASSERT_FALSE(window->GetMojeDokumenty(0)->GetDaneDokumentu()->GetIsModified());
    Say("czeka na sygnał");
    SaveAtTheQuestionAndSayTheStoredCount();
  });
  EXPECT_EQ(code, 0);
}

TEST(Program, AsksAtAClosingSignal) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    OpenAChangedDocumentAndWait(*window);
    SaveAtTheQuestionAndSayTheStoredCount();
  });
  EXPECT_EQ(code, 0);
}

// Once the modal window of BLANKOR_MODAL shows, the road says it waits:
//   plik         "Zapisz do pliku"'s file dialog
//   wlasciwosci  "Właściwości programu"
//   kopiuj       "Właściwości programu" after "Kopiuj z" has copied the
//                store into the driver's file
//   bledy        the "Uwaga błędy" question of "Drukuj"
void OpenTheModalWindowAndWait(TBlankorForm& window, const QString& kind) {
  const auto trigger = [&window](const QString& command) {
    QAction* action = window.findChild<QAction*>(command);
    ASSERT_TRUE(action) << command.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([action] { return action->isEnabled(); }, kWaitMs))
        << command.toStdString();
    // The window's loop runs the command, as a click in the active window
    // would.
    QTimer::singleShot(0, action, [action, &window] {
      QApplication::setActiveWindow(&window);
      action->trigger();
    });
  };
  const auto waits = [](QWidget&) { Say("czeka na sygnał"); };
  if (kind == u"plik") {
    WhenShown<QFileDialog>(&ModalOf<QFileDialog>, std::function<void(QFileDialog&)>(waits));
    trigger(u"mSaveToFile"_s);
  } else if (kind == u"wlasciwosci") {
    WhenShown<TApplicationParamsForm>(&ModalOf<TApplicationParamsForm>,
                                      std::function<void(TApplicationParamsForm&)>(waits));
    trigger(u"mAppPArams"_s);
  } else if (kind == u"kopiuj") {
    WhenShown<TApplicationParamsForm>(
        &ModalOf<TApplicationParamsForm>, [waits](TApplicationParamsForm& parameters) {
          QComboBox& databases = *parameters.cb_DBLista;
          const int target = databases.findText(u"Plik dokumentów testowy"_s, Qt::MatchContains);
          ASSERT_GE(target, 0) << "the driver's store is offered";
          databases.setCurrentIndex(target);
          Q_EMIT databases.activated(target);
          WhenShown<QMessageBox>(&ModalOf<QMessageBox>, [waits](QMessageBox& box) {
            Say(box.text().toUtf8().constData());
            WhenShown<TApplicationParamsForm>(&ModalOf<TApplicationParamsForm>,
                                              std::function<void(TApplicationParamsForm&)>(waits));
            box.defaultButton()->click();
          });
          parameters.b_Kopiuj->click();
          const QList<QAction*> offered = parameters.pm_Kopiuj->actions();
          ASSERT_EQ(offered.size(), 1);
          parameters.pm_Kopiuj->hide();
          QTimer::singleShot(0, offered[0], [copy = offered[0]] { copy->trigger(); });
        });
    trigger(u"mAppPArams"_s);
  } else if (kind == u"bledy") {
    WhenShown<dialogs::TErrorsExistsQueryForm>(
        &ModalOf<dialogs::TErrorsExistsQueryForm>,
        std::function<void(dialogs::TErrorsExistsQueryForm&)>(waits));
    trigger(u"mPrint"_s);
  } else {
    FAIL() << "no such modal window: " << kind.toStdString();
  }
}

// A changed document, the window at a size of its own, a modal window open
// when the signal comes; the save question saves the document.
TEST(Program, AsksAtASignalUnderAModalWindow) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    window->resize(1111, 777);
    OpenAChangedDocument(*window);
    if (::testing::Test::HasFatalFailure())
      return;
    SaveAtTheQuestionAndSayTheStoredCount();
    OpenTheModalWindowAndWait(*window, qEnvironmentVariable("BLANKOR_MODAL"));
  });
  EXPECT_EQ(code, 0);
}

// What the run before kept: the documents stored and the window's size in
// the user's profile.
TEST(Program, SaysWhatTheLastRunKept) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    const IntfPtr<store::IPelvor_DataFile> file = StoredSampleDocuments();
    std::printf("zapisane: %d\nokno: %dx%d\n", file ? int(file->DataDocCount()) : -1,
                window->width(), window->height());
    std::fflush(stdout);
    window->close();
  });
  EXPECT_EQ(code, 0);
}

// The first save question is cancelled; once the program is back in its
// window the road says so, and the next question saves.
TEST(Program, CancelsTheFirstSaveQuestion) {
  const int code = RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    OpenAChangedDocumentAndWait(*window);
    WhenShown<dialogs::TSaveQueryForm>(
        &ModalOf<dialogs::TSaveQueryForm>, [](dialogs::TSaveQueryForm& question) {
          SayTheSaveQuestion();
          question.Button2->click();
          WhenShown<QWidget>(
              [] {
                return QApplication::activeModalWidget() == nullptr &&
                               QThread::currentThread()->loopLevel() == 1
                           ? StartMainWindow()
                           : nullptr;
              },
              [](QWidget&) {
                Say("anulowane");
                SaveAtTheQuestionAndSayTheStoredCount();
              });
        });
  });
  EXPECT_EQ(code, 0);
}

TEST(Program, WaitsInTheSaveQuestion) {
  RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    OpenAChangedDocumentAndWait(*window);
    WhenShown<dialogs::TSaveQueryForm>(&ModalOf<dialogs::TSaveQueryForm>,
                                       [](dialogs::TSaveQueryForm&) { SayTheSaveQuestion(); });
  });
  ADD_FAILURE() << "the program body came back";
}

// The filesystem of BLANKOR_FULL_DISK filled, the window closed: the box
// that says the settings were not written stays open.
TEST(Program, WaitsInTheLastBox) {
  const QString folder = qEnvironmentVariable("BLANKOR_FULL_DISK");
  ASSERT_FALSE(folder.isEmpty());
  const int code = RunProgram([folder] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window) << "the main window shows";
    test::FillDisk(folder);
    WhenShown<QMessageBox>(
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [](QMessageBox& box) {
          std::printf("komunikat: %s\n", box.text().toUtf8().constData());
          Say("czeka na sygnał");
        });
    window->close();
  });
  EXPECT_EQ(code, 0);
}

TEST(Program, ChoosesNewTwice) {
  const int code = RunProgram([] {
    new TWindowsAnswerer(qApp);
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(window);
    for (int opening = 0; opening < 2; ++opening) {
      WhenShown<dialogs::TWyborFormularzyForm>([window] { return window->WyborFormularzyForm(); },
                                               [](dialogs::TWyborFormularzyForm& chooser) {
                                                 Say("okno: Wybór formularzy");
                                                 chooser.CancelButton->click();
                                               });
      // Back once the chooser's loop has ended.
      window->findChild<QPushButton*>(u"bNew"_s)->click();
    }
    window->close();
  });
  EXPECT_EQ(code, 0);
}

TEST(Program, ExitsInTheLoop) {
  RunProgram([] {
    TBlankorForm* window = ShownStartWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(StoredSampleDocuments()) << "the store is open";
    std::fflush(stdout);
    std::exit(kExitInTheLoop);
  });
  ADD_FAILURE() << "the program body came back";
}

}  // namespace
}  // namespace blankor::shell

// The program makes its own application object: no test main makes one.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
