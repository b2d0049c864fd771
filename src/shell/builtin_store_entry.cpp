/*
 * Wraps the program's built-in store in the calling shape of a driver entry: wide text pointers
 * and word-sized Booleans in, a bare interface pointer out. The entry maker takes the descriptive
 * texts from the store's own list and adds the address of the wrapper, so a later call through
 * that address reaches the store's factory.
 */
#include "shell/builtin_store_entry.h"

#include <blankor/driver_library.h>

#include "store/builtin_db_driver.h"

namespace blankor::shell {

namespace {

QString Text(const char16_t* text) {
  return text ? QString::fromUtf16(text) : QString();
}

// The protocol's Booleans are 0 or all bits set; any other bit means true.
uint16_t Flag(WordBool value) {
  return value != 0 ? 1 : 0;
}

IInterface* BuiltInStoreMainProc(const char16_t* ProcInputParams, const char16_t* DataBaseName,
                                 const char16_t* DataPath, const char16_t* SysDataBaseName,
                                 const char16_t* SysDataPath, const char16_t* UserProfileBaseName,
                                 const char16_t* UserProfilePath, WordBool UserProfileInRegistry,
                                 WordBool DictInRegistry, WordBool AppDataInRegistry) {
  IntfPtr<store::IPelvor_DBManager> manager = store::Pelvor_DBIni(
      Text(ProcInputParams), Text(DataBaseName), Text(DataPath), Text(SysDataBaseName),
      Text(SysDataPath), Text(UserProfileBaseName), Text(UserProfilePath),
      Flag(UserProfileInRegistry), Flag(DictInRegistry), Flag(AppDataInRegistry));
  // The caller gets the reference the smart pointer held; otherwise it would be released on
  // return.
  return manager.Detach();
}

}  // namespace

TBuiltInEntry BuiltInStoreEntry() {
  TBuiltInEntry entry;
  store::DBDLLManagerListItem(0, entry.Kind, entry.Caption, entry.ProcName, entry.ProcParams);
  entry.Proc = reinterpret_cast<void*>(&BuiltInStoreMainProc);
  return entry;
}

}  // namespace blankor::shell
