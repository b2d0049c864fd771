/*
 * Keeps one platform brush for each pair of kind and colour, and one font for each triple of
 * family, size and style, in two sorted lists. SharedBrush and SharedFont make a candidate object,
 * look for an equal one by binary search and hand out whichever stays in the list. The lists hold
 * bare pointers, so the destructors must take their object out before it is gone. The Qt brush or
 * font inside an entry is built only when it is first asked for.
 */
#include "docview/view/shape_caches.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "docview/view/text_metrics.h"

namespace blankor::docview {
namespace {

// Colour and kind never change after construction, so an entry can't lose its place in the sorted
// list.
auto BrushKey(const TMainBrush* brush) {
  return std::make_tuple(brush->Color(), static_cast<uint32_t>(brush->Kind()));
}

bool BrushLess(const TMainBrush* a, const TMainBrush* b) {
  return BrushKey(a) < BrushKey(b);
}

// Family ordinal and case-sensitive, then size, then the style bits.
bool FontLess(const TMainFont* a, const TMainFont* b) {
  const int byFamily = QString::compare(a->Family(), b->Family(), Qt::CaseSensitive);
  if (byFamily != 0)
    return byFamily < 0;
  return std::make_tuple(a->Size(), a->Style()) < std::make_tuple(b->Size(), b->Style());
}

std::vector<TMainBrush*>& BrushCache() {
  static std::vector<TMainBrush*> cache;
  return cache;
}

std::vector<TMainFont*>& FontCache() {
  static std::vector<TMainFont*> cache;
  return cache;
}

// Needs the list sorted by the same `less`. lower_bound gives the first entry not below `made`; if
// `made` is not below that entry either, the two are equal and the old one wins. Otherwise `made`
// goes in at that place, which keeps the order.
template <class T, class Less>
T* FindOrEnter(std::vector<T*>& cache, T* made, Less less) {
  const auto at = std::lower_bound(cache.begin(), cache.end(), made, less);
  if (at != cache.end() && !less(made, *at))
    return *at;
  cache.insert(at, made);
  return made;
}

template <class T>
void Leave(std::vector<T*>& cache, const T* entry) {
  // Searched by address, not by key: a candidate that lost to an equal entry also ends up here,
  // and a search by key would remove the entry still in use.
  const auto at = std::find(cache.begin(), cache.end(), entry);
  if (at != cache.end())
    cache.erase(at);
}

}  // namespace

TMainBrush::~TMainBrush() {
  Leave(BrushCache(), this);
}

const QBrush& TMainBrush::Brush() {
  if (!FBrushMade) {
    FBrush = FKind == TBrushKind::bkNone ? QBrush(Qt::NoBrush) : QBrush(ToQColor(FColor));
    FBrushMade = true;
  }
  return FBrush;
}

TMainFont::~TMainFont() {
  Leave(FontCache(), this);
}

const QFont& TMainFont::Font() {
  if (!FFontMade) {
    FFont = PageFont(FFamily, FSize, FStyle & fsBold, FStyle & fsItalic, FStyle & fsUnderline,
                     FStyle & fsStrikeOut);
    FFontMade = true;
  }
  return FFont;
}

IntfPtr<IMainBrush> SharedBrush(TBrushKind AKind, TAlphaColor AColor) {
  // This holds the candidate until the result has its own reference. When an equal entry was
  // found, the candidate is released on return without ever having been in the list.
  IntfPtr<TMainBrush> made(core::New<TMainBrush>(AKind, AColor));
  return IntfPtr<IMainBrush>(FindOrEnter(BrushCache(), made.get(), BrushLess));
}

IntfPtr<IMainFont> SharedFont(const QString& AFamily, float ASize, TFontStyles AStyle) {
  IntfPtr<TMainFont> made(core::New<TMainFont>(AFamily, ASize, AStyle));
  return IntfPtr<IMainFont>(FindOrEnter(FontCache(), made.get(), FontLess));
}

int32_t BrushCacheCount() {
  return static_cast<int32_t>(BrushCache().size());
}
int32_t FontCacheCount() {
  return static_cast<int32_t>(FontCache().size());
}

}  // namespace blankor::docview
