// The interfaces of the forms catalogue: the manager of one forms folder,
// its forms with their sections and default data streams, the caller's
// call-back that stores the cache text, and the progress of catalogue loads
// and module downloads. Texts cross them as QString, dates as TDateTime.
#pragma once

#include <cstdint>

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/pelvor_interfaces.h"
#include "core/net/download_files.h"
#include "platform/date_time.h"

namespace blankor::modules {

enum class TUpdateType : uint8_t { ut_none, ut_planned, ut_now };
enum class TModuleVersionActual : uint8_t {
  mva_aktualny,
  mva_modulNieaktualny,
  mva_ProgramNieaktualny
};

class IFormSection_ver1_0 : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{5FA57C10-482F-4023-B8C7-5CA921655646}");

  // Empties the sub-sections only.
  virtual void Clear() = 0;
  virtual QString GetName() = 0;
  virtual int32_t GetSubSectionCount() = 0;
  // Null outside the list.
  virtual IntfPtr<IFormSection_ver1_0> Get_Subsections(int32_t Index) = 0;
  // Empty outside the list.
  virtual QString Get_Symbol(int32_t index) = 0;
  virtual int32_t SymbolCount() = 0;

 protected:
  ~IFormSection_ver1_0() = default;
};

// Given by the caller; keeps the cache text of a forms folder. The calculation
// engine's part of it, the saving of data streams, comes first here.
class IMainFormXJQMan_Events_ver1_0 : public calc::IMainFormXJQMan_Events_ver1_0 {
 public:
  static constexpr TGUID IID{};

  // True with the text stored for the folder.
  virtual bool LoadData(const QString& Path, QString& Data) = 0;
  virtual bool SaveData(const QString& Path, const QString& Data) = 0;

 protected:
  ~IMainFormXJQMan_Events_ver1_0() = default;
};

class IFormParam_ver1_0 : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{A73338E7-84A9-4779-A646-F82342346068}");

  virtual int32_t ChildFormParamCount() = 0;
  virtual int32_t DataStreamDefaultCount() = 0;
  // Attached file paths, one per line.
  virtual QString GetAttachedFiles(bool OldVersion) = 0;
  virtual IntfPtr<IFormParam_ver1_0> GetChildFormParam(int32_t Index) = 0;
  virtual int32_t GetCountMax() = 0;
  // A new document of the form, or null.
  virtual IntfPtr<calc::IPelvor_Doc> GetDataDoc() = 0;
  virtual bool GetForDownload() = 0;
  virtual QString GetLibFileName() = 0;
  virtual QString GetModuleName() = 0;
  virtual int32_t GetModuleSize() = 0;
  virtual int32_t GetModuleTime() = 0;
  virtual int32_t GetNewModuleTime() = 0;
  virtual bool GetCurrent() = 0;
  virtual IntfPtr<calc::IPelvor_DataStream> Get_DataStream(int32_t index) = 0;
  virtual platform::TDateTime GetDateEnd() = 0;
  virtual platform::TDateTime GetDateStart() = 0;
  virtual int32_t GetFormType() = 0;
  virtual QString GetGroupName() = 0;
  virtual QString GetGroupSymbol() = 0;
  virtual int32_t GetIntVersion() = 0;
  virtual bool GetLastCurrent() = 0;
  virtual bool GetOffLine() = 0;
  virtual bool GetHiddenModule() = 0;
  virtual int32_t GetSectionCount() = 0;
  virtual IntfPtr<IFormSection_ver1_0> Get_Sections(int32_t Index) = 0;
  virtual QString GetShortTitle() = 0;
  virtual QString GetSymbol() = 0;
  virtual int32_t GetTechnology() = 0;
  virtual bool GetTestVersion() = 0;
  virtual QString GetTitle() = 0;
  virtual QString MakeAlias(int32_t Lp) = 0;
  virtual void SetForDownload(bool Value) = 0;
  virtual TModuleVersionActual ModuleVersionActual() = 0;
  virtual QString GetFileName() = 0;

 protected:
  ~IFormParam_ver1_0() = default;
};

// Called while a catalogue is loaded: scanning and unpacking flags, whether
// the forms list is to be fetched (the callee may turn it off), the total,
// the position, and the callee's stop.
class IPelvor_UpdateProgress : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void Work(bool Scanning, bool Unpacking, bool& FetchFormsList, int32_t Total,
                    int32_t Position, bool& Stop) = 0;

 protected:
  ~IPelvor_UpdateProgress() = default;
};

class IPelvor_DownloadForm : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{B76C8F86-F091-45B4-9AB6-10D0A0E6611E}");

  virtual QString GetDestFileName() = 0;
  virtual bool GetDownloadIsEnd() = 0;
  virtual IntfPtr<core::IKemoLIBDownloadFilesError> GetLastError() = 0;
  virtual int64_t GetProgressPosition() = 0;
  virtual int64_t GetSize() = 0;
  virtual QString GetURL() = 0;
  virtual IntfPtr<IFormParam_ver1_0> GetForm() = 0;

 protected:
  ~IPelvor_DownloadForm() = default;
};

class IPelvor_DownloadForms;

class IPelvor_DownloadProgress : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{6BA9EC70-D526-4009-A0D1-35CD270AF6AE}");

  virtual void DownloadWork(IPelvor_DownloadForms* DownloadForms, int32_t FormsIndex,
                            bool& BreakForm, bool& BreakAll) = 0;

 protected:
  ~IPelvor_DownloadProgress() = default;
};

class IPelvor_DownloadForms : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{DBDD0EEE-ECCA-4586-AF9F-883003F50840}");

  virtual int32_t Add(IFormParam_ver1_0* Form, const QString& URL, int32_t FileSize,
                      const QString& DestFileName) = 0;
  virtual bool Download(bool Modal) = 0;
  virtual bool GetFinished() = 0;
  virtual int32_t GetFileCount() = 0;
  // Null when the file is no module download.
  virtual IntfPtr<IPelvor_DownloadForm> GetForms(int32_t Index) = 0;
  virtual IntfPtr<core::IKemoLIBDownloadFilesError> GetLastError() = 0;
  virtual int32_t GetMaxThreadCount() = 0;
  virtual int64_t GetProgressAll() = 0;
  virtual int64_t GetSizeAll() = 0;
  virtual void SetMaxThreadCount(int32_t value) = 0;

 protected:
  ~IPelvor_DownloadForms() = default;
};

class IMainFormXJQMan_ver1_0 : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{4CFB99BE-ECE5-41C4-B801-C7A9AC1D2C5E}");

  // Downloads the forms marked for download.
  virtual void Download(IPelvor_DownloadProgress* ProgressObj, bool Modal,
                        const QString& UniqueID) = 0;
  // Downloads the forms of the symbols, one per line.
  virtual void Download(const QString& FormsSymbols, IPelvor_DownloadProgress* ProgressObj,
                        bool Modal, const QString& UniqueID) = 0;
  virtual IntfPtr<calc::IPelvor_Error> GetLastErrors(int32_t Index) = 0;
  virtual IntfPtr<IFormParam_ver1_0> Get_FormByModuleName(const QString& ModuleName) = 0;
  virtual IntfPtr<IFormParam_ver1_0> Get_FormBySymbol(const QString& Symbol) = 0;
  virtual int32_t GetFormCount() = 0;
  virtual IntfPtr<IFormParam_ver1_0> Get_Forms(int32_t Index) = 0;
  virtual QString GetInternetSettings() = 0;
  virtual void SetInternetSettings(const QString& Value) = 0;
  virtual int32_t LastErrorCount() = 0;
  virtual void Reload(TUpdateType OffLineUpdate, bool UnZIP, TUpdateType UseInternet,
                      IPelvor_UpdateProgress* ProgressEvent, const QString& TempDir,
                      const QString& UniqueID) = 0;
  // The previous one, unpacking.
  virtual void Reload(TUpdateType OffLineUpdate, TUpdateType UseInternet,
                      IPelvor_UpdateProgress* ProgressEvent, const QString& TempDir,
                      const QString& UniqueID) = 0;
  virtual platform::TDateTime UpdateTime() = 0;
  virtual void SetFormBuffer(int32_t NewBuffer) = 0;
  virtual int32_t GetFormBuffer() = 0;

 protected:
  ~IMainFormXJQMan_ver1_0() = default;
};

class IMainFormXJQMan_ver1_1 : public IMainFormXJQMan_ver1_0 {
 public:
  static constexpr TGUID IID = MakeGUID("{69A52ED1-383F-4ADE-BC3A-B1F0A498E148}");

  // False when the file is not in the forms folder.
  virtual bool AddModule(const QString& FileName, bool UnZIP,
                         IPelvor_UpdateProgress* ProgressEvent) = 0;

 protected:
  ~IMainFormXJQMan_ver1_1() = default;
};

}  // namespace blankor::modules
