/*
 * Painting takes two steps: CreateMetaFile turns the page into a recording and Paint plays it, so
 * CreateMetaFile has to run first, and again after each Update. The setters for the view and the
 * correction set drop the recording together with the position corrections. Those corrections are
 * worked out on demand from the design's field bindings, and recording and region building share
 * the one list. The design is a plain pointer that Notification clears, while the page is held by
 * a counted reference.
 */
#include "formdef/painter/page_painter.h"

#include "formdef/corrections/field_corrections.h"
#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"
#include "formdef/fields/field_definition.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";

// The new length over the defined one, which counts one unit more.
double CorrectionFactor(int32_t newLength, int32_t definedLength) {
  // With a defined length of 99 the divisor is 100, so a new length of 150 gives 1.5. A defined
  // length of -1 would divide by zero and gives 1.0 instead.
  const int32_t divisor = definedLength + 1;
  return divisor == 0 ? 1.0 : double(newLength) / divisor;
}

// Scaling works from the origin, so the field's old corner is moved there first and the scaled
// points then go to the new corner.
void CorrectPoints(TPoints& points, const TCorrectPositionElement& correction) {
  OffsetPoints(points, -correction.OrgPosition);
  const TGorv2Scaler scaler(float(correction.ScaleWidth), float(correction.ScaleHeight));
  points = scaler.LogToPix(points);
  OffsetPoints(points, correction.NewPosition);
}

}  // namespace

TGorv2PagePainter::TGorv2PagePainter(TGorv2FormulDesign* ADesigner,
                                     TGorv2PageDefinition* APageDefinition)
    : FDesigner(ADesigner) {
  platform::Assert(ADesigner != nullptr, kUnit);
  platform::Assert(APageDefinition != nullptr, kUnit);
  ADesigner->FreeNotification(this);
  FPageDefinition.Reset(APageDefinition);
}

TGorv2PagePainter::~TGorv2PagePainter() {
  FCorrectPositionElementsList.Clear();
  FMetaGraphic.reset();
  if (FDesigner != nullptr)
    FDesigner->RemoveFreeNotification(this);
}

void TGorv2PagePainter::Notification(TGorv2BasicComponent* AComponent, TOperation Operation) {
  TGorv2BasicComponent::Notification(AComponent, Operation);
  // Without this the destructor would sign off from a design that is gone, and UpdateFieldsCorrect
  // would look up fields in it.
  if (Operation == TOperation::opRemove && AComponent == FDesigner)
    FDesigner = nullptr;
}

// An equal value keeps the recording. A changed one leaves none, so Paint fails its assertion
// until CreateMetaFile has run again; the rotation, scale and correction set setters do the same.
void TGorv2PagePainter::SetDXY(TPoint Value) {
  if (Value == R.FDXY)
    return;
  R.FDXY = Value;
  Update();
}

void TGorv2PagePainter::SetRotatePoint(TPoint Value) {
  if (Value == R.FRotatePoint)
    return;
  R.FRotatePoint = Value;
  Update();
}

void TGorv2PagePainter::SetRotateAngle(int32_t Value) {
  if (Value == R.FRotateAngle)
    return;
  R.FRotateAngle = Value;
  Update();
}

void TGorv2PagePainter::SetScale(TScaleXY Value) {
  if (Value == R.FScale)
    return;
  R.FScale = Value;
  Update();
}

void TGorv2PagePainter::SetFieldsCorrectID(const QString& Value) {
  if (Value == FFieldsCorrectID)
    return;
  FFieldsCorrectID = Value;
  // Update has to come first: UpdateFieldsCorrect leaves a list with entries as it is, so the old
  // set's corrections would stay.
  Update();
  UpdateFieldsCorrect();
}

// Null is accepted here, but CreateMetaFile and the rectangle methods then fail their assertion.
void TGorv2PagePainter::SetPageDefinition(TGorv2PageDefinition* Value) {
  FPageDefinition.Reset(Value);
}

void TGorv2PagePainter::Update() {
  FMetaGraphic.reset();
  FCorrectPositionElementsList.Clear();
}

// The elements bound to one field are measured together and get the same scale and corners, so the
// group moves and stretches as one. Fields that the set does not mention add nothing. Entries last
// until Update, while an empty result is worked out again at the next call.
void TGorv2PagePainter::UpdateFieldsCorrect() {
  if (FCorrectPositionElementsList.Count() > 0 || FFieldsCorrectID.isEmpty() ||
      FDesigner == nullptr)
    return;
  const TGorv2CustomFieldsCorrect* set = FDesigner->FieldsCorrectByID(FFieldsCorrectID);
  TGorv2DataFieldsDefinitions* fields = FDesigner->DataFieldsDefinitions();
  if (set == nullptr || fields == nullptr)
    return;
  const TPaintParams noParams;
  for (qsizetype i = 0; i < fields->Count(); ++i) {
    const TGorv2FieldDefinition& field = *fields->FieldDefinition(i);
    const TGorv2CustomFieldCorrect* correct = set->FieldCorrectByFieldSymbol(field.Symbol());
    if (correct == nullptr)
      continue;
    QList<TGorv2BasicGraph*> elements;
    TRect defined;
    for (int32_t j = 0; j < field.GraphicElementCount(); ++j) {
      TGorv2BasicGraph* element = FDesigner->GetElementByID(field.GetGraphicElementID(j));
      if (element == nullptr)
        continue;
      const TRect rect = element->GetRect(noParams, false);
      // The first element sets the rectangle, so the default one never enters the union: elements
      // at 10..50 and 40..90 give 10..90.
      defined = elements.isEmpty() ? rect : UnionRect(defined, rect);
      elements.append(element);
    }
    const TRect& rectNew = correct->RectNew();
    const double scaleWidth =
        CorrectionFactor(rectNew.Right - rectNew.Left, defined.Right - defined.Left);
    const double scaleHeight =
        CorrectionFactor(rectNew.Bottom - rectNew.Top, defined.Bottom - defined.Top);
    // Adds nothing when no bound element was found, so factors taken from the default rectangle go
    // unused.
    for (const TGorv2BasicGraph* element : elements) {
      auto* position = new TCorrectPositionElement;
      position->SetID(element->ID());
      position->ScaleWidth = scaleWidth;
      position->ScaleHeight = scaleHeight;
      position->OrgPosition = TPoint(defined.Left, defined.Top);
      position->NewPosition = TPoint(rectNew.Left, rectNew.Top);
      FCorrectPositionElementsList.Add(position);
    }
  }
}

std::unique_ptr<TGorv2Scaler> TGorv2PagePainter::CreateScaler(const QPaintDevice* ACanvas) const {
  return std::make_unique<TGorv2Scaler>(float(R.FScale.scaleX), float(R.FScale.scaleY), ACanvas);
}

void TGorv2PagePainter::CreateMetaFile(TGorv2CustomCanvas& ACanvas, const QString& ALayersSymbols,
                                       const QString& AFormulDataID) {
  platform::Assert(FPageDefinition.get() != nullptr, kUnit);
  // Reuse ignores AFormulDataID, so the texts of another document need an Update first.
  if (FMetaGraphic) {
    FMetaGraphic->SetCanvas(&ACanvas);
    FMetaGraphic->SetPosition(0);
  } else {
    FMetaGraphic = std::make_unique<TGorv2MetaGraphic>();
    FMetaGraphic->SetCanvas(&ACanvas);
    const std::unique_ptr<TGorv2Scaler> scaler = CreateScaler(ACanvas.Device());
    UpdateFieldsCorrect();
    TPaintParams params;
    params.MetaGraphic = FMetaGraphic.get();
    params.CorrectPositionsList =
        FCorrectPositionElementsList.Count() > 0 ? &FCorrectPositionElementsList : nullptr;
    params.Scaler = scaler.get();
    params.FormulDataID = AFormulDataID;
    // Together with the document ID this matches the design's key for temporary texts: document,
    // page painter and element.
    params.PanelID = ID();
    FPageDefinition->Paint(params);
  }
  // Layers are set anew on each call, apart from the recording, so one recording can be shown with
  // different layers: "A,B" makes those two active.
  FMetaGraphic->ClearLayers();
  platform::TStringList layers;
  layers.SetCommaText(ALayersSymbols);
  for (qsizetype i = 0; i < layers.Count(); ++i)
    FMetaGraphic->AddActiveLayer(layers.Strings(i));
  FMetaGraphic->SetCanvas(nullptr);
}

void TGorv2PagePainter::Paint(TGorv2CustomCanvas& ACanvas, const QString&,
                              const QRegion* ARGPaint) {
  platform::Assert(FMetaGraphic != nullptr, kUnit, u"page played before it was recorded");
  // Store and restore are paired on both ways out, so the caller's canvas gets its transform back
  // even when the replay throws.
  ACanvas.TransformStore();
  ACanvas.SetBkMode(TRANSPARENT);
  ACanvas.SetTransform(R.FScale, R.FRotateAngle, R.FDXY);
  FMetaGraphic->SetOldTransform({R.FDXY, R.FRotateAngle, R.FScale});
  FMetaGraphic->SetCanvas(&ACanvas);
  try {
    FMetaGraphic->Play(ARGPaint);
  } catch (...) {
    FMetaGraphic->SetCanvas(nullptr);
    ACanvas.TransformRestore();
    throw;
  }
  FMetaGraphic->SetCanvas(nullptr);
  ACanvas.TransformRestore();
}

TPoints TGorv2PagePainter::PageOutline(bool ATransform) {
  platform::Assert(FPageDefinition.get() != nullptr, kUnit);
  TPoints points = FPageDefinition->GetPoints(TPaintParams(), true, false);
  // The angle counts 3600 to the turn, so 7200 leaves the outline alone and 900 turns it by a
  // quarter.
  if (ATransform && R.FRotateAngle % 3600 != 0)
    RotatePoints(points, R.FRotatePoint, R.FRotateAngle);
  return points;
}

// The painter's own scale and offset play no part here. The bounds are taken after the turn, so a
// turned page gets the upright rectangle around it.
TRect TGorv2PagePainter::GetRect(const QPaintDevice* ACanvas, TScaleXY AScale) {
  platform::Assert(ACanvas != nullptr, kUnit);
  const TGorv2Scaler scaler(float(AScale.scaleX), float(AScale.scaleY), ACanvas);
  return scaler.LogToPix(PointsBoundsRect(PageOutline(true)));
}

TRect TGorv2PagePainter::GetRectLog(bool ATransform) {
  return PointsBoundsRect(PageOutline(ATransform));
}

QRegion TGorv2PagePainter::CreateRegionByElements(TGorv2CustomCanvas& ACanvas, const QString&,
                                                  const TGorv2BasicGraphList* AElements) {
  QRegion result;
  if (AElements == nullptr || AElements->Count() == 0)
    return result;
  const std::unique_ptr<TGorv2Scaler> scaler = CreateScaler(ACanvas.Device());
  UpdateFieldsCorrect();
  TPaintParams params;
  params.MetaGraphic = FMetaGraphic.get();
  params.CorrectPositionsList =
      FCorrectPositionElementsList.Count() > 0 ? &FCorrectPositionElementsList : nullptr;
  params.Scaler = scaler.get();
  for (qsizetype i = 0; i < AElements->Count(); ++i) {
    auto* element = dynamic_cast<TGorv2GraphicElement*>(AElements->Items(i));
    if (element == nullptr)
      continue;
    TPoints points = element->GetPoints(params, true, true);
    const auto* correction = dynamic_cast<const TCorrectPositionElement*>(
        FCorrectPositionElementsList.ItemByID(element->ID()));
    if (correction != nullptr)
      CorrectPoints(points, *correction);
    // The turn is made in logical units, but FDXY is in device units, so the offset comes after
    // the scaling. Added earlier it would be scaled too: at 200 per cent an offset of 10 would
    // count as 20.
    if (R.FRotateAngle != 0)
      RotatePoints(points, R.FRotatePoint, R.FRotateAngle);
    points = scaler->LogToPix(points);
    OffsetPoints(points, R.FDXY);
    result = result.united(TGorv2CustomCanvas::CreatePolygonRgn(points));
  }
  return result;
}

}  // namespace blankor::formdef
