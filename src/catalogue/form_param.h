// TFormParam_ver1_0: one form of the catalogue, copied from its cache entry,
// with the module opened for it on demand (through the module cache) and the
// documents made from that module.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "catalogue/form_section.h"
#include "catalogue/forms_xjq_man_intf.h"
#include "core/objects/interfaced_object.h"
#include "modules/formul3_dll.h"

namespace blankor::modules {

class TMainFormXJQMan_ver1_0;

class TFormParam_ver1_0
    : public core::Implements<core::TKemoLibInterfacedObject, IFormParam_ver1_0> {
 public:
  TFormParam_ver1_0(TMainFormXJQMan_ver1_0* manager, IMainFormXJQMan_Events_ver1_0* feedBack);

  int32_t ChildFormParamCount() override { return 0; }
  int32_t DataStreamDefaultCount() override { return static_cast<int32_t>(FDataStreamList.size()); }
  QString GetAttachedFiles(bool OldVersion) override;
  IntfPtr<IFormParam_ver1_0> GetChildFormParam(int32_t) override { return {}; }
  int32_t GetCountMax() override { return FCountMax; }
  IntfPtr<calc::IPelvor_Doc> GetDataDoc() override;
  bool GetForDownload() override { return FForDownload; }
  QString GetLibFileName() override { return FFileName; }
  QString GetModuleName() override;
  int32_t GetModuleSize() override { return FFileSize; }
  int32_t GetModuleTime() override { return FFileTime; }
  int32_t GetNewModuleTime() override { return FActualFileTime; }
  bool GetCurrent() override { return FCurrent; }
  IntfPtr<calc::IPelvor_DataStream> Get_DataStream(int32_t index) override;
  platform::TDateTime GetDateEnd() override { return FDateEnd; }
  platform::TDateTime GetDateStart() override { return FDateStart; }
  int32_t GetFormType() override { return FFormType; }
  QString GetGroupName() override { return FGroupName; }
  QString GetGroupSymbol() override { return FGroupSymbol; }
  int32_t GetIntVersion() override { return FIntVersion; }
  bool GetLastCurrent() override { return FLastCurrent; }
  bool GetOffLine() override { return FOffLine; }
  bool GetHiddenModule() override { return FHiddenModule; }
  int32_t GetSectionCount() override { return FSections->GetSubSectionCount(); }
  IntfPtr<IFormSection_ver1_0> Get_Sections(int32_t Index) override {
    return FSections->Get_Subsections(Index);
  }
  QString GetShortTitle() override { return FShortTitle; }
  QString GetSymbol() override { return FSymbol; }
  int32_t GetTechnology() override { return FTechnology; }
  bool GetTestVersion() override { return FTestVersion; }
  QString GetTitle() override { return FTitle; }
  QString MakeAlias(int32_t) override { return {}; }
  void SetForDownload(bool Value) override { FForDownload = Value; }
  TModuleVersionActual ModuleVersionActual() override { return FModuleVersionActual; }
  QString GetFileName() override { return FFileName; }

  // The default data streams of name=value lines: a stream of the program
  // that exists takes the value, a new one is listed with this form.
  void ApplyDataStreamDefaults(const QString& text);
  // The module of the form, from the form, the cache or loaded; raises after
  // recording the manager's error when it cannot be loaded.
  TFormul3DLL* OpenModule();
  // Forgets the manager when it goes first.
  void DetachManager() { FMainFormXJQMan = nullptr; }

  // Filled by the catalogue load from the cache entry.
  int32_t FActualFileTime = 0;
  bool FCurrent = false;
  platform::TDateTime FDateEnd = 0;
  platform::TDateTime FDateStart = 0;
  QString FFileName;
  int32_t FFileSize = 0;
  int32_t FFileTime = 0;
  int32_t FFormType = 0;
  QString FGroupName;
  QString FGroupSymbol;
  int32_t FIntVersion = 0;
  bool FLastCurrent = false;
  bool FOffLine = false;
  QString FShortTitle;
  QString FSymbol;
  QString FTitle;
  int32_t FTechnology = 0;
  bool FTestVersion = false;
  TModuleVersionActual FModuleVersionActual = TModuleVersionActual::mva_aktualny;
  bool FHiddenModule = false;
  IntfPtr<TFormSection_ver1_0> FSections;

 protected:
  ~TFormParam_ver1_0() override;

 private:
  TFormul3DLL* LoadModule();
  void RebuildSections(TFormul3DLL& module);

  QString FAttachedFiles;
  bool FBylOdczytAttachedFiles = false;
  int32_t FCountMax = 0;
  std::vector<IntfPtr<calc::IPelvor_DataStream>> FDataStreamList;
  IntfPtr<IMainFormXJQMan_Events_ver1_0> FFeedBack;
  bool FForDownload = false;
  TMainFormXJQMan_ver1_0* FMainFormXJQMan;
  TFormul3DLL* F3dll = nullptr;
};

}  // namespace blankor::modules
