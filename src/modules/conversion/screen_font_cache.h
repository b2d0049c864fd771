// The screen fonts the page conversion measures with: a small seam over the
// screen's font engine (fixed metrics in tests, the Liberation faces for
// real), the measuring canvas that fonts are selected into, and the
// process-wide cache of created fonts with their outline metrics, keyed by
// face name, character set and weight and emptied after every page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "formdef/drawing/gdi_records.h"
#include "platform/string_list.h"

namespace blankor::modules {

class TFormul3Font;

// A font made by the screen's font engine; 0 for none.
using TFontHandle = uintptr_t;

class IScreenFonts {
 public:
  virtual ~IScreenFonts() = default;
  // 0 when the engine can make no font of the description.
  virtual TFontHandle CreateFont(const formdef::LOGFONTW& description) = 0;
  virtual void DeleteFont(TFontHandle font) = 0;
  // None for a face without outline metrics.
  virtual std::optional<formdef::OUTLINETEXTMETRICW> OutlineMetrics(TFontHandle font) = 0;
  virtual int32_t TextWidth(TFontHandle font, const QString& text) = 0;
};

// The forms' Windows faces drawn in their metric-compatible Liberation
// stand-ins, measured from the faces' own tables.
std::unique_ptr<IScreenFonts> NewLiberationScreenFonts();

// The engine every conversion measures with; the Liberation one unless
// replaced.
IScreenFonts& ScreenFonts();
// Empties the font cache first, since its fonts belong to the engine that
// made them; answers the engine replaced.
std::unique_ptr<IScreenFonts> ReplaceScreenFonts(std::unique_ptr<IScreenFonts> fonts);

// A canvas over the screen: the font selected into it, and a font of its
// own set by name and height, as a text is measured in.
class TMeasuringCanvas {
 public:
  TMeasuringCanvas() = default;
  TMeasuringCanvas(const TMeasuringCanvas&) = delete;
  TMeasuringCanvas& operator=(const TMeasuringCanvas&) = delete;
  ~TMeasuringCanvas();

  TFontHandle SelectedFont() const { return FSelected; }
  void SelectFont(TFontHandle font) { FSelected = font; }
  // Leaves nothing of the cache selected.
  void SelectStockFont() { FSelected = 0; }
  // A font of the canvas's own; the height is the cell height, 0 the
  // engine's default.
  void SetFont(const QString& name, int32_t height);
  // In the canvas's font set last; 0 without one.
  int32_t TextWidth(const QString& text) const;

 private:
  void DropOwnFont();

  TFontHandle FSelected = 0;
  TFontHandle FOwnFont = 0;
};

// The parameters of a font attribute that make its cache key.
struct TScreenFontKey {
  QString Name;
  int32_t CharSet = 0;
  int32_t Weight = 0;
};

class TListaFonts {
 public:
  TListaFonts();
  TListaFonts(const TListaFonts&) = delete;
  TListaFonts& operator=(const TListaFonts&) = delete;
  ~TListaFonts();

  qsizetype Add(const TScreenFontKey& key, TFontHandle font);
  bool Find(const TScreenFontKey& key, qsizetype& index) const;
  TFontHandle FindFont(const TScreenFontKey& key) const;
  // Whether the key is cached; `metrics` are those of the font selected in
  // the canvas, asked of the engine once per entry, or null when it has
  // none.
  bool FindOTM(const TScreenFontKey& key, const TMeasuringCanvas& canvas,
               const formdef::OUTLINETEXTMETRICW*& metrics);
  void Clear();
  qsizetype Count() const { return static_cast<qsizetype>(FList.size()); }

  TFontHandle LastSelected() const { return FLastSelected; }
  void SetLastSelected(TFontHandle font) { FLastSelected = font; }

 private:
  struct TR {
    TFontHandle Font = 0;
    std::unique_ptr<formdef::OUTLINETEXTMETRICW> OTM;
  };

  platform::TStringList FSort;
  std::vector<TR> FList;
  TFontHandle FLastSelected = 0;
};

// The process-wide cache.
TListaFonts& ScreenFontCache();

// Name, character set and weight of the font attribute, as they stand.
TScreenFontKey FontKey(const TFormul3Font& font);

// Selects the font of a font attribute into the canvas, made and cached on
// first use.
void UpdateHandle(const TScreenFontKey& key, TMeasuringCanvas& canvas);
void UpdateHandle(const TFormul3Font& font, TMeasuringCanvas& canvas);
// As above, and answers the selected font's outline metrics, or null.
const formdef::OUTLINETEXTMETRICW* UpdateHandleWithMetrics(const TScreenFontKey& key,
                                                           TMeasuringCanvas& canvas);
const formdef::OUTLINETEXTMETRICW* UpdateHandleWithMetrics(const TFormul3Font& font,
                                                           TMeasuringCanvas& canvas);

}  // namespace blankor::modules
