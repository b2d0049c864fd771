/*
 * Runs the print dialog for a host program that drives it through versioned interfaces. The
 * entries hand their calls to the window object, which makes the dialog on first need: it fills
 * the shared pending settings, makes the dialog, wires its call-backs and applies what the host
 * set earlier. Data the frame loads, saves or deletes goes on to the host's feedback interface as
 * text. With a root of version 1.1 or later the host is asked before the dialog closes, and the
 * window then holds a reference on itself until the dialog is gone.
 */
#include "print/frame/print_window.h"

#include <exception>

#include "core/app/message_boxes.h"
#include "core/text/hex_text.h"
#include "formdef/forms/formul_data.h"
#include "platform/string_list.h"
#include "platform/wide_text.h"
#include "print/objects/boundary_values.h"
#include "print/objects/engine_components.h"
#include "print/objects/form_objects.h"
#include "print/objects/set_forms.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// Loading and saving share this key, so placements a host stored under it are found again only
// while it stays unchanged.
const QString kPlacementID = u"PrintWindow"_s;

// Thrown for a failing status of a host call-back and for a selected form that is not a
// TForm_ver1_0.
class EHostFailed : public std::exception {
 public:
  // The text is UTF-8; ShowByMode decodes it so before showing it to the user.
  const char* what() const noexcept override { return "Program nadrzędny zgłosił błąd."; }
};

void Check(HRESULT status) {
  // Failure is a negative status, so success codes other than S_OK, such as S_FALSE (1), pass.
  if (status < 0)
    throw EHostFailed();
}

// A missing key and a text that is no whole number both count as 0; a placement without a width
// thus leaves the dialog centred.
int32_t IntegerValue(const platform::TStringList& list, const QString& name) {
  bool ok = false;
  const int32_t value = list.Values(name).toInt(&ok);
  return ok ? value : 0;
}

// Both tables reach the one object.
TFormPrintWindow_ver1_0& Window(TPrintWindowEntries_ver1_0* entries) {
  // The cast moves from the table's part to the whole object; it holds because these entries are
  // used as a base of the window class.
  return static_cast<TFormPrintWindow_ver1_0&>(*entries);
}
TFormPrintWindow_ver1_0& Window(TPrintWindowEntries_ver1_3* entries) {
  return static_cast<TFormPrintWindow_ver1_0&>(*entries);
}

}  // namespace

// The key names must match those in ReadPlacement. For 10, 20, 800, 600 and 0 the list reads
// left=10,top=20,width=800,height=600,state=0 before it is turned into digits.
QByteArray PlacementText(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t State) {
  platform::TStringList list;
  list.Add(u"left="_s + QString::number(Left));
  list.Add(u"top="_s + QString::number(Top));
  list.Add(u"width="_s + QString::number(Width));
  list.Add(u"height="_s + QString::number(Height));
  list.Add(u"state="_s + QString::number(State));
  return core::StrToUTF8Hex(list.CommaText());
}

void ReadPlacement(const QByteArray& Text, TPendingPrintFormSettings& Pending) {
  platform::TStringList list;
  list.SetCommaText(core::UTF8HexToStr(Text));
  Pending.State = IntegerValue(list, u"state"_s);
  // The size of a minimised or maximised dialog is not its normal one, so with state=2 the
  // rectangle in Pending keeps what it held.
  if (Pending.State != 0)
    return;
  Pending.Left = IntegerValue(list, u"left"_s);
  Pending.Top = IntegerValue(list, u"top"_s);
  Pending.Width = IntegerValue(list, u"width"_s);
  Pending.Height = IntegerValue(list, u"height"_s);
}

TFormPrintWindow_ver1_0::TFormPrintWindow_ver1_0(TSetForms_ver1_0* ASetForms)
    : Implements(ASetForms), FSetForms(ASetForms) {}

TFormPrintWindow_ver1_0::~TFormPrintWindow_ver1_0() {
  if (FPrintForm != nullptr) {
    // A dialog freed with its window tells the host nothing.
    FPrintForm->OnDestroy = nullptr;
    FPrintForm->OnCloseQuery = nullptr;
    // The handlers are cleared first because DoPrintFormDestroy could otherwise release references
    // on a window already being destroyed.
    delete FPrintForm;
  }
}

HRESULT TFormPrintWindow_ver1_0::QueryInterface(const TGUID& iid, void** obj) noexcept {
  IPrintWindow_ver1_3* later = this;
  // One table serves all three later interfaces, so the version decides which are admitted: a
  // window of version 2 answers for 1_1 and 1_2 here and leaves 1_3 to the base class.
  if ((iid == IPrintWindow_ver1_1::IID && FWindowVersion >= 1) ||
      (iid == IPrintWindow_ver1_2::IID && FWindowVersion >= 2) ||
      (iid == IPrintWindow_ver1_3::IID && FWindowVersion >= 3)) {
    later->_AddRef();
    *obj = later;
    return S_OK;
  }
  return Implements::QueryInterface(iid, obj);
}

bool TFormPrintWindow_ver1_0::LaterRoot() const {
  return dynamic_cast<const TMain_ver1_1*>(FSetForms->Main()) != nullptr;
}

// Callers must test for null, which stands for an older root as well as for a host without an
// events object.
IMainEvents_v1_1* TFormPrintWindow_ver1_0::HostEvents() const {
  return LaterRoot() ? FSetForms->Main()->MainEvents() : nullptr;
}

// The pending settings are one shared object, so the values of a window shown before must be
// wiped.
void TFormPrintWindow_ver1_0::PreparePendingSettings() {
  TPendingPrintFormSettings& pending = PendingPrintFormSettings();
  pending.ParentWindow = 0;
  pending.ChildWindow = false;
}

TPrintForm* TFormPrintWindow_ver1_0::GetPrintForm() {
  if (FPrintForm != nullptr)
    return FPrintForm;
  // The order matters: the settings are filled before the dialog that reads them is made,
  // FPrintForm is set before WireDialog uses it, and the selection comes last because the frame
  // finds documents only after SetFormuls.
  FSetForms->Main()->EnsureApplicationHandle();
  PreparePendingSettings();
  FPrintForm = new TPrintForm;
  WireDialog();
  if (FSelectedForm) {
    // Moving empties FSelectedForm, so a later dialog does not take the choice up again; the local
    // keeps the form alive meanwhile.
    const IntfPtr<IForm_ver1_1> selected = std::move(FSelectedForm);
    ApplySelectedForm(selected.get());
  }
  return FPrintForm;
}

void TFormPrintWindow_ver1_0::WireDialog() {
  FPrintForm->OnDestroy = [this](TPrintForm* Form) { DoPrintFormDestroy(Form); };
  FPrintForm->OnCloseQuery = [this] { return DoPrintFormCloseQuery(); };
  TGorv2VCLCustomPrinterFrame& frame = *FPrintForm->PrinterFrame;
  frame.OnDataTransfer = [this](QObject*, const QString& DataID, QByteArray& Data,
                                TDataTransferType DataType, TDataTransferAction Action) {
    DoDataTransfer(DataID, Data, DataType, Action);
  };
  frame.OnApply = [this](QObject*) { SaveWindowPlacement(); };
  // Comes after OnDataTransfer is set, since data events raised while the frame loads would
  // otherwise find no handler.
  frame.SetFormuls(&FSetForms->VCLFormuls());
  FPrintForm->SetPrintTitle(FPrintTitle);
  ApplySettingsToFrame();
}

// Without a dialog the values just wait in the fields; WireDialog calls this again once there is
// one.
void TFormPrintWindow_ver1_0::ApplySettingsToFrame() {
  if (FPrintForm == nullptr)
    return;
  TGorv2VCLCustomPrinterFrame& frame = *FPrintForm->PrinterFrame;
  // The field keeps any number the host gives, but the frame gets 0 to 2 only; after 7 it stays on
  // its former action.
  if (FDefaultAction >= 0 && FDefaultAction <= 2)
    frame.SetDefaultPrintAction(static_cast<TDefaultPrintAction>(FDefaultAction));
  frame.SetPDFDir(FPDFDir);
}

void TFormPrintWindow_ver1_0::SetDefaultAction(int32_t Value) {
  FDefaultAction = Value;
  ApplySettingsToFrame();
}

void TFormPrintWindow_ver1_0::SetPrintTitle(const QString& Value) {
  FPrintTitle = Value;
  if (FPrintForm != nullptr)
    FPrintForm->SetPrintTitle(Value);
}

void TFormPrintWindow_ver1_0::SetPDFDir(const QString& Value) {
  FPDFDir = Value;
  ApplySettingsToFrame();
}

IntfPtr<IForm_ver1_1> TFormPrintWindow_ver1_0::SelectedForm() const {
  if (FPrintForm == nullptr)
    return nullptr;
  formdef::TGorv2FormulData* shown = FPrintForm->PrinterFrame->FormulData();
  if (shown == nullptr)
    return nullptr;
  // The frame knows its data object and not the host's form, so the two are matched by ID.
  for (qsizetype i = 0; i < FSetForms->ObjectCount(); ++i) {
    auto* form = dynamic_cast<TForm_ver1_0*>(FSetForms->GetObjects(i));
    if (form != nullptr && form->ID() == shown->DataID())
      return IntfPtr<IForm_ver1_1>(static_cast<IForm_ver1_1*>(form));
  }
  return nullptr;
}

void TFormPrintWindow_ver1_0::ApplySelectedForm(IForm_ver1_1* Value) {
  auto* form = dynamic_cast<TForm_ver1_0*>(Value);
  // A null passed on selects no single document, which is the frame's view of all of them.
  FPrintForm->PrinterFrame->SetFormulData(
      form != nullptr ? FSetForms->VCLFormuls().FormulDataByID(form->ID()) : nullptr);
}

void TFormPrintWindow_ver1_0::SetSelectedForm(IForm_ver1_1* Value) {
  // Checked before the form is stored, so a foreign form fails at once and not when the dialog is
  // made. Null is accepted and clears the selection.
  if (Value != nullptr && dynamic_cast<TForm_ver1_0*>(Value) == nullptr)
    throw EHostFailed();
  if (FPrintForm == nullptr) {
    FSelectedForm = Value;
    return;
  }
  ApplySelectedForm(Value);
}

// Asking for the handle makes the dialog if there is none, and winId makes Qt create its native
// window.
uintptr_t TFormPrintWindow_ver1_0::WindowHandle() {
  return static_cast<uintptr_t>(GetPrintForm()->winId());
}

void TFormPrintWindow_ver1_0::ShowModal(bool Modal) {
  TPrintForm* form = GetPrintForm();
  if (Modal)
    form->exec();
  else
    form->show();
}

void TFormPrintWindow_ver1_0::ShowByMode() {
  // Without a parent window this is 0, so a window set to mode 2 is then shown as an ordinary
  // dialog.
  const int32_t mode = ShowMode();
  if (mode < 0 || mode > 4)
    return;
  // The pointer turns null if the dialog is deleted while it is shown; FIsCancel then keeps what
  // DoPrintFormDestroy stored.
  const QPointer<TPrintForm> form = GetPrintForm();
  switch (mode) {
    case 0:
    case 3:
      form->show();
      break;
    case 1:
      form->exec();
      break;
    case 2:
      form->move(0, 0);
      form->show();
      break;
    // Prints without showing the dialog. On an error the early return keeps FIsCancel true, where
    // the last line would overwrite it with the frame's state.
    case 4:
      try {
        form->PrinterFrame->b_PrintClick();
      } catch (const std::exception& error) {
        core::InfoBox(QString::fromUtf8(error.what()));
        FIsCancel = true;
        return;
      }
      break;
  }
  // A closed dialog may be gone already; the frame's state went with it.
  FIsCancel = form ? form->IsCancel() : FIsCancel;
}

// A load replaces Data, a save reads it and a delete ignores it. Without a feedback object Data
// stays as it was, so a placement load gives empty bytes.
void TFormPrintWindow_ver1_0::DoDataTransfer(const QString& DataID, QByteArray& Data,
                                             TDataTransferType DataType,
                                             TDataTransferAction Action) {
  IFeedBack* events = FSetForms->Main()->FeedBackIntf();
  if (events == nullptr)
    return;
  const auto id = reinterpret_cast<const char16_t*>(DataID.utf16());
  const auto type = static_cast<int32_t>(DataType);
  switch (Action) {
    case TDataTransferAction::dta_Load: {
      BSTR text = nullptr;
      events->LoadData(id, type, &text);
      Data = platform::TakeBSTR(text).toUtf8();
      break;
    }
    case TDataTransferAction::dta_Save: {
      // Needs a name of its own: SaveData gets a pointer into its buffer, which must live until
      // the call returns.
      const QString text = QString::fromUtf8(Data);
      events->SaveData(id, type, reinterpret_cast<const char16_t*>(text.utf16()));
      break;
    }
    case TDataTransferAction::dta_Delete:
      Check(events->DeleteData(id, type));
      break;
  }
}

bool TFormPrintWindow_ver1_0::DoPrintFormCloseQuery() {
  if (!LaterRoot())
    return true;
  // Taken before the host is asked, because the host may drop its last reference in the call-back
  // while this method still runs. The flag keeps a second query from taking another.
  if (!FSelfReferenceTaken) {
    _AddRef();
    FSelfReferenceTaken = true;
  }
  // Starts as true, so a host without an events object lets the dialog close.
  WordBool canClose = kWordTrue;
  if (IMainEvents_v1_1* events = HostEvents())
    Check(events->PrintWindowCloseQuery(static_cast<IPrintWindow_ver1_0*>(this), &canClose));
  if (canClose == 0) {
    // The flag is cleared before the release, which may free the window; after it only the local
    // canClose is read.
    FSelfReferenceTaken = false;
    _Release();
  }
  return canClose != 0;
}

void TFormPrintWindow_ver1_0::DoPrintFormDestroy(TPrintForm* Form) {
  const bool current = Form == FPrintForm;
  if (current) {
    // Read now, since the frame goes with the dialog. FPrintForm is cleared before the host is
    // told, so a call from its handler cannot reach the dying dialog.
    FIsCancel = Form->IsCancel();
    FPrintForm = nullptr;
  }
  if (!LaterRoot())
    return;
  if (current) {
    if (IMainEvents_v1_1* events = HostEvents())
      Check(events->PrintWindowClose(static_cast<IPrintWindow_ver1_0*>(this)));
  }
  // Given back only when it was taken: the host's own references are not
  // the window's to release.
  if (FSelfReferenceTaken) {
    FSelfReferenceTaken = false;
    _Release();  // may free this window
  }
}

TFormPrintWindow_ver1_1::TFormPrintWindow_ver1_1(TSetForms_ver1_0* ASetForms)
    : TFormPrintWindow_ver1_0(ASetForms) {
  // The base constructors run first, so the most derived value stands: a version 3 window passes
  // through 1 and 2.
  FWindowVersion = 1;
}

void TFormPrintWindow_ver1_1::PreparePendingSettings() {
  TPendingPrintFormSettings& pending = PendingPrintFormSettings();
  pending.ParentWindow = ParentWindowHandle();
  pending.ChildWindow = ShowMode() == 2;
  QByteArray placement;
  DoDataTransfer(kPlacementID, placement, TDataTransferType::dtt_WindowParam,
                 TDataTransferAction::dta_Load);
  ReadPlacement(placement, pending);
}

void TFormPrintWindow_ver1_1::SaveWindowPlacement() {
  TPrintForm* form = PrintForm();
  // Placements are stored for modes 0 and 1 alone, and not when the dialog has already gone.
  if (ShowMode() >= 2 || form == nullptr)
    return;
  QByteArray placement =
      PlacementText(form->x(), form->y(), form->width(), form->height(), form->WindowStateNumber());
  DoDataTransfer(kPlacementID, placement, TDataTransferType::dtt_WindowParam,
                 TDataTransferAction::dta_Save);
}

TFormPrintWindow_ver1_2::TFormPrintWindow_ver1_2(TSetForms_ver1_0* ASetForms)
    : TFormPrintWindow_ver1_1(ASetForms) {
  FWindowVersion = 2;
}

TFormPrintWindow_ver1_3::TFormPrintWindow_ver1_3(TSetForms_ver1_0* ASetForms)
    : TFormPrintWindow_ver1_2(ASetForms) {
  FWindowVersion = 3;
}

// Entries.

HRESULT TFormPrintWindow_ver1_0::Get_DefaultAction(int32_t* Value) noexcept {
  // The entries are noexcept, so work that may throw runs inside StatusOf.
  return StatusOf(Value, [&] { *Value = FDefaultAction; });
}

HRESULT TFormPrintWindow_ver1_0::Set_DefaultAction(int32_t Value) noexcept {
  return StatusOf([&] { SetDefaultAction(Value); });
}

HRESULT TFormPrintWindow_ver1_0::Get_PrintTitle(BSTR* Value) noexcept {
  return StatusOf(Value, [&] { PutText(Value, FPrintTitle); });
}

HRESULT TFormPrintWindow_ver1_0::Set_PrintTitle(const char16_t* Value) noexcept {
  return StatusOf([&] { SetPrintTitle(TextOf(Value)); });
}

HRESULT TPrintWindowEntries_ver1_0::Show(WordBool Modal) noexcept {
  // Any non-zero WordBool counts as true.
  return StatusOf([&] { Window(this).ShowModal(Modal != 0); });
}

HRESULT TPrintWindowEntries_ver1_3::Show() noexcept {
  return StatusOf([&] { Window(this).ShowByMode(); });
}

HRESULT TPrintWindowEntries_ver1_3::Get_ShowMode(int32_t* Value) noexcept {
  return StatusOf(Value, [&] { *Value = Window(this).ShowMode(); });
}

HRESULT TPrintWindowEntries_ver1_3::Set_ShowMode(int32_t Value) noexcept {
  return StatusOf([&] { Window(this).SetShowMode(Value); });
}

HRESULT TPrintWindowEntries_ver1_3::Get_ParentWindowHandle(uintptr_t* Value) noexcept {
  return StatusOf(Value, [&] { *Value = Window(this).ParentWindowHandle(); });
}

HRESULT TPrintWindowEntries_ver1_3::Set_ParentWindowHandle(uintptr_t Value) noexcept {
  return StatusOf([&] { Window(this).SetParentWindowHandle(Value); });
}

HRESULT TPrintWindowEntries_ver1_3::Get_IsCancel(WordBool* Value) noexcept {
  return StatusOf(Value, [&] { *Value = Window(this).IsCancel() ? kWordTrue : 0; });
}

HRESULT TPrintWindowEntries_ver1_3::Get_Selectedform(IForm_ver1_1** Value) noexcept {
  // Detach passes the reference to the caller, who must release it; otherwise the temporary
  // pointer would drop it on leaving.
  return StatusOf(Value, [&] { *Value = Window(this).SelectedForm().Detach(); });
}

HRESULT TPrintWindowEntries_ver1_3::Set_Selectedform(IForm_ver1_1* Value) noexcept {
  return StatusOf([&] { Window(this).SetSelectedForm(Value); });
}

BSTR TPrintWindowEntries_ver1_3::Get_PDFDir() {
  // The text is the return value itself, so there is no status to report here.
  return platform::ToBSTR(Window(this).PDFDir());
}

void TPrintWindowEntries_ver1_3::Set_PDFDir(const char16_t* Value) {
  Window(this).SetPDFDir(TextOf(Value));
}

}  // namespace blankor::print
