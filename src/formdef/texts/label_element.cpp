/*
 * Fits a single line of text to the width of its box. LayOut first lets PutFooterInPlace swap or
 * clear the text and, through WidenFor, change the box; then it fits the font and fills FTabPitch
 * and PStart. PaintText and the getters read those two, so they depend on a finished layout.
 */
#include "formdef/texts/label_element.h"

#include <algorithm>

#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/figures/figure_elements.h"
#include "formdef/texts/footer_setting.h"

namespace blankor::formdef {
namespace {

// RECT, TEXT, ANGLE and HIDEFILTER: the writer writes them in the order
// of their codes.
constexpr int32_t kText = 2;
constexpr int32_t kHideFilter = 4;

// 135 mm: the imprint line's box never grows wider than this.
constexpr int32_t kMaxFooterWidth = 13500;

}  // namespace

int32_t TGorv2LabelElement::ParamKey(int32_t Index) const {
  return Index >= kText && Index <= kHideFilter ? Index : 0;
}

void TGorv2LabelElement::SetText(const QString& Value) {
  StoreText(FText, Value);
}

TIntegerDynArray TGorv2LabelElement::GetArrayPitch(int32_t) const {
  return FTabPitch;
}

TPoint TGorv2LabelElement::GetLinePosition(int32_t) const {
  return PStart;
}

bool TGorv2LabelElement::LayOut(const TPaintParams& APaintParams, TGorv2CustomCanvas& ACanvas) {
  std::optional<LOGFONTW> record = FontRecord(true);
  // This comes before the empty check and BoxSize because it can change both the text and the box.
  // A cleared text counts as laid out, and PaintText then draws nothing.
  if (FooterTextIsSet() && !FText.isEmpty() && record &&
      !PutFooterInPlace(APaintParams, ACanvas, *record))
    return true;
  if (FText.isEmpty())
    return true;
  // Without a font there is nothing laid out to paint.
  if (!record)
    return false;
  const TSize box = BoxSize(APaintParams);
  if (box.cx == 0 || XY().isEmpty() || !Measurable(FText.size(), box.cy))
    return false;
  record->lfHeight = box.cy;
  // Width 0 asks for the font's natural proportions at this height, so no earlier width affects
  // the fitting.
  record->lfWidth = 0;
  ACanvas.UseLogFont(*record);
  const int32_t measured = FitFontWidth(ACanvas, *record, box.cx, true,
                                        [&] { return std::max(1, ACanvas.TextWidth(FText)); });
  FTabPitch = TIntegerDynArray(FText.size() + 1, 0);
  ACanvas.CalcAddPitch(FText, measured, box.cx, FTabPitch, false);
  PStart = XY()[0];
  SetInternalFont(*record);
  return true;
}

// Both texts are measured in the label's own font at its box height, so
// that the growth does not depend on what was drawn before.
bool TGorv2LabelElement::PutFooterInPlace(const TPaintParams& APaintParams,
                                          TGorv2CustomCanvas& ACanvas, LOGFONTW& ARecord) {
  const TFooterReplacedTexts& replaced = FooterReplacedTexts();
  if (!replaced.WebAddress.isEmpty() && FText == replaced.WebAddress) {
    FText.clear();
    return false;
  }
  if (!replaced.ImprintLines.contains(FText))
    return true;
  const TSize box = BoxSize(APaintParams);
  const QString footer = FooterText();
  // When the text is too large to measure, the footer goes in and the box keeps its width.
  if (!Measurable(std::max(FText.size(), footer.size()), box.cy)) {
    FText = footer;
    return true;
  }
  LOGFONTW measuring = ARecord;
  measuring.lfHeight = box.cy;
  measuring.lfWidth = 0;
  ACanvas.UseLogFont(measuring);
  const int32_t oldWidth = ACanvas.TextWidth(FText);
  // Old text 4000 wide, a footer of 6000 and a box of 5000 give 7500 - 5000 = 2500; a shorter
  // footer gives a negative amount and narrows the box.
  const int32_t extra =
      oldWidth == 0 ? 0
                    : RoundHalfEven(double(ACanvas.TextWidth(footer)) / oldWidth * box.cx) - box.cx;
  FText = footer;
  WidenFor(APaintParams, extra);
  return true;
}

void TGorv2LabelElement::WidenFor(const TPaintParams& APaintParams, int32_t AExtra) {
  TPoints points = XY();
  if (points.size() < 2)
    return;
  // Left 1000, right 6000 and an extra of 12000 are capped at 14500. If the page ends at 14000,
  // the points move 500 left and the right edge becomes 14000, which keeps the width of 13500.
  int64_t right =
      std::min(int64_t(points[1].x()) + AExtra, int64_t(points[0].x()) + kMaxFooterWidth);
  if (TGorv2PageDef* page = CurrentPage()) {
    const int32_t pageRight = page->GetRect(APaintParams, false).Right;
    if (pageRight < right) {
      for (TPoint& point : points)
        point.setX(Saturated(point.x() - (right - pageRight)));
      right = pageRight;
    }
  }
  points[1].setX(Saturated(right));
  SetXY(points);
}

void TGorv2LabelElement::PaintText(TGorv2MetaGraphic& AMetaGraphic) const {
  if (!FText.isEmpty())
    AMetaGraphic.TextOut(PStart.x(), PStart.y(), FText, FTabPitch);
}

TGorv2BasicGraph* TGorv2LabelElement::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2LabelElement(ADesigner);
}

}  // namespace blankor::formdef
