/*
 * Makes, selects and measures fonts for the page conversion. UpdateHandle turns a key into a
 * selected font: it looks in the cache first and asks the installed engine for a new font when the
 * key is missing, while UpdateHandleWithMetrics goes on to fetch the outline metrics. The engine
 * and the cache sit in one static state, because cached handles mean something only to the engine
 * that made them, so the cache must be emptied before the engine changes.
 */
#include "modules/conversion/screen_font_cache.h"

#include <numeric>
#include <unordered_map>
#include <utility>

#include "formdef/drawing/selected_font.h"
#include "modules/elements/graph_attributes.h"

namespace blankor::modules {

namespace {

using formdef::LOGFONTW;
using formdef::OUTLINETEXTMETRICW;

class TLiberationScreenFonts final : public IScreenFonts {
 public:
  TFontHandle CreateFont(const LOGFONTW& description) override {
    // Handles count up from 1, which leaves 0 free to mean no font, and a deleted handle's number
    // is not given out again by this engine.
    const TFontHandle handle = ++FLastHandle;
    FFonts.emplace(handle, formdef::TSelectedFont(description));
    return handle;
  }
  void DeleteFont(TFontHandle font) override { FFonts.erase(font); }
  std::optional<OUTLINETEXTMETRICW> OutlineMetrics(TFontHandle font) override {
    const auto found = FFonts.find(font);
    if (found == FFonts.end())
      return std::nullopt;
    return found->second.OutlineTextMetrics();
  }
  int32_t TextWidth(TFontHandle font, const QString& text) override {
    const auto found = FFonts.find(font);
    if (found == FFonts.end())
      return 0;
    const QList<int32_t> advances = found->second.Advances(text);
    return std::accumulate(advances.begin(), advances.end(), int32_t{0});
  }

 private:
  std::unordered_map<TFontHandle, formdef::TSelectedFont> FFonts;
  TFontHandle FLastHandle = 0;
};

// The cache goes before the engine whose fonts it deletes.
struct TScreenFontState {
  // Members are destroyed in reverse order of declaration, so the engine has to stay declared
  // above the cache.
  std::unique_ptr<IScreenFonts> fonts;
  TListaFonts cache;
};

TScreenFontState& State() {
  static TScreenFontState state;
  return state;
}

std::unique_ptr<IScreenFonts>& InstalledScreenFonts() {
  return State().fonts;
}

QString KeyText(const TScreenFontKey& key) {
  // The weight goes in as it stands: 0 and 100 make two entries, though FontWeight gives 100 for
  // both.
  return key.Name + u'_' + QString::number(key.CharSet) + u'_' + QString::number(key.Weight);
}

// A weight carrying the italic mark counts as its plain weight; what no
// face has becomes the thinnest.
int32_t FontWeight(int32_t weight) {
  // For example, -33168 becomes 33168 - 32768 = 400, while -400 becomes -32368 and so ends as 100.
  if (weight < 0)
    weight = -weight - 32768;
  return weight <= 0 || weight > 900 ? 100 : weight;
}

LOGFONTW FontDescription(const TScreenFontKey& key) {
  LOGFONTW description;
  description.lfWeight = FontWeight(key.Weight);
  description.lfCharSet = static_cast<uint8_t>(key.CharSet);
  if (!key.Name.isEmpty())
    description.SetFaceName(key.Name);
  return description;
}

}  // namespace

std::unique_ptr<IScreenFonts> NewLiberationScreenFonts() {
  formdef::InstallFontSubstitutions();
  return std::make_unique<TLiberationScreenFonts>();
}

IScreenFonts& ScreenFonts() {
  std::unique_ptr<IScreenFonts>& fonts = InstalledScreenFonts();
  if (!fonts)
    fonts = NewLiberationScreenFonts();
  return *fonts;
}

std::unique_ptr<IScreenFonts> ReplaceScreenFonts(std::unique_ptr<IScreenFonts> fonts) {
  // Clear deletes through the engine installed at that moment, so it has to come before the
  // exchange. With no engine installed yet, the answer is null.
  ScreenFontCache().Clear();
  return std::exchange(InstalledScreenFonts(), std::move(fonts));
}

TMeasuringCanvas::~TMeasuringCanvas() {
  DropOwnFont();
}

void TMeasuringCanvas::DropOwnFont() {
  // The test also keeps a canvas that never set a font of its own from creating the default engine
  // just to be destroyed.
  if (FOwnFont != 0)
    ScreenFonts().DeleteFont(FOwnFont);
  FOwnFont = 0;
}

void TMeasuringCanvas::SetFont(const QString& name, int32_t height) {
  DropOwnFont();
  LOGFONTW description;
  description.lfHeight = height;
  description.lfWeight = formdef::FW_NORMAL;
  description.SetFaceName(name);
  FOwnFont = ScreenFonts().CreateFont(description);
  FSelected = FOwnFont;
}

int32_t TMeasuringCanvas::TextWidth(const QString& text) const {
  return FSelected != 0 ? ScreenFonts().TextWidth(FSelected, text) : 0;
}

TListaFonts::TListaFonts() {
  FSort.SetSorted(true);
}

TListaFonts::~TListaFonts() {
  Clear();
}

qsizetype TListaFonts::Add(const TScreenFontKey& key, TFontHandle font) {
  const qsizetype index = Count();
  FList.push_back({font, nullptr});
  // The sorted list carries the entry's index in its object pointer, so keys can move while FList
  // stays in the order of adding: the third font keeps index 2 wherever its key sorts.
  FSort.AddObject(KeyText(key), reinterpret_cast<void*>(index));
  return index;
}

bool TListaFonts::Find(const TScreenFontKey& key, qsizetype& index) const {
  qsizetype position = 0;
  if (!FSort.Find(KeyText(key), position))
    return false;
  index = reinterpret_cast<qsizetype>(FSort.Objects(position));
  return true;
}

TFontHandle TListaFonts::FindFont(const TScreenFontKey& key) const {
  qsizetype index = 0;
  return Find(key, index) ? FList[static_cast<std::size_t>(index)].Font : 0;
}

bool TListaFonts::FindOTM(const TScreenFontKey& key, const TMeasuringCanvas& canvas,
                          const OUTLINETEXTMETRICW*& metrics) {
  metrics = nullptr;
  qsizetype index = 0;
  if (!Find(key, index))
    return false;
  TR& entry = FList[static_cast<std::size_t>(index)];
  // The metrics live in their own allocation, so a pointer given out survives growth of FList and
  // ends with Clear. When the engine has none, the entry stays null and the next call asks again.
  if (!entry.OTM) {
    if (std::optional<OUTLINETEXTMETRICW> asked =
            ScreenFonts().OutlineMetrics(canvas.SelectedFont()))
      entry.OTM = std::make_unique<OUTLINETEXTMETRICW>(*asked);
  }
  metrics = entry.OTM.get();
  return true;
}

void TListaFonts::Clear() {
  // The remembered handle is about to be deleted, and a later engine may give the same number to
  // another font.
  FLastSelected = 0;
  if (!FList.empty()) {
    IScreenFonts& fonts = ScreenFonts();
    for (const TR& entry : FList)
      fonts.DeleteFont(entry.Font);
  }
  FList.clear();
  FSort.Clear();
}

TListaFonts& ScreenFontCache() {
  return State().cache;
}

void UpdateHandle(const TScreenFontKey& key, TMeasuringCanvas& canvas) {
  TListaFonts& cache = ScreenFontCache();
  const TFontHandle found = cache.FindFont(key);
  if (found != 0) {
    if (found != cache.LastSelected()) {
      cache.SetLastSelected(found);
      canvas.SelectFont(found);
    }
    return;
  }
  // A font that cannot be made leaves the canvas's font as it was.
  const TFontHandle made = ScreenFonts().CreateFont(FontDescription(key));
  if (made == 0)
    return;
  cache.Add(key, made);
  canvas.SelectFont(made);
}

const OUTLINETEXTMETRICW* UpdateHandleWithMetrics(const TScreenFontKey& key,
                                                  TMeasuringCanvas& canvas) {
  // Has to run first, since FindOTM finds cached keys only and measures whatever the canvas has
  // selected. If no font could be made, the key stays uncached and the answer is null.
  UpdateHandle(key, canvas);
  const OUTLINETEXTMETRICW* metrics = nullptr;
  ScreenFontCache().FindOTM(key, canvas, metrics);
  return metrics;
}

TScreenFontKey FontKey(const TFormul3Font& font) {
  const std::vector<QVariant>& params = font.Params();
  // A parameter past the end reads as an empty QVariant, so a font without parameters gives an
  // empty name with character set and weight 0.
  const auto param = [&](std::size_t index) {
    return index < params.size() ? params[index] : QVariant();
  };
  return {param(0).toString(), param(3).toInt(), param(4).toInt()};
}

void UpdateHandle(const TFormul3Font& font, TMeasuringCanvas& canvas) {
  UpdateHandle(FontKey(font), canvas);
}

const OUTLINETEXTMETRICW* UpdateHandleWithMetrics(const TFormul3Font& font,
                                                  TMeasuringCanvas& canvas) {
  return UpdateHandleWithMetrics(FontKey(font), canvas);
}

}  // namespace blankor::modules
