// Drawing-project records and the project-array cache.
#include "modules/project_arr_list.h"

#include <map>

#include "platform/exceptions.h"

namespace blankor::modules {

namespace {

using Cache = std::map<QString, TProjectArrList*>;

// Form "AB" in version 3 gets the key "AB_3". The version's digits hold no underscore, so the last
// one splits the key and two different pairs can't share a key.
QString CacheKey(const QString& formulSymbol, int32_t formulVersion) {
  return formulSymbol + u'_' + QString::number(formulVersion);
}

// Made on first use and freed with its last entry, so that no list outlives
// it at process exit.
std::unique_ptr<Cache>& TheCache() {
  static std::unique_ptr<Cache> cache;
  return cache;
}

void RemoveFromCache(const TProjectArrList* list) {
  std::unique_ptr<Cache>& cache = TheCache();
  if (!cache)
    return;
  // Looked up by the object, since the symbol or version may have been
  // changed after the list was entered.
  std::erase_if(*cache, [list](const auto& entry) { return entry.second == list; });
  if (cache->empty())
    cache.reset();
}

}  // namespace

TRProjectArr& TProjectArr::Add(TProjectArrTypeId IdType, std::span<const std::byte> header,
                               const char16_t* fontName) {
  // Each entry has its own heap block, so the returned record, and the header and font name it
  // points into, stay put when FItems grows.
  auto entry = std::make_unique<Entry>();
  entry->header.assign(header.begin(), header.end());
  entry->record.IdType = IdType;
  entry->record.InfoHdr = entry->header.empty() ? nullptr : entry->header.data();
  if (fontName != nullptr) {
    entry->fontName = fontName;
    entry->record.FontName = entry->fontName.c_str();
  }
  FItems.push_back(std::move(entry));
  return FItems.back()->record;
}

const TRProjectArr& TProjectArr::Items(qsizetype index) const {
  if (index < 0 || index >= Count())
    throw platform::EListError::IndexOutOfBounds(index);
  return FItems[static_cast<size_t>(index)]->record;
}

TProjectArrList::TProjectArrList(const QString& formulSymbol, int32_t formulVersion)
    : FFormulSymbol(formulSymbol), FFormulVersion(formulVersion) {}

TProjectArrList::~TProjectArrList() {
  RemoveFromCache(this);
}

// Destroys the pages, so pointers from GetProjectArr dangle afterwards; the cache entry stays.
void TProjectArrList::Clear() {
  FLista.clear();
}

TProjectArr* TProjectArrList::GetProjectArr(int32_t index) {
  if (index < 0)
    throw platform::EListError::IndexOutOfBounds(index);
  // Index 2 on an empty list makes pages 0, 1 and 2. Growth moves only the owning pointers, so
  // pages handed out earlier keep their addresses.
  while (FLista.size() <= static_cast<size_t>(index))
    FLista.push_back(std::make_unique<TProjectArr>());
  return FLista[static_cast<size_t>(index)].get();
}

TProjectArrList* FindProjectArrList(const QString& formulSymbol, int32_t formulVersion) {
  const std::unique_ptr<Cache>& cache = TheCache();
  if (!cache)
    return nullptr;
  const auto found = cache->find(CacheKey(formulSymbol, formulVersion));
  return found == cache->end() ? nullptr : found->second;
}

// A list already under the same key is displaced but not destroyed. Setting a new symbol or
// version doesn't move an entry: the list is found under the old key until it is added again, and
// then under both. Its destructor removes both.
void AddProjectArrList(TProjectArrList* list) {
  std::unique_ptr<Cache>& cache = TheCache();
  if (!cache)
    cache = std::make_unique<Cache>();
  (*cache)[CacheKey(list->GetFormulSymbol(), list->GetFormulVersion())] = list;
}

}  // namespace blankor::modules
