// The screen font cache over an engine of fixed metrics that counts what it
// is asked, and the Liberation engine the conversion really measures with.
#include "modules/conversion/screen_font_cache.h"

#include <gtest/gtest.h>
#include <map>

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using formdef::LOGFONTW;
using formdef::OUTLINETEXTMETRICW;

// Runs the screen font cache over an engine that counts its calls, then the Liberation engine on
// its own. The fixture installs the counting engine before a test and puts the former one back
// afterwards. Creations, deletions and metric requests go into a log that the fixture owns, so a
// test can tell a cache hit from a second request to the engine. The canvas carries the selected
// handle between the calls, and the tests compare it with the log.
struct TEngineLog {
  std::vector<LOGFONTW> created;
  int metricsAsked = 0;
  int deleted = 0;
};

class TFixedScreenFonts final : public IScreenFonts {
 public:
  explicit TFixedScreenFonts(TEngineLog& log) : FLog(log) {}
  TFontHandle CreateFont(const LOGFONTW& description) override {
    FLog.created.push_back(description);
    // The handle is the number of creations so far: the first font gets 1, and 0 stays free to
    // mean that no font is selected.
    return FLog.created.size();
  }
  void DeleteFont(TFontHandle) override { ++FLog.deleted; }
  std::optional<OUTLINETEXTMETRICW> OutlineMetrics(TFontHandle font) override {
    ++FLog.metricsAsked;
    OUTLINETEXTMETRICW metrics;
    metrics.otmTextMetrics.tmAscent = 10;
    // The ascent repeats the handle, so a test can see which font the metrics belong to.
    metrics.otmAscent = static_cast<int32_t>(font);
    return metrics;
  }
  int32_t TextWidth(TFontHandle, const QString& text) override {
    return static_cast<int32_t>(text.size()) * 7;
  }

 private:
  // Held by reference, so the log must outlive the engine.
  TEngineLog& FLog;
};

class ScreenFontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ReplaceScreenFonts(std::make_unique<TFixedScreenFonts>(log_));
  }
  // The fixture's members are destroyed after TearDown, so log_ is still there while the engines
  // change places.
  void TearDown() override { ReplaceScreenFonts(std::move(previous_)); }

  TEngineLog log_;
  TMeasuringCanvas canvas_;
  std::unique_ptr<IScreenFonts> previous_;
};

TEST_F(ScreenFontCacheTest, OneFontPerFaceCharSetAndWeightUntilCleared) {
  const TScreenFontKey arial{u"Arial"_s, 238, 400};
  UpdateHandle(arial, canvas_);
  const TFontHandle first = canvas_.SelectedFont();
  UpdateHandle(TScreenFontKey{u"Times New Roman"_s, 238, 400}, canvas_);
  // Going back to Arial has to select the first handle again without a third creation.
  UpdateHandle(arial, canvas_);
  EXPECT_EQ(log_.created.size(), 2u);
  EXPECT_EQ(canvas_.SelectedFont(), first);
  EXPECT_EQ(ScreenFontCache().Count(), 2);

  ScreenFontCache().Clear();
  EXPECT_EQ(log_.deleted, 2);
  EXPECT_EQ(ScreenFontCache().LastSelected(), 0u);
  UpdateHandle(arial, canvas_);
  // The key was known before Clear, so a third creation shows that its entry is gone.
  EXPECT_EQ(log_.created.size(), 3u);
}

TEST_F(ScreenFontCacheTest, TheDescriptionTakesNameWeightAndCharSet) {
  const struct {
    TScreenFontKey key;
    // The second number of a case is the lfWeight expected. -33468 is -(32768 + 700) and gives
    // 700; 0 and 901 both fall back to 100.
    int32_t weight;
  } cases[] = {
      {{u"Arial"_s, 238, 700}, 700}, {{u"Arial"_s, 238, -33468}, 700},  // italic 700: a key of its
                                                                        // own
      {{u"Arial"_s, 238, 0}, 100},   {{u"Arial"_s, 238, 901}, 100},    {{QString(), 0, 400}, 400},
  };
  for (const auto& c : cases)
    UpdateHandle(c.key, canvas_);
  // Five creations for five keys: weights 0 and 901 remain separate entries although both ask for
  // 100. The assertion also keeps the loop below from reading past the log.
  ASSERT_EQ(log_.created.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(log_.created[i].lfWeight, cases[i].weight) << i;
    EXPECT_EQ(log_.created[i].lfHeight, 0) << i;
    // Even the italic key asks for an upright font.
    EXPECT_EQ(log_.created[i].lfItalic, 0) << i;
    EXPECT_EQ(log_.created[i].lfCharSet, cases[i].key.CharSet) << i;
    EXPECT_EQ(log_.created[i].FaceName(), cases[i].key.Name) << i;
  }
}

TEST_F(ScreenFontCacheTest, AFaceNameKeepsThirtyOneCharacters) {
  const QString longName(40, u'x');
  UpdateHandle(TScreenFontKey{longName, 0, 400}, canvas_);
  ASSERT_EQ(log_.created.size(), 1u);
  // The face name field of LOGFONTW holds 32 characters including the closing zero, so 31 of the
  // 40 remain.
  EXPECT_EQ(log_.created[0].FaceName(), longName.left(31));
}

TEST_F(ScreenFontCacheTest, MetricsAreAskedOnceAndOnlyOfCachedFonts) {
  const TScreenFontKey key{u"Arial"_s, 238, 400};
  const OUTLINETEXTMETRICW* metrics = nullptr;
  // A lookup does not create the font; on a miss the caller's pointer stays null.
  EXPECT_FALSE(ScreenFontCache().FindOTM(key, canvas_, metrics));
  EXPECT_EQ(metrics, nullptr);

  const OUTLINETEXTMETRICW* first = UpdateHandleWithMetrics(key, canvas_);
  const OUTLINETEXTMETRICW* second = UpdateHandleWithMetrics(key, canvas_);
  ASSERT_NE(first, nullptr);
  // The same address comes back, so the record is kept by the cache and not built again for the
  // second call.
  EXPECT_EQ(first, second);
  EXPECT_EQ(log_.metricsAsked, 1);
  EXPECT_EQ(first->otmAscent, static_cast<int32_t>(canvas_.SelectedFont()));
}

TEST_F(ScreenFontCacheTest, TheCanvasMeasuresInItsOwnFont) {
  EXPECT_EQ(canvas_.TextWidth(u",00"_s), 0);
  canvas_.SetFont(u"Arial CE"_s, 350);
  // Three characters at 7 units each.
  EXPECT_EQ(canvas_.TextWidth(u",00"_s), 21);
  ASSERT_EQ(log_.created.size(), 1u);
  EXPECT_EQ(log_.created[0].lfHeight, 350);
  // The canvas font has a height of its own, 350, and is created without entering the cache, whose
  // fonts ask for height 0.
  EXPECT_EQ(ScreenFontCache().Count(), 0);
}

// The real engine: the Central European names stand for the same faces as
// the plain ones, and the typographic ascent is the smaller part of the
// Windows ascent that the field conversion scales by.
TEST(LiberationScreenFontsTest, ArialCEMeasuresAsArial) {
  const std::unique_ptr<IScreenFonts> fonts = NewLiberationScreenFonts();
  LOGFONTW arial;
  arial.SetFaceName(u"Arial");
  arial.lfHeight = 350;
  LOGFONTW arialCE = arial;
  arialCE.SetFaceName(u"Arial CE");
  const TFontHandle plain = fonts->CreateFont(arial);
  const TFontHandle ce = fonts->CreateFont(arialCE);
  EXPECT_EQ(fonts->TextWidth(plain, u",00"_s), fonts->TextWidth(ce, u",00"_s));
  // Equality alone would also hold if both widths were 0; this bound rules that out.
  EXPECT_GT(fonts->TextWidth(ce, u",00"_s), 350);
  const std::optional<OUTLINETEXTMETRICW> metrics = fonts->OutlineMetrics(ce);
  ASSERT_TRUE(metrics.has_value());
  const double ratio = double(metrics->otmAscent) / metrics->otmTextMetrics.tmAscent;
  // The quotient is about 0.804. The tolerance leaves room for metrics rounded at height 350.
  EXPECT_NEAR(ratio, 1491.0 / 1854.0, 0.01);
  fonts->DeleteFont(plain);
  fonts->DeleteFont(ce);
  // A deleted handle must give no metrics, not those of the font it once named.
  EXPECT_FALSE(fonts->OutlineMetrics(ce).has_value());
}

}  // namespace
}  // namespace blankor::modules
