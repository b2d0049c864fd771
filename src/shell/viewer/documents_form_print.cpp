// Printing from the viewer: the documents of the active viewer go to the
// print module as a set of forms with each visible field's printed text and
// the edit font, and the print window opens modally over this window.
#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>

#include <blankor/print_window.h>

#include "dialogs/errors_exist_query_form.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/panels/error_box.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "shell/manager_feedbacks.h"
#include "shell/params/application_params.h"
#include "shell/procedure_variables.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/printed_document.h"
#include "shell/viewer/viewer_menus.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// The pointer looks into the string's own buffer and copies nothing, so it holds only while that
// string lives unchanged. A temporary given to W lasts to the end of the full call expression and
// no longer.
const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

void TDocumentsForm::PrintAs(TPrintType Type) {
  HideToolBars();
  SetPrintType(Type);
  UpdateErrorsStatusPanel();
  Print();
}

// The popup page only tells which form to select: Print still hands over the documents of the
// whole active viewer. Without a page or its data nothing is printed, though the print type stays
// set.
void TDocumentsForm::PrintPopupDocumentAs(TPrintType Type) {
  SetPrintType(Type);
  UpdateErrorsStatusPanel();
  docview::TFMRysownik* page = FMenus->PopupPage;
  docview::IGorv5DaneDokumentu* data = page != nullptr ? page->DaneDokumentu() : nullptr;
  if (data != nullptr)
    Print(data->GetID());
}

void TDocumentsForm::Print(const QString& SelID) {
  // A second call while the print window is open returns at once, as does one whose field editor
  // does not close.
  if (FStayPrinted || DocumentsCount() == 0 || !StopEditor())
    return;
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  // The blocker lets the checkbox follow the viewer without its signal running; the error box is
  // filled by a direct call instead, before it is examined below.
  if (!viewer->DetailedErrors()) {
    const QSignalBlocker quiet(cAllErrors);
    cAllErrors->setChecked(true);
    viewer->SetDetailedErrors(true);
    FillErrorBox(true);
  }
  if (dialogs::ErrorsToAskAbout(*ErrorBox) &&
      !dialogs::AskErrorsExist(u"Uwaga błędy"_s, u"Wystąpiły komunikaty o błędach:"_s, ErrorBox)) {
    if (!bOpenErrorBox->isChecked())
      OpenErrorBox(true);
    return;
  }
  const IntfPtr<IMain_ver1_2> main = GetPrintManagerFunc ? GetPrintManagerFunc() : nullptr;
  if (!main)
    return;
  // Set only after the early returns; the guard clears it on each later exit, an exception
  // included.
  FStayPrinted = true;
  const auto printed = qScopeGuard([this] { FStayPrinted = false; });
  if (const QString footer = GetParametryAplikacji()->FooterText(); !footer.isEmpty()) {
    // Attach takes over the reference handed out through got without counting another.
    IFormsFooter* got = nullptr;
    if (main->Get_FormsFooter(&got) >= 0 && got != nullptr)
      IntfPtr<IFormsFooter>::Attach(got)->Set_Text(W(footer));
  }
  const IntfPtr<ISetForms_ver1_2> set =
      IntfPtr<ISetForms_ver1_2>::Attach(main->NewSetForms_ver1_2());
  IntfPtr<IForm_ver1_1> selected;
  for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
    docview::TFMDokument* document = viewer->GetDokument(i);
    const IntfPtr<IForm_ver1_1> form = AddPrintedDocument(*set, *document);
    // A document for which AddPrintedDocument gives no form cannot become the selected one; with
    // no match the window gets no selection from here.
    if (form && document->DaneDokumentu()->GetID() == SelID)
      selected = form;
  }
  SetPrintWindowPlacement({x(), y(), width(), height(),
                           static_cast<uint8_t>(isMaximized()   ? 2
                                                : isMinimized() ? 1
                                                                : 0)});
  const IntfPtr<IPrintWindow_ver1_3> window =
      IntfPtr<IPrintWindow_ver1_3>::Attach(set->NewPrintWindow_ver1_3());
  window->Set_DefaultAction(static_cast<int32_t>(FPrintType));
  window->Set_ParentWindowHandle(static_cast<uintptr_t>(winId()));
  window->Set_PrintTitle(W(u"Wydruk formularzy"_s));
  window->Set_ShowMode(1);
  if (selected)
    window->Set_Selectedform(selected.get());
  window->Show();
}

}  // namespace blankor::shell
