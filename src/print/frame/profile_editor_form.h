// The dialog that asks for a print profile's name and printer; the printer
// frame fills the printer list with its built-in profiles and sets the
// caption.
#pragma once

#include <functional>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "print/profiles/print_profiles.h"

namespace blankor::print {

class TGorv2VCLProfileEditorForm : public QDialog {
 public:
  explicit TGorv2VCLProfileEditorForm(QWidget* AOwner = nullptr);

  // Each entry carries its profile.
  void AddPrinter(const QString& DisplayName, const TRProfileInfo& Profile);
  // None when no entry is chosen.
  const TRProfileInfo* ChosenPrinter() const;

  // Closes with OK only with a name and a chosen printer.
  void b_OKClick();
  // Modal; true when closed with OK.
  bool Execute();
  // Runs the editor in place of a modal loop; tests answer it by script.
  // None restores the modal loop.
  using TExecuteHook = std::function<bool(TGorv2VCLProfileEditorForm& Form)>;
  static void SetExecuteHook(TExecuteHook Hook);
  // The entry whose profile has that printer, from Start on; -1 when none.
  int IndexOfPrinterID(const QString& PrinterID, int Start = 0) const;

  QLabel* Label1;
  QLineEdit* e_ProfileName;
  QLabel* l_Printers;
  QComboBox* c_Printers;
  QPushButton* b_OK;
  QPushButton* b_Cancel;

 private:
  QList<TRProfileInfo> FPrinters;
};

// An editor owned by AOwner whose printer list holds the built-in profiles
// of Profiles, in their order.
TGorv2VCLProfileEditorForm* CreateProfileEditor(const TPrintProfiles& Profiles, QWidget* AOwner);

}  // namespace blankor::print
