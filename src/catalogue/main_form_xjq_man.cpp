/*
 * Keeps the catalogue of forms for a folder and hands it out through counted interfaces. The
 * exported functions find or make the manager of a path; Reload and AddModule then run LoadForms,
 * which refreshes the folder's cache from the stored text, the server and the folder itself, and
 * builds the form objects from its entries. Managers and caches sit in two process-wide maps under
 * the same folder key. The caches are owned there and outlive the managers, while the managers are
 * only noted and live by their reference counts. ShutDownFormsCatalogue must come last.
 */
#include "catalogue/main_form_xjq_man.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QDir>
#include <QFileInfo>

#include "catalogue/forms_server.h"
#include "catalogue/module_cache.h"
#include "catalogue/off_line_files.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

using calc::TPelvor_ErrorRange;

// Folder paths compare without regard to letter case.
QString RegistryKey(const QString& path) {
  return path.toUpper();
}

// Bare pointers that own nothing: the constructor adds a manager and the destructor takes it out,
// so an entry never outlives its object.
std::map<QString, TMainFormXJQMan_ver1_0*>& Managers() {
  static std::map<QString, TMainFormXJQMan_ver1_0*> managers;
  return managers;
}

// Owns the caches. One stays after its manager is gone and serves the next manager of the same
// folder, until Reload or the shutdown removes it.
std::map<QString, std::unique_ptr<TOffLineFiles>>& Caches() {
  static std::map<QString, std::unique_ptr<TOffLineFiles>> caches;
  return caches;
}

QString WithSeparator(const QString& path) {
  return path.endsWith(u'/') ? path : path + u'/';
}

// 0 when the folder does not exist. The path is cleaned first, so a closing separator does not
// matter.
platform::TDateTime FolderTime(const QString& path) {
  const QFileInfo folder(QDir::cleanPath(path));
  return folder.exists() ? platform::DateTimeToDateTime(folder.lastModified()) : 0;
}

platform::TDateTime Now() {
  return platform::DateTimeToDateTime(QDateTime::currentDateTime());
}

}  // namespace

TMainFormXJQMan_ver1_0::TMainFormXJQMan_ver1_0(const QString& path,
                                               IMainFormXJQMan_Events_ver1_0* feedBack,
                                               TUpdateType autoUpdate, const QString& tempDir)
    : FAutoUpdate(autoUpdate), FFeedBack(feedBack), FPath(path), FTempDir(tempDir) {
  // try_emplace leaves an earlier manager of the same folder in place; the destructor therefore
  // checks whose entry it is before erasing it.
  Managers().try_emplace(RegistryKey(path), this);
}

TMainFormXJQMan_ver1_0::~TMainFormXJQMan_ver1_0() {
  // Clients may still hold forms after the manager is gone, so each form is detached from it
  // first.
  ClearForms();
  const auto registered = Managers().find(RegistryKey(FPath));
  if (registered != Managers().end() && registered->second == this)
    Managers().erase(registered);
}

HRESULT TMainFormXJQMan_ver1_0::QueryInterface(const TGUID& iid, void** obj) noexcept {
  // The older interface is a base of the newer one and has its own identifier, so it is answered
  // here; other identifiers go to Implements. The pointer is the same one HandOut gives.
  if (iid == IMainFormXJQMan_ver1_0::IID) {
    auto* intf = static_cast<IMainFormXJQMan_ver1_0*>(static_cast<IMainFormXJQMan_ver1_1*>(this));
    intf->_AddRef();
    *obj = intf;
    return S_OK;
  }
  return Implements::QueryInterface(iid, obj);
}

// Returns a bare pointer without counting a reference. The caller must take its own before the
// manager can be released elsewhere.
TMainFormXJQMan_ver1_0* TMainFormXJQMan_ver1_0::Registered(const QString& path) {
  const auto found = Managers().find(RegistryKey(path));
  return found != Managers().end() ? found->second : nullptr;
}

void TMainFormXJQMan_ver1_0::ClearForms() {
  for (const auto& form : FFormsParam)
    form->DetachManager();
  FFormsParam.clear();
}

void TMainFormXJQMan_ver1_0::AddError(TPelvor_ErrorRange range, int32_t minutes, bool single,
                                      const QString& text, const QString& extended) {
  IntfPtr<calc::TPelvor_Error> error(core::New<calc::TPelvor_Error>());
  error->SetRange(range);
  error->SetText(text);
  error->SetExtended(extended);
  // The error keeps its time in seconds: the 5 minutes used by the loads become 300.
  error->SetTimeInSec(minutes * 60);
  error->SetSingle(single);
  FErrors.push_back(error);
}

IntfPtr<calc::IPelvor_Error> TMainFormXJQMan_ver1_0::GetLastErrors(int32_t Index) {
  if (Index < 0 || Index >= static_cast<int32_t>(FErrors.size()))
    return {};
  const auto& error = FErrors[Index];
  // A single error is marked as deleted when it is handed out but keeps its place until
  // LastErrorCount is called. The indexes thus do not shift while a caller walks through the
  // errors.
  if (error->Single())
    error->SetDeleted(true);
  return IntfPtr<calc::IPelvor_Error>(error.get());
}

// Drops the errors marked as deleted before counting, so indexes from before the call may no
// longer fit.
int32_t TMainFormXJQMan_ver1_0::LastErrorCount() {
  std::erase_if(FErrors, [](const auto& error) { return error->Deleted(); });
  return static_cast<int32_t>(FErrors.size());
}

IntfPtr<IFormParam_ver1_0> TMainFormXJQMan_ver1_0::Get_Forms(int32_t Index) {
  if (Index < 0 || Index >= GetFormCount())
    return {};
  return IntfPtr<IFormParam_ver1_0>(FFormsParam[Index].get());
}

// Goes through the forms in catalogue order and returns the first match, without regard to letter
// case.
IntfPtr<IFormParam_ver1_0> TMainFormXJQMan_ver1_0::Get_FormBySymbol(const QString& Symbol) {
  const QString wanted = Symbol.toUpper();
  for (const auto& form : FFormsParam) {
    if (form->GetSymbol().toUpper() == wanted)
      return IntfPtr<IFormParam_ver1_0>(form.get());
  }
  return {};
}

IntfPtr<IFormParam_ver1_0> TMainFormXJQMan_ver1_0::Get_FormByModuleName(const QString& ModuleName) {
  // Drops the folder and the last suffix only: "dir/ab.1.kxf" is looked up as "AB.1".
  const QString wanted = QFileInfo(ModuleName).completeBaseName().toUpper();
  for (const auto& form : FFormsParam) {
    if (form->GetModuleName().toUpper() == wanted)
      return IntfPtr<IFormParam_ver1_0>(form.get());
  }
  return {};
}

QString TMainFormXJQMan_ver1_0::GetInternetSettings() {
  return QString::fromLatin1(FInternetSettings.asString());
}

void TMainFormXJQMan_ver1_0::SetInternetSettings(const QString& Value) {
  FInternetSettings.SetAsString(Value.toLocal8Bit());
}

void TMainFormXJQMan_ver1_0::SetFormBuffer(int32_t NewBuffer) {
  SetFormBufferSize(NewBuffer);
}

int32_t TMainFormXJQMan_ver1_0::GetFormBuffer() {
  return FormBufferSize();
}

// Packed modules unpack beside the forms folder: the temporary folder is not
// needed for it.
void TMainFormXJQMan_ver1_0::Reload(TUpdateType OffLineUpdate, bool UnZIP, TUpdateType UseInternet,
                                    IPelvor_UpdateProgress* ProgressEvent,
                                    const QString& /*TempDir*/, const QString& UniqueID) {
  // Forms and cache both go, so LoadForms makes a new cache and asks the call-back for the stored
  // text again. Forms that a client still holds stay alive but are detached and no longer belong
  // to the catalogue.
  ClearForms();
  Caches().erase(RegistryKey(FPath));
  LoadForms(OffLineUpdate, {}, UniqueID, ProgressEvent, UseInternet, UnZIP);
}

void TMainFormXJQMan_ver1_0::Reload(TUpdateType OffLineUpdate, TUpdateType UseInternet,
                                    IPelvor_UpdateProgress* ProgressEvent, const QString& TempDir,
                                    const QString& UniqueID) {
  Reload(OffLineUpdate, true, UseInternet, ProgressEvent, TempDir, UniqueID);
}

bool TMainFormXJQMan_ver1_0::AddModule(const QString& FileName, bool UnZIP,
                                       IPelvor_UpdateProgress* ProgressEvent) {
  // Only the name is taken from FileName; any folder in it is ignored and the file is looked for
  // in the forms folder.
  const QString name = QFileInfo(FileName).fileName();
  if (name.isEmpty() || !QFileInfo::exists(WithSeparator(FPath) + name))
    return false;
  // Unlike Reload, this keeps the forms and the cache and passes the one name as the mask. The id
  // is empty because ut_none asks the server nothing.
  LoadForms(TUpdateType::ut_now, name, {}, ProgressEvent, TUpdateType::ut_none, UnZIP);
  return true;
}

// Decides whether a planned online update is to run now. A time that is missing or does not
// convert counts as due.
bool TMainFormXJQMan_ver1_0::OnlineUpdateDue(platform::TDateTime lastOnline,
                                             platform::TDateTime now) {
  if (lastOnline == 0)
    return true;
  const QDateTime last = platform::DateTimeToQDateTime(lastOnline);
  const QDateTime current = platform::DateTimeToQDateTime(now);
  if (!last.isValid() || !current.isValid())
    return true;
  // A new calendar day is enough, however short the gap: last asked at 23:30, it is due again at
  // 00:30.
  if (last.date().daysTo(current.date()) > 0)
    return true;
  // Whole hours are compared, so within one day it becomes due at 13 hours: 12 h 59 min gives 12,
  // which is not above 12. A last time later than now gives a negative number and is not due.
  return last.secsTo(current) / 3600 > 12;
}

// The one path by which forms get loaded. It settles first whether the planned updates are due,
// then asks the server, scans the folder, stores the cache text if it changed, and builds the
// catalogue. Exceptions do not leave it; a failed server question is recorded as an error and the
// load goes on with the entries at hand.
void TMainFormXJQMan_ver1_0::LoadForms(TUpdateType offLineUpdate, const QString& fileMask,
                                       const QString& uniqueID, IPelvor_UpdateProgress* progress,
                                       TUpdateType useInternet, bool unZIP) {
  FUpdateTime = Now();
  FErrors.clear();
  try {
    // Holds null when the folder has no cache yet. The stored text is read only then; later loads
    // go on with the cache in memory.
    auto& slot = Caches()[RegistryKey(FPath)];
    std::optional<QString> loadedText;
    QString unreadable;
    if (!slot) {
      slot = std::make_unique<TOffLineFiles>();
      QString stored;
      if (FFeedBack && FFeedBack->LoadData(FPath, stored)) {
        // Kept to be compared with the text at the end, so that an unchanged cache is not written
        // back.
        loadedText = stored;
        // An unreadable text leaves the cache empty, so the folder is read
        // anew and the text written again.
        try {
          slot->SetAsString(stored);
        } catch (const platform::Exception& e) {
          unreadable = e.Message();
        }
      }
    }
    TOffLineFiles& cache = *slot;
    // Set at each load, because the cache may have been made by an earlier manager of this folder.
    cache.SetInternetSettings(&FInternetSettings);
    cache.ClearErrors();
    // Added only now because ClearErrors above would have wiped it. BuildCatalogue copies it into
    // the manager's errors.
    if (!unreadable.isEmpty())
      cache.AddError(
          u"Zapamiętana lista formularzy folderu %1 jest uszkodzona i zostanie "
          u"odczytana z folderu od nowa: %2"_s.arg(FPath, unreadable));
    const platform::TDateTime folderTime = FolderTime(FPath);
    // Raises a planned scan to one done now when the cache is empty or the folder's time has
    // changed; ut_none stays as it is. Both times are compared in their DirDateText form.
    if (offLineUpdate != TUpdateType::ut_none &&
        (cache.Count() == 0 ||
         TOffLineFiles::DirDateText(cache.LastDirDate()) != TOffLineFiles::DirDateText(folderTime)))
      offLineUpdate = TUpdateType::ut_now;
    // When not yet due, the value stays ut_planned: no question is sent, but the cache text may
    // still be saved below.
    if (useInternet == TUpdateType::ut_planned && OnlineUpdateDue(cache.LastOnlineDate(), Now()))
      useInternet = TUpdateType::ut_now;
    bool stop = false;
    if (useInternet == TUpdateType::ut_now) {
      bool fetch = true;
      // The callee can turn off the fetch alone through `fetch`, or ask to stop through `stop`.
      if (progress != nullptr)
        progress->Work(false, false, fetch, 1, 0, stop);
      const QString missing = MissingFormsServerSetting(false);
      QString failure;
      // The order matters: with a setting missing, the server is not asked at all and `missing`
      // itself becomes the explanation.
      if (!stop && fetch && (!missing.isEmpty() || !cache.UpdateFromInternet(uniqueID, failure)))
        AddError(
            TPelvor_ErrorRange::er_Low, 5, true,
            u"Nie powiodła się aktualizacja listy formularzy z internetu."_s,
            !missing.isEmpty()
                ? missing
                : u"Program próbował pobrać z serwera internetowego informacje o zmianach w "
                  u"liście dostępnych formularzy.\nPołączenie z serwerem nie powiodło się: "_s +
                      failure);
      if (!stop && progress != nullptr) {
        // A variable of its own, so that the callee's answer to this closing call does not reach
        // `stop` and skip the scan.
        bool ended = true;
        progress->Work(false, false, fetch, 1, 1, ended);
      }
    }
    // A stop asked for during the fetch skips the scan only if neither a scan now nor unpacking is
    // wanted.
    if (!stop || offLineUpdate == TUpdateType::ut_now || unZIP) {
      cache.Update(FPath, fileMask, offLineUpdate == TUpdateType::ut_now, unZIP, progress);
      // The folder's time from before the scan: a change made while it ran
      // is seen at the next load.
      cache.SetLastDirDate(folderTime);
    }
    if ((offLineUpdate != TUpdateType::ut_none || useInternet != TUpdateType::ut_none) &&
        FFeedBack) {
      const QString text = cache.AsString();
      // Without a stored text, or after one was not loaded in this call, the text is written each
      // time.
      if (!loadedText || *loadedText != text)
        FFeedBack->SaveData(FPath, text);
    }
    BuildCatalogue(cache);
  } catch (const std::exception&) {
    // The catalogue stays as far as it was built.
  }
}

void TMainFormXJQMan_ver1_0::CopyEntry(TFormParam_ver1_0& form, const TROffLineFile& entry) {
  // Module versions 1 to 3 are the ones this program handles: 0 marks the module as out of date, 4
  // marks the program itself.
  form.FModuleVersionActual = entry.FModuleVersion < 1 ? TModuleVersionActual::mva_modulNieaktualny
                              : entry.FModuleVersion > 3
                                  ? TModuleVersionActual::mva_ProgramNieaktualny
                                  : TModuleVersionActual::mva_aktualny;
  form.FActualFileTime = entry.FActualFileTime;
  form.FOffLine = entry.FFileExists;
  form.FFormType = entry.FFormType;
  form.FTechnology = entry.FTechnology;
  form.FTitle = entry.FTitle;
  form.FShortTitle = entry.FShortTitle;
  form.FDateStart = entry.FDateStart;
  form.FDateEnd = entry.FDateEnd;
  // Only bit 0 counts, the same bit that ApplyState sets from the forms list.
  form.FTestVersion = (entry.FTestVersion & 1) != 0;
  form.FCurrent = !entry.FIsNotCurrent;
  form.FLastCurrent = entry.FIsLastCurrent;
  form.FSections = entry.FSections;
  form.FGroupName = entry.FGroupName;
  form.FIntVersion = entry.FIntVersion;
  form.FGroupSymbol = entry.FGroupSymbol;
  // A leading "-" marks a hidden module and is no part of the symbol: "-AB" gives the group "AB"
  // and a hidden form. Only the first "-" is removed.
  if (form.FGroupSymbol.startsWith(u'-')) {
    form.FGroupSymbol = form.FGroupSymbol.mid(1);
    form.FHiddenModule = true;
  }
  if (!entry.FDataStreamDefault.isEmpty())
    form.ApplyDataStreamDefaults(entry.FDataStreamDefault);
}

// Brings the forms in line with the cache entries. A form with the same symbol and file path is
// filled again in place, so that interfaces handed out before AddModule keep showing current data;
// otherwise a new form is appended.
void TMainFormXJQMan_ver1_0::BuildCatalogue(TOffLineFiles& cache) {
  std::map<QString, TFormParam_ver1_0*> existing;
  for (const auto& form : FFormsParam)
    existing.emplace(form->FSymbol + form->FFileName, form.get());
  const QString folder = WithSeparator(FPath);
  for (int32_t i = 0; i < cache.Count(); ++i) {
    const TROffLineFile& entry = *cache.GetItems(i);
    // Guards each entry on its own: one that fails adds an error with its symbol and the loop goes
    // on with the next.
    try {
      const QString fileName = folder + entry.FFileName;
      TFormParam_ver1_0* form = nullptr;
      if (const auto found = existing.find(entry.FSymbol + fileName); found != existing.end()) {
        form = found->second;
      } else {
        form = core::New<TFormParam_ver1_0>(this, FFeedBack.get());
        FFormsParam.emplace_back(form);
        form->FSymbol = entry.FSymbol;
        form->FFileName = fileName;
        form->FFileSize = entry.FFileSize;
        form->FFileTime = entry.FFileTime;
      }
      CopyEntry(*form, entry);
    } catch (const std::exception&) {
      AddError(TPelvor_ErrorRange::er_Low, 5, true,
               u"Wystąpił błąd podczas odczytywania formularza o symbolu %1."_s.arg(entry.FSymbol));
    }
  }
  for (int32_t i = 0; i < cache.ErrorCount(); ++i)
    AddError(TPelvor_ErrorRange::er_Low, 0, false, cache.GetErrorText(i));
}

// To be called once clients have released their interfaces. Empties each registered manager, warns
// if some are still held, and frees the caches last.
void ShutDownFormsCatalogue() {
  FreeModuleCache();
  // A copy is needed because releasing a manager below can destroy it, and its destructor erases
  // it from the map, which would break a loop over the map itself.
  std::vector<TMainFormXJQMan_ver1_0*> managers;
  for (const auto& [key, manager] : Managers())
    managers.push_back(manager);
  for (TMainFormXJQMan_ver1_0* manager : managers) {
    // Keeps the manager alive through ClearForms. If this is the only reference, the manager is
    // freed at the end of the turn.
    IntfPtr<IMainFormXJQMan_ver1_0> held(manager);
    manager->ClearForms();
  }
  // A manager still held is left to its holder: freeing it here would leave
  // the holder a dangling interface.
  if (!Managers().empty())
    platform::ShowMessageBox(
        u"Klient biblioteki FORMXJQMan.dll nie odłączył wszystkich "
        u"interfejsów przed jej wyładowaniem."_s,
        u"UWAGA błąd aplikacji"_s, platform::MB_ICONERROR);
  Caches().clear();
}

}  // namespace blankor::modules

using namespace blankor::modules;

namespace {

// A null or empty path means the current folder.
QString PathText(const char16_t* path) {
  const QString text = path != nullptr ? QString::fromUtf16(path) : QString();
  return text.isEmpty() ? QDir::currentPath() : text;
}

TMainFormXJQMan_ver1_0* ManagerOf(const QString& path, IMainFormXJQMan_Events_ver1_0* feedBack,
                                  TUpdateType autoUpdate, const QString& tempDir) {
  // A manager already registered for the folder is returned as it is; the call-back, update type
  // and temporary folder of this call are then not used.
  if (TMainFormXJQMan_ver1_0* registered = TMainFormXJQMan_ver1_0::Registered(path))
    return registered;
  return blankor::core::New<TMainFormXJQMan_ver1_0>(path, feedBack, autoUpdate, tempDir);
}

void HandOut(IMainFormXJQMan_ver1_0** Intf, TMainFormXJQMan_ver1_0* manager) {
  *Intf = static_cast<IMainFormXJQMan_ver1_1*>(manager);
  // This reference belongs to the caller, who must release it.
  manager->_AddRef();
}

}  // namespace

extern "C" {

// Hands out the manager without loading anything; the forms appear once the caller runs Reload. A
// null Intf makes the call do nothing.
void FormsXJQManagerMainIntf(IMainFormXJQMan_ver1_0** Intf, const char16_t* Path,
                             IMainFormXJQMan_Events_ver1_0* FeedBack) {
  if (Intf == nullptr)
    return;
  HandOut(Intf, ManagerOf(PathText(Path), FeedBack, TUpdateType::ut_planned, {}));
}

// The unnamed parameters are accepted and ignored.
void FormsXJQManagerMainIntfEx(IMainFormXJQMan_ver1_0** Intf, const char16_t* Path,
                               const char16_t* TempDir, IMainFormXJQMan_Events_ver1_0* FeedBack,
                               TUpdateType AutoUpdate, bool, TUpdateType,
                               const char* InternetSettings, const char16_t*) {
  if (Intf == nullptr)
    return;
  const QString tempDir = TempDir != nullptr ? QString::fromUtf16(TempDir) : QString();
  TMainFormXJQMan_ver1_0* manager = ManagerOf(PathText(Path), FeedBack, AutoUpdate, tempDir);
  HandOut(Intf, manager);
  // Applied to an already registered manager too, so the settings change for its other holders as
  // well. Null counts as an empty text.
  manager->SetInternetSettings(
      QString::fromLocal8Bit(InternetSettings != nullptr ? InternetSettings : ""));
}
}
