/*
 * Keeps opened form modules in one process-wide list, made when the first is cached and given up
 * whole when the cache is freed. Caching and a change of size both trim the list from its front,
 * where the oldest stand. A lookup scans from the front and moves nothing, so age counts from
 * caching, not from last use.
 */
#include "catalogue/module_cache.h"

#include <memory>
#include <vector>

namespace blankor::modules {

namespace {

int32_t gFormBuffer = 0;
// Made on first use; cleared by FreeModuleCache.
std::unique_ptr<std::vector<IntfPtr<IFormul3DLL>>> gModules;

// With five modules and a size of 3 the first two go; a negative size trims nothing.
void DropOldestBeyond(int32_t size) {
  if (gModules && size > 0 && static_cast<int32_t>(gModules->size()) > size)
    gModules->erase(gModules->begin(), gModules->end() - size);
}

}  // namespace

int32_t FormBufferSize() {
  return gFormBuffer;
}

void SetFormBufferSize(int32_t size) {
  gFormBuffer = size;
  if (size == 0)
    FreeModuleCache();
  else
    DropOldestBeyond(size);
}

TFormul3DLL* CachedModule(const QString& symbol) {
  if (!gModules)
    return nullptr;
  for (const auto& module : *gModules) {
    auto* object = static_cast<TFormul3DLL*>(module.get());
    if (object->FormulSymbol().compare(symbol, Qt::CaseInsensitive) == 0)
      return object;
  }
  return nullptr;
}

void CacheModule(TFormul3DLL* module) {
  if (gFormBuffer == 0)
    return;
  if (!gModules)
    gModules = std::make_unique<std::vector<IntfPtr<IFormul3DLL>>>();
  gModules->emplace_back(static_cast<IFormul3DLL*>(module));
  DropOldestBeyond(gFormBuffer);
}

bool ModuleCacheExists() {
  return gModules != nullptr;
}

void FreeModuleCache() {
  // Released outside the list: a module's destroy notification may look at it.
  auto modules = std::move(gModules);
}

int32_t CachedModuleCount() {
  return gModules ? static_cast<int32_t>(gModules->size()) : 0;
}

}  // namespace blankor::modules
