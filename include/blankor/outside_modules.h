// The outside modules the program loads by one exported entry each: the print
// manager, the HTML viewer and the e-declaration sender.
//
// Conventions as in driver_library.h; the print manager's in print_module.h.
// An `out` interface holds one reference for the caller.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/kart_manager_intf.h>
#include <blankor/print_module.h>
#include <blankor/wide_string.h>

namespace blankor {

// What the HTML viewer reports of its windows; called on the UI thread.
class IHTMLEvent : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void OnCloseWindow(uint32_t Handle) = 0;
  // Handled arrives as the module set it and may be changed.
  virtual void OnHotspotClick(uint32_t Handle, const char16_t* Target, const char16_t* URL,
                              WordBool* Handled) = 0;
  virtual void OnStreamRequest(uint32_t Handle, const char16_t* SRC, IInterface* Stream,
                               WordBool* Handled) = 0;
  virtual void OnFormSubmit(uint32_t Handle, const char16_t* Action, const char16_t* Method,
                            WordBool* Handled) = 0;

 protected:
  ~IHTMLEvent() = default;
};

class IHTMLViewerForm : public IInterface {
 public:
  static constexpr TGUID IID{};

  // The two further arguments are the module's own; the program passes 0.
  virtual void OpenURL(const char16_t* URL, int32_t Param1, int32_t Param2) = 0;
  virtual uint32_t Handle() = 0;
  virtual void GetURL(BSTR* URL) = 0;
  // The window's place on the screen; a width or height of 0 means the
  // window has none yet.
  virtual void GetBounds(int32_t* Left, int32_t* Top, int32_t* Width, int32_t* Height) = 0;
  virtual void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) = 0;

 protected:
  ~IHTMLViewerForm() = default;
};

class IHTMLViewerManager : public IInterface {
 public:
  static constexpr TGUID IID{};

  // A new viewer window reporting to Events (may be null); holds one
  // reference for the caller.
  virtual IHTMLViewerForm* NewViewerForm(IHTMLEvent* Events) = 0;

 protected:
  ~IHTMLViewerManager() = default;
};

// The e-declaration sender's main interface. The program calls Clear at the
// start of every send, AddDigX once per definition name, SetSpecification
// with the whole send specification, Send, then GetResult per document.
class IEFormXJQLibMain : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void Clear() = 0;
  virtual void SetSpecification(const char16_t* Specification) = 0;
  virtual void AddDigX(const char16_t* Name, const char16_t* Definition) = 0;
  // The module's own members for its sending queue; the program does not
  // call them.
  virtual void QueueMember1() = 0;
  virtual void QueueMember2() = 0;
  virtual void QueueMember3() = 0;
  // True when the send succeeded; Changed arrives False and comes back True
  // when the program is to save the documents afterwards. DoSend is False
  // when the user only signs. The last two arguments are the module's own;
  // the program passes 0.
  virtual WordBool Send(uintptr_t WindowHandle, WordBool* Changed, WordBool DoSend, int32_t Param1,
                        int32_t Param2) = 0;
  // True when Info holds the result lines of the document of that ID of
  // the send specification.
  virtual WordBool GetResult(const char16_t* ID, BSTR* Info, int32_t Param) = 0;

 protected:
  ~IEFormXJQLibMain() = default;
};

// Export names.
inline constexpr const char* kPrintManagerEntry = kFormXJQMainInterface_ver1_2;
inline constexpr char kHTMLViewerVersion[] = "GetVersion";
inline constexpr char kHTMLViewerEntry[] = "GetMainInterface";
inline constexpr char kEDeklaracjeEntry[] = "GetEFormXJQLibMainIntf";

extern "C" {

using TPrintManagerMainProc = TFormXJQMainInterface_ver1_2Proc;
using THTMLViewerVersionProc = int32_t (*)();
using THTMLViewerMainProc = WordBool (*)(IHTMLViewerManager** HTMLViewerManager);
using TEDeklaracjeMainProc = void (*)(IEFormXJQLibMain** Intf);

}  // extern "C"

}  // namespace blankor
