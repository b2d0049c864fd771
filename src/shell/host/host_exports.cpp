// The exports of libBlankor32Pro.so that other programs call: the host
// functions and the built-in database driver's entries. No exception leaves
// an export: its message goes to the program's reports and the caller gets
// the export's nothing-answer, as does a null where an answer is to go.
#include <exception>
#include <memory>

#include <QCoreApplication>
#include <QDebug>

#include <blankor/host_api.h>

#include "core/app/message_report_list.h"
#include "platform/thrown_message.h"
#include "platform/wide_text.h"
#include "shell/host/blankor32_svr.h"
#include "shell/host/blankor_svr_form.h"
#include "shell/main/blankor_form.h"
#include "shell/viewer/documents_forms_list.h"
#include "store/builtin_db_driver.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using blankor::platform::FromWide;

namespace {

void Report(const std::exception_ptr& thrown) noexcept {
  // Runs in the catch block of a noexcept function, so a failure while reporting has to be
  // swallowed here or it would end the process.
  try {
    QString message = platform::ThrownMessage(thrown);
    // A thrown value without text still leaves a trace in the reports.
    if (message.isEmpty())
      message = u"Błąd w funkcji programu wywołanej przez inny program."_s;
    // Without an application object nothing would ever show the report.
    if (QCoreApplication::instance() != nullptr)
      core::AddRaportMessage(message);
    else
      qWarning().noquote() << message;
  } catch (...) {
  }
}

// Runs an export's body; what it throws is reported and gives `nothing`.
template <class TResult, class TBody>
TResult Served(TResult nothing, TBody body) noexcept {
  // TResult is deduced from `nothing`, so calls that pass nullptr, or 0 for a WordBool, name the
  // type themselves.
  try {
    return body();
  } catch (...) {
    Report(std::current_exception());
    return nothing;
  }
}

}  // namespace

extern "C" {

bool CloseApp() {
  return Served(false, [] {
    // One refusal stops everything before any state is changed, and the program keeps running with
    // its events object.
    if (!shell::EveryDocumentsFormMayClose())
      return false;
    // This only sets the mark; the windows are not freed here.
    shell::MarkApplicationTerminated();
    // The calling program ends the host: its events object may go now.
    if (shell::TBlankor32SvrMain* host = shell::SingleHostObject())
      host->ReleaseEvents();
    return true;
  });
}

IBlankorSvrWindow* NewWindow(bool Show) {
  shell::TBlankor32SvrMain* aside = shell::CurrentHostObject();
  // While no host is current, TBlankorSvrForm_::NewWindow does not route a new window through the
  // host object, so this window is made apart from it.
  shell::SetCurrentHostObject(nullptr);
  IBlankorSvrWindow* made = Served<IBlankorSvrWindow*>(nullptr, [Show]() -> IBlankorSvrWindow* {
    shell::TBlankorSvrForm* window = shell::TBlankorSvrForm::Create(Show);
    // The reference for the caller; the one taken in Create belongs to the window itself.
    if (window)
      window->_AddRef();
    return window;
  });
  // Reached after a failure too, since Served lets no exception through.
  shell::SetCurrentHostObject(aside);
  return made;
}

void ShowWindow() {
  Served(0, [] {
    // This host lives only for the call and has no events object. The window reference is declared
    // after it and so is dropped first, before the host is freed.
    const auto host = std::make_unique<shell::TBlankor32SvrMain>(nullptr);
    const IntfPtr<IBlankorSvrWindow> window =
        IntfPtr<IBlankorSvrWindow>::Attach(host->NewWindow(nullptr, kWordTrue));
    if (window)
      shell::RunUntilTerminated();
    return 0;
  });
}

IBlankorSvrMain* GetMainIntf(IBlankorSvrEvents* Events) {
  return Served<IBlankorSvrMain*>(nullptr, [Events]() -> IBlankorSvrMain* {
    // Events counts only when the object is made: a later call gets the existing object and its
    // argument is not used. The new pointer is not kept here, the result is read back through
    // SingleHostObject.
    if (shell::SingleHostObject() == nullptr)
      new shell::TBlankor32SvrMain(Events);
    return shell::SingleHostObject();
  });
}

IImportManager_Intf* ImportTarnexProc() {
  return Served<IImportManager_Intf*>(nullptr, [] { return shell::ImportTarnexProc(); });
}

int32_t DBDLLManagerListCount() {
  return Served(0, [] { return store::DBDLLManagerListCount(); });
}

WordBool DBDLLManagerListItem(int32_t Index, BSTR* Kind, BSTR* Caption, BSTR* ProcName,
                              BSTR* ProcParams) {
  return Served<WordBool>(0, [&]() -> WordBool {
    // With one pointer missing nothing is written at all, not even to the others.
    if (!Kind || !Caption || !ProcName || !ProcParams)
      return 0;
    QString kind, caption, procName, procParams;
    // Collected in local strings first, so a throw in the driver list leaves the caller's pointers
    // untouched. Once it returns, all four are written, also when the item is not listed.
    const bool listed = store::DBDLLManagerListItem(Index, kind, caption, procName, procParams);
    *Kind = platform::ToBSTR(kind);
    *Caption = platform::ToBSTR(caption);
    *ProcName = platform::ToBSTR(procName);
    *ProcParams = platform::ToBSTR(procParams);
    return listed ? kWordTrue : 0;
  });
}

IInterface* Pelvor_DBIni(const char16_t* ProcInputParams, const char16_t* DataBaseName,
                         const char16_t* DataPath, const char16_t* SysDataBaseName,
                         const char16_t* SysDataPath, const char16_t* UserProfileBaseName,
                         const char16_t* UserProfilePath, WordBool UserProfileInRegistry,
                         WordBool DictInRegistry, WordBool AppDataInRegistry) {
  return Served<IInterface*>(nullptr, [&] {
    // Detach passes the reference on to the caller, who has to release it.
    return store::Pelvor_DBIni(FromWide(ProcInputParams), FromWide(DataBaseName),
                               FromWide(DataPath), FromWide(SysDataBaseName), FromWide(SysDataPath),
                               FromWide(UserProfileBaseName), FromWide(UserProfilePath),
                               UserProfileInRegistry, DictInRegistry, AppDataInRegistry)
        .Detach();
  });
}
}
