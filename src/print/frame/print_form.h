// The print dialog: a window around the printer frame. The print window
// object fills the pending settings just before it makes one; the dialog
// reads them while it is made and shown.
#pragma once

#include <cstdint>
#include <functional>

#include <QDialog>
#include <QString>

#include "print/frame/printer_frame.h"

namespace blankor::print {

struct TPendingPrintFormSettings {
  // The host window the dialog belongs to; 0 for none.
  uintptr_t ParentWindow = 0;
  // Made a borderless child inside the parent window.
  bool ChildWindow = false;
  int32_t Left = 0;
  int32_t Top = 0;
  // 0 while no placement is known: the dialog stays centred.
  int32_t Width = 0;
  int32_t Height = 0;
  // 0 normal, 1 minimised, 2 maximised.
  int32_t State = 0;
};
TPendingPrintFormSettings& PendingPrintFormSettings();

// The widget of a window handle of this process; none for another.
QWidget* WidgetOfWindowHandle(uintptr_t Handle);

class TPrintForm : public QDialog {
 public:
  TPrintForm();
  ~TPrintForm() override;

  TGorv2VCLCustomPrinterFrame* PrinterFrame = nullptr;

  const QString& PrintTitle() const;
  // The caption becomes the designed one, ": " and the title.
  void SetPrintTitle(const QString& Value);
  bool IsCancel() const { return PrinterFrame->IsCancel(); }
  // 0 normal, 1 minimised, 2 maximised.
  int32_t WindowStateNumber() const;

  // Answers whether the dialog may close.
  std::function<bool()> OnCloseQuery;
  std::function<void(TPrintForm* Sender)> OnDestroy;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes as the close button does, asking first.
  void reject() override { close(); }
  // Return in a field that takes typed text commits that field and leaves
  // the window's buttons alone.
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString FCaptionOrg;
};

}  // namespace blankor::print
