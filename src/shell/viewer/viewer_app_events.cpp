/*
 * Carries calls from form modules into the viewer window: text refreshes, closing, saving and
 * window handles. The window is held by a plain pointer, and each method that uses it tests it
 * first, so after ClearDocumentsForm these calls do nothing or give 0. Message boxes and web
 * addresses do not need the window and work without it.
 */
#include "shell/viewer/viewer_app_events.h"

#include <vector>

#include "core/app/message_boxes.h"
#include "core/files/shell_open.h"
#include "docview/view/pages_viewer.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

namespace {

// Resets the module's parent window also when saving raises.
class TParentHandleScope {
 public:
  TParentHandleScope(TDocumentsForm& form, uintptr_t handle) : FForm(form) {
    FForm.SetSaveQueryFormParentHandle(handle);
  }
  // The handle applies to one save only. The window is left with 0, not with the value it had
  // before.
  ~TParentHandleScope() { FForm.SetSaveQueryFormParentHandle(0); }
  TParentHandleScope(const TParentHandleScope&) = delete;
  TParentHandleScope& operator=(const TParentHandleScope&) = delete;

 private:
  TDocumentsForm& FForm;
};

}  // namespace

void TAppEvents::OnRefreshUserinterface() {
  if (FDocumentsForm)
    FDocumentsForm->RestartAktualizujTekstyWDokumentach();
}

void TAppEvents::OnCloseUserinterface(const QString& DaneDokumentuID) {
  // A false answer from StopEditor leaves the document open, so the editor must be finished before
  // a close is requested.
  if (!FDocumentsForm || !FDocumentsForm->StopEditor())
    return;
  // The tab viewers in order, then the window's own.
  std::vector<docview::TFMPagesViewer*> viewers;
  for (int32_t i = 0; i < FDocumentsForm->PagesViewerCount(); ++i)
    viewers.push_back(FDocumentsForm->GetPagesViewers(i));
  viewers.push_back(FDocumentsForm->PagesViewer());
  // The first viewer that knows the ID ends the search, so a document found in two viewers gets
  // one close request. Null viewers are passed over.
  for (docview::TFMPagesViewer* viewer : viewers)
    if (docview::TFMDokument* document = viewer ? viewer->DokumentByID(DaneDokumentuID) : nullptr) {
      FDocumentsForm->RequestClose(TDocumentsForm::TCloseCommand::CloseDocument, document);
      return;
    }
}

// The result is 0 with or without a window, and for both kinds of save.
int32_t TAppEvents::OnSaveFormuls(bool SaveAs, uintptr_t ParentWindowHandle) {
  if (!FDocumentsForm)
    return 0;
  const TParentHandleScope parent(*FDocumentsForm, ParentWindowHandle);
  if (SaveAs)
    FDocumentsForm->mSaveAsCopyClick();
  else
    FDocumentsForm->mSaveClick();
  return 0;
}

int32_t TAppEvents::OnMessageBox(const QString& Text, const QString& Caption, uint32_t uType) {
  return core::AppMessageBox(Text, Caption, static_cast<int32_t>(uType));
}

// The modules pass no parameters in the number.
void TAppEvents::OnOpenWWW(const QString& url, int32_t /*params*/) {
  core::ShellOpen(url);
}

uintptr_t TAppEvents::OnGetWindowHandle() {
  return OnGetAppHandle();
}

uintptr_t TAppEvents::OnGetAppHandle() {
  return FDocumentsForm ? static_cast<uintptr_t>(FDocumentsForm->winId()) : 0;
}

}  // namespace blankor::shell
