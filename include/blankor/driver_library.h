// The driver-library protocol: how a database, card-file or import library
// lists the entries it offers, and the entry procedures it exports.
//
// Conventions as in kart_manager_intf.h. Every `out` text is a BSTR* that
// starts null; the callee stores a text it allocated, the caller frees it.
// The database manager crosses as its root interface: it is the document
// store's manager, whose interfaces carry no identifier and are handed over,
// never asked for.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/kart_manager_intf.h>
#include <blankor/wide_string.h>

namespace blankor {

// Kinds of entries.
inline constexpr char16_t kEntryKindDB[] = u"DB_Blankor";
inline constexpr char16_t kEntryKindKart[] = u"Kart_Blankor";
inline constexpr char16_t kEntryKindImport[] = u"Import_Blankor";

// Export names.
inline constexpr char kDLLManagerListCountEx[] = "DLLManagerListCountEx";
inline constexpr char kDLLManagerListItemEx[] = "DLLManagerListItemEx";
inline constexpr char kDLLManagerListCount[] = "DLLManagerListCount";
inline constexpr char kDLLManagerListItem[] = "DLLManagerListItem";
inline constexpr char kImportPodmiotowTarnex[] = "ImportPodmiotowTarnex";

extern "C" {

using TDLLManagerListCountEx = int32_t (*)(const char16_t* AppSymbol);
using TDLLManagerListItemEx = WordBool (*)(const char16_t* AppSymbol, int32_t Index, BSTR* Kind,
                                           BSTR* Caption, BSTR* ProcName, BSTR* ProcParams);
using TDLLManagerListCount = int32_t (*)();
using TDLLManagerListItem = WordBool (*)(int32_t Index, BSTR* Kind, BSTR* Caption, BSTR* ProcName,
                                         BSTR* ProcParams);

// The Booleans are passed as 0 or kWordTrue.
using TDBManagerMainProc = IInterface* (*)(const char16_t* ProcInputParams,
                                           const char16_t* DataBaseName, const char16_t* DataPath,
                                           const char16_t* SysDataBaseName,
                                           const char16_t* SysDataPath,
                                           const char16_t* UserProfileBaseName,
                                           const char16_t* UserProfilePath,
                                           WordBool UserProfileInRegistry, WordBool DictInRegistry,
                                           WordBool AppDataInRegistry);
using TDBManagerMainProcEx = IInterface* (*)(const char16_t* ProcInputParams, BSTR* Params,
                                             IInterface* SysDBManager);
using TKartManagerMainProc = IKartManager_Intf* (*)(const char16_t* ProcInputParams,
                                                    const char16_t* CurrentUserID, BSTR* Params,
                                                    IKartManager_Intf* SysKartManager);
// The card-file library's import of an old data folder's taxpayers as
// contexts; the folder is the user's registry value
// Software\Mervant\BLANKOR32Params\TarnexDataPath, which the driver may
// change. `Reserved` is 0.
using TImportPodmiotowTarnexProc = void (*)(uintptr_t OwnerWindow, IKartManager_Intf* KartManager,
                                            int32_t Reserved);

}  // extern "C"

// An import module's manager.
class IImportManager_Intf : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual WordBool OpenImport(uintptr_t ParentWindowHandle, uintptr_t ParentInstance,
                              const char16_t* Params) noexcept = 0;

 protected:
  ~IImportManager_Intf() = default;
};

extern "C" {
using TImportManagerProc = IImportManager_Intf* (*)(const char16_t* ProcParams);
}

}  // namespace blankor
