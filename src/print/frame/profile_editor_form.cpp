/*
 * Lays out the dialog for a profile's name and printer, checks the input on OK and hands back the
 * chosen printer's profile. FPrinters and the entries of c_Printers run in parallel: AddPrinter
 * extends both, and an index into one is used for the other, so neither may be changed alone.
 * Execute goes through one replaceable hook shared by all editors.
 */
#include "print/frame/profile_editor_form.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"

namespace blankor::print {

namespace {

bool RunModal(TGorv2VCLProfileEditorForm& Form) {
  return Form.exec() == QDialog::Accepted;
}

// The local static is created on first use and returned by reference, so SetExecuteHook can assign
// to it.
TGorv2VCLProfileEditorForm::TExecuteHook& ExecuteHook() {
  static TGorv2VCLProfileEditorForm::TExecuteHook hook = &RunModal;
  return hook;
}

}  // namespace

TGorv2VCLProfileEditorForm::TGorv2VCLProfileEditorForm(QWidget* AOwner)
    : QDialog(AOwner),
      Label1(new QLabel(QStringLiteral("Nazwa profilu drukowania:"), this)),
      e_ProfileName(new QLineEdit(this)),
      l_Printers(new QLabel(QStringLiteral("Na dru&karce:"), this)),
      c_Printers(new QComboBox(this)),
      b_OK(new QPushButton(QStringLiteral("Akceptuj"), this)),
      b_Cancel(new QPushButton(QStringLiteral("Anuluj"), this)) {
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(561, 195);
  Label1->setBuddy(e_ProfileName);
  l_Printers->setBuddy(c_Printers);
  c_Printers->setMaxVisibleItems(15);
  c_Printers->setEditable(false);
  b_OK->setDefault(true);
  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(e_ProfileName, 1, 0);
  layout->addWidget(l_Printers, 2, 0);
  layout->addWidget(c_Printers, 3, 0);
  // The empty row 4 takes the spare height, which keeps the buttons at the bottom.
  layout->setRowStretch(4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(b_OK);
  buttons->addWidget(b_Cancel);
  buttons->addStretch();
  layout->addLayout(buttons, 5, 0);
  core::GuardedConnect(b_OK, &QPushButton::clicked, this, [this] { b_OKClick(); });
  core::GuardedConnect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TGorv2VCLProfileEditorForm::AddPrinter(const QString& DisplayName,
                                            const TRProfileInfo& Profile) {
  // The profile is appended first, because the first item added to an empty combo box becomes
  // current at once and must already have its profile.
  FPrinters.append(Profile);
  c_Printers->addItem(DisplayName);
}

// The pointer leads into FPrinters, so it holds only until the next AddPrinter or the end of the
// dialog.
const TRProfileInfo* TGorv2VCLProfileEditorForm::ChosenPrinter() const {
  const int index = c_Printers->currentIndex();
  return index >= 0 && index < FPrinters.size() ? &FPrinters[index] : nullptr;
}

void TGorv2VCLProfileEditorForm::b_OKClick() {
  // With both inputs missing only the name is asked for; the dialog stays open and the printer is
  // checked at the next OK.
  if (e_ProfileName->text().isEmpty()) {
    core::MessageBoxByIcon(QStringLiteral("Profil musi mieć nazwę!"),
                           platform::MB_OK | platform::MB_ICONWARNING);
    e_ProfileName->setFocus();
    return;
  }
  if (ChosenPrinter() == nullptr) {
    core::MessageBoxByIcon(QStringLiteral("Profil musi mieć wybraną drukarkę!"),
                           platform::MB_OK | platform::MB_ICONWARNING);
    c_Printers->setFocus();
    c_Printers->showPopup();
    return;
  }
  accept();
}

bool TGorv2VCLProfileEditorForm::Execute() {
  return ExecuteHook()(*this);
}

void TGorv2VCLProfileEditorForm::SetExecuteHook(TExecuteHook Hook) {
  // Calling an empty std::function throws, so RunModal is stored in its place.
  ExecuteHook() = Hook ? std::move(Hook) : TExecuteHook(&RunModal);
}

// Start 1 passes over the first entry; a Start beyond the end gives -1.
int TGorv2VCLProfileEditorForm::IndexOfPrinterID(const QString& PrinterID, int Start) const {
  for (int i = Start; i < FPrinters.size(); ++i)
    if (FPrinters[i].PrinterID == PrinterID)
      return i;
  return -1;
}

// With a null AOwner no parent deletes the dialog, so the caller must.
TGorv2VCLProfileEditorForm* CreateProfileEditor(const TPrintProfiles& Profiles, QWidget* AOwner) {
  auto* editor = new TGorv2VCLProfileEditorForm(AOwner);
  for (const auto& [name, profile] : Profiles.BuiltInProfiles())
    editor->AddPrinter(name, profile);
  return editor;
}

}  // namespace blankor::print
