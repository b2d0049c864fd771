// Printing from the viewer: the documents of the active viewer go to the
// print module as a set of forms with each visible field's printed text and
// the edit font, and the print window opens modally over this window.
#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>

#include <blankor/print_window.h>

#include "calc/doc/pelvor_interfaces.h"
#include "calc/values/value_interfaces.h"
#include "dialogs/errors_exist_query_form.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/panels/error_box.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "shell/manager_feedbacks.h"
#include "shell/params/application_params.h"
#include "shell/procedure_variables.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/viewer_menus.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

// What the field prints: nothing of its own for a switch, a bit field
// without its leading mark, any other field crossed out as its document says
// when empty.
void PutPrintedText(IField_ver1_1& printed, calc::IPelvor_DataField& field,
                    calc::IPelvor_Doc* doc) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  const calc::TPelvor_ValueType type =
      value ? value->ValueType() : calc::TPelvor_ValueType::vt_Text;
  if (type == calc::TPelvor_ValueType::vt_Bool)
    return;
  const QString output = field.GetOutputText();
  const QString text = type == calc::TPelvor_ValueType::vt_Bits
                           ? output.mid(1)
                           : docview::CrossedFieldText(
                                 output, doc != nullptr && doc->GetCrossedFieldsBlank(),
                                 doc != nullptr ? doc->GetDefaultCrossType() : calc::TCrossType());
  printed.Set_VisibleText(W(text));
}

void AddFields(IForm_ver1_1& form, docview::IGorv5DaneDokumentu& data) {
  const IntfPtr<calc::IPelvor_Doc> doc = data.GetPelvor_Doc();
  const QString fontName = data.GetFontNameForEdit();
  const docview::TGorv5FontStyles styles = data.GetFontStylesForEdit();
  for (int32_t i = 0; i < data.DataFieldCount(); ++i) {
    const IntfPtr<calc::IPelvor_DataField> field = data.GetDataField(i);
    if (!field || !field->Visible())
      continue;
    IField_ver1_1* got = nullptr;
    if (form.Get_Field(W(field->Symbol()), &got) < 0 || got == nullptr)
      continue;
    const IntfPtr<IField_ver1_1> printed = IntfPtr<IField_ver1_1>::Attach(got);
    PutPrintedText(*printed, *field, doc.get());
    printed->Set_Color(static_cast<int32_t>(data.GetFontColorForEdit()));
    printed->Set_FontName(W(fontName));
    printed->Set_FontBold((styles & 1) != 0 ? kWordTrue : 0);
    printed->Set_FontItalic((styles & 2) != 0 ? kWordTrue : 0);
  }
}

// The set's document of each viewer document, in viewer order; a document
// whose form the print module does not know is left out.
IntfPtr<IForm_ver1_1> AddDocument(ISetForms_ver1_2& set, docview::TFMDokument& document) {
  docview::IGorv5DefinicjaFormularza* definition = document.DefFormularza();
  docview::IGorv5DaneDokumentu* data = document.DaneDokumentu();
  if (definition == nullptr || data == nullptr)
    return nullptr;
  const IntfPtr<IForm_ver1_1> form =
      IntfPtr<IForm_ver1_1>::Attach(set.NewForm(W(definition->GetSymbol())));
  if (!form)
    return nullptr;
  form->Set_TitleShort(W(definition->GetShortCaption()));
  form->Set_Title(W(data->GetTitle()));
  AddFields(*form, *data);
  return form;
}

}  // namespace

void TDocumentsForm::PrintAs(TPrintType Type) {
  HideToolBars();
  SetPrintType(Type);
  UpdateErrorsStatusPanel();
  Print();
}

void TDocumentsForm::PrintPopupDocumentAs(TPrintType Type) {
  SetPrintType(Type);
  UpdateErrorsStatusPanel();
  docview::TFMRysownik* page = FMenus->PopupPage;
  docview::IGorv5DaneDokumentu* data = page != nullptr ? page->DaneDokumentu() : nullptr;
  if (data != nullptr)
    Print(data->GetID());
}

void TDocumentsForm::Print(const QString& SelID) {
  if (FStayPrinted || DocumentsCount() == 0 || !StopEditor())
    return;
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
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
  FStayPrinted = true;
  const auto printed = qScopeGuard([this] { FStayPrinted = false; });
  if (const QString footer = GetParametryAplikacji()->FooterText(); !footer.isEmpty()) {
    IFormsFooter* got = nullptr;
    if (main->Get_FormsFooter(&got) >= 0 && got != nullptr)
      IntfPtr<IFormsFooter>::Attach(got)->Set_Text(W(footer));
  }
  const IntfPtr<ISetForms_ver1_2> set =
      IntfPtr<ISetForms_ver1_2>::Attach(main->NewSetForms_ver1_2());
  IntfPtr<IForm_ver1_1> selected;
  for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
    docview::TFMDokument* document = viewer->GetDokument(i);
    const IntfPtr<IForm_ver1_1> form = AddDocument(*set, *document);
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
