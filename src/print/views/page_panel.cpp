/*
 * Shows a page through a painter made on demand from the form definition that the symbol and
 * version select. UpdatePagePainter makes the painter when there is none and hands it the current
 * scales and angle; without a definition the panel stays without one and draws just its background
 * and frame. Painting runs from paintEvent through AdjustPanelSize, which settles size and offset,
 * to PaintPage. FDXY links that path with the hit tests, while the point conversions read the same
 * offset back from the painter.
 */
#include "print/views/page_panel.h"

#include <algorithm>

#include <QCursor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>

#include "formdef/drawing/canvas.h"
#include "formdef/drawing/scaler.h"
#include "formdef/fields/field_definition.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/page_painter.h"
#include "formdef/shapes/field_rectangle.h"
#include "platform/exceptions.h"
#include "print/views/page_fit.h"
#include "print/views/panel_canvas.h"

namespace blankor::print {

using formdef::TPoint;
using formdef::TPoints;
using formdef::TRect;

namespace {

constexpr QStringView kUnit = u"UGorv2VCLFormulsPanels";

// The whole text serves as the layer's identity in the lists: two layers with the same symbol but
// different captions give two entries.
QString LayerEntry(const formdef::TGorv2CustomLayer& layer) {
  return layer.Symbol() + u'=' + layer.Caption();
}

}  // namespace

TGorv2VCLCustomPagePanel::TGorv2VCLCustomPagePanel(QWidget* AOwner) : QWidget(AOwner) {
  // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TGorv2VCLCustomPagePanel::~TGorv2VCLCustomPagePanel() = default;

void TGorv2VCLCustomPagePanel::SetAdjustHorz(bool Value) {
  // The exchange stores the new value and yields the old one, so the page is refitted only when
  // the flag really changes.
  if (std::exchange(FAdjustHorz, Value) != Value)
    AdjustPage();
}

void TGorv2VCLCustomPagePanel::SetAdjustVert(bool Value) {
  if (std::exchange(FAdjustVert, Value) != Value)
    AdjustPage();
}

void TGorv2VCLCustomPagePanel::SetAdjustProp(bool Value) {
  if (std::exchange(FAdjustProp, Value) != Value)
    AdjustPage();
}

void TGorv2VCLCustomPagePanel::SetFrameWidth(int Value) {
  FFrameWidth = std::max(0, Value);
  update();
}

void TGorv2VCLCustomPagePanel::SetColor(const QColor& Value) {
  FColor = Value;
  update();
}

void TGorv2VCLCustomPagePanel::SetFieldsCorrectID(const QString& Value) {
  FFieldsCorrectID = Value;
  // With no painter yet, the stored value reaches it later, when UpdatePagePainter makes one.
  if (formdef::TGorv2PagePainter* painter = PagePainter())
    painter->SetFieldsCorrectID(Value);
}

void TGorv2VCLCustomPagePanel::SetFormulDefSymbol(const QString& Value) {
  if (Value == FFormulDefName)
    return;
  FFormulDefName = Value;
  // The painter was made from the old definition's design, and UpdatePagePainter keeps a painter
  // it finds; without the drop the panel would go on showing the old form.
  DropPagePainter();
  UpdatePagePainter();
}

void TGorv2VCLCustomPagePanel::SetPageDefID(int32_t Value) {
  if (std::exchange(FPageDefID, Value) != Value)
    UpdatePagePainter();
}

void TGorv2VCLCustomPagePanel::SetPageNum(int32_t Value) {
  if (std::exchange(FPageNum, Value) != Value)
    UpdatePagePainter();
}

void TGorv2VCLCustomPagePanel::SetScaleX(double Value) {
  // The painter takes both axes together, so the other axis is passed along unchanged. The cached
  // scaler was built for the old scale and is dropped; Scaler() builds a new one when next asked.
  // No repaint is requested here.
  FScaleX = AcceptedScale(Value);
  if (formdef::TGorv2PagePainter* painter = PagePainter())
    painter->SetScale(formdef::ScaleXY(FScaleX, FScaleY));
  FScaler.reset();
}

void TGorv2VCLCustomPagePanel::SetScaleY(double Value) {
  FScaleY = AcceptedScale(Value);
  if (formdef::TGorv2PagePainter* painter = PagePainter())
    painter->SetScale(formdef::ScaleXY(FScaleX, FScaleY));
  FScaler.reset();
}

void TGorv2VCLCustomPagePanel::SetVCLFormuls(TGorv2VCLFormuls* Value) {
  if (Value == FVCLFormuls)
    return;
  // The painter comes from a design of the old source, so it goes before the source is replaced. A
  // new one is not made here but at the next UpdatePagePainter.
  DropPagePainter();
  FVCLFormuls = Value;
}

formdef::TGorv2FormulDefinition* TGorv2VCLCustomPagePanel::FormulDef() const {
  // The pointer turns null by itself when the component is destroyed. GraphicsDefs,
  // DataFieldsDefinitions and PageDefById pass the null on, so their callers have to test the
  // result.
  if (FVCLFormuls.isNull())
    return nullptr;
  return FVCLFormuls->FormulDefinitionBySymbol(FFormulDefName, FFormulDefVersion);
}

formdef::TGorv2FormulDesign* TGorv2VCLCustomPagePanel::GraphicsDefs() const {
  formdef::TGorv2FormulDefinition* definition = FormulDef();
  return definition == nullptr ? nullptr : definition->FormulDesign();
}

formdef::TGorv2DataFieldsDefinitions* TGorv2VCLCustomPagePanel::DataFieldsDefinitions() const {
  formdef::TGorv2FormulDesign* design = GraphicsDefs();
  return design == nullptr ? nullptr : design->DataFieldsDefinitions();
}

// Not a plain getter: it may create the painter, and it pushes the current scales and angle into
// an existing one.
formdef::TGorv2PageDefinition* TGorv2VCLCustomPagePanel::PageDefinition() {
  UpdatePagePainter();
  formdef::TGorv2PagePainter* painter = PagePainter();
  return painter == nullptr ? nullptr : painter->PageDefinition();
}

formdef::TGorv2PageDefinition* TGorv2VCLCustomPagePanel::PageDefById(int32_t APageID) const {
  formdef::TGorv2FormulDesign* design = GraphicsDefs();
  return design == nullptr ? nullptr : design->PageDefByID(APageID);
}

formdef::TGorv2PagePainter* TGorv2VCLCustomPagePanel::PagePainter() const {
  return FPagePainterVCL == nullptr ? nullptr : FPagePainterVCL->PagePainter();
}

// Deletes the wrapper and the cached scaler with it. Pointers got earlier from PagePainter() or
// PagePainterVCL() must not be used after this.
void TGorv2VCLCustomPagePanel::DropPagePainter() {
  delete FPagePainterVCL;
  FPagePainterVCL = nullptr;
  FScaler.reset();
}

// Can be called again at any time: an existing painter is kept and just gets the current settings.
// Without a design it returns at once and leaves everything as it was.
void TGorv2VCLCustomPagePanel::UpdatePagePainter() {
  formdef::TGorv2FormulDesign* design = GraphicsDefs();
  if (design == nullptr)
    return;
  if (PagePainter() == nullptr) {
    if (FPagePainterVCL == nullptr)
      FPagePainterVCL = new TGorv2VCLPagePainter(this);
    // The field, not the simulating panel's 0.
    FPagePainterVCL->SetPagePainter(design->NewPagePainter(FPageDefID, QString::number(FPageNum)));
  }
  formdef::TGorv2PagePainter* painter = PagePainter();
  if (painter == nullptr)
    return;
  painter->SetFieldsCorrectID(FFieldsCorrectID);
  painter->SetScale(formdef::ScaleXY(FScaleX, FScaleY));
  painter->SetRotateAngle(FRotateAngle);
}

// Right and Bottom are exclusive: a width of 200 with a frame of 3 gives 3 to 197, a client width
// of 194. Code that builds a QRect from two corners therefore subtracts 1.
TRect TGorv2VCLCustomPagePanel::ClientRect() const {
  return TRect{FFrameWidth, FFrameWidth, width() - FFrameWidth, height() - FFrameWidth};
}

void TGorv2VCLCustomPagePanel::AdjustPage() {
  UpdatePagePainter();
  if (PagePainter() == nullptr)
    return;
  const TRect client = ClientRect();
  // Measured at 100 per cent, so the ratio of client to page is directly the new scale.
  const TRect page = GetRect(formdef::ScaleXY(100, 100));
  // A page without extent keeps its scale: there is nothing to fit.
  if (FAdjustVert)
    if (const std::optional<double> fit = FitScale(client.Height(), page.Height())) {
      SetScaleY(*fit);
      if (FAdjustProp)
        SetScaleX(*fit);
    }
  // The width is fitted last and wins when both flags and FAdjustProp are set. For a client of 400
  // x 300 and a page of 800 x 1000 the height first sets both scales to 30, then the width sets
  // both to 50.
  if (FAdjustHorz)
    if (const std::optional<double> fit = FitScale(client.Width(), page.Width())) {
      SetScaleX(*fit);
      if (FAdjustProp)
        SetScaleY(*fit);
    }
}

// Settles the offset for the current scale and, with FAutoSize, the widget's size too. The offset
// is set even when the size stays, so paintEvent relies on this call before it draws.
bool TGorv2VCLCustomPagePanel::AdjustPanelSize() {
  formdef::TGorv2PagePainter* painter = PagePainter();
  if (painter == nullptr) {
    UpdatePagePainter();
    painter = PagePainter();
    if (painter == nullptr)
      return false;
  }
  const TRect client = ClientRect();
  const TRect page = GetRect(formdef::ScaleXY(FScaleX, FScaleY));
  bool changed = false;
  // The difference is added to the widget's full width, so the frame is kept. With page 600,
  // margin 10 and frame 2, a widget of 504 has a client of 500; dw is 120 and the new width 624.
  const int dw = page.Width() + 2 * FMarginX - client.Width();
  const int dh = page.Height() + 2 * FMarginY - client.Height();
  if (FAutoSize && (dw != 0 || dh != 0)) {
    // Set before resize(), because the resize event would otherwise call AdjustPage and fit the
    // scale to a size that was itself derived from the scale.
    ++DisableAdjustPage;
    resize(width() + dw, height() + dh);
    changed = true;
  }
  // The client rectangle dates from before the resize, but just its left and top are used, and
  // these depend on the frame alone.
  FDXY = PageOffset(client, page, FMarginX, FMarginY);
  painter->SetDXY(FDXY);
  return changed;
}

TRect TGorv2VCLCustomPagePanel::GetRect(formdef::TScaleXY AScale) {
  formdef::TGorv2PagePainter* painter = PagePainter();
  return painter == nullptr ? TRect{} : painter->GetRect(this, AScale);
}

// The size at which AdjustPanelSize finds nothing to change: page 600, margin 10 and frame 2 give
// 624.
TRect TGorv2VCLCustomPagePanel::GetWindowRect(formdef::TScaleXY AScale) {
  const TRect page = GetRect(AScale);
  return TRect{0, 0, page.Width() + 2 * FMarginX + 2 * FFrameWidth,
               page.Height() + 2 * FMarginY + 2 * FFrameWidth};
}

formdef::TSize TGorv2VCLCustomPagePanel::SizeOrgLog() {
  formdef::TGorv2PagePainter* painter = PagePainter();
  if (painter == nullptr)
    return {};
  const TRect outline = painter->GetRectLog(false);
  // Right and bottom are taken as the size, so it counts from the page's origin and not from the
  // outline's corner: an outline from 10 to 210 gives 210.
  return formdef::MakeSize(outline.Right, outline.Bottom);
}

formdef::TSize TGorv2VCLCustomPagePanel::SizeOrg() {
  // A scaler of its own at 100 per cent; the cached one carries the panel's zoom.
  const formdef::TGorv2Scaler scaler(100, 100, this);
  return scaler.LogToPix(SizeOrgLog());
}

// Built at first use from the scales of that moment. The scale setters and DropPagePainter discard
// it, so a reference must not be kept across those calls.
formdef::TGorv2Scaler& TGorv2VCLCustomPagePanel::Scaler() {
  if (!FScaler)
    FScaler = std::make_unique<formdef::TGorv2Scaler>(float(FScaleX), float(FScaleY), this);
  return *FScaler;
}

// Brings an existing scaler up to date in place; with none there is nothing to do, since Scaler()
// will read the current scales anyway.
void TGorv2VCLCustomPagePanel::UpdateScaler() {
  if (FScaler)
    FScaler->Update(FScaleX, FScaleY, this);
}

TPoint TGorv2VCLCustomPagePanel::DPToLP(TPoint APoint) {
  if (PagePainter() == nullptr)
    UpdatePagePainter();
  formdef::TGorv2PagePainter* painter = PagePainter();
  if (painter == nullptr)
    return APoint;
  // The offset is in pixels, so it is converted as well before it is subtracted. LPToDP adds the
  // same converted offset, which makes it the reverse apart from rounding.
  return Scaler().PixToLog(APoint) - Scaler().PixToLog(painter->DXY());
}

// Converts two opposite corners, which is enough because the rotation is not applied.
TRect TGorv2VCLCustomPagePanel::DPToLP(const TRect& ARect) {
  const TPoint topLeft = DPToLP(TPoint(ARect.Left, ARect.Top));
  const TPoint bottomRight = DPToLP(TPoint(ARect.Right, ARect.Bottom));
  return TRect{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

TPoint TGorv2VCLCustomPagePanel::LPToDP(TPoint APoint) {
  if (PagePainter() == nullptr)
    UpdatePagePainter();
  formdef::TGorv2PagePainter* painter = PagePainter();
  if (painter == nullptr)
    return APoint;
  return Scaler().LogToPix(APoint + Scaler().PixToLog(painter->DXY()));
}

TPoints TGorv2VCLCustomPagePanel::LPToDP(const TPoints& APoints) {
  TPoints result;
  result.reserve(APoints.size());
  for (const TPoint& point : APoints)
    result.append(LPToDP(point));
  return result;
}

TRect TGorv2VCLCustomPagePanel::LPToDP(const TRect& ARect) {
  const TPoint topLeft = LPToDP(TPoint(ARect.Left, ARect.Top));
  const TPoint bottomRight = LPToDP(TPoint(ARect.Right, ARect.Bottom));
  return TRect{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

TPoint TGorv2VCLCustomPagePanel::CalcCursorPos() const {
  return mapFromGlobal(QCursor::pos());
}

// Turns the point back into the page's unturned coordinates and lets the page find the elements
// there. Unlike DPToLP it makes no painter: before the first one exists the list stays as it was.
void TGorv2VCLCustomPagePanel::GetElementsByPoint(TPoint APoint,
                                                  formdef::TGorv2BasicGraphList& AElements,
                                                  bool ElementsWithIdOnly) {
  formdef::TGorv2PagePainter* painter = PagePainter();
  formdef::TGorv2PageDefinition* page = painter == nullptr ? nullptr : painter->PageDefinition();
  if (page == nullptr || GraphicsDefs() == nullptr)
    return;
  const std::unique_ptr<formdef::TGorv2Scaler> scaler = painter->CreateScaler(this);
  // The order matters: the offset comes off in pixels, then the point becomes logical, and then it
  // is turned back by the negative angle around the painter's logical rotation point.
  TPoint logical = scaler->PixToLog(APoint - FDXY);
  formdef::RotatePoint(logical, painter->RotatePoint(), -painter->RotateAngle());
  TPanelCanvas canvas(this);
  formdef::TPaintParams params;
  params.SetCanvas(&canvas.Canvas());
  // A borrowed pointer; the scaler has to live until the page's search is done.
  params.Scaler = scaler.get();
  page->GetElementsByPoint(params, logical, AElements, ElementsWithIdOnly);
}

void TGorv2VCLCustomPagePanel::GetFieldsByPoint(TPoint APoint,
                                                QList<formdef::TGorv2FieldDefinition*>& AFields) {
  formdef::TGorv2DataFieldsDefinitions* fields = DataFieldsDefinitions();
  if (fields == nullptr)
    return;
  formdef::TGorv2BasicGraphList elements;
  GetElementsByPoint(APoint, elements, false);
  for (qsizetype i = 0; i < elements.Count(); ++i) {
    const int32_t id = elements.Items(i)->ID();
    // Elements with ID 0 are skipped before the lookup, as fields are found by element ID.
    if (id == 0)
      continue;
    formdef::TGorv2FieldDefinition* field = fields->GetFieldByElementID(id);
    // Several elements of one field may lie under the point; the field is listed once, also when
    // the caller's list held it already.
    if (field != nullptr && !field->State().testFlag(formdef::TGorv2BasicGraphState::bgs_hide) &&
        !AFields.contains(field))
      AFields.append(field);
  }
}

// The visitor returns false to end the walk. IDs that the current page does not know are passed
// over, so a field spread over several pages yields just its elements on this one.
template <class Visit>
void TGorv2VCLCustomPagePanel::ForEachFieldElement(formdef::TGorv2FieldDefinition& AField,
                                                   Visit visit) {
  formdef::TGorv2PageDefinition* page = PageDefinition();
  if (page == nullptr)
    return;
  for (int32_t i = 0; i < AField.GraphicElementCount(); ++i) {
    formdef::TGorv2BasicGraph* element = page->ElementByID(AField.GetGraphicElementID(i));
    if (element != nullptr && !visit(*element))
      return;
  }
}

// A field rectangle decides alone: its bounds replace what was gathered so far and end the walk.
// Without one the result is the union of the elements' bounds. The return value tells whether the
// rectangle has an extent, the flag whether a field rectangle was met.
bool TGorv2VCLCustomPagePanel::FindEditorRect(formdef::TGorv2FieldDefinition* AField, TRect& ARect,
                                              bool& AFieldRectExists) {
  platform::Assert(AField != nullptr, kUnit);
  ARect = {};
  AFieldRectExists = false;
  const formdef::TPaintParams params;
  ForEachFieldElement(*AField, [&](formdef::TGorv2BasicGraph& element) {
    const TRect rect = element.GetRect(params, true);
    if (dynamic_cast<formdef::TGorv2FieldRectangle*>(&element) != nullptr) {
      ARect = rect;
      AFieldRectExists = true;
      return false;
    }
    ARect = core::UnionRect(ARect, rect);
    return true;
  });
  return !ARect.IsEmpty();
}

bool TGorv2VCLCustomPagePanel::FindPointsForDataField(formdef::TGorv2FieldDefinition* AField,
                                                      TPoints& APoints, bool AOnlyFieldRect,
                                                      bool& AFieldRectExists) {
  platform::Assert(AField != nullptr, kUnit);
  APoints.clear();
  AFieldRectExists = false;
  const formdef::TPaintParams params;
  ForEachFieldElement(*AField, [&](formdef::TGorv2BasicGraph& element) {
    const TPoints points = element.GetPoints(params, true, true);
    if (dynamic_cast<formdef::TGorv2FieldRectangle*>(&element) != nullptr) {
      AFieldRectExists = true;
      // When asked for the field rectangle alone, its points replace those gathered before it.
      // Otherwise its points are left out and just the flag is set, so a field with nothing but a
      // rectangle returns false with the flag true.
      if (AOnlyFieldRect) {
        APoints = points;
        return false;
      }
      return true;
    }
    APoints += points;
    return true;
  });
  return !APoints.isEmpty();
}

void TGorv2VCLCustomPagePanel::AppendFieldsRectangle() {
  formdef::TGorv2DataFieldsDefinitions* fields = DataFieldsDefinitions();
  formdef::TGorv2PageDefinition* page = PageDefinition();
  formdef::TGorv2FormulDesign* design = GraphicsDefs();
  // The design needs no test of its own: without it there are no field definitions either.
  if (fields == nullptr || page == nullptr)
    return;
  for (qsizetype i = 0; i < fields->Count(); ++i) {
    formdef::TGorv2FieldDefinition* field = fields->FieldDefinition(i);
    TPoints points;
    bool exists = false;
    // Passes over fields without points on this page and those that already have a rectangle here.
    if (!FindPointsForDataField(field, points, false, exists) || exists)
      continue;
    auto* rectangle = new formdef::TGorv2FieldRectangle(design);
    rectangle->SetState(rectangle->State() | formdef::TGorv2BasicGraphState::bgs_noSave);
    rectangle->SetXY(formdef::RectToPolygon(formdef::PointsBoundsRect(points), false));
    // The ID has to be set before the field takes it, since the field refers to the rectangle by
    // ID alone.
    rectangle->SetID(design->NewID());
    rectangle->SetFieldSymbol(field->Symbol());
    field->AddGraphicElementID(rectangle->ID(), true);
    page->AddElement(rectangle);
  }
}

void AppendPageLayers(formdef::TGorv2FigureDefinition& APage, QStringList& ALayers) {
  for (int32_t i = 0; i < APage.ElementCount(); ++i) {
    const auto* element = dynamic_cast<formdef::TGorv2GraphicElement*>(APage.GetElements(i));
    // The null test sits in the loop condition, so elements that are not graphic elements are
    // skipped without a separate branch.
    for (qsizetype j = 0; element != nullptr && j < element->AttributeCount(); ++j) {
      const auto* layer = dynamic_cast<const formdef::TGorv2CustomLayer*>(element->Attributes(j));
      if (layer != nullptr && !ALayers.contains(LayerEntry(*layer)))
        ALayers.append(LayerEntry(*layer));
    }
  }
}

void TGorv2VCLCustomPagePanel::GetLayers(QStringList* ALayers) {
  platform::Assert(ALayers != nullptr, kUnit);
  // Does not make a painter just to list layers: a panel that has none yet adds nothing.
  formdef::TGorv2PageDefinition* page = PagePainter() == nullptr ? nullptr : PageDefinition();
  if (page != nullptr)
    AppendPageLayers(*page, *ALayers);
}

// Draws nothing itself: it records the page anew, asks the painter for the region of these
// elements and schedules an update of it. The later paintEvent hands that region to PaintPage,
// which limits the replay to it.
void TGorv2VCLCustomPagePanel::RepaintElements(const formdef::TGorv2BasicGraphList& AElements,
                                               bool ATransform) {
  formdef::TGorv2PagePainter* painter = PagePainter();
  if (painter == nullptr)
    return;
  painter->Update();
  TPanelCanvas canvas(this);
  painter->CreateMetaFile(canvas.Canvas(), FVisibleLayersSymbols, FFormulDataID);
  const TRect client = ClientRect();
  painter->SetDXY(PageOffset(client, painter->GetRect(this, painter->Scale()), FMarginX, FMarginY));
  // Without ATransform the loop does not run and the elements keep their state. The flag is
  // cleared before the region is requested below.
  for (qsizetype i = 0; i < AElements.Count() && ATransform; ++i) {
    formdef::TGorv2BasicGraph* element = AElements.Items(i);
    element->SetState(
        element->State().setFlag(formdef::TGorv2BasicGraphState::bgs_transform, false));
  }
  const QRegion region =
      painter->CreateRegionByElements(canvas.Canvas(), FVisibleLayersSymbols, &AElements);
  if (region.isEmpty())
    return;
  // Keeps the update inside the frame; QRect's second corner is inclusive, hence the -1.
  const QRegion clipped = region.intersected(
      QRect(QPoint(client.Left, client.Top), QPoint(client.Right - 1, client.Bottom - 1)));
  update(clipped);
}

void TGorv2VCLCustomPagePanel::RepaintElements(const QList<int32_t>& AElementIDs, bool ATransform) {
  formdef::TGorv2PageDefinition* page = PageDefinition();
  if (page == nullptr)
    return;
  formdef::TGorv2BasicGraphList elements;
  for (const int32_t id : AElementIDs)
    if (formdef::TGorv2BasicGraph* element = page->ElementByID(id))
      elements.Add(element);
  // IDs not on this page were skipped; if none is left, the page is not recorded again for
  // nothing.
  if (elements.Count() > 0)
    RepaintElements(elements, ATransform);
}

QSize TGorv2VCLCustomPagePanel::sizeHint() const {
  return size();
}

void TGorv2VCLCustomPagePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Skips the refit for a resize made by AdjustPanelSize. The counter is set to zero and not
  // counted down, so one event settles several such resizes and the next one fits again.
  if (DisableAdjustPage != 0)
    DisableAdjustPage = 0;
  else
    AdjustPage();
}

void TGorv2VCLCustomPagePanel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), FColor);
  if (FFrameWidth > 0) {
    painter.setPen(QPen(palette().color(QPalette::Mid), FFrameWidth));
    // The pen is centred on its line, so the rectangle is drawn half a pen inside. For a frame of
    // 3 the insets are 1 at left and top and 2 at right and bottom, which keeps the stroke within
    // the widget.
    painter.drawRect(rect().adjusted(FFrameWidth / 2, FFrameWidth / 2, -(FFrameWidth + 1) / 2,
                                     -(FFrameWidth + 1) / 2));
  }
  // A hidden panel paints its page only when it is marked for the printer.
  if (!FToPrinter && !isVisible())
    return;
  UpdatePagePainter();
  if (PagePainter() == nullptr)
    return;
  // The size has just changed under this painter, so the page is left to the repaint scheduled
  // here; by then the size should match and drawing goes on.
  if (AdjustPanelSize()) {
    update();
    return;
  }
  // The update region is what an element repaint or the system asked for.
  PaintPage(painter, event->region());
  PaintOver(painter);
}

// Needs an existing painter and a settled FDXY, both provided by paintEvent.
void TGorv2VCLCustomPagePanel::PaintPage(QPainter& APainter, const QRegion& ARegion) {
  const TRect client = ClientRect();
  APainter.setClipRect(
      QRect(QPoint(client.Left, client.Top), QPoint(client.Right - 1, client.Bottom - 1)));
  formdef::TGorv2PagePainter* painter = PagePainter();
  formdef::TGorv2CustomCanvas canvas(&APainter);
  painter->SetDXY(FDXY);
  painter->CreateMetaFile(canvas, FVisibleLayersSymbols, FFormulDataID);
  // With FNoPaintTransformOnly the page is still recorded above but not replayed to the screen.
  if (!FNoPaintTransformOnly)
    painter->Paint(canvas, {}, &ARegion);
  // Lifts the client clip again, so PaintOver can draw over the frame as well.
  APainter.setClipping(false);
}

}  // namespace blankor::print
