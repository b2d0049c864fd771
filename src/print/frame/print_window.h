// The print window objects a set of forms makes: they make the print dialog
// on first need, hand the frame the set's documents and the host's
// settings, place the dialog, route what the frame loads, saves and deletes
// to the host's call-backs, and tell the host when the dialog closes.
#pragma once

#include <cstdint>

#include <QPointer>
#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/print_window.h>

#include "core/objects/main_object.h"
#include "print/frame/print_form.h"
#include "print/objects/main_objects.h"

namespace blankor::print {

class TSetForms_ver1_0;

// The entries of the first interface.
class TPrintWindowEntries_ver1_0 : public core::AutomationStubs<IPrintWindow_ver1_0> {
 public:
  HRESULT Show(WordBool Modal) noexcept override;
};

// The entries of the later interfaces; only the later windows are asked for
// them.
class TPrintWindowEntries_ver1_3 : public core::AutomationStubs<IPrintWindow_ver1_3> {
 public:
  HRESULT Show() noexcept override;
  HRESULT Get_ShowMode(int32_t* Value) noexcept override;
  HRESULT Set_ShowMode(int32_t Value) noexcept override;
  HRESULT Get_ParentWindowHandle(uintptr_t* Value) noexcept override;
  HRESULT Set_ParentWindowHandle(uintptr_t Value) noexcept override;
  HRESULT Get_IsCancel(WordBool* Value) noexcept override;
  HRESULT Get_Selectedform(IForm_ver1_1** Value) noexcept override;
  HRESULT Set_Selectedform(IForm_ver1_1* Value) noexcept override;
  BSTR Get_PDFDir() override;
  void Set_PDFDir(const char16_t* Value) override;
};

class TFormPrintWindow_ver1_0
    : public core::Implements<core::TKemoMainObjectNOCOM, TPrintWindowEntries_ver1_0,
                              TPrintWindowEntries_ver1_3> {
 public:
  explicit TFormPrintWindow_ver1_0(TSetForms_ver1_0* ASetForms);
  ~TFormPrintWindow_ver1_0() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;

  // Shared by both tables.
  uintptr_t WindowHandle() override;
  HRESULT Get_DefaultAction(int32_t* Value) noexcept override;
  HRESULT Set_DefaultAction(int32_t Value) noexcept override;
  HRESULT Get_PrintTitle(BSTR* Value) noexcept override;
  HRESULT Set_PrintTitle(const char16_t* Value) noexcept override;

  // The dialog, made when there is none.
  TPrintForm* GetPrintForm();
  // None until first needed and again once the dialog is gone.
  TPrintForm* PrintForm() const { return FPrintForm; }

  int32_t DefaultAction() const { return FDefaultAction; }
  void SetDefaultAction(int32_t Value);
  void SetPrintTitle(const QString& Value);
  // 0 whenever there is no parent window.
  int32_t ShowMode() const { return FParentWindowHandle == 0 ? 0 : FShowMode; }
  void SetShowMode(int32_t Value) { FShowMode = Value; }
  uintptr_t ParentWindowHandle() const { return FParentWindowHandle; }
  void SetParentWindowHandle(uintptr_t Value) { FParentWindowHandle = Value; }
  bool IsCancel() const { return FIsCancel; }
  const QString& PDFDir() const { return FPDFDir; }
  void SetPDFDir(const QString& Value);
  // The set's document the frame shows; none without a dialog.
  IntfPtr<IForm_ver1_1> SelectedForm() const;
  void SetSelectedForm(IForm_ver1_1* Value);

  // Of the first version: modal or not.
  void ShowModal(bool Modal);
  // Of the later versions: by ShowMode.
  void ShowByMode();

  // Stores the dialog's placement with the host (later versions).
  virtual void SaveWindowPlacement() {}

  // The frame's data events, as the host gets them.
  void DoDataTransfer(const QString& DataID, QByteArray& Data, TDataTransferType DataType,
                      TDataTransferAction Action);

 protected:
  // The minor version of the window's interface, 0 to 3.
  int32_t FWindowVersion = 0;
  // What the dialog reads while it is made: none of the host's for the
  // first version.
  virtual void PreparePendingSettings();

 private:
  void WireDialog();
  void ApplySettingsToFrame();
  void ApplySelectedForm(IForm_ver1_1* Value);
  bool DoPrintFormCloseQuery();
  void DoPrintFormDestroy(TPrintForm* Form);
  // The call-backs of a root of version 1.1 or later; none otherwise.
  bool LaterRoot() const;
  IMainEvents_v1_1* HostEvents() const;

  int32_t FDefaultAction = 0;
  TPrintForm* FPrintForm = nullptr;
  QString FPrintTitle;
  TSetForms_ver1_0* FSetForms;
  QString FPDFDir;
  uintptr_t FParentWindowHandle = 0;
  int32_t FShowMode = 0;
  IntfPtr<IForm_ver1_1> FSelectedForm;
  bool FIsCancel = false;
  // The reference the window took on itself at close query, given back
  // when the dialog is gone; taken at most once.
  bool FSelfReferenceTaken = false;
};

class TFormPrintWindow_ver1_1 : public TFormPrintWindow_ver1_0 {
 public:
  explicit TFormPrintWindow_ver1_1(TSetForms_ver1_0* ASetForms);

  void SaveWindowPlacement() override;

 protected:
  void PreparePendingSettings() override;
};

class TFormPrintWindow_ver1_2 : public TFormPrintWindow_ver1_1 {
 public:
  explicit TFormPrintWindow_ver1_2(TSetForms_ver1_0* ASetForms);
};

class TFormPrintWindow_ver1_3 : public TFormPrintWindow_ver1_2 {
 public:
  explicit TFormPrintWindow_ver1_3(TSetForms_ver1_0* ASetForms);
};

// The placement text of a dialog as the host keeps it: the comma text
// left=…,top=…,width=…,height=…,state=… as hexadecimal digits of UTF-8.
QByteArray PlacementText(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t State);
// Reads a stored placement into the pending settings: the state always,
// the rectangle only for the normal state.
void ReadPlacement(const QByteArray& Text, TPendingPrintFormSettings& Pending);

}  // namespace blankor::print
