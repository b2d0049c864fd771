// The application-events object a window hands to its documents, through
// which a form module calls back. The window clears the back reference as
// it goes, so a late call finds no window.
#pragma once

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::shell {

class TDocumentsForm;

class TAppEvents : public core::Implements<core::TKemoLibInterfacedObject, calc::IAppEvents> {
 public:
  explicit TAppEvents(TDocumentsForm* form) : FDocumentsForm(form) {}

  TDocumentsForm* DocumentsForm() const { return FDocumentsForm; }
  void ClearDocumentsForm() { FDocumentsForm = nullptr; }

  // A burst of calls refreshes the document texts once.
  void OnRefreshUserinterface() override;
  // The tab of the first viewer holding the document closes shortly after.
  void OnCloseUserinterface(const QString& DaneDokumentuID) override;
  // "Zapisz" or "Zapisz kopię" with the module's window over the question.
  int32_t OnSaveFormuls(bool SaveAs, uintptr_t ParentWindowHandle) override;
  int32_t OnMessageBox(const QString& Text, const QString& Caption, uint32_t uType) override;
  void OnOpenWWW(const QString& url, int32_t params) override;
  // The program runs without a main form: both give the window's own.
  uintptr_t OnGetWindowHandle() override;
  uintptr_t OnGetAppHandle() override;

 private:
  TDocumentsForm* FDocumentsForm;
};

}  // namespace blankor::shell
