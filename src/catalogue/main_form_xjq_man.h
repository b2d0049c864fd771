// TMainFormXJQMan_ver1_0: the catalogue of the form modules of one forms
// folder, loaded from the stored cache text, the folder and, when due, the
// server's forms list; it downloads modules from the server and opens them
// for their forms. One manager per folder lives in the process.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_error.h"
#include "catalogue/download_forms.h"
#include "catalogue/form_param.h"
#include "catalogue/forms_xjq_man_intf.h"
#include "core/net/internet_settings.h"
#include "core/objects/interfaced_object.h"

namespace blankor::modules {

class TOffLineFiles;
class TROffLineFile;

class TMainFormXJQMan_ver1_0
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DownloadProgress,
                              IMainFormXJQMan_ver1_1> {
 public:
  TMainFormXJQMan_ver1_0(const QString& path, IMainFormXJQMan_Events_ver1_0* feedBack,
                         TUpdateType autoUpdate, const QString& tempDir);

  // Also answers IMainFormXJQMan_ver1_0, the base of the interface it implements.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;

  // The manager of the folder (letter case aside), or null.
  static TMainFormXJQMan_ver1_0* Registered(const QString& path);

  void Download(IPelvor_DownloadProgress* ProgressObj, bool Modal,
                const QString& UniqueID) override;
  void Download(const QString& FormsSymbols, IPelvor_DownloadProgress* ProgressObj, bool Modal,
                const QString& UniqueID) override;
  IntfPtr<calc::IPelvor_Error> GetLastErrors(int32_t Index) override;
  IntfPtr<IFormParam_ver1_0> Get_FormByModuleName(const QString& ModuleName) override;
  IntfPtr<IFormParam_ver1_0> Get_FormBySymbol(const QString& Symbol) override;
  int32_t GetFormCount() override { return static_cast<int32_t>(FFormsParam.size()); }
  IntfPtr<IFormParam_ver1_0> Get_Forms(int32_t Index) override;
  QString GetInternetSettings() override;
  void SetInternetSettings(const QString& Value) override;
  int32_t LastErrorCount() override;
  void Reload(TUpdateType OffLineUpdate, bool UnZIP, TUpdateType UseInternet,
              IPelvor_UpdateProgress* ProgressEvent, const QString& TempDir,
              const QString& UniqueID) override;
  void Reload(TUpdateType OffLineUpdate, TUpdateType UseInternet,
              IPelvor_UpdateProgress* ProgressEvent, const QString& TempDir,
              const QString& UniqueID) override;
  platform::TDateTime UpdateTime() override { return FUpdateTime; }
  void SetFormBuffer(int32_t NewBuffer) override;
  int32_t GetFormBuffer() override;
  bool AddModule(const QString& FileName, bool UnZIP,
                 IPelvor_UpdateProgress* ProgressEvent) override;

  void DownloadWork(IPelvor_DownloadForms* DownloadForms, int32_t FormsIndex, bool& BreakForm,
                    bool& BreakAll) override;

  void AddError(calc::TPelvor_ErrorRange range, int32_t minutes, bool single, const QString& text,
                const QString& extended = {});
  const QString& Path() const { return FPath; }
  // Empties the catalogue.
  void ClearForms();

  // The catalogue load: folder and internet update kinds, a file mask, the
  // installation identifier, progress and unpacking.
  void LoadForms(TUpdateType offLineUpdate, const QString& fileMask, const QString& uniqueID,
                 IPelvor_UpdateProgress* progress, TUpdateType useInternet, bool unZIP);
  // Whether a planned forms-list update is due, given the last one and now.
  static bool OnlineUpdateDue(platform::TDateTime lastOnline, platform::TDateTime now);

 protected:
  ~TMainFormXJQMan_ver1_0() override;

 private:
  void BuildCatalogue(TOffLineFiles& cache);
  void CopyEntry(TFormParam_ver1_0& form, const TROffLineFile& entry);
  void AbandonDownload();
  // Checks the signatures of the files the list brought; the texts name the
  // refused ones.
  QStringList CheckReceivedModules(IPelvor_DownloadForms& list);
  // Where downloads wait for the check, below the temporary folder.
  QString StagingFolder() const;
  QString DownloadReport(IPelvor_DownloadForms& list, bool& BreakAll, bool& broken);
  void ClearDownloadState();

  TUpdateType FAutoUpdate;
  IntfPtr<TPelvor_DownloadForms> FDownloadForms;
  std::vector<IntfPtr<calc::TPelvor_Error>> FErrors;
  IntfPtr<IMainFormXJQMan_Events_ver1_0> FFeedBack;
  std::vector<IntfPtr<TFormParam_ver1_0>> FFormsParam;
  QString FPath;
  QString FTempDir;
  IntfPtr<IPelvor_DownloadProgress> FProgressObj;
  // The files of the download whose failure was told on its own, so that
  // the report at the end does not tell it again.
  std::set<int32_t> FToldFiles;
  platform::TDateTime FUpdateTime = 0;
  core::TKemoLIBInternetSettings FInternetSettings;
};

// Frees the module cache, the catalogues of managers still held and the
// folder caches, at the program's end.
void ShutDownFormsCatalogue();

}  // namespace blankor::modules

extern "C" {
// The interface holds one reference for the caller. An empty path is the
// current folder; a folder that has a manager gets that one. Given no place
// for the interface, they make nothing.
void FormsXJQManagerMainIntf(blankor::modules::IMainFormXJQMan_ver1_0** Intf, const char16_t* Path,
                             blankor::modules::IMainFormXJQMan_Events_ver1_0* FeedBack);
void FormsXJQManagerMainIntfEx(blankor::modules::IMainFormXJQMan_ver1_0** Intf,
                               const char16_t* Path, const char16_t* TempDir,
                               blankor::modules::IMainFormXJQMan_Events_ver1_0* FeedBack,
                               blankor::modules::TUpdateType AutoUpdate, bool UnZIP,
                               blankor::modules::TUpdateType UseInternet,
                               const char* InternetSettings, const char16_t* UniqueID);
}
