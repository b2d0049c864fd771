// The card-file dispatcher library libXJQDataBase.so and the provider
// libraries it hands requests to.
//
// Conventions as in interface.h and wide_string.h: the platform's default
// calling convention in place of stdcall; a text argument is
// `const char16_t*`, an out text a BSTR* the callee fills and the caller
// frees; an interface out argument receives one reference for the caller,
// or null. The dispatcher passes the providers' interfaces through without
// looking at them.
//
// On Linux the providers are the files "XJQDataBase*.so" beside the
// dispatcher, and the absolute paths of the values of section "DBs" under
// "Software\Mervant\DLLs" in the registry; each is loaded by its absolute
// path only. They are looked for at the first call of an export.
//
// No exception leaves an export: a provider that fails to load or throws
// is passed over. GetLastError asks the loaded providers first; when none
// answers, it gives the dispatcher's reason why the last interface request
// gave nothing, if it knows one, and false before any request.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/kart_manager_intf.h>
#include <blankor/wide_string.h>

namespace blankor {

using LongBool = int32_t;
inline constexpr LongBool kLongTrue = -1;

// Export names, of the dispatcher and of a provider alike.
inline constexpr char kDBListCount[] = "DBListCount";
inline constexpr char kDBListItem[] = "DBListItem";
inline constexpr char kGetLastError[] = "GetLastError";
inline constexpr char kGetBlankorIntf[] = "GetBlankorIntf";
inline constexpr char kGetBlankorIntf02[] = "GetBlankorIntf02";
inline constexpr char kGetKartotekaIntf[] = "GetKartotekaIntf";
inline constexpr char kGetOstrevoIntf[] = "GetOstrevoIntf";
inline constexpr char kGetOstrevoIntf02[] = "GetOstrevoIntf02";

extern "C" {

using TDBListCount = int32_t (*)();
using TGetLastError = LongBool (*)(int32_t ErrCode, const char16_t* DataBaseID, BSTR* Text,
                                   BSTR* Link);
// Intf starts null; it receives the database's interface or stays null.
using TGetDBIntf = void (*)(const char16_t* DataBaseID, IInterface** Intf);

// The dispatcher's DBListItem: true only for a database whose provider lies
// beside the dispatcher.
using TDispatcherDBListItem = LongBool (*)(int32_t Index, BSTR* DBSymbol, BSTR* Caption);
// A provider's DBListItem: non-zero for an enabled database.
using TProviderDBListItem = WordBool (*)(int32_t Index, BSTR* DBSymbol, BSTR* Caption);

}  // extern "C"

}  // namespace blankor
