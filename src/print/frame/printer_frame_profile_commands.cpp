// The frame's profile commands: choosing a profile, the printer's own setup
// dialog, resetting the profile and its forms' setups, the printer
// orientation, and storing and loading the forms' print setups.
#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"
#include "print/frame/printer_frame.h"
#include "print/frame/profile_editor_form.h"
#include "print/frame/sheet_settings_column.h"
#include "print/profiles/print_setups.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// About as many characters as the profile list shows.
constexpr int kMenuNameChars = 60;

}  // namespace

// Builds the profile menus and carries out their commands on the print profiles, the printer and
// the pages list. A command usually changes FProfiles, the printer or the options first, then
// calls UpdateFrame to bring the controls in line and RepaintViewer to redraw the preview. The
// forms' print setups are stored under the form set, the profile ID and the two-page flag
// together, so saving, loading and deleting must run with the viewer in the mode meant. Delete
// menus are filled only when they open.
void TGorv2VCLCustomPrinterFrame::BuildProfileMenu() {
  ProfileMenu = new QMenu(this);
  ProfileMenu->setObjectName(u"ProfileMenu"_s);
  m_ProfileNew =
      ProfileMenu->addAction(u"Nowy profil drukowania"_s, this, [this] { NewProfileClick(); });
  m_ProfileEdit =
      ProfileMenu->addAction(u"Edytuj aktualny profil"_s, this, [this] { EditProfileClick(); });
  m_ProfileDelete = ProfileMenu->addMenu(u"Usuń profil"_s);
  QMenu* profile = MainMenu1->addMenu(u"&Profil"_s);
  // Items that lead to a control focus it in yellow.
  QAction* printers = profile->addAction(u"Wybierz profil drukowania"_s, this,
                                         [this] { TSheetSettingsColumn::FocusMarked(c_Printers); });
  printers->setStatusTip(u"Wybór drukarki lub pliku PDF."_s);
  m2_ProfileEdit =
      profile->addAction(u"Edytuj wybrany profil"_s, this, [this] { EditProfileClick(); });
  m2_ProfileDelete = profile->addMenu(u"Usuń profil"_s);
  for (QMenu* menu : {m_ProfileDelete, m2_ProfileDelete})
    core::GuardedConnect(menu, &QMenu::aboutToShow, this, [this, menu] { FillDeleteMenu(menu); });
  m_PrinterSetup = profile->addAction(u"Ustawienia drukarki wybranego profilu"_s, this,
                                      [this] { PrinterSetupClick(); });
  Resetujustawieniaaktualnegoprofilu1 =
      profile->addAction(u"Resetuj ustawienia aktualnego profilu i formularzy"_s, this,
                         [this] { ResetProfileSettings(); });
  profile->addSeparator();
  m_portrait = profile->addAction(u"Orientacja wydruku - pionowa"_s, this,
                                  [this] { SetOrientation(TPrinterOrientation::poPortrait); });
  m_landscape = profile->addAction(u"Orientacja wydruku - pozioma"_s, this,
                                   [this] { SetOrientation(TPrinterOrientation::poLandscape); });
  profile->addAction(u"Drukowane warstwy"_s, this,
                     [this] { TSheetSettingsColumn::FocusMarked(cb_Layers); });
  QMenu* pages = profile->addMenu(u"Układ stron do drukowania"_s);
  m_PagesToPrint = pages->addAction(u"Edycja stron do druku"_s, this,
                                    [this] { TSheetSettingsColumn::FocusMarked(e_Pages); });
  m_DualModePage = pages->addAction(u"Dwie strony razem"_s, this,
                                    [this] { SetDualMode(!PrintDocumentViewer->DualPagesMode()); });
  m_OddFirst = pages->addAction(u"Najpierw nieparzyste"_s, this,
                                [this] { SetOddFirst(!Options().OddFirstPrint); });
  m_EvenInReverseOrder = pages->addAction(u"Parzyste w odwrotnej kolejności"_s, this, [this] {
    SetEvenReversed(!Options().EvenInReverseOrderPrint);
  });
  m_StopPages = pages->addAction(u"Stop po każdej stronie"_s, this, [this] {
    SetStopPages(c_StopPages->checkState() != Qt::Checked);
  });
  for (QAction* item :
       {m_portrait, m_landscape, m_DualModePage, m_OddFirst, m_EvenInReverseOrder, m_StopPages})
    item->setCheckable(true);
  profile->addSeparator();
  m2_Apply = profile->addAction(u"Zapamiętaj ustawienia"_s, this, [this] { ApplySettings(); });
}

// Rebuilds the menu from the profiles as they are at this opening, so a name added or deleted
// since the last one needs no separate update.
void TGorv2VCLCustomPrinterFrame::FillDeleteMenu(QMenu* Menu) {
  Menu->clear();
  const qsizetype index = FProfiles.ProfileIndex();
  const QString current = index >= 0 ? FProfiles.DisplayName(index) : QString();
  const QStringList names = FProfiles.UserProfileNames();
  if (names.isEmpty())
    Menu->addAction(u"- Brak profili do usunięcia -"_s)->setEnabled(false);
  // A long name is cut with "…" as in the profile list, whole in its tool tip.
  const QFontMetrics metrics(Menu->font());
  Menu->setToolTipsVisible(true);
  // Each action captures its name by value, because it is triggered after this loop and the local
  // list are gone. The whole name goes to DeleteProfile, even where the menu shows a shortened
  // one.
  for (const QString& name : names) {
    QAction* item = Menu->addAction(
        metrics.elidedText(name, Qt::ElideRight, metrics.averageCharWidth() * kMenuNameChars), this,
        [this, name] {
          FProfiles.DeleteProfile(name);
          UpdateFrame();
        });
    item->setToolTip(name);
    item->setCheckable(true);
    // The mark only shows which profile is current; a click on a marked item deletes it like the
    // others.
    item->setChecked(name == current);
  }
}

void TGorv2VCLCustomPrinterFrame::NewProfileClick() {
  const TRProfileInfo* current = FProfiles.GetRProfileInfo(FProfiles.ProfileIndex());
  // The unique_ptr deletes the dialog on each way out. The frame is its parent too, but a deleted
  // child leaves its parent's list, so it is not deleted twice.
  const std::unique_ptr<TGorv2VCLProfileEditorForm> editor(CreateProfileEditor(FProfiles, this));
  // The PDF entry is not compared.
  const int preselected = current != nullptr ? editor->IndexOfPrinterID(current->PrinterID, 1) : -1;
  // Index -1 clears the combo box, so without a matching printer the user has to choose one before
  // OK closes the dialog.
  editor->c_Printers->setCurrentIndex(preselected);
  editor->e_ProfileName->setText(FProfiles.ProposedNewName(
      preselected >= 0 ? editor->c_Printers->itemText(preselected) : QString()));
  editor->setWindowTitle(u"Tworzenie nowego profilu drukowania"_s);
  // The printer is checked again after Execute, since a hook can return true without passing
  // through b_OKClick, and the pointer is dereferenced below.
  if (!editor->Execute() || editor->ChosenPrinter() == nullptr)
    return;
  FProfiles.NewProfile(editor->e_ProfileName->text(), *editor->ChosenPrinter());
  UpdateFrame();
}

// Works only on a current profile that is not Simple; otherwise it returns before a dialog is
// made.
void TGorv2VCLCustomPrinterFrame::EditProfileClick() {
  const qsizetype index = FProfiles.ProfileIndex();
  const TRProfileInfo* current = FProfiles.GetRProfileInfo(index);
  if (current == nullptr || current->Simple)
    return;
  const std::unique_ptr<TGorv2VCLProfileEditorForm> editor(CreateProfileEditor(FProfiles, this));
  // The search starts at entry 0 here, unlike for a new profile, so the PDF entry can be
  // preselected as well.
  editor->c_Printers->setCurrentIndex(editor->IndexOfPrinterID(current->PrinterID));
  editor->e_ProfileName->setText(FProfiles.DisplayName(index));
  editor->setWindowTitle(u"Edycja profilu drukowania"_s);
  if (!editor->Execute() || editor->ChosenPrinter() == nullptr)
    return;
  FProfiles.EditProfile(editor->e_ProfileName->text(), *editor->ChosenPrinter());
  UpdateFrame();
  RepaintViewer(true);
}

// Does nothing when Index has no profile. Otherwise the profile is made current by its ID, not by
// its place in the list.
void TGorv2VCLCustomPrinterFrame::ChooseProfile(int Index) {
  const TRProfileInfo* info = FProfiles.GetRProfileInfo(Index);
  if (info == nullptr)
    return;
  FProfiles.SetProfileID(info->ID);
  // Cleared before UpdateFrame, so the refresh for the new profile already runs with the flag
  // down.
  FAnyPagesArrange = false;
  UpdateFrame();
  RepaintViewer(true);
}

void TGorv2VCLCustomPrinterFrame::SetOrientation(TPrinterOrientation Value) {
  // A refresh that sets the orientation controls can land here; returning keeps it from changing
  // the printer.
  if (IsUpdateFrame)
    return;
  TKEMOLIBCustomPrinter* printer = Printer();
  if (printer != nullptr) {
    // The new orientation is tried out for real: the old one is remembered, the sheet turned and
    // the viewer updated, and only then can PageOffSheet answer for the turned sheet.
    const TPrinterOrientation before = printer->GetOrientation();
    printer->SetOrientation(Value);
    UpdateAndRepaint(false);
    if (PrintDocumentViewer->PageOffSheet()) {
      // The turned sheet would leave the page wholly off it.
      printer->SetOrientation(before);
      // Viewer and controls return to the old orientation before the message opens, so the user
      // does not read it over a rejected layout.
      RepaintViewer(true);
      UpdateFrame();
      core::MessageBoxByIcon(
          u"Na kartce ułożonej %1 rysunek strony znalazłby się całkiem poza kartką. Zmniejsz "
          "przesunięcie lub skalę."_s.arg(Value == TPrinterOrientation::poLandscape ? u"poziomo"_s
                                                                                    : u"pionowo"_s),
          platform::MB_OK | platform::MB_ICONWARNING);
      return;
    }
  }
  RepaintViewer(true);
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::PrinterSetupClick() {
  TKEMOLIBCustomPrinter* printer = Printer();
  TRProfileInfo* profile = FProfiles.GetRProfileInfo(FProfiles.ProfileIndex());
  if (printer == nullptr || profile == nullptr)
    return;
  // The dialog starts from the copies and collation now shown in the frame, not from what the
  // printer last held.
  printer->SetCopies(e_CopiesCount->value());
  printer->SetCollate(c_Collate->isChecked());
  if (!printer->SetupDialogExecute(this))
    return;
  // A user profile moves to the chosen device; a built-in one is the
  // device's own profile.
  if (profile->ID != profile->PrinterID)
    profile->PrinterID = printer->GetID();
  else
    FProfiles.SetProfileID(printer->GetID());
  // Say P2 was chosen in the dialog. A user profile U on P1 stays current with its PrinterID now
  // P2, while the built-in profile P1 gives way to the one whose ID is P2. The list is filled
  // again after either change.
  FillProfiles();
  // Printer() is asked again instead of using the local pointer, as the current profile may now
  // lead to another device.
  Options().CopiesNum = Printer()->GetCopies();
  Options().CopiesCollate = Printer()->GetCollate();
  UpdateFrame();
  RepaintViewer(true);
  FProfiles.SaveProfile();
  // The sheet chosen stays; the job is refused until the page is on it.
  if (const int32_t off = PageOffItsSheet(); off != 0)
    TellPageOffSheet(off);
}

// Both page modes, ending in single-page mode.
void TGorv2VCLCustomPrinterFrame::ResetProfileSettings() {
  // Pending input in the pages edit is dealt with before the lists are cleared, not in the middle
  // of the reset.
  CommitPagesEdit();
  const TDataTransfer transfer(OnDataTransfer, this);
  // Two-page mode goes first, so the second pass leaves the viewer in single-page mode, in
  // agreement with DualPageMode set to false below.
  for (const bool dual : {true, false}) {
    PrintDocumentViewer->SetDualPagesMode(dual);
    PrintDocumentViewer->ClearBasicPagesSetup();
    FPages.SetPagesToPrint({});
    FNewPagesSetup.Clear();
    FProfiles.SetProfileData({});
    FProfiles.SaveProfile();
    // Set again after the profile data was emptied and saved, so that the deletion and the rebuild
    // run in the mode of this pass. The same value goes into the key of the setups to delete.
    PrintDocumentViewer->SetDualPagesMode(dual);
    if (FFormuls != nullptr && transfer.Assigned())
      DeletePrintSetups({*FFormuls, FProfiles.ProfileID(), dual, transfer}, FPages.FormulDataIndex);
    FPages.SetPagesToPrint({});
    RebuildPagesSetup(true);
  }
  // The option is set before TakeUpOptions applies the options. The order is then arranged, the
  // setup rebuilt from it, and only after that is the visible page brought within the new last
  // page.
  Options().DualPageMode = false;
  TakeUpOptions();
  FPages.ArrangeOrderPages(true);
  RebuildPagesSetup(true);
  MoveVisibleWithinLastPage();
  UpdateFrame();
  RepaintViewer(true);
}

// The profile is saved even when no forms are set; the print setups need FFormuls and are skipped
// without it.
void TGorv2VCLCustomPrinterFrame::SaveSettings() {
  FProfiles.SaveProfile();
  if (FFormuls == nullptr)
    return;
  const TDataTransfer transfer(OnDataTransfer, this);
  const bool dual = PrintDocumentViewer->DualPagesMode();
  SavePrintSetups(PrintDocumentViewer->BasicPagesSetup(),
                  {*FFormuls, FProfiles.ProfileID(), dual, transfer}, FPages.FormulDataIndex);
}

// FFormuls must be set before the call, as it is dereferenced here. The key is put together as in
// SaveSettings, so setups stored in one page mode are not asked for in the other.
void TGorv2VCLCustomPrinterFrame::LoadSetups(bool NoDataLoad) {
  const TDataTransfer transfer(OnDataTransfer, this);
  const bool dual = PrintDocumentViewer->DualPagesMode();
  const QStringList problems =
      LoadPrintSetups(PrintDocumentViewer->BasicPagesSetup(),
                      {*FFormuls, FProfiles.ProfileID(), dual, transfer}, NoDataLoad);
  ReportProblems(problems);
}

// A damaged text stays unread at every rebuild; the user hears of it once.
void TGorv2VCLCustomPrinterFrame::ReportProblems(QStringList Problems) {
  // Problems is the function's own copy, so the caller's list stays whole. With A already
  // reported, a list of A and B shrinks to B, and only B is shown.
  Problems.removeIf([this](const QString& problem) { return FReportedProblems.contains(problem); });
  // Recorded before the box opens, so a rebuild that happens while it is open finds these texts
  // already listed.
  FReportedProblems.append(Problems);
  if (!Problems.isEmpty())
    core::MessageBoxByIcon(Problems.join(u'\n'), platform::MB_ICONWARNING);
}

}  // namespace blankor::print
