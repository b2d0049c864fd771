/*
 * Serves the manager of one driver kind, made once and cached, from the configured library or the
 * built-in entry. The way runs from binding the built-in procedure, through loading the library
 * and choosing an entry in it, to making the built-in manager, which is handed to the driver's
 * procedure as its system manager. OpenFor goes a similar way for another library or symbol and
 * returns that manager without caching it, while Scan only lists entries. The chosen driver
 * procedure lies in one of two library slots, so managers must go before the libraries do.
 */
#include "shell/driver_slot.h"

#include <algorithm>
#include <utility>

#include <QFileInfo>

#include "core/app/message_report_list.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

bool SamePath(const QString& a, const QString& b) {
  return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

void ReportNotADriver(const QString& path) {
  core::AddRaportMessage(
      u"Biblioteka \"%1\" nie jest sterownikiem: brak funkcji DLLManagerListCount i DLLManagerListItem."_s
          .arg(path));
}

}  // namespace

TDriverSlot::TDriverSlot(TDriverKind kind, TDriverCalls calls, std::vector<TBuiltInEntry> builtIns,
                         QString programDir)
    : FKind(std::move(kind)),
      FCalls(std::move(calls)),
      FBuiltIns(std::move(builtIns)),
      FProgramDir(std::move(programDir)) {}

bool TDriverSlot::KindMatches(const QString& kind) const {
  return kind.compare(FKind.Kind,
                      FKind.ListKindIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// The program's first entry of its list is its built-in driver when it is of
// the kind.
void TDriverSlot::BindBuiltIn() {
  FProc = nullptr;
  // Only the front entry is looked at, and its kind must match exactly, case included. FProc stays
  // null otherwise, and Make then binds and loads anew on each run.
  if (!FBuiltIns.empty() && FBuiltIns.front().Kind == FKind.Kind) {
    FProc = FBuiltIns.front().Proc;
    FProcInitParams = FBuiltIns.front().ProcParams;
  }
}

TModuleLibrary TDriverSlot::LoadDriverLibrary(const QString& name) const {
  const QString path = ResolveLibraryPath(name, FProgramDir);
  TModuleLibrary lib = LoadModuleLibrary(path);
  if (!lib)
    throw platform::Exception(FKind.NotFound.arg(name));
  if (!VersionAtLeast(LibraryProductVersion(path), FKind.MinimumVersion)) {
    lib.Reset();
    throw VersionException(FKind.TooOld.arg(name, FKind.MinimumVersion));
  }
  return lib;
}

// A library of one entry gives it whatever the symbol; of several, the first
// that names the symbol.
void TDriverSlot::ChooseEntry(const TModuleLibrary& lib, const QString& symbol) {
  // Never left pointing into a library that went while listing failed.
  FProcEx = nullptr;
  std::vector<std::pair<bool, TListedEntry>> entries;
  if (!WalkEntries(lib, [&](uint32_t, bool listed, const TListedEntry& entry) {
        entries.emplace_back(listed, entry);
      }))
    ReportNotADriver(lib.Path());
  TListedEntry chosen;
  if (entries.size() == 1 && entries.front().first) {
    chosen = entries.front().second;
  } else if (entries.size() > 1) {
    // With entries whose params are A and B, the symbol b picks the second. No match leaves the
    // chosen entry empty and so FProcEx null.
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
      return entry.first && entry.second.ProcParams.compare(symbol, Qt::CaseInsensitive) == 0;
    });
    if (found != entries.end())
      chosen = found->second;
  }
  FProcExInitParams = chosen.ProcParams;
  FProcEx = chosen.ProcName.isEmpty() ? nullptr : lib.Export(chosen.ProcName.toUtf8().constData());
  FProcExLibPath = lib.Path();
}

void TDriverSlot::MakeBuiltIn() {
  // Made once and kept until Free: drivers get it as their system manager, and it may serve alone.
  if (FProc != nullptr && !FManagerInt)
    GuardedLibraryCall(u"Blankor32Pro"_s,
                       [&] { FManagerInt = FCalls.CallBuiltIn(FProc, FProcInitParams); });
}

IntfPtr<IInterface> TDriverSlot::CallDriver(const QString& DLLName, const QString& symbol,
                                            const QString& libPath) {
  const QString id = FCalls.MakeId(DLLName, symbol);
  // The driver may change params through the reference; they are stored again only when it made a
  // manager and a library name was given.
  QString params = FCalls.ReadParams(id);
  IntfPtr<IInterface> manager;
  GuardedLibraryCall(libPath, [&] {
    manager = FCalls.CallDriver(FProcEx, FProcExInitParams, params, FManagerInt.get());
  });
  if (manager && !DLLName.isEmpty())
    FCalls.WriteParams(id, params);
  if (manager && FCalls.ManagerMade)
    FCalls.ManagerMade(manager.get());
  return manager;
}

IntfPtr<IInterface> TDriverSlot::Get() {
  // After a lasting failure this hands out a null manager without another attempt.
  if (FManager || FFailed)
    return FManager;
  try {
    return Make();
  } catch (...) {
    FFailed = FKind.FailureLasts;
    throw;
  }
}

IntfPtr<IInterface> TDriverSlot::Make() {
  // A bound FProc means the library and its entry are already settled, so a repeated call goes
  // straight to the managers.
  if (FProc == nullptr) {
    BindBuiltIn();
    const QString name = FCalls.ModuleName();
    // A configured library that fails is asked again next time, so that the
    // built-in store never silently stands in for it.
    try {
      if (!name.isEmpty()) {
        FLib = LoadDriverLibrary(name);
        ChooseEntry(FLib, FCalls.ModuleSymbol());
      }
    } catch (...) {
      // Unbinding makes the next call go through loading again.
      FProc = nullptr;
      throw;
    }
  }
  MakeBuiltIn();
  if (FProcEx != nullptr)
    FManager = CallDriver(FCalls.ModuleName(), FCalls.ModuleSymbol(), FProcExLibPath);
  else if (FKind.BuiltInServesAlone)
    FManager = FManagerInt;
  // A null manager is returned quietly for a kind whose built-in one does not serve alone.
  if (!FManager && FKind.BuiltInServesAlone)
    throw platform::Exception(FKind.NoInterface);
  return FManager;
}

IntfPtr<IInterface> TDriverSlot::OpenFor(const QString& DLLName, const QString& Symbol) {
  if (!FLib) {
    if (DLLName.isEmpty())
      return Get();
    // The configured library gets its chance first; an exception from it ends the call here.
    Get();
  } else {
    BindBuiltIn();
  }
  IntfPtr<IInterface> result;
  if (DLLName.isEmpty()) {
    MakeBuiltIn();
    result = FManagerInt;
  } else {
    const QString path = ResolveLibraryPath(DLLName, FProgramDir);
    const TModuleLibrary* lib = nullptr;
    if (SamePath(FLib.Path(), path)) {
      if (FCalls.ModuleSymbol() == Symbol)
        return Get();
      lib = &FLib;
    } else if (SamePath(FLib2.Path(), path)) {
      lib = &FLib2;
    } else {
      // Replacing the second library unloads the one held before, so managers made from that one
      // must be released by then.
      FLib2 = LoadDriverLibrary(DLLName);
      lib = &FLib2;
    }
    ChooseEntry(*lib, Symbol);
    MakeBuiltIn();
    // Without a usable entry the built-in manager stands in, whatever BuiltInServesAlone says.
    result = FProcEx != nullptr ? CallDriver(DLLName, Symbol, lib->Path()) : FManagerInt;
  }
  if (!result)
    throw platform::Exception(FKind.NoInterface);
  return result;
}

void TDriverSlot::ListProgramEntries(TDLLsList& list) const {
  for (uint32_t i = 0; i < FBuiltIns.size(); ++i) {
    const TBuiltInEntry& entry = FBuiltIns[i];
    if (KindMatches(entry.Kind))
      list.push_back(
          {entry.Caption, FKind.ProgramKeyName, {}, entry.ProcName, entry.ProcParams, {}, i});
  }
}

// What a library throws while it lists is reported; what it listed stays.
void TDriverSlot::ListLibraryEntries(const TModuleLibrary& lib, const QString& keyName,
                                     TDLLsList& list) const {
  const QString version = LibraryProductVersion(lib.Path());
  const QString key = FKind.ListsKeyNames ? keyName : QString();
  try {
    const bool driver = WalkEntries(lib, [&](uint32_t index, bool, const TListedEntry& entry) {
      if (KindMatches(entry.Kind))
        list.push_back(
            {entry.Caption, key, lib.Path(), entry.ProcName, entry.ProcParams, version, index});
    });
    if (!driver)
      ReportNotADriver(lib.Path());
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
  }
}

void TDriverSlot::ListCandidate(const QString& keyName, const QString& path, QString& remembered,
                                TDLLsList& list) const {
  // A library already held is listed through its own handle; any other is loaded just for the
  // listing and unloaded at the end.
  if (SamePath(FLib.Path(), path)) {
    ListLibraryEntries(FLib, keyName, list);
    if (FLib.Path() == path)
      remembered.clear();
  } else if (SamePath(FLib2.Path(), path)) {
    ListLibraryEntries(FLib2, keyName, list);
  } else if (const TModuleLibrary lib = LoadModuleLibrary(path)) {
    ListLibraryEntries(lib, keyName, list);
  }
}

void TDriverSlot::Scan(const QStringList& candidates, TDLLsList& list) {
  ListProgramEntries(list);
  QString remembered = FLib.Path();
  for (const QString& line : candidates) {
    // Only the first = splits: File1=/opt/a=b.so gives the key File1 and the path /opt/a=b.so. A
    // line without one serves whole as both.
    const qsizetype separator = line.indexOf(u'=');
    const QString keyName = line.left(separator);
    const QString path = line.mid(separator + 1);
    if (!QFileInfo::exists(path)) {
      core::AddRaportMessage(u"Nie znaleziono biblioteki sterownika: \"%1\"."_s.arg(path));
      continue;
    }
    ListCandidate(keyName, path, remembered, list);
  }
  if (!remembered.isEmpty())
    ListLibraryEntries(FLib, u"DBManagerDLLName"_s, list);
}

void TDriverSlot::Free() {
  FFailed = false;
  FProc = nullptr;
  FProcEx = nullptr;
  // Managers go before the libraries that hold their code, and the driver's manager before the
  // built-in one it was given.
  FManager = nullptr;
  FManagerInt = nullptr;
  FLib2.Reset();
  FLib.Reset();
}

}  // namespace blankor::shell
