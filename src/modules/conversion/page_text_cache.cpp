/*
 * Keeps converted pages in one process-wide map, so that module objects asking for the same
 * dialect, symbol and version share one TXMLMem. CachedPageTexts finds or makes the entry, SetPage
 * or AddPage fills it, and GetPage and ConvertedPage read it back. Holders have counted
 * references, so FreePageTextCache gives up just the map's own share.
 */
#include "modules/conversion/page_text_cache.h"

#include <map>

#include "modules/elements/data_fields.h"

namespace blankor::modules {

namespace {

QString CacheKey(TMode mode, const QString& formulSymbol, int32_t formulVersion) {
  // Just the low seven bits of the mode count, so modes 1 and 129 would share an entry.
  return QString::number(static_cast<int>(mode) & 0x7F) + u'_' + formulSymbol + u'_' +
         QString::number(formulVersion);
}

std::map<QString, IntfPtr<TXMLMem>>& Cache() {
  static std::map<QString, IntfPtr<TXMLMem>> cache;
  return cache;
}

}  // namespace

TConvertedPage::TConvertedPage() = default;
TConvertedPage::~TConvertedPage() = default;

void TXMLMem::AddPage(const QString& XML) {
  auto page = std::make_unique<TConvertedPage>();
  page->XML = XML;
  FPages.push_back(std::move(page));
}

void TXMLMem::SetPage(int32_t Index, std::unique_ptr<TConvertedPage> page) {
  const auto index = static_cast<std::size_t>(Index);
  // With two pages and Index 4 the list grows to five, and the placeholder at 4 is then replaced.
  while (FPages.size() <= index)
    FPages.push_back(std::make_unique<TConvertedPage>());
  FPages[index] = std::move(page);
}

QString TXMLMem::GetPage(int32_t Index) const {
  const TConvertedPage* page = ConvertedPage(Index);
  return page != nullptr ? page->XML : QString();
}

const TConvertedPage* TXMLMem::ConvertedPage(int32_t Index) const {
  if (Index < 0 || Index >= PagesCount())
    return nullptr;
  return FPages[static_cast<std::size_t>(Index)].get();
}

IntfPtr<TXMLMem> CachedPageTexts(TMode mode, const QString& formulSymbol, int32_t formulVersion) {
  IntfPtr<TXMLMem>& entry = Cache()[CacheKey(mode, formulSymbol, formulVersion)];
  if (!entry) {
    entry = core::New<TXMLMem>();
    entry->SetMode(mode);
    entry->SetFormulSymbol(formulSymbol);
    entry->SetFormulVersion(formulVersion);
  }
  return entry;
}

void FreePageTextCache() {
  Cache().clear();
}

}  // namespace blankor::modules
