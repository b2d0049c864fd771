// The module record: the driver libraries the program loaded, their entries
// and the managers they made, the portable lists, the login manager, the
// card-file events object, the contexts list and the hidden-messages list.
// One instance lives from the shell's start-up to its shut-down; an exit()
// before the shut-down leaves it unfreed.
#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "shell/contexts_list.h"
#include "shell/driver_entries.h"
#include "shell/driver_slot.h"
#include "shell/hidden_messages.h"
#include "shell/import_manager.h"
#include "shell/kart_manager_events.h"
#include "shell/login_manager.h"
#include "shell/shell_services.h"

namespace blankor::shell {

inline constexpr char16_t kDLLsRegistryKey[] = u"\\Software\\Mervant\\DLLs";
inline constexpr char16_t kMinimumDBDriverVersion[] = u"1.3.3.0";
inline constexpr char16_t kMinimumKartDriverVersion[] = u"1.2.3";

class TGlobalRec {
 public:
  TGlobalRec(IShellServices& services, TBuiltInEntries builtIns);
  ~TGlobalRec();
  TGlobalRec(const TGlobalRec&) = delete;
  TGlobalRec& operator=(const TGlobalRec&) = delete;

  // Without the registry value "NoPortable" the driver libraries are those
  // under the program's "DLLs" folder; asked once.
  bool IsPortable();
  void ScanPortableDLLs();
  const TDLLsList& DBListPortable() const { return FDBListPortable; }
  const TDLLsList& KartListPortable() const { return FKartListPortable; }
  // The entries the parameters dialog offers, of kind "DB_Blankor" or
  // "Kart_Blankor".
  void ScanDriverDLLs(const QString& Kind, TDLLsList& list);

  // The store manager in use: the built-in store, or what the configured
  // driver library made of it, unless a file operation put another in its
  // place. Raises when none can be made.
  IntfPtr<IInterface> GetDBManager();
  // Puts `Manager` in the place of the store in use (null: none) and
  // answers the one that stood there before; TDBManagerReplacement puts
  // it back.
  IntfPtr<IInterface> ReplaceDBManager(IntfPtr<IInterface> Manager);
  IntfPtr<IInterface> OpenDBManagerFor(const QString& DLLName, const QString& DBSymbol);
  // Null when no card-file library is configured. A configured library
  // that fails raises once; later calls answer null until KartManagerFree.
  IntfPtr<IKartManager_Intf> GetKartManager();
  IntfPtr<IKartManager_Intf> OpenKartManagerFor(const QString& DLLName, const QString& KartSymbol);
  bool KartManagerLoaded() const { return FKart.Loaded(); }
  // The configured card-file library; empty for the program's own card file.
  const TModuleLibrary& KartManagerLib() const { return FKart.Lib(); }
  const TDLLsList& ScanImportDLLs();
  // Null for an index outside the list.
  IntfPtr<IImportManagerInt> GetImportManager(int32_t index);
  void DBManagerFree();
  void KartManagerFree();

  // Set when shut-down begins: the getters make nothing more.
  void SetClosing(bool Value) { FClosing = Value; }

  TManagerLogowania& GetManagerLogowania();
  TKartManagerEventsImpl& GetKartManagerEvents();
  TContextsList& ContextsList() { return FContexts; }
  void UpdateContextsList(IKartotekaPodmiotowQAInData* InData, bool Force);
  // The card-file manager's quick access when it offers the V02 interface.
  IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> GetKartotekaPodmiotowQuickAccessV02();
  // Made on first use over the default user's profile of the store; the
  // store's failure to open reaches the caller.
  TGlobalnaListaUkrytychBledow& GetGlobalnaListaUkrytychBledow();

  TKartotekaUserPermission GetUserPermission(const QString& Context);
  // The one check before every save, create, rename and delete.
  bool MayDo(TDocumentAction Action, const QString& Context);

 private:
  QStringList RegistryDriverLines(const QString& kind) const;
  QStringList PortableCandidates(const TDLLsList& portable) const;
  void AddPortableEntries(const QString& path, const QString& keyName);

  IShellServices& FServices;
  TBuiltInEntries FBuiltIns;
  TDriverSlot FDB;
  TDriverSlot FKart;
  IntfPtr<IInterface> FDBManagerReplacement;
  bool FClosing = false;
  std::optional<bool> FPortable;
  bool FPortableScanned = false;
  TDLLsList FDBListPortable;
  TDLLsList FKartListPortable;
  std::optional<TDLLsList> FImportsList;
  IntfPtr<TManagerLogowania> FManagerLogowania;
  IntfPtr<TKartManagerEventsImpl> KartManagerEvents;
  TContextsList FContexts;
  std::unique_ptr<TGlobalnaListaUkrytychBledow> FGlobalnaListaUkrytychBledow;
};

// For one file operation, a store in the place of the program's: every store
// call of the program goes to it while this lives, and the store it
// replaced comes back however the operation ends.
class TDBManagerReplacement {
 public:
  TDBManagerReplacement(TGlobalRec& Rec, IntfPtr<IInterface> Manager)
      : FRec(Rec), FReplaced(Rec.ReplaceDBManager(std::move(Manager))) {}
  ~TDBManagerReplacement() { FRec.ReplaceDBManager(std::move(FReplaced)); }
  TDBManagerReplacement(const TDBManagerReplacement&) = delete;
  TDBManagerReplacement& operator=(const TDBManagerReplacement&) = delete;

 private:
  TGlobalRec& FRec;
  IntfPtr<IInterface> FReplaced;
};

// The one record of the process, made by StartGlobalRec.
void StartGlobalRec(IShellServices& services, TBuiltInEntries builtIns);
void FreeGlobalRec();
// Null before start-up and after shut-down.
TGlobalRec* GlobalRec();

}  // namespace blankor::shell
