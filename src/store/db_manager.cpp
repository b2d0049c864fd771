/*
 * Opens the data, application and user profile databases and hands out the objects that work on
 * them. Databases with the same path and name share one object. A getter usually looks among the
 * live objects for one with the same identity and makes a new one when there is none, so callers
 * share state instead of holding rival copies. GetDataDocs goes from document ID through the index
 * to the form symbol, then to the data file and its document. New data files are also kept in a
 * buffer, which EndBuffered thins out when the outermost buffered stretch ends.
 */
#include "store/db_manager.h"

#include <algorithm>

#include "core/files/path_policy.h"
#include "core/ini/ini_escape.h"
#include "platform/exceptions.h"
#include "platform/shared_file.h"
#include "store/app_tables.h"
#include "store/data_file.h"
#include "store/data_file_index.h"
#include "store/dictionary_file.h"
#include "store/store_copy.h"
#include "store/user_profile.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

const QString kDictionaryTable = u"Slownik.dta"_s;
const QString kDictionaryKey = u"Software\\Mervant\\Slownik.dta"_s;
const QString kParamsKey = u"Software\\Mervant\\Blankor32Params\\"_s;
const QString kDataFolderItem = u"KatalogDanych"_s;

// A static inside the function is made on first use, so the dialog can be set even while other
// static objects are being initialised.
TDataFolderDialog& DataFolderDialogSlot() {
  static TDataFolderDialog dialog;
  return dialog;
}

// The first live object of its kind that `matches`, or null.
template <class T, class Match>
T* FindLive(Match matches) {
  // The pointer carries no reference of its own; callers turn it into an interface pointer at
  // once.
  const std::vector<T*>& live = TLiveEntry<T>::Objects();
  const auto found = std::find_if(live.begin(), live.end(), matches);
  return found != live.end() ? *found : nullptr;
}

// Compares which object it is, not its folder or name; the cast brings both sides to the same
// interface type.
bool Same(const IntfPtr<core::IIniDataBase>& a, const IntfPtr<core::TINIDataBase>& b) {
  return a.get() == static_cast<core::IIniDataBase*>(b.get());
}

// Splits "Name=value" items at semicolons only, so a blank inside a folder name does not break it:
// "KatalogDanych=D:\My Data;X=1" gives two items, not three.
platform::TStringList ParamsList(const QString& Params) {
  platform::TStringList list;
  list.SetDelimiter(u';');
  list.SetStrictDelimiter(true);
  list.SetDelimitedText(Params);
  return list;
}

}  // namespace

// Until a dialog is set, or after an empty one is, OpenParamsWindow returns false.
void SetDataFolderDialog(TDataFolderDialog dialog) {
  DataFolderDialogSlot() = std::move(dialog);
}

const TDataFolderDialog& DataFolderDialog() {
  return DataFolderDialogSlot();
}

TPelvor_DBManager::TPelvor_DBManager(const QString& DataBaseName, const QString& DataPath,
                                     const QString& SysDataBaseName, const QString& SysDataPath,
                                     const QString& UserProfileBaseName,
                                     const QString& UserProfilePath, bool UserProfileInRegistry,
                                     bool DictInRegistry, bool AppDataInRegistry,
                                     TStoreOptions options)
    : FOptions(options) {
  // Duplicates are ignored only in a sorted list, so both settings are needed for DataAreaIDCount
  // to count each area once.
  FDataAreas.SetSorted(true);
  FDataAreas.SetDuplicates(platform::TDuplicates::dupIgnore);
  FData = NewDataBase(DataPath, DataBaseName);
  // Sharing the object matters because live objects are matched by database object: two objects
  // over one folder would each get their own set. Path and name are compared as given, so two
  // spellings of one folder count as different.
  FAppData = DataPath == SysDataPath && DataBaseName == SysDataBaseName
                 ? FData
                 : NewDataBase(SysDataPath, SysDataBaseName);
  if (DataPath == UserProfilePath && DataBaseName == UserProfileBaseName)
    FUserProfile = FData;
  else if (SysDataPath == UserProfilePath && SysDataBaseName == UserProfileBaseName)
    FUserProfile = FAppData;
  else
    FUserProfile = NewDataBase(UserProfilePath, UserProfileBaseName);
  if (UserProfileInRegistry) {
    for (const QString& table : {u"UserProfile.dta"_s, u"PrintProfiles.dta"_s})
      FUserProfile->AddUseRegistry(table, kParamsKey + table);
    if (DictInRegistry)
      FUserProfile->AddUseRegistry(kDictionaryTable, kDictionaryKey);
  }
  // When the profile is in the registry as well, both databases send the dictionary to the same
  // key, so the choice of database in GetDictionaryFile does not change where it is stored.
  if (DictInRegistry)
    FData->AddUseRegistry(kDictionaryTable, kDictionaryKey);
  if (AppDataInRegistry) {
    // The key is spelt without the "s" of the table's name; another spelling would not find what
    // is stored under this one.
    FAppData->AddUseRegistry(u"FormsList.dta"_s, kParamsKey + u"FormList.dta"_s);
    for (const QString& table : {u"DataStreamDef.dta"_s, u"AppProfile.dta"_s})
      FAppData->AddUseRegistry(table, kParamsKey + table);
  }
}

TPelvor_DBManager::~TPelvor_DBManager() = default;

IntfPtr<core::TINIDataBase> TPelvor_DBManager::NewDataBase(const QString& path,
                                                           const QString& name) const {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDataBaseName(name);
  db->SetMemoryMode(FOptions.dataInMemory);
  // The database name is the last folder: path P and name N give P, then N, with a delimiter after
  // each. GetDataPath and its fellows return this folder, not the path given to the constructor.
  db->SetDir(core::AddPathDelimiter(core::AddPathDelimiter(path) + name));
  // What a write killed before its end left beside the tables.
  if (!FOptions.dataInMemory)
    platform::RemoveLeftoverReplacements(db->GetDir(), u".dta"_s);
  return db;
}

// Keeps one index, for the last user and area asked for; another pair replaces it, while callers
// holding the former keep theirs. The cast requires that nothing but a TPelvor_DataFileIndex is
// stored in FDataFileIndex.
IntfPtr<IPelvor_DataFileIndex> TPelvor_DBManager::GetDataFileIndex(const QString& AUserID,
                                                                   const QString& ADataAreaID) {
  auto* cached = static_cast<TPelvor_DataFileIndex*>(FDataFileIndex.get());
  if (cached == nullptr || cached->UserID() != AUserID || cached->DataAreaID() != ADataAreaID)
    FDataFileIndex = core::New<TPelvor_DataFileIndex>(AUserID, ADataAreaID, FData);
  return FDataFileIndex;
}

IntfPtr<IPelvor_DataFile> TPelvor_DBManager::GetDataFile(const QString& AID, const QString& AUserID,
                                                         const QString& /*ADataAreaID*/) {
  // An empty ID is never searched for: a live file whose ID is not made yet also has an empty one
  // and would be taken for the wanted file.
  if (!AID.isEmpty()) {
    if (TPelvor_DataFile* live = FindLive<TPelvor_DataFile>([&](TPelvor_DataFile* file) {
          return file->Owner() == this && file->CurrentID() == AID;
        })) {
      // The reference is taken before Refresh, so the file cannot go while it loads.
      IntfPtr<IPelvor_DataFile> file(live);
      file->Refresh();
      return file;
    }
  }
  IntfPtr<IPelvor_DataFile> file(core::New<TPelvor_DataFile>(this, AID, AUserID, FData));
  // Keeps the file alive after the caller lets it go, so that the next request finds it live
  // instead of reading the table anew.
  FDataListBuffer.push_back(file);
  return file;
}

// Matched by area and database, so managers over different databases do not share it. Unlike a
// data file, a live one is returned without a refresh.
IntfPtr<IPelvor_DataStreamFile> TPelvor_DBManager::GetDataStreamDefaultFile(
    const QString& ADataAreaID) {
  if (auto* live = FindLive<TPelvor_DataStreamDefaultFile>([&](auto* file) {
        return file->GetDataAreaID() == ADataAreaID && Same(file->IniDB(), FAppData);
      }))
    return live;
  return core::New<TPelvor_DataStreamDefaultFile>(FAppData, ADataAreaID);
}

IntfPtr<IPelvor_DataStreamFile> TPelvor_DBManager::GetDataStreamFile(const QString& ADataAreaID) {
  if (auto* live = FindLive<TPelvor_DataStreamFile>([&](auto* file) {
        return file->GetDataAreaID() == ADataAreaID && Same(file->IniDB(), FData);
      }))
    return live;
  return core::New<TPelvor_DataStreamFile>(FData, ADataAreaID);
}

// The caller sizes ADataDocs to match AIDs, and each result lands at its ID's position. A document
// not found leaves null and makes the result false, but the rest are still fetched: IDs A, X, B
// with X unknown give A, null, B and false.
bool TPelvor_DBManager::GetDataDocs(const QStringList& AIDs,
                                    std::vector<IntfPtr<IPelvor_DataDoc>>& ADataDocs,
                                    const QString& AUserID, const QString& ADataAreaID) {
  platform::Assert(std::cmp_equal(AIDs.size(), ADataDocs.size()), u"UPelvor_DBManager",
                   u"Liczba identyfikatorów nie zgadza się z liczbą dokumentów.");
  bool result = true;
  IntfPtr<IPelvor_DataFileIndex> index;
  for (qsizetype i = 0; i < AIDs.size(); ++i) {
    // Made at the first ID, so an empty list returns true without touching the index.
    if (index == nullptr)
      index = GetDataFileIndex(AUserID, ADataAreaID);
    const QString& id = AIDs[i];
    const QString symbol = index->GetFormSymbol(id);
    // The form symbol serves as the data file's ID, so documents of one form come from one live
    // file.
    IntfPtr<IPelvor_DataFile> file =
        symbol.isEmpty() ? nullptr : GetDataFile(symbol, AUserID, index->GetFormDataArea(id));
    ADataDocs[i] = file != nullptr ? file->DataDocByID(id) : nullptr;
    if (ADataDocs[i] == nullptr)
      result = false;
  }
  return result;
}

IntfPtr<IPelvor_DictionaryFile> TPelvor_DBManager::GetDictionaryFile(const QString& AUserID,
                                                                     const QString& ADataAreaID) {
  // The database is part of the match below, so a dictionary living in the other one is not
  // returned by mistake.
  const IntfPtr<core::TINIDataBase>& db = FOptions.dictionaryInUserProfile ? FUserProfile : FData;
  if (auto* live = FindLive<TPelvor_DictionaryFile>([&](auto* file) {
        return file->GetUserID() == AUserID && file->GetDataAreaID() == ADataAreaID &&
               Same(file->IniDB(), db);
      }))
    return live;
  // Held in local pointers, because the constructor is given bare ones and the streams must
  // outlive that call.
  const IntfPtr<IPelvor_DataStreamFile> defaults = GetDataStreamDefaultFile(ADataAreaID);
  const IntfPtr<IPelvor_DataStreamFile> streams = GetDataStreamFile(ADataAreaID);
  return core::New<TPelvor_DictionaryFile>(defaults.get(), streams.get(), AUserID, ADataAreaID, db);
}

IntfPtr<IPelvor_FormsListData> TPelvor_DBManager::GetFormsListData() {
  if (auto* live = FindLive<TPelvor_FormsListData>(
          [&](auto* list) { return Same(list->IniDB(), FAppData); }))
    return live;
  return core::New<TPelvor_FormsListData>(FAppData);
}

IntfPtr<IPelvor_FormsParams> TPelvor_DBManager::GetFormsParams() {
  if (auto* live = FindLive<TPelvor_FormsParams>(
          [&](auto* params) { return Same(params->IniDB(), FAppData); }))
    return live;
  return core::New<TPelvor_FormsParams>(FAppData);
}

// Matched by manager rather than by database, because a profile is created with its owner.
IntfPtr<IPelvor_UserProfile> TPelvor_DBManager::GetUserProfile(const QString& AUserID) {
  if (auto* live = FindLive<TPelvor_UserProfile>([&](auto* profile) {
        return profile->Owner() == this && profile->GetUserID() == AUserID;
      }))
    return live;
  return core::New<TPelvor_UserProfile>(this, AUserID, FUserProfile);
}

IntfPtr<IPelvor_AppProfile> TPelvor_DBManager::GetAppProfile(const QString& AAppSymbol) {
  if (auto* live = FindLive<TPelvor_AppProfile>([&](auto* profile) {
        return profile->AppSymbol() == AAppSymbol && Same(profile->IniDB(), FAppData);
      }))
    return live;
  return core::New<TPelvor_AppProfile>(AAppSymbol, FAppData);
}

// Counts afresh at each call and leaves the areas in FDataAreas, from which GetDataAreaID answers.
// Rows "A,B", "B" and an empty one give A and B, so 2.
int32_t TPelvor_DBManager::DataAreaIDCount(const QString& /*AUserID*/) {
  platform::TStringList lines;
  FData->ReadSectionValues(kDataFileIndexTable, u"DataAreas"_s, lines);
  FDataAreas.Clear();
  platform::TStringList parts;
  parts.SetStrictDelimiter(true);
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    parts.SetDelimitedText(core::UnescapeIni(lines.ValueFromIndex(i)));
    for (qsizetype j = 0; j < parts.Count(); ++j)
      if (!parts.Strings(j).isEmpty())
        FDataAreas.Add(parts.Strings(j));
  }
  FDataAreasRead = true;
  return static_cast<int32_t>(FDataAreas.Count());
}

// Reads the areas only if they were never counted; later calls use the last count's list, so that
// indexes from 0 to count - 1 stay matched to it. An index outside it gives an empty text.
QString TPelvor_DBManager::GetDataAreaID(const QString& AUserID, int32_t index) {
  if (!FDataAreasRead)
    DataAreaIDCount(AUserID);
  return index >= 0 && index < FDataAreas.Count() ? FDataAreas.Strings(index) : QString();
}

// A null source gives false and copies nothing.
bool TPelvor_DBManager::ImportFrom(IPelvor_DBManager* Source,
                                   core::IKemoLIBProgress* ImportProgress) {
  return Source && CopyStore(*this, *Source, ImportProgress);
}

// Params changes only after the dialog is accepted; the folder item is then replaced and the other
// items are kept.
bool TPelvor_DBManager::OpenParamsWindow(void* /*Handle*/, QString& Params,
                                         bool /*DefaultParams*/) {
  const TDataFolderDialog& dialog = DataFolderDialog();
  if (!dialog)
    return false;
  platform::TStringList items = ParamsList(Params);
  QString folder = items.Values(kDataFolderItem);
  if (!dialog(folder))
    return false;
  items.SetValues(kDataFolderItem, folder);
  Params = items.DelimitedText();
  return true;
}

void TPelvor_DBManager::Flush() {
  // Where databases share one object, that object is asked more than once. An exception from one
  // keeps the later ones from being written.
  for (const IntfPtr<core::TINIDataBase>& db : {FData, FAppData, FUserProfile})
    db->UpdateFiles();
}

QString TPelvor_DBManager::GetDataPath() {
  return FData ? FData->GetDir() : QString();
}

QString TPelvor_DBManager::GetAppDataPath() {
  return FAppData ? FAppData->GetDir() : QString();
}

QString TPelvor_DBManager::GetUserProfilePath() {
  return FUserProfile ? FUserProfile->GetDir() : QString();
}

// Calls nest, and only the outermost thins the buffer: a count of 2 drops to 1 and returns, and
// the next call reaches 0 and goes on. One call too many makes it -1, which is set back to 0 so
// that later pairs count correctly.
void TPelvor_DBManager::EndBuffered() {
  if (--FBuffered > 0)
    return;
  const bool tooMany = FBuffered < 0;
  FBuffered = 0;
  // A file that holds what a load would read stays for the next opening,
  // which then loads it again only when its table changed; one with
  // changes goes, and saves them as it goes.
  std::erase_if(FDataListBuffer, [](const IntfPtr<IPelvor_DataFile>& file) {
    // The cast relies on GetDataFile, which puts only TPelvor_DataFile objects in the buffer.
    // Erasing gives up the buffer's reference alone, so a file that a caller still holds lives on.
    const auto& data = static_cast<const TPelvor_DataFile&>(*file);
    return data.Changed() || !data.TableSound() || !data.AsLoaded();
  });
  // Checked last, so the buffer is thinned and the count reset even when the calls do not pair up.
  platform::Assert(!tooMany, u"UPelvor_DBManager", u"Zbyt dużo EndBuffered w IPelvor_DBManager");
}

}  // namespace blankor::store
