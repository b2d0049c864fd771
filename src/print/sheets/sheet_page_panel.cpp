/*
 * Connects one form page's painter with the sheet layout. The constructor looks the form up and
 * obtains the painter; the setters pass scale and turn on to it, GetWindowRect reports the
 * resulting size to the layout, and PaintAt draws the page. Without a painter the page measures as
 * empty and paints nothing.
 */
#include "print/sheets/sheet_page_panel.h"

#include "formdef/drawing/canvas.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"

namespace blankor::print {

TSheetPagePanel::TSheetPagePanel(const TSheetPageSource& Source) : FSource(Source) {
  if (FSource.Formuls == nullptr || FSource.PageDefID == 0)
    return;
  formdef::TGorv2FormulDefinition* definition =
      FSource.Formuls->FormulDefinitionBySymbol(FSource.FormulDefSymbol, FSource.FormulDefVersion);
  formdef::TGorv2FormulDesign* design =
      definition != nullptr ? definition->FormulDesign() : nullptr;
  if (design != nullptr)
    FPainterHolder.SetPagePainter(
        design->NewPagePainter(FSource.PageDefID, QString::number(FSource.PageNum)));
}

formdef::TGorv2PageDefinition* TSheetPagePanel::PageDefinition() const {
  return PagePainter() != nullptr ? PagePainter()->PageDefinition() : nullptr;
}

// The value is kept even without a painter, and both axes are passed on together.
void TSheetPagePanel::SetScaleX(double Value) {
  FScale.scaleX = Value > 0 ? Value : 1.0;
  if (PagePainter() != nullptr)
    PagePainter()->SetScale(FScale);
}

void TSheetPagePanel::SetScaleY(double Value) {
  FScale.scaleY = Value > 0 ? Value : 1.0;
  if (PagePainter() != nullptr)
    PagePainter()->SetScale(FScale);
}

void TSheetPagePanel::SetRotateAngle(int32_t Value) {
  FRotateAngle = Value;
  if (PagePainter() != nullptr)
    PagePainter()->SetRotateAngle(Value);
}

void TSheetPagePanel::SetFieldsCorrectID(const QString& Value) {
  if (PagePainter() != nullptr)
    PagePainter()->SetFieldsCorrectID(Value);
}

QString TSheetPagePanel::FieldsCorrectID() const {
  return PagePainter() != nullptr ? PagePainter()->FieldsCorrectID() : QString();
}

formdef::TRect TSheetPagePanel::GetWindowRect(formdef::TScaleXY Scale) const {
  if (PagePainter() == nullptr || FDevice == nullptr)
    return {};
  const formdef::TRect page = PagePainter()->GetRect(FDevice, Scale);
  // A turned page's rectangle need not start at zero, so only its size is handed out.
  return {0, 0, page.Width(), page.Height()};
}

void TSheetPagePanel::PaintAt(QPainter& Painter, QPoint At, const QRect* Clip) {
  if (PagePainter() == nullptr)
    return;
  // Measured on the painter's own device, not FDevice, because the drawing happens at that
  // resolution.
  const formdef::TRect page = PagePainter()->GetRect(Painter.device(), FScale);
  // Cancels the page's own offset: a Left of -300 gives a DXY of 300, so the corner falls on At.
  PagePainter()->SetDXY({-page.Left, -page.Top});
  Painter.save();
  Painter.translate(At);
  formdef::TGorv2CustomCanvas canvas(&Painter);
  if (Clip != nullptr) {
    // The painter is already translated by At, so the clip moves back by it: an edge at 500 with
    // At at 200 becomes 300.
    const QRegion region(Clip->translated(-At));
    canvas.SelectClipRgn(&region);
  }
  PagePainter()->CreateMetaFile(canvas, FVisibleLayersSymbols, FSource.FormulDataID);
  PagePainter()->Paint(canvas, {});
  Painter.restore();
}

}  // namespace blankor::print
