/*
 * Builds the program settings dialog and moves values between its widgets, the application
 * parameters and the user profile. The Show methods load the tabs they need and hand RunModal a
 * save step, which the save button runs before the dialog closes. Folder and database choices are
 * written as pending values beside those in force, while card-file and profile settings are
 * written directly. FDBModify is shared by the handlers and controls the button that drops changes
 * and the restart notice. The driver lists must stay unchanged while combo indexes, pointers and
 * menu items refer to them.
 */
#include "shell/app_params/application_params_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalogue/forms_manager_source.h"
#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/app/reported_call.h"
#include "core/files/shell_open.h"
#include "core/net/internet_settings.h"
#include "core/ui/internet_settings_form.h"
#include "core/ui/progress_window.h"
#include "core/version/version_info.h"
#include "dialogs/dialog_services.h"
#include "platform/message_box.h"
#include "platform/wide_text.h"
#include "shell/app_params/copy_progress_window.h"
#include "shell/global_rec.h"
#include "shell/maker_contacts.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using store::TUserProfileSourceDefault;

// Key under which a driver's parameter text carries the data folder. DBParametryClick seeds an
// empty text with it and reads the folder back through it.
const QString kDBTabKey = u"KatalogDanych"_s;

// The picker sits in a function-local static and is returned by reference, so SetChooseFolder can
// overwrite the same object that ChooseFolder later calls. Until then the standard directory
// dialog is used.
TApplicationParamsForm::TChooseFolder& ChooseFolderSlot() {
  static TApplicationParamsForm::TChooseFolder choose = [](QWidget* owner, const QString& title,
                                                           const QString& start) {
    return QFileDialog::getExistingDirectory(owner, title, start);
  };
  return choose;
}

QString EntryText(const TRDLLsList& entry) {
  return entry.Version.isEmpty() ? entry.Caption : entry.Caption + u" v."_s + entry.Version;
}

bool Same(const QString& a, const QString& b, Qt::CaseSensitivity cs) {
  return a.compare(b, cs) == 0;
}

// A negative pending value means that nothing is pending and the current setting counts. Otherwise
// the pending value wins: 0 over a current true gives false, and 1 over a current false gives
// true.
bool Checked(int32_t pending, bool current) {
  return pending < 0 ? current : pending == 1;
}

QCheckBox* Box(QWidget* parent, const QString& name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

// Gives a borrowed pointer, null for a null manager. The interface pointer passed in has to
// outlive its use, and it must really hold a database manager, since the cast checks nothing.
store::IPelvor_DBManager* StoreOf(const IntfPtr<IInterface>& manager) {
  return static_cast<store::IPelvor_DBManager*>(manager.get());
}

// What a stopped copy left in the destination, as far as the copy told it.
QString StoppedCopyText(const TCopyProgressWindow& Progress) {
  // Without figures reported by the copy only a general sentence is possible; printing the
  // counters would present unknown amounts as facts.
  if (!Progress.Told())
    return u"Kopiowanie przerwano. Dokumenty skopiowane do tej chwili zostały zapisane w bazie "
           u"docelowej."_s;
  return u"Kopiowanie przerwano. W bazie docelowej zapisano w całości:\n\n"
         u"skopiowane dokumenty: %1\npliki danych skopiowane w całości: %2"_s
             .arg(Progress.SavedDocuments())
             .arg(Progress.SavedTables());
}

// A copy that failed or was stopped does not look done.
void TellCopyResult(bool Copied, const TCopyProgressWindow& Progress) {
  const QString caption = u"Kopiowanie z innej bazy danych."_s;
  // Errors outrank everything else: a copy that returned true but collected error text is still
  // told as failed. A false result without a break is a failure too, so the "stopped" wording is
  // left for a break with no errors.
  if (!Progress.Errors().isEmpty() || (!Copied && !Progress.IsBreak())) {
    const QString errors = Progress.Errors().trimmed();
    core::AppMessageBox(u"Nie udało się skopiować wszystkich danych."_s +
                            (errors.isEmpty() ? QString() : u"\n\n"_s + errors),
                        caption, platform::MB_OK | platform::MB_ICONERROR);
  } else if (!Copied) {
    core::AppMessageBox(StoppedCopyText(Progress), caption,
                        platform::MB_OK | platform::MB_ICONWARNING);
  } else {
    core::AppMessageBox(u"Dane zostały skopiowane."_s, caption,
                        platform::MB_OK | platform::MB_ICONINFORMATION);
  }
}

// The value of `key` in a ";"-separated list of key=value items.
QString ListValue(const QString& list, const QString& key) {
  // The first matching key wins, and a missing key gives an empty text. The value is everything
  // after the first "=", so "KatalogDanych=C:/a=b" yields "C:/a=b", but a ";" inside a value would
  // end it.
  for (const QString& item : list.split(u';'))
    if (Same(item.section(u'=', 0, 0), key, Qt::CaseInsensitive))
      return item.section(u'=', 1);
  return {};
}

// Offers the download page of newer drivers when `version` is too old.
void CheckDriverVersion(const QString& version, const QString& minimum, const QString& text,
                        const QString& question) {
  // A driver that states no version is let through without a question. Otherwise only a result of
  // -1, an older version than the minimum, leads to the message.
  if (version.isEmpty() || core::CompareVersions(version, minimum) != -1)
    return;
  if (core::MessageBoxByIcon(text.arg(minimum) + question,
                             platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES)
    core::ShellOpen(QString::fromUtf16(kMakerWebAddress));
}

}  // namespace

// Replaces the picker for every window of this class, as the slot is static and not a member.
void TApplicationParamsForm::SetChooseFolder(TChooseFolder choose) {
  ChooseFolderSlot() = std::move(choose);
}

TApplicationParamsForm::TApplicationParamsForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(u"Parametry programu"_s);
  auto* layout = new QVBoxLayout(this);
  Tabs = new QTabWidget(this);
  Tabs->setUsesScrollButtons(false);
  tsOgolne = CreateGeneralTab();
  tsBazaDanych = CreateDatabaseTab();
  tsKartoteka = CreateCardFileTab();
  tsEdytowanie = CreateEditingTab();
  tsWyswietlanie = CreateDisplayTab();
  tsInternet = CreateInternetTab();
  // The pages are created without a parent, and addTab hands them to the tab widget, which then
  // owns them. The order here is the order on screen.
  const std::pair<QWidget*, QString> tabs[] = {{tsOgolne, u"Ogólne"_s},
                                               {tsBazaDanych, u"Baza danych"_s},
                                               {tsKartoteka, u"Kartoteka"_s},
                                               {tsEdytowanie, u"Edytowanie"_s},
                                               {tsWyswietlanie, u"Wyświetlanie"_s},
                                               {tsInternet, u"Internet"_s}};
  for (const auto& [tab, caption] : tabs)
    Tabs->addTab(tab, caption);
  layout->addWidget(Tabs);
  auto* buttons = new QHBoxLayout;
  Button1 = Button(this, u"Button1"_s, u"Zapamiętaj"_s);
  Button2 = Button(this, u"Button2"_s, u"Anuluj"_s);
  Button1->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  // Connected to ZapamietajClick and not straight to accept, so that an invalid folder or a failed
  // save can keep the window open.
  core::GuardedConnect(Button1, &QPushButton::clicked, this, [this] { ZapamietajClick(); });
  core::GuardedConnect(Button2, &QPushButton::clicked, this, &TApplicationParamsForm::reject);
  // Centred at its own size, not at the size a window has before its layout.
  adjustSize();
  if (QWidget* active = owner ? owner : QApplication::activeWindow())
    move(active->geometry().center() - rect().center());
}

QWidget* TApplicationParamsForm::CreateGeneralTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  c_UpdateFormsOffline =
      Box(tab, u"c_UpdateFormsOffline"_s, u"Przeglądaj folder w poszukiwaniu aktualizacji"_s);
  c_UpdateFormsOfflineNow = Button(tab, u"c_UpdateFormsOfflineNow"_s, u"Przeglądaj teraz"_s);
  layout->addWidget(c_UpdateFormsOffline);
  layout->addWidget(c_UpdateFormsOfflineNow, 0, Qt::AlignLeft);
  layout->addStretch();
  // Works as the save button with a request added. The flag reaches the caller of
  // ShowApplicationParams only when the dialog ends accepted.
  core::GuardedConnect(c_UpdateFormsOfflineNow, &QPushButton::clicked, this, [this] {
    FUpdateFormsOfflineNow = true;
    ZapamietajClick();
  });
  return tab;
}

QLineEdit* TApplicationParamsForm::FolderField(QWidget* parent, const QString& Title,
                                               QPushButton*& Choose) {
  // Field and button share a parent, so the pointer captured by the button's handler stays valid
  // as long as the button can be clicked. The title is captured by copy because the caller passes
  // a temporary.
  auto* field = new QLineEdit(parent);
  Choose = new QPushButton(u"..."_s, parent);
  Choose->setFixedWidth(Choose->fontMetrics().horizontalAdvance(u"...."_s) + 16);
  core::GuardedConnect(Choose, &QPushButton::clicked, this,
                       [this, field, Title] { ChooseFolder(*field, Title); });
  return field;
}

QWidget* TApplicationParamsForm::CreateDatabaseTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  auto* folders = new QGroupBox(u"Foldery aplikacji"_s, tab);
  auto* grid = new QGridLayout(folders);
  e_AppDataPath =
      FolderField(folders, u"Wybór foldera do przechowywania danych aplikacji"_s, b_AppDataPath);
  e_FormsModulesPath = FolderField(folders, u"Wybór foldera do przechowywania spisu formularzy"_s,
                                   b_FormsModulesPath);
  e_UserProfilePath = FolderField(
      folders, u"Wybór foldera do przechowywania danych profilu użytkownika"_s, b_UserProfilePath);
  e_AppDataPath->setObjectName(u"e_AppDataPath"_s);
  e_FormsModulesPath->setObjectName(u"e_FormsModulesPath"_s);
  e_UserProfilePath->setObjectName(u"e_UserProfilePath"_s);
  c_AppDataInRegistry = Box(folders, u"c_AppDataInRegistry"_s, u"w rejestrze"_s);
  c_UserProfileInRegistry = Box(folders, u"c_UserProfileInRegistry"_s, u"w rejestrze"_s);
  grid->addWidget(new QLabel(u"Danych aplikacji:"_s, folders), 0, 0);
  grid->addWidget(e_AppDataPath, 0, 1);
  grid->addWidget(b_AppDataPath, 0, 2);
  grid->addWidget(c_AppDataInRegistry, 0, 3);
  grid->addWidget(new QLabel(u"Modułów formularzy:"_s, folders), 1, 0);
  grid->addWidget(e_FormsModulesPath, 1, 1);
  grid->addWidget(b_FormsModulesPath, 1, 2);
  grid->addWidget(new QLabel(u"Profilu użytkownika:"_s, folders), 2, 0);
  grid->addWidget(e_UserProfilePath, 2, 1);
  grid->addWidget(b_UserProfilePath, 2, 2);
  grid->addWidget(c_UserProfileInRegistry, 2, 3);
  grid->setColumnStretch(1, 1);
  layout->addWidget(folders);

  auto* database = new QGroupBox(u"Baza danych"_s, tab);
  auto* row = new QHBoxLayout(database);
  cb_DBLista = new QComboBox(database);
  cb_DBLista->setObjectName(u"cb_DBLista"_s);
  b_DBParametry = Button(database, u"b_DBParametry"_s, u"Parametry"_s);
  b_Kopiuj = Button(database, u"b_Kopiuj"_s, u"Kopiuj z"_s);
  // Left empty here: BuildCopyMenu refills it at each click, because the offered sources depend on
  // the target selected at that moment.
  pm_Kopiuj = new QMenu(b_Kopiuj);
  row->addWidget(cb_DBLista, 1);
  row->addWidget(b_DBParametry);
  row->addWidget(b_Kopiuj);
  layout->addWidget(database);
  b_SkasujZmiany = Button(tab, u"b_SkasujZmiany"_s, u"Usuń zmiany"_s);
  layout->addWidget(b_SkasujZmiany, 0, Qt::AlignLeft);
  layout->addStretch();

  // Each folder field is paired with functions for its default and its current value. They are
  // functions and not strings because the window is kept between showings, and the parameters must
  // be read when a field is left, not when the tab is built.
  const std::tuple<QLineEdit*, std::function<QString()>, std::function<QString()>> fields[] = {
      {e_AppDataPath, [this] { return Params().FKatalogDanychAplikacjiDefault; },
       [this] { return Params().KatalogDanychAplikacji(); }},
      {e_FormsModulesPath, [this] { return Params().FKatalogModulowFormularzyDefault; },
       [this] { return Params().KatalogModulowFormularzy(); }},
      {e_UserProfilePath, [this] { return Params().FKatalogUserProfileDefault; },
       [this] { return Params().KatalogUserProfile(); }}};
  // The handler copies the pointer and both functions, since this array is gone once the tab has
  // been built.
  for (const auto& [field, fallback, current] : fields)
    core::GuardedConnect(
        field, &QLineEdit::editingFinished, this,
        [this, field, fallback, current] { FolderLeft(*field, fallback(), current()); });
  // The clicked signal comes from the user and not from setChecked, so filling the boxes in
  // LoadDatabaseTab does not raise FDBModify.
  for (QCheckBox* box : {c_AppDataInRegistry, c_UserProfileInRegistry})
    core::GuardedConnect(box, &QCheckBox::clicked, this, [this] {
      FDBModify = true;
      UpdateEnabled();
    });
  // The activated signal is likewise sent only for a choice by the user; selecting an entry while
  // loading triggers neither the version check nor the modified flag.
  core::GuardedConnect(cb_DBLista, &QComboBox::activated, this, [this] { DBEntryChosen(); });
  core::GuardedConnect(b_DBParametry, &QPushButton::clicked, this, [this] { DBParametryClick(); });
  core::GuardedConnect(b_Kopiuj, &QPushButton::clicked, this, [this] { BuildCopyMenu(); });
  core::GuardedConnect(b_SkasujZmiany, &QPushButton::clicked, this,
                       [this] { SkasujZmianyClick(); });
  return tab;
}

QWidget* TApplicationParamsForm::CreateCardFileTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel(u"Lista kartotek"_s, tab));
  auto* row = new QHBoxLayout;
  cb_KartLista = new QComboBox(tab);
  cb_KartLista->setObjectName(u"cb_KartLista"_s);
  b_KartParametry = Button(tab, u"b_KartParametry"_s, u"Parametry"_s);
  row->addWidget(cb_KartLista, 1);
  row->addWidget(b_KartParametry);
  layout->addLayout(row);
  layout->addStretch();
  core::GuardedConnect(cb_KartLista, &QComboBox::activated, this, [this] { KartEntryChosen(); });
  core::GuardedConnect(b_KartParametry, &QPushButton::clicked, this,
                       [this] { KartParametryClick(); });
  return tab;
}

QWidget* TApplicationParamsForm::CreateEditingTab() {
  auto* tab = new QWidget;
  auto* layout = new QFormLayout(tab);
  cbFormatForCurrency = new QComboBox(tab);
  // The item order is part of the stored meaning: LoadProfileOptions shows UPSD_Form as index 0,
  // and SaveProfileOptions casts the index back to the enum. Reordering or inserting items would
  // change what gets saved. The same holds for the date combo below.
  cbFormatForCurrency->addItems({u"takich jak w formularzu"_s, u"takich jak w systemie"_s});
  cUseThousandSeparatorInEditing =
      Box(tab, u"cUseThousandSeparatorInEditing"_s, u"Grupuj tysiące"_s);
  cbFormatForDate = new QComboBox(tab);
  cbFormatForDate->addItems({u"takiego jak w formularzu"_s, u"takiego jak w systemie"_s});
  cShowFieldInfoPanel = Box(tab, u"cShowFieldInfoPanel"_s, u"Pokazuj panel informacji o polu"_s);
  cAutoHintEnable = Box(tab, u"cAutoHintEnable"_s, u"Podpowiadaj słowa ze słownika"_s);
  cAutohintSave = Box(tab, u"cAutohintSave"_s, u"Zapamiętuj słowa dłuższe niż"_s);
  eAutohintWordMinLen = new QSpinBox(tab);
  // The spin box clamps what it is given, so a profile holding 120 would show 99 and be saved as
  // 99.
  eAutohintWordMinLen->setRange(0, 99);
  cDictionaryInUserProfile = Box(tab, u"cDictionaryInUserProfile"_s, u"W profilu użytkownika"_s);
  cDictionaryInRegistry = Box(tab, u"cDictionaryInRegistry"_s, u"W rejestrach"_s);
  layout->addRow(u"Separatory kwot:"_s, cbFormatForCurrency);
  layout->addRow(QString(), cUseThousandSeparatorInEditing);
  layout->addRow(u"Format daty:"_s, cbFormatForDate);
  layout->addRow(QString(), cShowFieldInfoPanel);
  layout->addRow(QString(), cAutoHintEnable);
  auto* save = new QHBoxLayout;
  save->addWidget(cAutohintSave);
  save->addWidget(eAutohintWordMinLen);
  save->addWidget(new QLabel(u"znaków"_s, tab));
  save->addStretch();
  layout->addRow(QString(), save);
  layout->addRow(u"Słownik:"_s, cDictionaryInUserProfile);
  layout->addRow(QString(), cDictionaryInRegistry);
  // Here toggled is wanted, since it also fires when LoadProfileOptions sets the box, and the two
  // dependent widgets must follow then as well.
  core::GuardedConnect(cAutoHintEnable, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  // The two placements exclude each other.
  for (auto [box, other] : {std::pair{cDictionaryInUserProfile, cDictionaryInRegistry},
                            {cDictionaryInRegistry, cDictionaryInUserProfile}})
    core::GuardedConnect(box, &QCheckBox::clicked, this, [this, box, other] {
      // Clearing the other box with setChecked emits no clicked, so the two handlers do not call
      // each other. Unticking a box leaves both off.
      if (box->isChecked())
        other->setChecked(false);
      // Although the boxes sit on the editing tab, the dictionary's place is saved by
      // SaveDatabaseTab and affects whether the profile folder can be edited, hence this flag and
      // the refresh.
      FDBModify = true;
      UpdateEnabled();
    });
  return tab;
}

QWidget* TApplicationParamsForm::CreateDisplayTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  cUpperCase = Box(tab, u"cUpperCase"_s, u"Wielkie litery w wydrukach"_s);
  cAllwaysNullVisibleFormCurrency =
      Box(tab, u"cAllwaysNullVisibleFormCurrency"_s, u"Pokazuj zerowe kwoty"_s);
  cAllwaysNullVisibleFormNumbers =
      Box(tab, u"cAllwaysNullVisibleFormNumbers"_s, u"Pokazuj zerowe liczby"_s);
  // Not a stored setting: the tick is passed back to the caller of ShowApplicationParams and reset
  // at each showing.
  cApplyInOpenForms = Box(tab, u"cApplyInOpenForms"_s, u"Zastosuj w otwartych formularzach"_s);
  for (QCheckBox* box : {cUpperCase, cAllwaysNullVisibleFormCurrency,
                         cAllwaysNullVisibleFormNumbers, cApplyInOpenForms})
    layout->addWidget(box);
  layout->addStretch();
  return tab;
}

QWidget* TApplicationParamsForm::CreateInternetTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  c_DownloadFormulList =
      Box(tab, u"c_DownloadFormulList"_s, u"Pobieraj listę aktualnych formularzy"_s);
  c_DownloadAsk = Box(tab, u"c_DownloadAsk"_s, u"Przed pobraniem zapytaj"_s);
  c_DownloadAppNews = Box(tab, u"c_DownloadAppNews"_s, u"Pobieraj informacje o programie"_s);
  c_DownloadServiceNews = Box(tab, u"c_DownloadServiceNews"_s, u"Pobieraj informacje serwisowe"_s);
  b_DownloadFormulListNow = Button(tab, u"b_DownloadFormulListNow"_s, u"Pobierz teraz"_s);
  CornerButton1 = Button(tab, u"CornerButton1"_s, u"Ustawienia Proxy"_s);
  for (QCheckBox* box :
       {c_DownloadFormulList, c_DownloadAsk, c_DownloadAppNews, c_DownloadServiceNews})
    layout->addWidget(box);
  auto* row = new QHBoxLayout;
  row->addWidget(b_DownloadFormulListNow);
  row->addWidget(CornerButton1);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  core::GuardedConnect(b_DownloadFormulListNow, &QPushButton::clicked, this, [this] {
    FUpdateFormListNow = true;
    ZapamietajClick();
  });
  core::GuardedConnect(CornerButton1, &QPushButton::clicked, this, [this] { ProxyClick(); });
  return tab;
}

// Fetched anew at each use and dereferenced without a test, so the parameters object has to exist
// before the dialog is opened.
TParametryAplikacji& TApplicationParamsForm::Params() const {
  return *GetParametryAplikacji();
}

// A null Tab shows all pages and starts on the general one. Pages are hidden and not removed, so
// the loaders can still fill their widgets, and ZapamietajClick can tell by visibility whether the
// database page takes part.
void TApplicationParamsForm::ShowOnly(QWidget* Tab) {
  for (int i = 0; i < Tabs->count(); ++i)
    Tabs->setTabVisible(i, !Tab || Tabs->widget(i) == Tab);
  Tabs->setCurrentWidget(Tab ? Tab : tsOgolne);
}

bool TApplicationParamsForm::RunModal(std::function<void()> save) {
  // Both requests are cleared first, since the window is reused and an earlier showing may have
  // left them set. The save step is held in FSave only while exec runs, where Saved picks it up.
  FUpdateFormListNow = false;
  FUpdateFormsOfflineNow = false;
  FSave = std::move(save);
  const bool accepted = exec() == QDialog::Accepted;
  FSave = nullptr;
  // The window is kept, the profile only while it shows: a profile kept
  // would hold the store open past the program's end.
  FUserProfile = nullptr;
  return accepted;
}

// A save the disk refuses is told, its changes do not linger to be written
// later, and the window stays open.
bool TApplicationParamsForm::Saved() {
  try {
    // With no save step set there is nothing that can fail, and the dialog may close.
    if (FSave)
      FSave();
    return true;
  } catch (...) {
    Params().DiscardUnsavedChanges();
    core::ReportCurrentException(u"Parametry programu nie zostały zapisane."_s);
    return false;
  }
}

bool TApplicationParamsForm::ShowApplicationParams(const QString& AUserID, bool& UpdateFormListNow,
                                                   bool& UpdateFormsOfflineNow,
                                                   bool& ApplyInOpenForms) {
  ShowOnly(nullptr);
  TGlobalRec* rec = GlobalRec();
  // Without the global record there is no profile; LoadProfileOptions and SaveProfileOptions then
  // return at once, while the other tabs still work from the application parameters.
  FUserProfile = rec ? StoreOf(rec->GetDBManager())->GetUserProfile(AUserID) : nullptr;
  LoadDatabaseTab();
  LoadCardFileTab();
  LoadProfileOptions();
  // ApplyInOpenForms is read before it is written: on entry it says whether the option may be
  // offered, on return it carries the choice. It is set to false before the dialog runs, so a
  // cancelled dialog reports false, while the other two arguments keep the caller's values.
  cApplyInOpenForms->setEnabled(ApplyInOpenForms);
  cApplyInOpenForms->setChecked(false);
  ApplyInOpenForms = false;
  // The steps run in this order inside Saved, and an exception in one skips those after it.
  if (!RunModal([this] {
        SaveDatabaseTab();
        SaveCardFileTab();
        SaveProfileOptions();
      }))
    return false;
  UpdateFormListNow = FUpdateFormListNow;
  UpdateFormsOfflineNow = FUpdateFormsOfflineNow;
  ApplyInOpenForms = cApplyInOpenForms->isChecked();
  return true;
}

// Works without a user profile. ShowMessages decides whether ZapamietajClick may tell the user
// that database changes need a restart.
bool TApplicationParamsForm::ShowDatabaseParams(bool ShowMessages) {
  ShowOnly(tsBazaDanych);
  LoadDatabaseTab();
  FShowMessages = ShowMessages;
  return RunModal([this] { SaveDatabaseTab(); });
}

bool TApplicationParamsForm::ShowCardFileParams(const QString& AUserID) {
  ShowOnly(tsKartoteka);
  TGlobalRec* rec = GlobalRec();
  FUserProfile = rec ? StoreOf(rec->GetDBManager())->GetUserProfile(AUserID) : nullptr;
  // Only fills widgets in this mode, as the save step below writes nothing but the card-file part.
  LoadProfileOptions();
  LoadCardFileTab();
  return RunModal([this] { SaveCardFileTab(); });
}

void TApplicationParamsForm::LoadDatabaseTab() {
  TParametryAplikacji& p = Params();
  // Combo rows and FDBList entries are added in step, so a row number is also an index into the
  // list. Clearing it invalidates pointers obtained from SelectedDB earlier. Without the global
  // record the list stays empty.
  FDBList.clear();
  if (TGlobalRec* rec = GlobalRec())
    rec->ScanDriverDLLs(u"DB_Blankor"_s, FDBList);
  cb_DBLista->clear();
  const QString library = p.DBManagerModuleNameDoZastosowania();
  const QString symbol = p.DBManagerModuleDataBaseSymbolDoZastosowania();
  for (const TRDLLsList& entry : FDBList) {
    cb_DBLista->addItem(EntryText(entry));
    // The library name is compared without regard to case, the symbol exactly. Both must match,
    // since one library may be listed with several symbols.
    if (Same(entry.DLLName, library, Qt::CaseInsensitive) && entry.ProcParams == symbol)
      cb_DBLista->setCurrentIndex(cb_DBLista->count() - 1);
  }
  if (cb_DBLista->count() > 0 && !SelectedDB())
    cb_DBLista->setCurrentIndex(-1);
  FKatalogDanych = p.KatalogDanychDoZastosowania();
  c_AppDataInRegistry->setChecked(Checked(p.KatalogDanychAplikacjiInRegistryDoZastosowania(),
                                          p.KatalogDanychAplikacjiInRegistry()));
  c_UserProfileInRegistry->setChecked(
      Checked(p.KatalogUserProfileInRegistryDoZastosowania(), p.KatalogUserProfileInRegistry()));
  e_AppDataPath->setText(p.KatalogDanychAplikacjiDoZastosowania());
  e_FormsModulesPath->setText(p.KatalogModulowFormularzyDoZastosowania());
  e_UserProfilePath->setText(p.KatalogUserProfileDoZastosowania());
  // The registry wins when both places are set, so the two boxes, which exclude each other, are
  // never loaded as both ticked.
  const bool inRegistry = Checked(p.DictionaryInRegistryDoZastosowania(), p.DictionaryInRegistry());
  cDictionaryInRegistry->setChecked(inRegistry);
  cDictionaryInUserProfile->setChecked(
      !inRegistry &&
      Checked(p.DictionaryInUserProfileDoZastosowania(), p.DictionaryInUserProfile()));
  FParametryBazDanych = p.ParametryBazDanychDoZastosowania();
  // The values loaded into the window are compared with those in force. Changes saved earlier but
  // not yet applied therefore show up as modified from the start, and the button for dropping them
  // is available.
  FDBModify = !Same(FKatalogDanych, p.KatalogDanych(), Qt::CaseSensitive) ||
              c_AppDataInRegistry->isChecked() != p.KatalogDanychAplikacjiInRegistry() ||
              e_AppDataPath->text() != p.KatalogDanychAplikacji() ||
              e_FormsModulesPath->text() != p.KatalogModulowFormularzy() ||
              c_UserProfileInRegistry->isChecked() != p.KatalogUserProfileInRegistry() ||
              e_UserProfilePath->text() != p.KatalogUserProfile() ||
              cDictionaryInRegistry->isChecked() != p.DictionaryInRegistry() ||
              cDictionaryInUserProfile->isChecked() != p.DictionaryInUserProfile() ||
              !Same(library, p.DBManagerModuleName(), Qt::CaseInsensitive) ||
              symbol != p.DBManagerModuleDataBaseSymbol() ||
              FParametryBazDanych != p.ParametryBazDanych();
  // Remembers whether changes were already waiting when the window was loaded; reject needs this
  // to know what it may drop.
  FDBModifyOrg = FDBModify;
  UpdateEnabled();
}

void TApplicationParamsForm::LoadCardFileTab() {
  TParametryAplikacji& p = Params();
  FKartList.clear();
  if (TGlobalRec* rec = GlobalRec())
    rec->ScanDriverDLLs(u"Kart_Blankor"_s, FKartList);
  // Taken from the value in force, as card-file parameters have no pending counterpart here.
  // KartParametryClick edits this copy, and SaveCardFileTab writes it back.
  FParametryKartotek = p.ParametryKartotek();
  cb_KartLista->clear();
  // Row 0 stands for no card file, which puts the combo one ahead of FKartList: row 3 is
  // FKartList[2]. SelectedKart subtracts that one.
  cb_KartLista->addItem(u"bez kartotek"_s);
  cb_KartLista->setCurrentIndex(0);
  for (const TRDLLsList& entry : FKartList) {
    cb_KartLista->addItem(EntryText(entry));
    if (entry.DLLName == p.KartManagerModuleName() &&
        entry.ProcParams == p.KartManagerModuleSymbol())
      cb_KartLista->setCurrentIndex(cb_KartLista->count() - 1);
  }
  FKartModify = false;
  UpdateEnabled();
}

void TApplicationParamsForm::LoadProfileOptions() {
  store::IPelvor_UserProfile* u = FUserProfile.get();
  // Without a profile the widgets keep what they last showed, which does no harm because saving
  // needs the profile too.
  if (!u)
    return;
  cbFormatForCurrency->setCurrentIndex(
      u->GetCurrencySeparatorsForEditingSource() == TUserProfileSourceDefault::UPSD_Form ? 0 : 1);
  cUseThousandSeparatorInEditing->setChecked(u->GetUseThousandSeparatorInEditing());
  cbFormatForDate->setCurrentIndex(
      u->GetDateSeparatorAndFormatForEditingSource() == TUserProfileSourceDefault::UPSD_Form ? 0
                                                                                             : 1);
  cShowFieldInfoPanel->setChecked(u->GetShowFieldInfoPanel());
  cUpperCase->setChecked(u->GetUpperCaseOutputText());
  cAllwaysNullVisibleFormCurrency->setChecked(u->GetAlwaysNullVisibleInCurrencyResult());
  cAllwaysNullVisibleFormNumbers->setChecked(u->GetAlwaysNullVisibleInNumbersResult());
  cAutoHintEnable->setChecked(u->GetDictionaryAutoHint());
  eAutohintWordMinLen->setValue(u->GetDictionarySaveMinLengthWord());
  // The profile stores the refusal and the box shows the consent, so the value is inverted here
  // and again on saving. The box for asking before a download is handled the same way.
  cAutohintSave->setChecked(!u->GetDictionaryNoSaveWord());
  c_DownloadFormulList->setChecked(u->GetDownloadFormulList());
  c_DownloadAsk->setChecked(!u->GetDownloadFormulListNotAsk());
  c_DownloadAppNews->setChecked(u->GetDownloadNews());
  c_DownloadServiceNews->setChecked(u->GetDownloadServiceNews());
  c_UpdateFormsOffline->setChecked(u->GetUpdateFormsOffLine());
  UpdateEnabled();
}

void TApplicationParamsForm::SaveProfileOptions() {
  store::IPelvor_UserProfile* u = FUserProfile.get();
  if (!u)
    return;
  // Relies on the combo's item order and on the enum's numbers matching it.
  u->SetCurrencySeparatorsForEditingSource(
      TUserProfileSourceDefault(cbFormatForCurrency->currentIndex()));
  u->SetUseThousandSeparatorInEditing(cUseThousandSeparatorInEditing->isChecked());
  u->SetDateSeparatorAndFormatForEditingSource(
      TUserProfileSourceDefault(cbFormatForDate->currentIndex()));
  u->SetShowFieldInfoPanel(cShowFieldInfoPanel->isChecked());
  u->SetUpperCaseOutputText(cUpperCase->isChecked());
  u->SetAlwaysNullVisibleInCurrencyResult(cAllwaysNullVisibleFormCurrency->isChecked());
  u->SetAlwaysNullVisibleInNumbersResult(cAllwaysNullVisibleFormNumbers->isChecked());
  u->SetDictionaryAutoHint(cAutoHintEnable->isChecked());
  u->SetDictionarySaveMinLengthWord(eAutohintWordMinLen->value());
  u->SetDictionaryNoSaveWord(!cAutohintSave->isChecked());
  u->SetDownloadFormulList(c_DownloadFormulList->isChecked());
  u->SetDownloadFormulListNotAsk(!c_DownloadAsk->isChecked());
  u->SetDownloadNews(c_DownloadAppNews->isChecked());
  u->SetDownloadServiceNews(c_DownloadServiceNews->isChecked());
  // The same box also governs the question for news, so one tick writes two options. Loading reads
  // only the form-list option, and a differing news value is brought into line at the next save.
  u->SetDownloadNewsNotAsk(!c_DownloadAsk->isChecked());
  u->SetUpdateFormsOffLine(c_UpdateFormsOffline->isChecked());
  u->Flush();
}

// Points into FDBList, so the result is good only until LoadDatabaseTab refills the list. No
// selection gives null.
const TRDLLsList* TApplicationParamsForm::SelectedDB() const {
  const int i = cb_DBLista->currentIndex();
  return i >= 0 && i < int(FDBList.size()) ? &FDBList[i] : nullptr;
}

// Row 0, no card file, becomes -1 here and gives null, just as an empty selection does.
const TRDLLsList* TApplicationParamsForm::SelectedKart() const {
  const int i = cb_KartLista->currentIndex() - 1;
  return i >= 0 && i < int(FKartList.size()) ? &FKartList[i] : nullptr;
}

// Derives all states afresh from the widgets and lists, so handlers can call it after any change,
// in any order, and repeated calls are harmless.
void TApplicationParamsForm::UpdateEnabled() {
  // Copying needs a selected target and at least one other entry to copy from.
  b_Kopiuj->setEnabled(SelectedDB() && FDBList.size() > 1);
  const IntfPtr<IKartManager_Intf> kart =
      SelectedKart() && GlobalRec() ? GlobalRec()->GetKartManager() : nullptr;
  b_KartParametry->setEnabled(kart && (kart->GetCapabilities() & 4) != 0);
  const bool appData = !c_AppDataInRegistry->isChecked();
  e_AppDataPath->setEnabled(appData);
  b_AppDataPath->setEnabled(appData);
  // The profile folder can be left out only when neither the profile nor the dictionary needs it.
  // With the profile in the registry but the dictionary kept in the profile, the field stays
  // editable.
  const bool profile =
      !(c_UserProfileInRegistry->isChecked() && !cDictionaryInUserProfile->isChecked());
  e_UserProfilePath->setEnabled(profile);
  b_UserProfilePath->setEnabled(profile);
  cAutohintSave->setEnabled(cAutoHintEnable->isChecked());
  eAutohintWordMinLen->setEnabled(cAutoHintEnable->isChecked());
  b_SkasujZmiany->setEnabled(FDBModify);
}

void TApplicationParamsForm::FolderLeft(QLineEdit& Field, const QString& Default,
                                        const QString& Current) {
  // An emptied field falls back to the default. Other text is made absolute and cleaned, so
  // "C:/a/../b" becomes "C:/b" and a relative path is resolved against the working directory.
  if (Field.text().trimmed().isEmpty()) {
    Field.setText(Default);
  } else {
    Field.setText(QDir::cleanPath(QFileInfo(Field.text()).absoluteFilePath()));
  }
  // The flag is only raised here: going back to the current folder does not lower it, as other
  // changes may have set it.
  if (Field.text() != Current)
    FDBModify = true;
  UpdateEnabled();
}

void TApplicationParamsForm::ChooseFolder(QLineEdit& Field, const QString& Title) {
  QString chosen = ChooseFolderSlot()(this, Title, Field.text());
  // An empty result means that the picker was cancelled, and the field stays as it was.
  if (chosen.isEmpty())
    return;
  // A replaced picker may return a file; the folder holding it is taken then.
  if (QFileInfo(chosen).isFile())
    chosen = QFileInfo(chosen).absolutePath();
  if (chosen != Field.text()) {
    Field.setText(chosen);
    FDBModify = true;
    UpdateEnabled();
  }
}

void TApplicationParamsForm::DBEntryChosen() {
  if (const TRDLLsList* entry = SelectedDB())
    CheckDriverVersion(entry->Version, QString::fromUtf16(kMinimumDBDriverVersion),
                       u"Program wymaga modułu bazy danych w wersji nie mniejszej od %1!"_s,
                       u"\n\nCzy pobrać instalator najnowszej wersji modułów baz danych?"_s);
  // Reached whatever the user answered about the version: the check informs, and the chosen entry
  // stays selected.
  FDBModify = true;
  UpdateEnabled();
}

void TApplicationParamsForm::KartEntryChosen() {
  if (const TRDLLsList* entry = SelectedKart())
    CheckDriverVersion(entry->Version, QString::fromUtf16(kMinimumKartDriverVersion),
                       u"Program wymaga modułu dostępu do kartotek w wersji nie mniejszej od %1!"_s,
                       u"\n\nCzy pobrac instalator najnowszych wersji karotek?"_s);
  FKartModify = true;
  UpdateEnabled();
}

void TApplicationParamsForm::DBParametryClick() {
  const TRDLLsList* entry = SelectedDB();
  TGlobalRec* rec = GlobalRec();
  if (!entry || !rec)
    return;
  const QString id =
      TParametryAplikacji::MakeIdParametryBazyDanych(entry->DLLName, entry->ProcParams);
  platform::TStringList working;
  working.SetText(FParametryBazDanych);
  // An entry in the working text wins over the stored parameters, so parameters edited earlier in
  // this window are shown again when it is reopened. If both are empty, the driver's window starts
  // with the present data folder.
  QString params =
      working.IndexOfName(id) >= 0 ? working.Values(id) : Params().ParametryBazyDanych(id);
  if (params.isEmpty())
    params = kDBTabKey + u'=' + FKatalogDanych;
  // Held in a local for the whole call, because db below only borrows the pointer.
  const IntfPtr<IInterface> manager = rec->OpenDBManagerFor(entry->DLLName, entry->ProcParams);
  store::IPelvor_DBManager* db = StoreOf(manager);
  if (!db || !db->OpenParamsWindow(this, params, true))
    return;
  // The driver's window may have moved the data folder. That value is saved apart from the
  // driver's parameters, so it is copied into FKatalogDanych; a missing or empty key leaves the
  // old folder.
  const QString folder = ListValue(params, kDBTabKey);
  if (!folder.isEmpty() && folder != FKatalogDanych) {
    FKatalogDanych = folder;
    FDBModify = true;
  }
  // A driver without an entry reads as empty here, so its parameters are recorded even if the user
  // changed nothing in them. All of this stays in members until the dialog is saved.
  if (!entry->DLLName.isEmpty() && working.Values(id) != params) {
    working.SetValues(id, params);
    FParametryBazDanych = working.Text();
    FDBModify = true;
  }
  UpdateEnabled();
}

void TApplicationParamsForm::KartParametryClick() {
  const TRDLLsList* entry = SelectedKart();
  TGlobalRec* rec = GlobalRec();
  if (!entry || !rec)
    return;
  const QString id =
      TParametryAplikacji::MakeIdParametryKartoteki(entry->DLLName, entry->ProcParams);
  platform::TStringList working;
  working.SetText(FParametryKartotek);
  const QString params =
      working.IndexOfName(id) >= 0 ? working.Values(id) : Params().ParametryKartoteki(id);
  const IntfPtr<IKartManager_Intf> kart =
      rec->OpenKartManagerFor(entry->DLLName, entry->ProcParams);
  if (!kart)
    return;
  // The window gets the address of the string and may put another one in its place. TakeBSTR is
  // called before the result is looked at, so the string is taken back after a cancel as well.
  BSTR text = platform::ToBSTR(params);
  const bool changed = kart->ParamsWindow(uintptr_t(winId()), &text, 0);
  const QString returned = platform::TakeBSTR(text);
  if (changed && working.Values(id) != returned) {
    working.SetValues(id, returned);
    FParametryKartotek = working.Text();
    FKartModify = true;
  }
  UpdateEnabled();
}

void TApplicationParamsForm::BuildCopyMenu() {
  const TRDLLsList* target = SelectedDB();
  if (!target) {
    core::AppMessageBox(u"Nie wybrano bazy docelowej"_s, u"Kopiowanie z innej bazy danych."_s,
                        platform::MB_OK | platform::MB_ICONINFORMATION);
    return;
  }
  // The old actions go together with their handlers, which refer to entries of an earlier build of
  // the menu.
  pm_Kopiuj->clear();
  const QString currentLibrary = Params().DBManagerModuleName();
  const QString currentSymbol = Params().DBManagerModuleDataBaseSymbol();
  for (const TRDLLsList& entry : FDBList) {
    // Comparing addresses is enough, since target points into this same list.
    if (&entry == target)
      continue;
    // Marks the database in force, which need not be the one selected in the combo.
    const bool current = Same(entry.DLLName, currentLibrary, Qt::CaseInsensitive) &&
                         entry.ProcParams == currentSymbol;
    QAction* item = pm_Kopiuj->addAction(current ? u"<bieżący> "_s + entry.Caption : entry.Caption);
    // The handler keeps a reference into FDBList and not a copy, so the list must not be reloaded
    // between building the menu and choosing from it.
    core::GuardedConnect(item, &QAction::triggered, this, [this, &entry] { CopyFrom(entry); });
  }
  if (pm_Kopiuj->isEmpty()) {
    core::AppMessageBox(u"Brak baz danych innego rodzaju"_s, u"Kopiowanie z innej bazy danych."_s,
                        platform::MB_OK | platform::MB_ICONINFORMATION);
    return;
  }
  pm_Kopiuj->popup(b_Kopiuj->mapToGlobal(QPoint(0, b_Kopiuj->height())));
}

void TApplicationParamsForm::CopyFrom(const TRDLLsList& Source) {
  const TRDLLsList* target = SelectedDB();
  TGlobalRec* rec = GlobalRec();
  if (!target || !rec)
    return;
  platform::TStringList working;
  working.SetText(FParametryBazDanych);
  IntfPtr<IInterface> managers[2];
  // Index 0 is the source and 1 the target, and the import below depends on that order.
  const TRDLLsList* entries[2] = {&Source, target};
  for (int i = 0; i < 2; ++i) {
    const QString id =
        TParametryAplikacji::MakeIdParametryBazyDanych(entries[i]->DLLName, entries[i]->ProcParams);
    // Parameters edited in this window but not yet saved are put into Params() before the manager
    // for that entry is opened. Entries without any leave the stored parameters alone.
    if (!working.Values(id).isEmpty())
      Params().SetParametryBazyDanych(id, working.Values(id));
    managers[i] = rec->OpenDBManagerFor(entries[i]->DLLName, entries[i]->ProcParams);
  }
  // If either side cannot be opened, nothing is copied and no result message appears.
  if (!managers[0] || !managers[1])
    return;
  TCopyProgressWindow progress(this);
  progress.SetText(
      u"Kopiowanie danych z:\n\n%1\n\ndo:\n\n%2"_s.arg(Source.Caption, target->Caption));
  // The window's messages are pumped during the copy: only "Przerwij" may
  // be pressed meanwhile.
  progress.setWindowModality(Qt::ApplicationModal);
  // Shown and not executed, because ImportFrom does its work within this very call and reports to
  // the window meanwhile. The window is only hidden afterwards, as its counters and errors are
  // still read for the result message.
  progress.show();
  const bool copied = StoreOf(managers[1])->ImportFrom(StoreOf(managers[0]), &progress);
  progress.hide();
  TellCopyResult(copied, progress);
}

void TApplicationParamsForm::SkasujZmianyClick() {
  TParametryAplikacji& p = Params();
  p.SetKatalogDanychDoZastosowania(QString());
  p.SetKatalogDanychAplikacjiDoZastosowania(QString());
  p.SetKatalogModulowFormularzyDoZastosowania(QString());
  p.SetKatalogUserProfileDoZastosowania(QString());
  // For these four flags -1 is the value that Checked takes as nothing pending; 0 would mean a
  // pending "off".
  p.SetKatalogDanychAplikacjiInRegistryDoZastosowania(-1);
  p.SetKatalogUserProfileInRegistryDoZastosowania(-1);
  p.SetDictionaryInRegistryDoZastosowania(-1);
  p.SetDictionaryInUserProfileDoZastosowania(-1);
  p.SetDBManagerModuleNameDoZastosowania(u"/"_s);
  p.SetDBManagerModuleDataBaseSymbolDoZastosowania(QString());
  p.SetParametryBazDanychDoZastosowania(QString());
  // Refills the widgets and members, so edits made in this window since it opened are dropped too,
  // and FDBModify is worked out again.
  LoadDatabaseTab();
}

void TApplicationParamsForm::ProxyClick() {
  // Declared before the window that receives its address, and so destroyed after it.
  core::TKemoLIBInternetSettings settings;
  settings.SetAsString(Params().InternetSettings());
  core::TKemoLIBInternetSettingsForm window(this);
  window.SetInternetSettings(&settings);
  if (window.exec() != QDialog::Accepted)
    return;
  const QByteArray text = window.InternetSettings().asString();
  // Takes effect on accepting the proxy window, independently of this dialog's save button;
  // cancelling the settings dialog later does not restore the former proxy.
  Params().SetInternetSettings(text);
  // The getter may be unset and may also return nothing; in both cases only the application
  // parameters are updated.
  if (modules::FormsManagerGetter)
    if (const auto forms = modules::FormsManagerGetter())
      forms->SetInternetSettings(QString::fromLocal8Bit(text));
}

// Checking has a side effect: mkpath creates missing folders and also succeeds for existing ones.
// The first bad folder ends the check, and those created before it remain. All three are checked,
// even a field disabled because its data goes to the registry.
bool TApplicationParamsForm::FoldersValid() {
  const std::pair<QLineEdit*, QString> folders[] = {
      {e_AppDataPath, u"danych aplikacji"_s},
      {e_FormsModulesPath, u"spisu dostępnych formularzy"_s},
      {e_UserProfilePath, u"danych profilu użytkownika"_s}};
  for (const auto& [field, what] : folders) {
    const QString path = field->text().trimmed();
    QString error;
    if (path.isEmpty())
      error = u"Ścieżka folderu %1 nie może być pusta"_s.arg(what);
    else if (path.contains(u'\n') || path.contains(u'\r'))
      error = u"Ścieżka folderu %1 nie może zawierać znaku końca wiersza."_s.arg(what);
    else if (!QDir().mkpath(path))
      error = u"Nie można utworzyć folderu %1:\n\n\"%2\"\n\nProszę wybrać właściwy folder."_s.arg(
          what, path);
    if (error.isEmpty())
      continue;
    core::MessageBoxByIcon(error, platform::MB_OK | platform::MB_ICONERROR);
    // The page is brought to the front first, because a field on a page that is not shown could
    // not visibly take the focus.
    Tabs->setCurrentWidget(tsBazaDanych);
    field->setFocus();
    return false;
  }
  return true;
}

void TApplicationParamsForm::ZapamietajClick() {
  // Card-file settings opened alone hide this page, and its folders are then neither checked nor
  // created.
  const bool databaseTab = Tabs->isTabVisible(Tabs->indexOf(tsBazaDanych));
  if (databaseTab && !FoldersValid())
    return;
  const bool tellRestart = databaseTab && FDBModify && FShowMessages;
  // A failed save returns before the restart notice and before accept, so the user is not told of
  // changes that were not stored.
  if (!Saved())
    return;
  if (tellRestart)
    core::MessageBoxByIcon(
        u"Aby zmiany w \"Bazie danych\" były aktywne należy zamknąć i ponownie uruchomić program"_s,
        platform::MB_OK | platform::MB_ICONINFORMATION);
  accept();
}

void TApplicationParamsForm::SaveDatabaseTab() {
  TParametryAplikacji& p = Params();
  // Writes a pending value only where the window differs from the value in force. If the folder in
  // force is "C:/a" and the field says "C:/b", then "C:/b" is written and FDBModify is raised;
  // with "C:/a" in the field nothing is written.
  auto pendingString = [this](const QString& value, const QString& current, auto write) {
    if (value != current) {
      write(value);
      FDBModify = true;
    }
  };
  // The same cleaning as in FolderLeft, needed again because a folder set by the picker does not
  // pass through that handler.
  auto full = [](const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  };
  pendingString(FKatalogDanych, p.KatalogDanych(),
                [&p](const QString& v) { p.SetKatalogDanychDoZastosowania(v); });
  if (c_AppDataInRegistry->isChecked() != p.KatalogDanychAplikacjiInRegistry()) {
    p.SetKatalogDanychAplikacjiInRegistryDoZastosowania(c_AppDataInRegistry->isChecked());
    FDBModify = true;
  }
  pendingString(full(e_AppDataPath->text()), p.KatalogDanychAplikacji(),
                [&p](const QString& v) { p.SetKatalogDanychAplikacjiDoZastosowania(v); });
  pendingString(full(e_FormsModulesPath->text()), p.KatalogModulowFormularzy(),
                [&p](const QString& v) { p.SetKatalogModulowFormularzyDoZastosowania(v); });
  if (c_UserProfileInRegistry->isChecked() != p.KatalogUserProfileInRegistry()) {
    p.SetKatalogUserProfileInRegistryDoZastosowania(c_UserProfileInRegistry->isChecked());
    FDBModify = true;
  }
  // Both flags are written even if just one differs, so that a pending choice for one place is not
  // combined with an old setting for the other.
  if (cDictionaryInRegistry->isChecked() != p.DictionaryInRegistry() ||
      cDictionaryInUserProfile->isChecked() != p.DictionaryInUserProfile()) {
    p.SetDictionaryInRegistryDoZastosowania(cDictionaryInRegistry->isChecked());
    p.SetDictionaryInUserProfileDoZastosowania(cDictionaryInUserProfile->isChecked());
    FDBModify = true;
  }
  pendingString(full(e_UserProfilePath->text()), p.KatalogUserProfile(),
                [&p](const QString& v) { p.SetKatalogUserProfileDoZastosowania(v); });
  // An empty text is not written, so an unfilled copy cannot wipe the parameters in force.
  if (!FParametryBazDanych.isEmpty() && FParametryBazDanych != p.ParametryBazDanych()) {
    p.SetParametryBazDanychDoZastosowania(FParametryBazDanych);
    FDBModify = true;
  }
  // Without a selection the driver in force is left alone. Library and symbol are compared
  // separately, so switching between two symbols of one library writes the symbol alone.
  if (const TRDLLsList* entry = SelectedDB()) {
    if (!Same(entry->DLLName, p.DBManagerModuleName(), Qt::CaseInsensitive)) {
      p.SetDBManagerModuleNameDoZastosowania(entry->DLLName);
      FDBModify = true;
    }
    if (entry->ProcParams != p.DBManagerModuleDataBaseSymbol()) {
      p.SetDBManagerModuleDataBaseSymbolDoZastosowania(entry->ProcParams);
      FDBModify = true;
    }
  }
  // One flush after all the setters; an exception from it ends in Saved, which discards the
  // changes and keeps the window open.
  p.Flush();
}

void TApplicationParamsForm::SaveCardFileTab() {
  TParametryAplikacji& p = Params();
  bool changed = false;
  if (!FParametryKartotek.isEmpty() && FParametryKartotek != p.ParametryKartotek()) {
    p.SetParametryKartotek(FParametryKartotek);
    changed = true;
  }
  // No entry means that "bez kartotek" is chosen, and the names are cleared below; this differs
  // from the database tab, where no selection changes nothing.
  if (const TRDLLsList* entry = SelectedKart()) {
    if (!Same(entry->DLLName, p.KartManagerModuleName(), Qt::CaseInsensitive) ||
        !Same(entry->ProcParams, p.KartManagerModuleSymbol(), Qt::CaseInsensitive)) {
      p.SetKartManagerModuleName(entry->DLLName);
      p.SetKartManagerModuleSymbol(entry->ProcParams);
      changed = true;
    }
  } else if (!p.KartManagerModuleName().isEmpty() || !p.KartManagerModuleSymbol().isEmpty()) {
    // Has to be worked out before the next line empties the name it looks at.
    changed = changed || !p.KartManagerModuleName().isEmpty();
    p.SetKartManagerModuleName(QString());
    p.SetKartManagerModuleSymbol(QString());
  }
  p.Flush();
  // The manager is released only when something changed, and only after the new names and
  // parameters have been flushed.
  if (changed && GlobalRec())
    GlobalRec()->KartManagerFree();
}

// Also reached through Escape and the window's close button. Pending driver parameters are dropped
// only if nothing was pending at load; otherwise they may belong to an earlier saved change and
// are kept.
void TApplicationParamsForm::reject() {
  if (!FDBModifyOrg)
    Params().SetParametryBazDanychDoZastosowania(QString());
  QDialog::reject();
}

void TApplicationParamsForm::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Shift+Tab arrives as Key_Backtab, which is why the direction is taken from the key and
  // not from the Shift modifier.
  if (event->modifiers() & Qt::ControlModifier &&
      (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
    const int step = event->key() == Qt::Key_Backtab ? -1 : 1;
    int i = Tabs->currentIndex();
    // Skips hidden pages and wraps at both ends; adding the count keeps the remainder from going
    // negative, so stepping back from page 0 of 6 gives (0 - 1 + 6) % 6 = 5. The loop is bounded
    // by the count, and with one visible page it comes back to that page.
    for (int n = 0; n < Tabs->count(); ++n) {
      i = (i + step + Tabs->count()) % Tabs->count();
      if (Tabs->isTabVisible(i))
        break;
    }
    Tabs->setCurrentIndex(i);
    return;
  }
  // Other keys go to the base class, which gives Enter and Escape their usual dialog meaning.
  QDialog::keyPressEvent(event);
}

namespace {

// One instance, made on first use and kept.
TApplicationParamsForm& ParamsForm() {
  // The window is a child of whatever was active at first use and is deleted along with it.
  // QPointer turns null then, and the next call makes a new window instead of using a dead one.
  static QPointer<TApplicationParamsForm> form;
  if (!form)
    form = new TApplicationParamsForm(QApplication::activeWindow());
  return *form;
}

}  // namespace

// Registers the three ways of opening the settings with the code that asks for them; no window is
// created until one is called. The choice's fields are passed by reference and filled directly by
// ShowApplicationParams. The database dialog opened this way gives no restart notice, and the
// owner widgets passed in are ignored.
void InstallApplicationParamsForm() {
  SetApplicationParamsDialog([](QWidget*, const QString& UserID, TApplicationParamsChoice& Choice) {
    return ParamsForm().ShowApplicationParams(
        UserID, Choice.UpdateFormListNow, Choice.UpdateFormsOfflineNow, Choice.ApplyInOpenForms);
  });
  SetDatabaseParamsDialog([](QWidget*) { return ParamsForm().ShowDatabaseParams(false); });
  dialogs::SetShowCardFileParams(
      [](const QString& UserID) { return ParamsForm().ShowCardFileParams(UserID); });
}

}  // namespace blankor::shell
