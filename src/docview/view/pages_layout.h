// Where the pages of the viewer go: rows of pages with a caption band
// above each, sized by the layout mode and the zoom.
#pragma once

#include <cstdint>
#include <vector>

namespace blankor::docview {

enum class TPVRealignType : uint8_t {
  pvrt_HorzFitVertOrg = 0,
  pvrt_HorzOrgVertOrg = 1,
  pvrt_HorzFitVertFit = 2,
  pvrt_HorzOrgVertFit = 3,
};

inline constexpr double kDragThreshold = 3.0;
inline constexpr double kTopMarginNoCaptions = 10.0;
inline constexpr double kCaptionBandHeight = 23.0;
inline constexpr double kPageGap = 10.0;
inline constexpr bool kShowPageCaptions = true;
inline constexpr int kFitTimerInterval = 150;

struct PageLayoutItem {
  int32_t Document = 0;  // rows break where the document changes
  double OriginalWidth = 0;
  double OriginalHeight = 0;
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};

struct TPagesLayoutParams {
  double ViewerWidth = 0;
  double ViewerHeight = 0;
  double BarWidth = 0;
  int32_t PagesColumnsCount = 1;
  TPVRealignType RealignType = TPVRealignType::pvrt_HorzFitVertOrg;
  double PageScale = 1;
  bool Captions = kShowPageCaptions;
};

// Lays the items out in place; answers the content height.
double LayoutPages(std::vector<PageLayoutItem>& items, const TPagesLayoutParams& params);

}  // namespace blankor::docview
