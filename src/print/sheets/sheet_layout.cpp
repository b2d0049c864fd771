/*
 * Works out the turn, scale and place of each page on one sheet and writes them into the panels.
 * LayoutSheet hands everything to a TSheetLayoutRun, whose Run works in rounds: place the pages,
 * measure what they cover, then accept that or change the scale and place them again. Further
 * rounds come from fitting two pages as one group, or from automatic content too large for the
 * printable area. TSheetValues supplies the angles, scales and positions; bounds reach the panels
 * only after the last round.
 */
#include "print/sheets/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formdef/drawing/scaler.h"
#include "platform/string_list.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {

using formdef::TRect;
using formdef::TSize;

namespace {

constexpr int32_t kAutoFitKeep = 100;  // 1 mm inside the printable area
constexpr double kFitBoth = -2;

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int32_t RoundEven(double value) {
  return int32_t(std::nearbyint(value));
}

// Takes off one percent in whole units: 19000 gives 18810. The callers' pages then start 19000 /
// 200 = 95 inside the margin, which leaves about the same at the far edge.
int32_t Percent99(int32_t value) {
  return value - value / 100;
}

// A request of -2 ties an axis to the other: with both at -2 and room for 80 and 70 percent, both
// become 70, which fits either way. A single -2 copies the other axis, and -1 leaves the axes
// independent.
void Proportional(TScaleXY requested, double& fx, double& fy) {
  if (requested.scaleX == kFitBoth && requested.scaleY == kFitBoth)
    fx = fy = std::min(fx, fy);
  else if (requested.scaleX == kFitBoth)
    fy = fx;
  else if (requested.scaleY == kFitBoth)
    fx = fy;
}

TRect Moved(const TRect& r, TPoint by) {
  return {r.Left + by.x(), r.Top + by.y(), r.Right + by.x(), r.Bottom + by.y()};
}

// One run of the layout over the pages that take part.
class TSheetLayoutRun {
 public:
  TSheetLayoutRun(const QList<TSheetPagePanel*>& Panels, const TSheetLayoutContext& Context,
                  TSheetValues& Values)
      : C(Context),
        V(Values),
        S(float(Context.Zoom.scaleX), float(Context.Zoom.scaleY), Context.Device),
        FStoredMethod(Values.ScaleMethod()),
        m(FStoredMethod),
        k(Values.LargePageScale()),
        A(Values.LargePageAngle()) {
    // FPanels, FPlacements and FRects share one index, which counts only the pages kept here.
    for (TSheetPagePanel* panel : Panels)
      if (panel->PageDefinition() != nullptr)
        FPanels.push_back(panel);
  }

  // The loop ends because fit, once ScalePage sets it, is not cleared: the printable area check is
  // then skipped and cannot ask for another shrink. In two-page mode FitBothPages also replaces
  // the negative scales in k, so it is not entered again.
  void Run() {
    while (true) {
      PlacePages();
      if (C.DualPagesMode && A != 0)
        MoveTurnedGroup();
      if (C.DualPagesMode && (k.scaleX < 0 || k.scaleY < 0)) {
        FitBothPages();
        continue;
      }
      // PlacePage has already worked the shift of a two-page fit into the positions; kept, it
      // would be added a second time to the final bounds.
      shift = {};
      if (fit || FStoredMethod != TPageScaleMethod::psm_auto || C.OnlyData)
        break;
      if (!KeepInsidePrintableArea())
        continue;
      break;
    }
    for (size_t i = 0; i < FPanels.size(); ++i) {
      FPanels[i]->SetBounds(FPlacements[i].translated(shift));
      FPanels[i]->SetVisible(!FPanels[i]->Simulating());
    }
  }

 private:
  int32_t AreaW() const { return C.Margins.sheetAreaW; }
  int32_t AreaH() const { return C.Margins.sheetAreaH; }
  TPoint MarginsCorner() const { return {C.Margins.LeftMarg, C.Margins.TopMarg}; }

  void PlacePages() {
    FPlacements.clear();
    FRects.clear();
    for (size_t i = 0; i < FPanels.size(); ++i)
      PlacePage(i);
  }

  void ScalePage(TSheetPagePanel& panel) {
    if (k.scaleX > 0 && k.scaleY > 0) {
      panel.SetScaleX(k.scaleX * C.Zoom.scaleX / 100);
      panel.SetScaleY(k.scaleY * C.Zoom.scaleY / 100);
      return;
    }
    fit = true;
    // Two pages must share one scale, so they are only set to the zoom here and measured;
    // FitBothPages derives the scale from their union.
    if (C.DualPagesMode) {
      panel.SetScaleX(C.Zoom.scaleX);
      panel.SetScaleY(C.Zoom.scaleY);
      return;
    }
    // Measured at 100 percent, so the ratio below is the wanted percentage: 1980 pixels of room
    // for a page 2000 wide gives 99. S already includes the zoom, so it is not multiplied in
    // again.
    const TRect W = panel.GetWindowRect({100, 100});
    double fx = k.scaleX;
    double fy = k.scaleY;
    if (k.scaleX < 0 && W.Width() != 0)
      fx = double(S.LogToPix(TSize{Percent99(AreaW()), 0}).cx) / W.Width() * 100;
    if (k.scaleY < 0 && W.Height() != 0)
      fy = double(S.LogToPix(TSize{0, Percent99(AreaH())}).cy) / W.Height() * 100;
    Proportional(k, fx, fy);
    panel.SetScaleX(fx);
    panel.SetScaleY(fy);
  }

  void PlacePage(size_t i) {
    TSheetPagePanel& panel = *FPanels[i];
    const int32_t a = V.SmallPageAngle(qsizetype(i));
    panel.SetRotateAngle(A + a);
    ScalePage(panel);
    TRect R = panel.GetWindowRect({panel.ScaleX(), panel.ScaleY()});
    TPoint P;
    if (C.DualPagesMode) {
      // When fitting, the first page sits at zero and the second keeps its offset from it.
      // Otherwise the second page's position counts from the first, whose own position is added
      // below.
      if (!(i == 0 && fit))
        P = V.PageMargins(panel.PageNum() - 1, m);
      if (i > 0 && !fit)
        P += V.PageMargins(FPanels[i - 1]->PageNum() - 1, m);
      if (a != 0 && A != 0) {
        // Angles are tenths of a degree, folded into 0 to 3599, so -900 becomes 2700. The window
        // rectangle starts at (0, 0) whatever the turn; each case moves it so that the edge or
        // corner belonging to that turn meets the position.
        switch (((A % 3600) + 3600) % 3600) {
          case 900:
            R = Moved(R, {0, -R.Bottom});
            break;
          case 1800:
            R = Moved(R, {-R.Right, -R.Bottom});
            break;
          case 2700:
            R = Moved(R, {-R.Right, 0});
            break;
          default:
            break;
        }
      }
      if (A != 0)
        formdef::RotatePoint(P, {0, 0}, A);
      // In the round after a fit the offset shrinks with the pages: 14850 at 70 percent becomes
      // 10395. Margins, correction and shift are sheet lengths and are added unscaled.
      if (pass == 1)
        P = TPoint(RoundEven(P.x() * k.scaleX / 100), RoundEven(P.y() * k.scaleY / 100)) +
            MarginsCorner() + V.PageMarginsCorrect(0) + shift;
      FLastPosition = P;
      P = S.LogToPix(P);
      // A turned group gets the origin later, in MoveTurnedGroup.
      R = Moved(R, A == 0 ? P + C.Origin : P);
    } else {
      P = V.PageMargins(qsizetype(i), m);
      if (k.scaleX < 0)
        P.setX(C.Margins.LeftMarg + AreaW() / 200);
      if (k.scaleY < 0)
        P.setY(C.Margins.TopMarg + AreaH() / 200);
      if (fit)
        P += V.PageMarginsCorrect(0);
      FLastPosition = P;
      R = Moved(R, C.Origin + S.LogToPix(P));
    }
    // QRect's right() is left + width - 1, so the extra pixel makes it equal R.Left + R.Width(),
    // and likewise at the bottom.
    FPlacements.push_back(QRect(R.Left, R.Top, R.Width() + 1, R.Height() + 1));
    FRects.push_back(R);
  }

  // The group's top-left corner lands at the sheet position.
  void MoveTurnedGroup() {
    int32_t L = INT32_MAX;
    int32_t T = INT32_MAX;
    for (const QRect& placement : FPlacements) {
      L = std::min(L, placement.left());
      T = std::min(T, placement.top());
    }
    // The last page's position serves only the measuring round of a fit, whose placements the next
    // round discards.
    TPoint Q = FLastPosition;
    if (!fit)
      Q = V.PageMargins(0, m);
    else if (pass == 1)
      Q = MarginsCorner() + V.PageMarginsCorrect(0) + shift;
    Q = S.LogToPix(Q);
    const TPoint by(C.Origin.x() + Q.x() - L, C.Origin.y() + Q.y() - T);
    for (QRect& placement : FPlacements)
      placement.translate(by);
  }

  TRect Union() const {
    TRect U;
    for (const TRect& r : FRects)
      U = core::UnionRect(U, r);
    return U;
  }

  void FitBothPages() {
    const TRect U = Union();
    // PixToLog takes the zoom out again, so the scale found is relative to it and ScalePage can
    // multiply by the zoom next round. With an area 19000 wide and a union of 28500, fx is 18810 /
    // 28500 * 100 = 66 and the shift is 95.
    const TSize size = S.PixToLog(TSize{U.Width(), U.Height()});
    double fx = k.scaleX;
    double fy = k.scaleY;
    if (k.scaleX < 0) {
      fx = size.cx == 0 ? 0 : double(Percent99(AreaW())) / size.cx * 100;
      shift.setX(AreaW() / 200);
    }
    if (k.scaleY < 0) {
      fy = size.cy == 0 ? 0 : double(Percent99(AreaH())) / size.cy * 100;
      shift.setY(AreaH() / 200);
    }
    Proportional(k, fx, fy);
    for (TSheetPagePanel* panel : FPanels) {
      panel->SetScaleX(fx);
      panel->SetScaleY(fy);
    }
    k = {fx, fy};
    ++pass;
  }

  // False when the content is larger than the printable area and the run
  // starts again to shrink it.
  bool KeepInsidePrintableArea() {
    const TRect U = Union();
    const TSize size = S.PixToLog(TSize{U.Width() + 1, U.Height() + 1});
    if (size.cx > AreaW() || size.cy > AreaH()) {
      k = {kFitBoth, kFitBoth};
      m = TPageScaleMethod::psm_ProportionalJustify;
      shift = {};
      return false;
    }
    // The user's position correction moves the content from where the check
    // keeps it: the check looks at the content without it.
    TPoint pos =
        S.PixToLog(TPoint(U.Left - C.Origin.x(), U.Top - C.Origin.y())) - V.PageMarginsCorrect(0);
    const int32_t right = C.Margins.sheetWidth - C.Margins.RightMarg;
    const int32_t bottom = C.Margins.sheetHeight - C.Margins.BottomMarg;
    // With the right limit at 20500, content 15600 wide at 5000 would need 20700 with its 1 mm, so
    // it shifts by -200.
    if (right < pos.x() + size.cx + kAutoFitKeep)
      shift.setX(right - (pos.x() + size.cx) - kAutoFitKeep);
    if (bottom < pos.y() + size.cy + kAutoFitKeep)
      shift.setY(bottom - (pos.y() + size.cy) - kAutoFitKeep);
    // The left and top tests see the moved position and have the last word. Content 18900 wide
    // between limits 1000 and 20000 cannot keep 1 mm on both sides: it ends at 1100 and touches
    // the right limit.
    pos += shift;
    if (C.Margins.LeftMarg > pos.x() - kAutoFitKeep)
      shift.setX(C.Margins.LeftMarg + shift.x() - pos.x() + kAutoFitKeep);
    if (C.Margins.TopMarg > pos.y() - kAutoFitKeep)
      shift.setY(C.Margins.TopMarg + shift.y() - pos.y() + kAutoFitKeep);
    if (shift.isNull())
      return true;
    // Run adds the shift to bounds in pixels.
    shift = S.LogToPix(shift);
    return true;
  }

  const TSheetLayoutContext& C;
  TSheetValues& V;
  formdef::TGorv2Scaler S;
  std::vector<TSheetPagePanel*> FPanels;
  std::vector<QRect> FPlacements;
  std::vector<TRect> FRects;
  // Must stay declared before m, whose initializer reads it.
  const TPageScaleMethod FStoredMethod;
  TPageScaleMethod m;
  TScaleXY k;
  const int32_t A;
  bool fit = false;
  int32_t pass = 0;
  // In 0.01 mm while pages are being fitted or checked; in pixels once KeepInsidePrintableArea has
  // converted it.
  TPoint shift;
  TPoint FLastPosition;
};

}  // namespace

int32_t TSheetValues::LargePageAngle() {
  return FPagesSetup.GetLargePageAngle(FSheetIndex);
}

TScaleXY TSheetValues::LargePageScale() {
  switch (ScaleMethod()) {
    case TPageScaleMethod::psm_scale:
      return FPagesSetup.GetLargePageScale(FSheetIndex);
    case TPageScaleMethod::psm_Justify:
      return {-1, -1};
    case TPageScaleMethod::psm_ProportionalJustify:
      return {kFitBoth, kFitBoth};
    default:
      return {100, 100};
  }
}

TPageScaleMethod TSheetValues::ScaleMethod() {
  return FPagesSetup.GetPageScaleMethod(FSheetIndex);
}

int32_t TSheetValues::SmallPageAngle(qsizetype SmallPage) {
  return FPagesSetup.GetPageAngle(FSheetIndex, SmallPage);
}

TPoint TSheetValues::PageMargins(qsizetype SmallPage, TPageScaleMethod Method) {
  const TPoint pos = FPagesSetup.GetPagePos(FSheetIndex, SmallPage);
  const TPoint correct = FPagesSetup.GetPagePosCorrect(FSheetIndex, SmallPage);
  // The test relies on the order of the enum's values. Only the stored position is scaled, not the
  // correction: 14850 at 50 percent with a correction of 30 gives 7455.
  if (FDualPagesMode && SmallPage != 0 && int(Method) < int(TPageScaleMethod::psm_Justify)) {
    const TScaleXY scale = FPagesSetup.GetLargePageScale(FSheetIndex);
    return TPoint(RoundEven(pos.x() * scale.scaleX / 100),
                  RoundEven(pos.y() * scale.scaleY / 100)) +
           correct;
  }
  return pos + correct;
}

TPoint TSheetValues::PageMarginsCorrect(qsizetype SmallPage) {
  return FPagesSetup.GetPagePosCorrect(FSheetIndex, SmallPage);
}

void LayoutSheet(const QList<TSheetPagePanel*>& Panels, const TSheetLayoutContext& Context,
                 TSheetValues& Values) {
  TSheetLayoutRun(Panels, Context, Values).Run();
}

// The comparison is case-sensitive, and a second layer in the list makes the answer false.
bool IsOnlyDataLayer(const QString& VisibleLayersSymbols) {
  platform::TStringList layers;
  layers.SetCommaText(VisibleLayersSymbols);
  return layers.Count() == 1 && layers.Strings(0) == QLatin1String("dt");
}

}  // namespace blankor::print
