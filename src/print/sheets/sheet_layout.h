// The layout of one printed sheet, the one routine that both the print
// preview and printing run: it turns and scales each page of the sheet,
// puts it at its stored place, fits the pages to the printable area when the
// sheet asks for it, and moves content that sticks out of the printable area
// back inside, keeping 1 mm from its edges. Lengths are 0.01 mm until the
// scaler turns them into device pixels; the results are the pages' Bounds.
//
// The preview calls it with its zoom, its centring margins as the origin
// and its own answers to the sheet values; printing with a zoom of 100, no
// origin, the page setup's values and the final pixel adjustment.
#pragma once

#include <cstdint>

#include <QList>
#include <QPaintDevice>
#include <QString>

#include "formdef/drawing/geometry.h"
#include "print/printers/custom_printer.h"
#include "print/setup/pages_setup.h"

namespace blankor::print {

class TSheetPagePanel;

// What the layout asks of the sheet. The base answers from a page setup;
// the preview answers some of them by its events.
class TSheetValues {
 public:
  TSheetValues(const TPagesSetup& PagesSetup, qsizetype SheetIndex, bool DualPagesMode)
      : FPagesSetup(PagesSetup), FSheetIndex(SheetIndex), FDualPagesMode(DualPagesMode) {}
  virtual ~TSheetValues() = default;

  virtual int32_t LargePageAngle();
  // (100, 100) at natural size; negative asks to fit that axis, -2 to fit
  // both proportionally.
  virtual TScaleXY LargePageScale();
  virtual TPageScaleMethod ScaleMethod();
  virtual int32_t SmallPageAngle(qsizetype SmallPage);
  // The page's place on the sheet, its correction included; in two-page
  // mode the second half's is relative to the first half.
  virtual TPoint PageMargins(qsizetype SmallPage, TPageScaleMethod Method);
  virtual TPoint PageMarginsCorrect(qsizetype SmallPage);

 protected:
  const TPagesSetup& FPagesSetup;
  qsizetype FSheetIndex;
  bool FDualPagesMode;
};

struct TSheetLayoutContext {
  bool DualPagesMode = false;
  TPrinterMargins Margins;
  // The device the scaler converts for, at the zoom.
  const QPaintDevice* Device = nullptr;
  TScaleXY Zoom{100, 100};
  // Pixels before the sheet's corner.
  TPoint Origin;
  // Only the data layer is shown: content is not moved into the printable
  // area.
  bool OnlyData = false;
};

// Pages without a page definition take no part; the others get their
// scale, turn and Bounds, and all but simulating pages are made visible.
void LayoutSheet(const QList<TSheetPagePanel*>& Panels, const TSheetLayoutContext& Context,
                 TSheetValues& Values);

// Whether the layer list is exactly the data layer "dt".
bool IsOnlyDataLayer(const QString& VisibleLayersSymbols);

}  // namespace blankor::print
