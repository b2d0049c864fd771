// The process-wide cache of opened form modules and its size: 0 keeps none,
// a positive size at most that many (the oldest dropped first), a negative
// one any number.
#pragma once

#include <cstdint>

#include <QString>

#include <blankor/intf_ptr.h>

#include "modules/formul3_dll.h"

namespace blankor::modules {

int32_t FormBufferSize();
// A positive size first drops the oldest modules beyond it; 0 empties the cache.
void SetFormBufferSize(int32_t size);
// The first cached module of the symbol, or null.
TFormul3DLL* CachedModule(const QString& symbol);
// Kept when the size is not 0.
void CacheModule(TFormul3DLL* module);
bool ModuleCacheExists();
// Releases every cached module.
void FreeModuleCache();
int32_t CachedModuleCount();

}  // namespace blankor::modules
