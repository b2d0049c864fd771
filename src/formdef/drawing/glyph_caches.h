// Per-character metrics of a canvas's current font, kept so that laying text
// out does not ask the device for every character: one query per analysed
// text for the codes below 256, one per distinct character above them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QString>

#include "formdef/drawing/gdi_records.h"
#include "platform/exceptions.h"

namespace blankor::formdef {

template <typename Value>
class TGlyphMetricCache {
 public:
  // The device query: the metrics of every character from `first` to `last`.
  using Query = std::function<std::vector<Value>(char16_t first, char16_t last)>;

  explicit TGlyphMetricCache(Query query) : FQuery(std::move(query)) {}

  // Does nothing for an empty text or the text analysed last.
  void Analyze(const QString& text) {
    platform::Assert(bool(FQuery), u"UGorv2GraphicClasses", u"metric cache without a canvas");
    if (text.isEmpty() || text == FLastText)
      return;
    FLastText = text;
    FirstChar = 0;
    LastChar = 0;
    bool any = false;
    for (QChar c : text) {
      const char16_t code = c.unicode();
      if (code >= 256)
        continue;
      FirstChar = any ? std::min(FirstChar, code) : code;
      LastChar = any ? std::max(LastChar, code) : code;
      any = true;
    }
    FRange = FQuery(FirstChar, LastChar);
  }

  Value Get(char16_t ch) {
    if (!FRange.empty() && ch >= FirstChar && ch <= LastChar)
      return FRange[ch - FirstChar];
    auto found =
        std::lower_bound(FList.begin(), FList.end(), ch,
                         [](const auto& entry, char16_t key) { return entry.first < key; });
    if (found != FList.end() && found->first == ch)
      return found->second;
    const std::vector<Value> single = FQuery(ch, ch);
    const Value value = single.empty() ? Value{} : single.front();
    FList.insert(found, {ch, value});
    return value;
  }

  void Clear() {
    FirstChar = 0;
    LastChar = 0;
    FRange.clear();
    FLastText.clear();
    FList.clear();
  }

  char16_t FirstChar = 0;
  char16_t LastChar = 0;

 private:
  Query FQuery;
  std::vector<Value> FRange;
  QString FLastText;
  // Characters outside the range, ordered by code for bisection.
  std::vector<std::pair<char16_t, Value>> FList;
};

class TABCs : public TGlyphMetricCache<ABC> {
 public:
  using TGlyphMetricCache::TGlyphMetricCache;
  ABC GetABC(char16_t ch) { return Get(ch); }
};

class TFontsWidths : public TGlyphMetricCache<int32_t> {
 public:
  using TGlyphMetricCache::TGlyphMetricCache;
  int32_t GetFontWidth(char16_t ch) { return Get(ch); }
};

}  // namespace blankor::formdef
