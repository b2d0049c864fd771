/*
 * Keeps the process-wide record of drivers: it finds, opens and frees those for the database and
 * the card file, and lists those for imports. DBKind and KartKind describe the two opened kinds,
 * DBCalls and KartCalls wrap their entry points and settings, and FDB and FKart work from these.
 * Candidates come either from the DLLs folder of the program or from the registry, as IsPortable
 * decides. StartGlobalRec must come before the record is used, and the services given to it must
 * outlive the record. Freeing goes from user to used: first what leans on a manager, then the
 * manager.
 */
#include "shell/global_rec.h"

#include <utility>

#include <QDir>
#include <QDirIterator>

#include <blankor/driver_library.h>

#include "core/app/message_report_list.h"
#include "core/ini/registry.h"
#include "platform/wide_text.h"
#include "shell/params/application_params.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// Only the shut-down frees the record: an exit() that skips it would free
// the store after statics it still uses (its list of open data files, made
// later) are gone.
std::unique_ptr<TGlobalRec>& Instance() {
  // The reference is bound to a heap object that is never deleted, so no static destructor frees
  // the record at exit; FreeGlobalRec empties the pointer instead.
  static std::unique_ptr<TGlobalRec>& instance = *new std::unique_ptr<TGlobalRec>;
  return instance;
}

WordBool Word(bool value) {
  return value ? kWordTrue : 0;
}

IKartManager_Intf* AsKart(IInterface* manager) {
  return static_cast<IKartManager_Intf*>(manager);
}

// A text the callee may replace: handed over as a BSTR, read back after.
class TVarText {
 public:
  explicit TVarText(const QString& text) : FText(platform::ToBSTR(text)) {}
  ~TVarText() { SysFreeString(FText); }
  TVarText(const TVarText&) = delete;
  TVarText& operator=(const TVarText&) = delete;
  // Lets a call write &text where the entry point wants a BSTR*. If the callee frees the text and
  // puts another in its place, FText holds the new one, which Text() then reads and the destructor
  // frees.
  BSTR* operator&() { return &FText; }
  QString Text() const { return platform::FromWide(FText); }

 private:
  BSTR FText;
};

// Points into the QString's own buffer, so that text must stay alive and unchanged until the call
// taking the pointer has returned. This is why the callers keep their texts in locals or
// parameters.
const char16_t* Wide(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

TDriverKind DBKind() {
  return {QString::fromUtf16(kEntryKindDB),
          true,
          u"int"_s,
          true,
          QString::fromUtf16(kMinimumDBDriverVersion),
          u"Nie znaleziono modułu sterownika bazy danych: %1."_s,
          u"Program wymaga modułu bazy danych %1 w wersji nie mniejszej od %2."_s,
          u"Nie znaleziono interfejsu modułu sterownika bazy danych."_s,
          true,
          false};
}

TDriverKind KartKind() {
  return {QString::fromUtf16(kEntryKindKart),
          false,
          QString(),
          false,
          QString::fromUtf16(kMinimumKartDriverVersion),
          u"Nie znaleziono modułu dostępu do kartotek: %1."_s,
          u"Program wymaga modułu dostępu do kartotek %1 w wersji nie mniejszej od %2."_s,
          u"Nie znaleziono interfejsu modułu dostępu do kartotek."_s,
          false,
          true};
}

// Both user IDs of this program are empty.
const QString kCurrentUserID;

TDriverCalls DBCalls(IShellServices& services) {
  TDriverCalls calls;
  calls.ModuleName = [&services] { return services.DBManagerModuleName(); };
  calls.ModuleSymbol = [&services] { return services.DBManagerModuleDataBaseSymbol(); };
  calls.MakeId = [](const QString& dll, const QString& symbol) {
    return TParametryAplikacji::MakeIdParametryBazyDanych(dll, symbol);
  };
  calls.ReadParams = [&services](const QString& id) { return services.ParametryBazyDanych(id); };
  calls.WriteParams = [&services](const QString& id, const QString& value) {
    services.SetParametryBazyDanych(id, value);
  };
  calls.CallBuiltIn = [&services](void* proc, const QString& initParams) {
    const TDataBaseArgs a = services.DataBaseArgs();
    return IntfPtr<IInterface>::Attach(reinterpret_cast<TDBManagerMainProc>(proc)(
        Wide(initParams), Wide(a.DataBaseName), Wide(a.DataPath), Wide(a.SysDataBaseName),
        Wide(a.SysDataPath), Wide(a.UserProfileBaseName), Wide(a.UserProfilePath),
        Word(a.UserProfileInRegistry), Word(a.DictInRegistry), Word(a.AppDataInRegistry)));
  };
  // params goes both ways: what the driver leaves in it is copied back after the call. Attach
  // takes over the reference that the entry point returns, without adding another.
  calls.CallDriver = [](void* proc, const QString& initParams, QString& params, IInterface* sys) {
    TVarText text(params);
    auto manager = IntfPtr<IInterface>::Attach(
        reinterpret_cast<TDBManagerMainProcEx>(proc)(Wide(initParams), &text, sys));
    params = text.Text();
    return manager;
  };
  return calls;
}

IntfPtr<IInterface> CallKartProc(void* proc, const QString& initParams, QString& params,
                                 IInterface* sys) {
  TVarText text(params);
  auto manager = IntfPtr<IInterface>::Attach(reinterpret_cast<TKartManagerMainProc>(proc)(
      Wide(initParams), Wide(kCurrentUserID), &text, AsKart(sys)));
  params = text.Text();
  return manager;
}

TDriverCalls KartCalls(IShellServices& services, std::function<void(IInterface*)> made) {
  TDriverCalls calls;
  calls.ModuleName = [&services] { return services.KartManagerModuleName(); };
  calls.ModuleSymbol = [&services] { return services.KartManagerModuleSymbol(); };
  calls.MakeId = [](const QString& dll, const QString& symbol) {
    return TParametryAplikacji::MakeIdParametryKartoteki(dll, symbol);
  };
  calls.ReadParams = [&services](const QString& id) { return services.ParametryKartoteki(id); };
  calls.WriteParams = [&services](const QString& id, const QString& value) {
    services.SetParametryKartoteki(id, value);
  };
  calls.CallBuiltIn = [](void* proc, const QString& initParams) {
    QString params;
    return CallKartProc(proc, initParams, params, nullptr);
  };
  calls.CallDriver = CallKartProc;
  calls.ManagerMade = std::move(made);
  return calls;
}

// The .dll ending is matched in any case, .so exactly: "A.DLL" passes, "a.SO" and "a.so.1" do not.
bool IsLibraryFile(const QString& path) {
  return path.endsWith(u".dll"_s, Qt::CaseInsensitive) || path.endsWith(u".so"_s);
}

}  // namespace

// FBuiltIns must be declared before FDB and FKart, since members are initialised in declaration
// order and both read it after builtIns was moved from. The lambda keeps this, so the record must
// stay at its address.
TGlobalRec::TGlobalRec(IShellServices& services, TBuiltInEntries builtIns)
    : FServices(services),
      FBuiltIns(std::move(builtIns)),
      FDB(DBKind(), DBCalls(services), FBuiltIns.DB, services.ProgramDir()),
      FKart(KartKind(),
            KartCalls(services,
                      [this](IInterface* manager) {
                        AsKart(manager)->SetEvents(&GetKartManagerEvents());
                      }),
            FBuiltIns.Kart, services.ProgramDir()) {}

// The list of hidden errors goes first, as its user profile was obtained through the database
// manager. The card file follows, and the database is freed last.
TGlobalRec::~TGlobalRec() {
  FGlobalnaListaUkrytychBledow.reset();
  FDBManagerReplacement = nullptr;
  KartManagerFree();
  DBManagerFree();
}

bool TGlobalRec::IsPortable() {
  if (!FPortable) {
    core::TRegistry registry(platform::KEY_READ);
    // Only the presence of NoPortable counts, not its content: a value of 0 turns portable mode
    // off too. The answer is kept, so this record does not notice a later change in the registry.
    FPortable = !(registry.OpenKeyReadOnly(QString::fromUtf16(kDLLsRegistryKey)) &&
                  registry.ValueExists(u"NoPortable"_s));
  }
  return *FPortable;
}

// Needs FImportsList to exist, as ScanPortableDLLs sees to, because import entries are pushed into
// it. A library that cannot be loaded adds nothing. If the walk throws, the entries found until
// then stay and the error is reported.
void TGlobalRec::AddPortableEntries(const QString& path, const QString& keyName) {
  const TModuleLibrary lib = LoadModuleLibrary(path);
  if (!lib)
    return;
  const TEntryVisitor add = [&](uint32_t index, bool listed, const TListedEntry& entry) {
    if (!listed)
      return;
    const TRDLLsList found{entry.Caption,    keyName, path, entry.ProcName,
                           entry.ProcParams, {},      index};
    if (entry.Kind.compare(QString::fromUtf16(kEntryKindDB), Qt::CaseInsensitive) == 0)
      FDBListPortable.push_back(found);
    else if (entry.Kind.compare(QString::fromUtf16(kEntryKindKart), Qt::CaseInsensitive) == 0)
      FKartListPortable.push_back(found);
    else if (entry.Kind.compare(QString::fromUtf16(kEntryKindImport), Qt::CaseInsensitive) == 0)
      FImportsList->push_back(found);
  };
  try {
    // WalkEntries is tried only when WalkEntriesEx returns false, and the library is reported as
    // no driver when both do.
    if (!WalkEntriesEx(lib, FServices.ApplicationSymbol(), add) && !WalkEntries(lib, add))
      core::AddRaportMessage(
          u"Biblioteka \"%1\" nie jest sterownikiem: brak funkcji "
          u"DLLManagerListCount i DLLManagerListItem."_s.arg(path));
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
  }
}

// The libraries are named by their full paths, so the working folder plays
// no part.
void TGlobalRec::ScanPortableDLLs() {
  if (FPortableScanned)
    return;
  // Set before the work, so a scan that throws is not repeated and cannot list the same entries
  // twice.
  FPortableScanned = true;
  if (!FImportsList)
    FImportsList.emplace();
  const QString folder = QDir(FServices.ProgramDir()).filePath(u"DLLs"_s);
  QStringList files;
  for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    if (const QString path = it.next(); IsLibraryFile(path))
      files.append(QDir::cleanPath(path));
  // QDirIterator promises no order; sorting keeps the key names File0, File1 and so on the same
  // from run to run while the folder is unchanged. A file that cannot be loaded still uses up its
  // number.
  files.sort();
  for (qsizetype i = 0; i < files.size(); ++i)
    AddPortableEntries(files[i], u"File"_s + QString::number(i));
}

QStringList TGlobalRec::RegistryDriverLines(const QString& kind) const {
  core::TRegistry registry(platform::KEY_READ);
  platform::TStringList lines;
  if (registry.OpenKeyReadOnly(QString::fromUtf16(kDLLsRegistryKey) + u'\\' + kind))
    registry.GetValueNamesAndValues(lines, false);
  QStringList result;
  for (qsizetype i = 0; i < lines.Count(); ++i)
    result.append(lines.Strings(i));
  return result;
}

QStringList TGlobalRec::PortableCandidates(const TDLLsList& portable) const {
  // A library offering several entries of one kind repeats its key name and path, so two entries
  // from File0 give a single line. The lines have the same key=path form as those from the
  // registry.
  QStringList lines;
  for (const TRDLLsList& entry : portable)
    if (const QString line = entry.KeyName + u'=' + entry.DLLName; !lines.contains(line))
      lines.append(line);
  return lines;
}

void TGlobalRec::ScanDriverDLLs(const QString& Kind, TDLLsList& list) {
  // Kind has to match kEntryKindDB exactly, case included, to reach FDB; any other text is handled
  // by FKart.
  const bool db = Kind == QString::fromUtf16(kEntryKindDB);
  QStringList candidates;
  if (IsPortable()) {
    ScanPortableDLLs();
    candidates = PortableCandidates(db ? FDBListPortable : FKartListPortable);
  } else {
    candidates = RegistryDriverLines(Kind);
  }
  (db ? FDB : FKart).Scan(candidates, list);
}

IntfPtr<IInterface> TGlobalRec::GetDBManager() {
  if (FDBManagerReplacement)
    return FDBManagerReplacement;
  return FClosing ? FDB.Manager() : FDB.Get();
}

// Returns the replacement that was in force, so the caller can put it back afterwards. Passing
// null ends the replacement, and GetDBManager turns to FDB again.
IntfPtr<IInterface> TGlobalRec::ReplaceDBManager(IntfPtr<IInterface> Manager) {
  return std::exchange(FDBManagerReplacement, std::move(Manager));
}

IntfPtr<IInterface> TGlobalRec::OpenDBManagerFor(const QString& DLLName, const QString& DBSymbol) {
  return FDB.OpenFor(DLLName, DBSymbol);
}

IntfPtr<IKartManager_Intf> TGlobalRec::GetKartManager() {
  const IntfPtr<IInterface> manager = FClosing ? FKart.Manager() : FKart.Get();
  return IntfPtr<IKartManager_Intf>(AsKart(manager.get()));
}

IntfPtr<IKartManager_Intf> TGlobalRec::OpenKartManagerFor(const QString& DLLName,
                                                          const QString& KartSymbol) {
  return IntfPtr<IKartManager_Intf>(AsKart(FKart.OpenFor(DLLName, KartSymbol).get()));
}

const TDLLsList& TGlobalRec::ScanImportDLLs() {
  if (IsPortable()) {
    ScanPortableDLLs();
    return *FImportsList;
  }
  // The registry is walked once; later calls return the same list, even when it came out empty.
  if (FImportsList)
    return *FImportsList;
  FImportsList.emplace();
  const QString kind = QString::fromUtf16(kEntryKindImport);
  for (const QString& line : RegistryDriverLines(kind)) {
    // Split at the first '=', so a path holding another one stays whole: "Imp=lib=1.dll" gives the
    // key "Imp" and the path "lib=1.dll". Without a '=' the position is -1, and the whole line
    // serves as both.
    const qsizetype separator = line.indexOf(u'=');
    const QString path = ResolveLibraryPath(line.mid(separator + 1), FServices.ProgramDir());
    const TModuleLibrary lib = LoadModuleLibrary(path);
    if (!lib)
      continue;
    try {
      WalkEntriesEx(lib, FServices.ApplicationSymbol(),
                    [&](uint32_t index, bool listed, const TListedEntry& entry) {
                      if (listed && entry.Kind.compare(kind, Qt::CaseInsensitive) == 0)
                        FImportsList->push_back({entry.Caption,
                                                 line.left(separator),
                                                 path,
                                                 entry.ProcName,
                                                 entry.ProcParams,
                                                 {},
                                                 index});
                    });
    } catch (const platform::Exception& error) {
      core::AddRaportMessage(error.Message());
    }
  }
  return *FImportsList;
}

IntfPtr<IImportManagerInt> TGlobalRec::GetImportManager(int32_t index) {
  const TDLLsList& imports = ScanImportDLLs();
  if (index < 0 || index >= static_cast<int32_t>(imports.size()))
    return nullptr;
  return IntfPtr<IImportManagerInt>(core::New<TImportManagerInt>(imports[index], FBuiltIns));
}

void TGlobalRec::DBManagerFree() {
  FDB.Free();
}

// The contexts go first, while the manager is still there. The driver may hold the events object
// longer than this record does, so its callback, which points at this record, is cut before the
// reference is given up. A later GetKartManagerEvents makes a new object.
void TGlobalRec::KartManagerFree() {
  FContexts.Free();
  if (KartManagerEvents) {
    KartManagerEvents->OnAccepted = nullptr;
    KartManagerEvents->DropEvents();
  }
  KartManagerEvents = nullptr;
  FKart.Free();
}

TManagerLogowania& TGlobalRec::GetManagerLogowania() {
  if (!FManagerLogowania)
    FManagerLogowania = core::New<TManagerLogowania>([this] { return GetKartManager(); });
  return *FManagerLogowania;
}

TKartManagerEventsImpl& TGlobalRec::GetKartManagerEvents() {
  if (!KartManagerEvents) {
    KartManagerEvents = core::New<TKartManagerEventsImpl>();
    KartManagerEvents->OnAccepted = [this] { FContexts.SetStale(); };
  }
  return *KartManagerEvents;
}

void TGlobalRec::UpdateContextsList(IKartotekaPodmiotowQAInData* InData, bool Force) {
  FContexts.Update(GetKartManager().get(), GetManagerLogowania(), InData, Force);
}

IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> TGlobalRec::GetKartotekaPodmiotowQuickAccessV02() {
  const IntfPtr<IKartManager_Intf> manager = GetKartManager();
  if (!manager)
    return nullptr;
  return IntfPtr<IKarotekaPodmiotowQuickAccess_Intf>::Attach(manager->GetQuickAccess())
      .Query<IKarotekaPodmiotowQuickAccess_IntfV02>();
}

// The user profile is settled at first use: without a database manager at that moment the list is
// built with none, and it is not rebuilt when a manager appears later.
TGlobalnaListaUkrytychBledow& TGlobalRec::GetGlobalnaListaUkrytychBledow() {
  if (!FGlobalnaListaUkrytychBledow) {
    const IntfPtr<IInterface> manager = GetDBManager();
    FGlobalnaListaUkrytychBledow = std::make_unique<TGlobalnaListaUkrytychBledow>(
        manager ? FServices.DefaultUserProfile(manager.get()) : nullptr);
  }
  return *FGlobalnaListaUkrytychBledow;
}

TKartotekaUserPermission TGlobalRec::GetUserPermission(const QString& Context) {
  return UserPermission(GetKartManager().get(), GetManagerLogowania(), Context);
}

// A card file that cannot be reached gives no rights.
bool TGlobalRec::MayDo(TDocumentAction Action, const QString& Context) {
  try {
    return PermissionAllows(GetUserPermission(Context), Action);
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
    return false;
  }
}

void StartGlobalRec(IShellServices& services, TBuiltInEntries builtIns) {
  Instance() = std::make_unique<TGlobalRec>(services, std::move(builtIns));
  docview::GlobalnaListaUkrytychBledowProc = []() -> docview::IGlobalnaListaUkrytychBledow* {
    return &GlobalRec()->GetGlobalnaListaUkrytychBledow();
  };
}

void FreeGlobalRec() {
  // The hook goes first, so nothing reaches the list of hidden errors through it during the
  // tear-down. reset() clears the pointer before the destructor runs, so GlobalRec() already
  // returns null inside it.
  docview::GlobalnaListaUkrytychBledowProc = nullptr;
  Instance().reset();
}

// Null before StartGlobalRec and from FreeGlobalRec on.
TGlobalRec* GlobalRec() {
  return Instance().get();
}

}  // namespace blankor::shell
