// The exports of libBlankor32Pro.so that other programs call: the host
// functions and the built-in database driver's entries.
#include <memory>

#include <blankor/host_api.h>

#include "platform/wide_text.h"
#include "shell/host/blankor32_svr.h"
#include "shell/host/blankor_svr_form.h"
#include "shell/main/blankor_form.h"
#include "shell/viewer/documents_forms_list.h"
#include "store/builtin_db_driver.h"

using namespace blankor;
using blankor::platform::FromWide;

extern "C" {

bool CloseApp() {
  if (shell::TDocumentsFormsList* list = shell::DocumentsFormsList())
    for (int32_t i = 0; i < list->Count(); ++i)
      if (!list->GetItems(i)->CloseQuery())
        return false;
  shell::MarkApplicationTerminated();
  return true;
}

IBlankorSvrWindow* NewWindow(bool Show) {
  shell::TBlankor32SvrMain* aside = shell::CurrentHostObject();
  shell::SetCurrentHostObject(nullptr);
  shell::TBlankorSvrForm* made = nullptr;
  try {
    made = shell::TBlankorSvrForm::Create(Show);
  } catch (...) {
    shell::SetCurrentHostObject(aside);
    throw;
  }
  shell::SetCurrentHostObject(aside);
  if (made)
    made->_AddRef();
  return made;
}

void ShowWindow() {
  const auto host = std::make_unique<shell::TBlankor32SvrMain>(nullptr);
  const IntfPtr<IBlankorSvrWindow> window =
      IntfPtr<IBlankorSvrWindow>::Attach(host->NewWindow(nullptr, kWordTrue));
  if (window)
    shell::RunUntilTerminated();
}

IBlankorSvrMain* GetMainIntf(IBlankorSvrEvents* Events) {
  if (shell::SingleHostObject() == nullptr)
    new shell::TBlankor32SvrMain(Events);
  return shell::SingleHostObject();
}

IImportManager_Intf* ImportTarnexProc() {
  return shell::ImportTarnexProc();
}

int32_t DBDLLManagerListCount() {
  return store::DBDLLManagerListCount();
}

WordBool DBDLLManagerListItem(int32_t Index, BSTR* Kind, BSTR* Caption, BSTR* ProcName,
                              BSTR* ProcParams) {
  QString kind, caption, procName, procParams;
  const bool listed = store::DBDLLManagerListItem(Index, kind, caption, procName, procParams);
  *Kind = platform::ToBSTR(kind);
  *Caption = platform::ToBSTR(caption);
  *ProcName = platform::ToBSTR(procName);
  *ProcParams = platform::ToBSTR(procParams);
  return listed ? kWordTrue : 0;
}

IInterface* Pelvor_DBIni(const char16_t* ProcInputParams, const char16_t* DataBaseName,
                         const char16_t* DataPath, const char16_t* SysDataBaseName,
                         const char16_t* SysDataPath, const char16_t* UserProfileBaseName,
                         const char16_t* UserProfilePath, WordBool UserProfileInRegistry,
                         WordBool DictInRegistry, WordBool AppDataInRegistry) {
  return store::Pelvor_DBIni(FromWide(ProcInputParams), FromWide(DataBaseName), FromWide(DataPath),
                             FromWide(SysDataBaseName), FromWide(SysDataPath),
                             FromWide(UserProfileBaseName), FromWide(UserProfilePath),
                             UserProfileInRegistry, DictInRegistry, AppDataInRegistry)
      .Detach();
}
}
