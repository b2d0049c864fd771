// The cache of one forms folder: every module file known for it, found in
// the folder or announced by the server's forms list, kept as a text that
// the catalogue's caller stores, refreshed by a scan that loads only new or
// changed module files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "catalogue/form_section.h"
#include "catalogue/forms_xjq_man_intf.h"
#include "core/net/internet_settings.h"
#include "platform/date_time.h"

namespace blankor::modules {

class TROffLineFile {
 public:
  // Without sections the entry gets an empty root of its own.
  explicit TROffLineFile(IntfPtr<TFormSection_ver1_0> sections = {});

  int32_t FModuleVersion = 0;
  int32_t FActualFileTime = 0;
  QString FDataStreamDefault;
  platform::TDateTime FDateEnd = 0;
  platform::TDateTime FDateStart = 0;
  bool FFileExists = false;
  QString FFileName;
  int32_t FFileSize = 0;
  int32_t FFileTime = 0;
  int32_t FFormType = 0;
  QString FGroupName;
  QString FGroupSymbol;
  int32_t FIntVersion = 0;
  bool FIsLastCurrent = false;
  bool FIsNotCurrent = false;
  IntfPtr<TFormSection_ver1_0> FSections;
  QString FShortTitle;
  QString FSymbol;
  int32_t FTechnology = 0;
  uint8_t FTestVersion = 0;
  QString FTitle;
  QString FURL;
};

// Whether the file loads as a module and gives what a folder scan reads of
// it.
bool ReadsAsModule(const QString& path);
// The form's version that the scan gives such a module; none when it does
// not read as one.
std::optional<int32_t> ModuleIntVersion(const QString& path);

class TOffLineFiles {
 public:
  TOffLineFiles() = default;
  TOffLineFiles(const TOffLineFiles&) = delete;
  TOffLineFiles& operator=(const TOffLineFiles&) = delete;
  ~TOffLineFiles();

  void Clear();
  int32_t Count() const { return static_cast<int32_t>(List.size()); }
  TROffLineFile* GetItems(int32_t index) const { return List[index].get(); }
  TROffLineFile* DataOfFileName(const QString& name);
  // Among the entries whose file is present.
  TROffLineFile* EntryBySymbol(const QString& symbol);
  // Appended to the end of the cache order.
  TROffLineFile* AddEntry(const QString& fileName, const QString& symbol = {},
                          bool present = false);
  void RemoveByData(TROffLineFile* entry);
  // In one pass over the lists.
  void RemoveAll(const std::unordered_set<const TROffLineFile*>& entries);

  int32_t ErrorCount() const { return static_cast<int32_t>(FErrors.size()); }
  QString GetErrorText(int32_t index) const;
  void ClearErrors() { FErrors.clear(); }
  // A text already listed is not added again.
  void AddError(const QString& text);

  int32_t ActualDate() const { return FActualDate; }
  void SetActualDate(int32_t value) { FActualDate = value; }
  platform::TDateTime LastDirDate() const { return FLastDirDate; }
  void SetLastDirDate(platform::TDateTime value) { FLastDirDate = value; }
  platform::TDateTime LastOnlineDate() const { return FLastOnlineDate; }
  void SetLastOnlineDate(platform::TDateTime value) { FLastOnlineDate = value; }

  QString AsString() const;
  // Reads the entries of the text, appended to those held; a text equal to
  // the current one changes nothing.
  void SetAsString(const QString& text);

  const core::TKemoLIBInternetSettings* InternetSettings() const { return FInternetSettings.get(); }
  // A copy of the given settings; null forgets them.
  void SetInternetSettings(const core::TKemoLIBInternetSettings* settings);

  // The folder scan: a full one marks every entry missing and reads the files
  // of the mask (every "*.KXF" without one); archives are unpacked with
  // either flag, and of their module files only those that read as modules
  // are kept.
  void Update(const QString& folder, const QString& fileMask, bool fullScan, bool unpack,
              IPelvor_UpdateProgress* progress);

  // The forms list of the server merged into the entries (forms_server.cpp);
  // false with the Polish cause in `failure`.
  bool UpdateFromInternet(const QString& uniqueID, QString& failure);
  // Merges the text of a forms-list answer in one pass; an answer that
  // raises (with a Polish message) changes nothing.
  void ApplyFormsList(const QString& answer);

  // The name of a DOS date-time in the cache text's date format.
  static QString DirDateText(platform::TDateTime value);

 private:
  struct TScan;

  static bool ByName(const TROffLineFile* a, const TROffLineFile* b);
  static bool BySymbol(const TROffLineFile* a, const TROffLineFile* b);
  void RebuildSortLists();
  // In the sorted list as it stands, without building it.
  TROffLineFile* FindByName(const QString& name) const;
  void EnsureSortLists();
  void MarkCurrentVersions();
  void ReadModuleInfo(TScan& scan, const QFileInfo& file);
  // The module files the archives brought.
  QStringList UnpackArchives(TScan& scan);
  void ReadFullFolder(TScan& scan, const QString& fileMask);
  void RemoveMissingDuplicates(TScan& scan);
  // Advances the position and answers whether the callee asked to stop.
  static bool Step(TScan& scan, bool scanning, bool unpacking);

  int32_t FActualDate = 0;
  platform::TDateTime FLastDirDate = 0;
  platform::TDateTime FLastOnlineDate = 0;
  std::vector<std::unique_ptr<TROffLineFile>> List;
  // By file name and, of the present files, by symbol; both rebuilt when
  // their count no longer matches the list.
  std::vector<TROffLineFile*> SortList;
  std::vector<TROffLineFile*> SortListBySymbol;
  bool FSortListsValid = false;
  QStringList FErrors;
  std::unique_ptr<core::TKemoLIBInternetSettings> FInternetSettings;
};

}  // namespace blankor::modules
