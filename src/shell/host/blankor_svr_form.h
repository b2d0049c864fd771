// The host windows: TBlankorSvrForm_ is the program's documents window with
// a thin layer that asks the calling program first before it closes, saves,
// makes a new window or stores a document; TBlankorSvrForm is the object
// behind IBlankorSvrWindow that a calling program holds. Without a calling
// program attached the window behaves as the main window does; the window
// made at program start is one of these too.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>
#include <QStringList>

#include <blankor/host_api.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "shell/main/blankor_form.h"

namespace blankor::shell {

class TBlankorSvrForm;

class TBlankorSvrForm_ : public TBlankorForm {
 public:
  TBlankorSvrForm_();
  ~TBlankorSvrForm_() override;
  // From the first step of the destructor on.
  bool Destroying() const { return FDestroying; }

  IBlankorSvrWindowEvents* Events() const { return FWindowEvents.get(); }
  void SetEvents(IBlankorSvrWindowEvents* Value) { FWindowEvents = Value; }
  IBlankorSvrEvents* SvrEvents() const { return FSvrEvents.get(); }
  void SetSvrEvents(IBlankorSvrEvents* Value) { FSvrEvents = Value; }
  // Called from the destructor.
  std::function<void(TBlankorSvrForm_*)> OnDestroy_;
  TBlankorSvrForm* BlankorSvrForm() const { return FBlankorSvrForm; }
  void SetBlankorSvrForm(TBlankorSvrForm* Value) { FBlankorSvrForm = Value; }

  // A new host window: the current host object's when there is one.
  static TDocumentsForm* NewWindow(bool Show);
  // The calling program is asked first ("Nowe okno").
  TDocumentsForm* NewWindow_(const TWindowClass& make, bool Show) override;
  // A shown window inside a foreign window of the window system.
  static TDocumentsForm* NewWindowForAsChild(uintptr_t ParentControl);
  bool ChildMode() const { return FChildMode; }

  bool SaveQueryForm(TMojeDokumenty& MojeDokumentyDoZapisu,
                     TSaveQueryFormMode SaveQueryFormMode) override;
  bool SaveDocument(IMojDokument& MojDokument, QString& ErrorText, bool SaveAllways) override;
  // A window inside a foreign one neither restores nor stores its place.
  void LoadWindowParams() override;
  void SaveWindowParams() override;

  // The members behind IBlankorSvrWindow.
  void Show(bool RestoreWindowParams);
  void ShowModal(bool RestoreWindowParams);
  uintptr_t WindowHandle();
  bool HostCloseQuery();
  bool HostLoadFormsFromFiles(const QString& FilesNames, QString& FormsIDs);
  struct TDataInfo {
    QString FormSymbol;
    QString FormAlias;
    QString MainFormIDs;
    QString NameDefault;
    QString DataSignature;
  };
  bool GetDataInfo(const QString& FormID, TDataInfo& Info);
  bool GetData(const QString& FormID, QString& Data);

  // The document signature: MD5 of the data text in hexadecimal digits, a
  // change marker only.
  static QString DataSignatureOf(const QString& DataText);

 protected:
  bool FormCloseQuery() override;
  void FormActivate() override;

 private:
  // The window's own interface for the call-backs; null without component.
  IBlankorSvrWindow* Window() const;
  // The first set-up at once instead of on the start timer.
  void InitializeNow(bool Show, bool RestoreWindowParams);
  void EmbedIn(uintptr_t ParentControl);

  IntfPtr<IBlankorSvrWindowEvents> FWindowEvents;
  TBlankorSvrForm* FBlankorSvrForm = nullptr;
  IntfPtr<IBlankorSvrEvents> FSvrEvents;
  bool FChildMode = false;
  bool FDestroying = false;
};

// Lives as long as it is referenced; its window holds one reference while
// it exists. Once the window is gone every member answers its nothing-case.
class TBlankorSvrForm : public core::Implements<core::TKemoLibInterfacedObject, IBlankorSvrWindow> {
 public:
  // The window's making failed: no object.
  static TBlankorSvrForm* Create(bool AShow);
  static TBlankorSvrForm* CreateAsChild(uintptr_t ParentControl);

  TBlankorSvrForm_* BlankorSvrForm() const { return FBlankorSvrForm; }
  // Called once, when the window goes.
  std::function<void(TBlankorSvrForm*)> OnDestroy_;
  void SetEvents(IBlankorSvrWindowEvents* Value);
  void SetSvrEvents(IBlankorSvrEvents* Value);
  // Frees the window, unless it is going already.
  void FreeWindow();

  HRESULT Show(WordBool RestoreWindowParams) noexcept override;
  HRESULT ShowModal(WordBool RestoreWindowParams) noexcept override;
  uintptr_t WindowHandle() override;
  WordBool CloseQuery() override;
  WordBool LoadFormsFromFiles(const char16_t* FilesNames, BSTR* FormsIDs) override;
  WordBool GetDataInfo(const char16_t* FormID, BSTR* FormSymbol, BSTR* FormAlias, BSTR* MainFormIDs,
                       BSTR* NameDefault, BSTR* DataSignature) override;
  WordBool GetData(const char16_t* FormID, BSTR* Data) override;

 private:
  friend class TBlankorSvrForm_;
  static TBlankorSvrForm* Wrap(TDocumentsForm* Window);
  void WindowDestroyed();

  TBlankorSvrForm_* FBlankorSvrForm = nullptr;
};

// The window class of the program: every documents window is a host window.
TDocumentsForm* MakeBlankorSvrForm();

}  // namespace blankor::shell
