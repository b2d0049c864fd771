// The definitions and document data objects alive at a time, and the entry
// that gives a form's definition: one still alive for the form's symbol, or
// one loaded from the fifth-generation XML of the form's module. The lists
// hold no references, so they keep nothing alive.
#pragma once

#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "docview/services/catalogue_services.h"

namespace blankor::docview {

class IGorv5DefinicjaFormularza;
class TGorv5DefinicjaFormularza;
class TGorv5DaneDokumentu;

// Called by the constructors and destructors.
void RegisterDefinicjaFormularza(TGorv5DefinicjaFormularza* definition);
void UnregisterDefinicjaFormularza(TGorv5DefinicjaFormularza* definition);
void RegisterDaneDokumentu(TGorv5DaneDokumentu* data);
void UnregisterDaneDokumentu(TGorv5DaneDokumentu* data);

// In order of creation.
const std::vector<TGorv5DefinicjaFormularza*>& LiveDefinicjeFormularzy();
const std::vector<TGorv5DaneDokumentu*>& LiveDaneDokumentow();

// The first live definition of exactly this symbol, or null.
void FindDefinicjaFormularza(const QString& ASymbol,
                             IntfPtr<IGorv5DefinicjaFormularza>& ADefinicja);

// The definition of the catalogue entry's form: a live one of its symbol,
// else one loaded from ADoc's drawing; null without either. Vocabulary
// errors never fail it; exceptions of the module and of the parser reach
// the caller.
void GetDefinicjaFormularza(IFormParam_ver1_0* AFormParam, calc::IPelvor_Doc* ADoc,
                            IntfPtr<IGorv5DefinicjaFormularza>& ADefinicja);

}  // namespace blankor::docview
