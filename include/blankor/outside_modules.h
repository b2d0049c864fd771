// The outside modules the program loads by one exported entry each: the print
// manager, the HTML viewer and the e-declaration sender.
//
// Conventions as in driver_library.h: texts that the print manager hands
// over as variants cross as BSTRs; an `out` BSTR* starts null, the callee
// stores a text it allocated and the caller frees it. An `out` interface
// holds one reference for the caller.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/kart_manager_intf.h>
#include <blankor/wide_string.h>

namespace blankor {

// The part of the print manager's main interface its host calls back.
class IPrintMain : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Registers the definitions of an XML text; answers the number of new ones.
  virtual int32_t RegisterFormsDefinitionsFromData(const char16_t* Data) = 0;

 protected:
  ~IPrintMain() = default;
};

// What the print manager keeps in its host's store.
class IFeedBack : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{A598E4A2-5A28-44D2-BFF7-5F0BFA85135C}");

  // S_OK or E_FAIL from the checked calls; LoadData and SaveData raise.
  virtual void LoadData(const char16_t* DataID, int32_t DataType, BSTR* Data) = 0;
  virtual void SaveData(const char16_t* DataID, int32_t DataType, const char16_t* Data) = 0;
  virtual HRESULT DeleteData(const char16_t* DataID, int32_t DataType) noexcept = 0;
  // The host registers the form's definition with Main before it returns.
  virtual HRESULT RegisterFormDefinition(IPrintMain* Main, const char16_t* FormSymbol) noexcept = 0;

 protected:
  ~IFeedBack() = default;
};

class IMainEvents_v1_1 : public IFeedBack {
 public:
  static constexpr TGUID IID = MakeGUID("{E4114261-5484-4C16-BC12-645FE059221D}");

  virtual HRESULT PrintWindowCloseQuery(IInterface* PrintWindow, WordBool* CanClose) noexcept = 0;
  virtual HRESULT PrintWindowClose(IInterface* PrintWindow) noexcept = 0;

 protected:
  ~IMainEvents_v1_1() = default;
};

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

// Export names.
inline constexpr char kPrintManagerEntry[] = "FormXJQMainInterface_ver1_2";
inline constexpr char kHTMLViewerVersion[] = "GetVersion";
inline constexpr char kHTMLViewerEntry[] = "GetMainInterface";
inline constexpr char kEDeklaracjeEntry[] = "GetEFormXJQLibMainIntf";

extern "C" {

// Main is assigned like an interface variable: a reference it held is released.
using TPrintManagerMainProc = void (*)(IMainEvents_v1_1* Events, IPrintMain** Main);
using THTMLViewerVersionProc = int32_t (*)();
using THTMLViewerMainProc = WordBool (*)(IHTMLViewerManager** HTMLViewerManager);
using TEDeklaracjeMainProc = void (*)(IInterface** Intf);

}  // extern "C"

}  // namespace blankor
