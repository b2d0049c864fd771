// One form page as the sheet layout places it and printing paints it: the
// page of one document, at a scale and turn, with a place on the sheet in
// device pixels. It holds no window: its page is recorded once into the form
// definition model's display list and replayed onto any painter at the
// place the layout gave it. A simulating page only lends its size to an
// empty half of a two-page sheet; it is placed but never shown or printed.
#pragma once

#include <cstdint>

#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QString>

#include "formdef/drawing/geometry.h"
#include "print/objects/engine_components.h"

namespace blankor::formdef {
class TGorv2PageDefinition;
class TGorv2PagePainter;
}  // namespace blankor::formdef

namespace blankor::print {

struct TSheetPageSource {
  TGorv2VCLFormuls* Formuls = nullptr;
  QString FormulDefSymbol;
  QString FormulDefVersion;
  QString FormulDataID;
  // The page the painter draws; 0 for none.
  int32_t PageDefID = 0;
  // From 1 on the sheet; passed to the painter as its page text.
  int32_t PageNum = 0;
  bool Simulating = false;
};

class TSheetPagePanel {
 public:
  explicit TSheetPagePanel(const TSheetPageSource& Source);
  TSheetPagePanel(const TSheetPagePanel&) = delete;
  TSheetPagePanel& operator=(const TSheetPagePanel&) = delete;

  bool Simulating() const { return FSource.Simulating; }
  // 0 for a simulating page, whatever page it measures.
  int32_t PageDefID() const { return Simulating() ? 0 : FSource.PageDefID; }
  int32_t PageNum() const { return FSource.PageNum; }
  const QString& FormulDataID() const { return FSource.FormulDataID; }
  // None when the form or the page is missing.
  formdef::TGorv2PageDefinition* PageDefinition() const;

  // The device whose resolution the sizes are measured at.
  void SetDevice(const QPaintDevice* Device) { FDevice = Device; }
  const QPaintDevice* Device() const { return FDevice; }

  double ScaleX() const { return FScale.scaleX; }
  double ScaleY() const { return FScale.scaleY; }
  // A scale of 0 or below becomes 1.
  void SetScaleX(double Value);
  void SetScaleY(double Value);
  int32_t RotateAngle() const { return FRotateAngle; }
  void SetRotateAngle(int32_t Value);
  // Applied only when printing the data layer alone.
  void SetFieldsCorrectID(const QString& Value);
  // Empty without a page.
  QString FieldsCorrectID() const;
  const QString& VisibleLayersSymbols() const { return FVisibleLayersSymbols; }
  void SetVisibleLayersSymbols(const QString& Value) { FVisibleLayersSymbols = Value; }

  // The rectangle from (0, 0) that shows the turned page at that scale;
  // empty without a page or a device.
  formdef::TRect GetWindowRect(formdef::TScaleXY Scale) const;

  const QRect& Bounds() const { return FBounds; }
  void SetBounds(const QRect& Value) { FBounds = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

  // Records the page for the painter's device unless it is recorded, and
  // replays it with the page's top-left corner at At, clipped to Clip when
  // one is given (device pixels of the painter's own transform).
  void PaintAt(QPainter& Painter, QPoint At, const QRect* Clip = nullptr);

 private:
  formdef::TGorv2PagePainter* PagePainter() const { return FPainterHolder.PagePainter(); }

  TSheetPageSource FSource;
  TGorv2VCLPagePainter FPainterHolder;
  const QPaintDevice* FDevice = nullptr;
  formdef::TScaleXY FScale{100, 100};
  int32_t FRotateAngle = 0;
  QString FVisibleLayersSymbols;
  QRect FBounds;
  bool FVisible = false;
};

}  // namespace blankor::print
