// The host API of libBlankor32Pro.so: the exports through which another
// program of the maker drives the program's documents windows, the host
// object, its windows and the call-back interfaces the calling program
// gives them.
//
// Conventions (besides those of interface.h and wide_string.h), carried over
// from the 32-bit original:
// - Exports and methods use the platform's default calling convention; the
//   original's stdcall is gone, and so is its hidden result pointer: a
//   result interface is the function value, with one reference for the
//   caller, or null.
// - The original's safecall members return an HRESULT, S_OK on success; an
//   exception inside becomes E_UNEXPECTED. The other interface members let
//   a failure pass as a C++ exception derived from std::exception. No
//   exception leaves an exported function: its message joins the program's
//   reports to the user and the export answers false or null; so does a
//   null pointer where an export is to put its answer.
// - Nothing the program's windows do reaches the calling program's event
//   loop as an exception, also under the calling program's own application
//   object: what a command or another handler of the program throws (an
//   exception of a call-back of the calling program included) is shown to
//   the user in an error message and the windows go on. A member the
//   calling program calls itself, outside its event loop, still lets a
//   failure pass to it as above.
// - A text argument is `const char16_t*`, lent for the call; an out text is
//   a BSTR* that the callee fills with a text it allocated and the caller
//   frees. The original's one-byte Booleans are `bool`, its 16-bit ones
//   WordBool (true = -1, any non-zero value counts as true).
// - A window handle is pointer-sized: the window system's id of the window
//   (X11 on Linux), 0 for none.
// - The interfaces carry no identifier: they are handed over, never asked
//   for.
// - The open-files request of another process travels over the program's
//   per-user local socket instead of a window message with a global atom
//   (shell/start/open_files_message.h); only a process of the same user is
//   heard.
#pragma once

#include <cstdint>

#include <blankor/driver_library.h>
#include <blankor/interface.h>
#include <blankor/kart_manager_intf.h>
#include <blankor/wide_string.h>

namespace blankor {

class IBlankorSvrWindow;

// Given by the calling program per window; Window is the window's own
// interface, lent for the call.
class IBlankorSvrWindowEvents : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Handled false lets the window's own close handling decide.
  virtual WordBool OnWindowCloseQuery(IBlankorSvrWindow* Window, WordBool& Handled) = 0;
  virtual HRESULT OnWindowDestroy(IBlankorSvrWindow* Window) noexcept = 0;
  virtual HRESULT OnWindowActivate(IBlankorSvrWindow* Window) noexcept = 0;
  // Mode: 0 save modified, 1 save, 2 save as, 3 rename, 4 save before
  // sending. The answer is the comma text of the IDs to keep.
  virtual BSTR OnWindowSaveQuery(IBlankorSvrWindow* Window, const char16_t* IDs, uint8_t Mode,
                                 WordBool& Handled) = 0;
  virtual WordBool OnWindowSaveDocuments(IBlankorSvrWindow* Window, const char16_t* IDs,
                                         WordBool& Handled, BSTR* ErrorText) = 0;
  // Never called by the program; it keeps the next member in its place.
  virtual void Reserved8() = 0;
  // Caption holds the document's caption on entry; a new text replaces it.
  virtual void OnWindowDocumentCaption(IBlankorSvrWindow* Window, const char16_t* ID,
                                       BSTR* Caption) = 0;

 protected:
  ~IBlankorSvrWindowEvents() = default;
};

class IBlankorSvrWindow : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual HRESULT Show(WordBool RestoreWindowParams) noexcept = 0;
  // Frees the window when the modal showing ends.
  virtual HRESULT ShowModal(WordBool RestoreWindowParams) noexcept = 0;
  virtual uintptr_t WindowHandle() = 0;
  virtual WordBool CloseQuery() = 0;
  // FilesNames: comma text of document files; FormsIDs: the loaded IDs.
  virtual WordBool LoadFormsFromFiles(const char16_t* FilesNames, BSTR* FormsIDs) = 0;
  // DataSignature: MD5 of the document's data text in hexadecimal digits, a
  // change marker only.
  virtual WordBool GetDataInfo(const char16_t* FormID, BSTR* FormSymbol, BSTR* FormAlias,
                               BSTR* MainFormIDs, BSTR* NameDefault, BSTR* DataSignature) = 0;
  virtual WordBool GetData(const char16_t* FormID, BSTR* Data) = 0;

 protected:
  ~IBlankorSvrWindow() = default;
};

// Given by the calling program to GetMainIntf.
class IBlankorSvrEvents : public IInterface {
 public:
  static constexpr TGUID IID{};

  // The calling program may make the window itself and set Handled.
  virtual IBlankorSvrWindow* OnNewWindow(WordBool& Handled) = 0;

 protected:
  ~IBlankorSvrEvents() = default;
};

class IBlankorSvrMain : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual WordBool CloseWindowsAll() = 0;
  virtual HRESULT Terminate() noexcept = 0;
  // 2 when the user asked for a restart, else 0.
  virtual int32_t ProcessMessagesLoop() = 0;
  virtual IBlankorSvrWindow* NewWindow(IBlankorSvrWindowEvents* Events, WordBool Show) = 0;
  // The window lives inside the calling program's window (X11 only).
  virtual IBlankorSvrWindow* NewWindowAsChild(IBlankorSvrWindowEvents* Events,
                                              uintptr_t ParentWindowHandle) = 0;
  virtual WordBool OpenFormsFromFiles(const char16_t* FileNames, WordBool InNewWindow,
                                      uintptr_t DefaultWindowHandle) = 0;
  virtual int32_t WindowCount() = 0;

 protected:
  ~IBlankorSvrMain() = default;
};

// Export names.
inline constexpr char kCloseApp[] = "CloseApp";
inline constexpr char kNewWindow[] = "NewWindow";
inline constexpr char kShowWindow[] = "ShowWindow";
inline constexpr char kGetMainIntf[] = "GetMainIntf";
inline constexpr char kImportTarnexProc[] = "ImportTarnexProc";
inline constexpr char kBlankor32ProMain[] = "Blankor32ProMain";

extern "C" {

using TCloseAppProc = bool (*)();
using TNewWindowProc = IBlankorSvrWindow* (*)(bool Show);
using TShowWindowProc = void (*)();
// The single host object, made on the first call, holds one reference to
// Events and lends it to its windows until the calling program ends the
// host: CloseApp answering true, or Terminate. Events must live until then;
// afterwards the program neither calls nor releases it, so an object on the
// calling program's stack may go at the end of its scope.
using TGetMainIntfProc = IBlankorSvrMain* (*)(IBlankorSvrEvents* Events);
// The import interface of the current documents window, lent; null without.
using TImportTarnexProc = IImportManager_Intf* (*)();
// The program itself, as the executable Blankor32Pro runs it.
using TBlankor32ProMainProc = int (*)(int argc, char** argv);

// The exports, as libBlankor32Pro.so defines them; another program looks
// them up by name.
bool CloseApp();
IBlankorSvrWindow* NewWindow(bool Show);
void ShowWindow();
IBlankorSvrMain* GetMainIntf(IBlankorSvrEvents* Events);
IImportManager_Intf* ImportTarnexProc();
int Blankor32ProMain(int argc, char** argv);

}  // extern "C"

}  // namespace blankor
