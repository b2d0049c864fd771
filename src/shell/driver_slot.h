// One kind of driver (the database or the card file): its built-in entry,
// the configured driver library with the entry chosen in it, the managers
// they made, and the second library the parameters dialog opens. The
// database and the card file differ only in what TDriverKind and TDriverCalls
// give.
#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "platform/exceptions.h"
#include "shell/driver_entries.h"
#include "shell/driver_library.h"

namespace blankor::shell {

// A driver library older than the program needs.
class VersionException : public platform::Exception {
  using Exception::Exception;
};

struct TDriverKind {
  QString Kind;
  // Whether the program's and the libraries' lists match the kind without
  // regard to case.
  bool ListKindIgnoresCase = true;
  // The key name of the program's own entries in the lists.
  QString ProgramKeyName;
  // False: listed library entries carry no key name.
  bool ListsKeyNames = true;
  QString MinimumVersion;
  // "%1" the library's name, "%2" the minimum version.
  QString NotFound;
  QString TooOld;
  QString NoInterface;
  // The built-in manager serves alone when no driver entry is chosen, and a
  // missing manager is an error.
  bool BuiltInServesAlone = true;
  // A configured library that fails is tried once: the first call raises,
  // later ones answer no manager until the slot is freed. Otherwise every
  // call tries again.
  bool FailureLasts = false;
};

struct TDriverCalls {
  std::function<QString()> ModuleName;
  std::function<QString()> ModuleSymbol;
  std::function<QString(const QString& DLLName, const QString& Symbol)> MakeId;
  std::function<QString(const QString& ID)> ReadParams;
  std::function<void(const QString& ID, const QString& Value)> WriteParams;
  std::function<IntfPtr<IInterface>(void* Proc, const QString& InitParams)> CallBuiltIn;
  std::function<IntfPtr<IInterface>(void* Proc, const QString& InitParams, QString& Params,
                                    IInterface* SysManager)>
      CallDriver;
  // Each manager a driver entry made, before it is handed out; may be empty.
  std::function<void(IInterface* Manager)> ManagerMade;
};

class TDriverSlot {
 public:
  TDriverSlot(TDriverKind kind, TDriverCalls calls, std::vector<TBuiltInEntry> builtIns,
              QString programDir);

  // Loads once; raises when the configured library cannot serve.
  IntfPtr<IInterface> Get();
  // Another library or symbol for the parameters dialog.
  IntfPtr<IInterface> OpenFor(const QString& DLLName, const QString& Symbol);
  bool Loaded() const { return static_cast<bool>(FManager); }
  const IntfPtr<IInterface>& Manager() const { return FManager; }
  const TModuleLibrary& Lib() const { return FLib; }
  // The program's own entries, then those of every candidate ("name=path"
  // lines) that exists, then the loaded library's when no candidate was it.
  void Scan(const QStringList& candidates, TDLLsList& list);
  void Free();

 private:
  void BindBuiltIn();
  IntfPtr<IInterface> Make();
  TModuleLibrary LoadDriverLibrary(const QString& name) const;
  void ChooseEntry(const TModuleLibrary& lib, const QString& symbol);
  void MakeBuiltIn();
  IntfPtr<IInterface> CallDriver(const QString& DLLName, const QString& symbol,
                                 const QString& libPath);
  bool KindMatches(const QString& kind) const;
  void ListProgramEntries(TDLLsList& list) const;
  void ListLibraryEntries(const TModuleLibrary& lib, const QString& keyName, TDLLsList& list) const;
  void ListCandidate(const QString& keyName, const QString& path, QString& remembered,
                     TDLLsList& list) const;

  TDriverKind FKind;
  TDriverCalls FCalls;
  std::vector<TBuiltInEntry> FBuiltIns;
  QString FProgramDir;

  void* FProc = nullptr;
  QString FProcInitParams;
  void* FProcEx = nullptr;
  QString FProcExInitParams;
  QString FProcExLibPath;
  IntfPtr<IInterface> FManager;
  IntfPtr<IInterface> FManagerInt;
  TModuleLibrary FLib;
  TModuleLibrary FLib2;
  bool FFailed = false;
};

}  // namespace blankor::shell
