/*
 * Turns the document editor into a marker for placing fields: the opened editor is disabled and
 * blinks over the field's rectangle instead of taking text. OpenEdit lets the base class open the
 * editor, then records the field and panel and places the marker, at the corrected rectangle if
 * the set has one for the field's symbol. CloseEdit drops that state, stops the timer and rebuilds
 * the outlines from the correction set. The outlines are design elements registered with the field
 * by ID, so a later pass finds them again and moves or removes them.
 */
#include "print/views/correct_position_editor.h"

#include <vector>

#include "core/app/guarded_connect.h"
#include "formdef/drawing/display_list.h"
#include "formdef/fields/field_definition.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"
#include "print/views/custom_edit.h"

namespace blankor::print {

using formdef::TGorv2FieldDefinition;
using formdef::TGorv2FormulDesign;

namespace {

constexpr QStringView kUnit = u"UGorv2VCLFormulsViewers";
// The bytes run blue, green, red here, so aqua is 0xFFFF00, while the QColor marker below lists
// red first as 00, FF, FF.
constexpr formdef::TColor kAqua = 0xFFFF00;
const QColor kLimeMarker(0x00, 0xFF, 0x00);
const QColor kGreenMarker(0x00, 0x80, 0x00);
const QColor kAquaMarker(0x00, 0xFF, 0xFF);
const QColor kBlueMarker(0x00, 0x00, 0xFF);

// Five points, the last repeating the first, so that the contour is closed.
formdef::TPoints ClosedRect(const formdef::TRect& R) {
  return {
      {R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}, {R.Left, R.Top}};
}

template <class T>
T* AttributeOf(formdef::TGorv2GraphicElement& Element) {
  for (qsizetype i = 0; i < Element.AttributeCount(); ++i)
    if (auto* attribute = dynamic_cast<T*>(Element.Attributes(i)))
      return attribute;
  return nullptr;
}

}  // namespace

void TGorv2CorrectFieldRectangle::Paint(const formdef::TPaintParams& APaintParams) {
  RequireDisplayList(APaintParams);
  // While one of the field rectangle's own frames is showing, the inherited painting takes over
  // and the aqua outline is left out.
  if (VisibleMouseFrame() || VisibleCalcFrame() || VisibleDataRequiredFrame()) {
    TGorv2FieldRectangle::Paint(APaintParams);
    return;
  }
  if (!Transform(APaintParams) || !CheckPaint(APaintParams))
    return;
  // Brush and pen are overridden on every paint, before TransformAttributes and PaintAttributes
  // use them, so other colours set on the element do not show.
  if (auto* brush = AttributeOf<formdef::TGorv2Brush>(*this)) {
    brush->SetStyle(formdef::TBrushStyle::bsSolid);
    brush->SetColor(kAqua);
  }
  if (auto* pen = AttributeOf<formdef::TGorv2Pen>(*this)) {
    pen->SetStyle(formdef::TGorv2PenStyle::psSolid);
    pen->SetColor(kAqua);
  }
  TransformAttributes(APaintParams);
  PaintAttributes(APaintParams);
  formdef::TGorv2MetaGraphic& displayList = *APaintParams.MetaGraphic;
  // As the field rectangle's frames: ANDed with the page, so that the
  // field's text stays readable.
  displayList.UseROP(formdef::R2_MASKPENNOT);
  // The mode gives pen AND NOT page, so one pass alone would invert the page; the second pass
  // turns that into pen AND page. White under aqua goes to black and then to aqua, and black text
  // goes to aqua and then back to black.
  displayList.Polygon(XY());
  displayList.Polygon(XY());
  // The mode belongs to the shared display list, so it is put back for whatever is drawn next.
  displayList.UseROP(formdef::R2_COPYPEN);
}

formdef::TGorv2BasicGraph* TGorv2CorrectFieldRectangle::NewInstance(
    TGorv2FormulDesign* ADesigner) const {
  return new TGorv2CorrectFieldRectangle(ADesigner);
}

TGorv2VCLCustomFieldsCorrectPositionEditor::TGorv2VCLCustomFieldsCorrectPositionEditor(
    QWidget* AOwner)
    : TGorv2VCLCustomDocumentsEditor(AOwner) {
  // The timer is only set up here; OpenEdit starts it and CloseEdit stops it, so the marker
  // changes colour once a second while a field is open.
  FBlinkTimer.setInterval(1000);
  core::GuardedConnect(&FBlinkTimer, &QTimer::timeout, this, [this] { Blink(); });
}

TGorv2VCLCustomFieldsCorrectPositionEditor::~TGorv2VCLCustomFieldsCorrectPositionEditor() = default;

formdef::TGorv2CustomFieldCorrect* TGorv2VCLCustomFieldsCorrectPositionEditor::GetFieldCorrect(
    bool ACreate) {
  if (!FFieldsCorrect || FEditField == nullptr)
    return nullptr;
  formdef::TGorv2CustomFieldCorrect* correct =
      FFieldsCorrect->FieldCorrectByFieldSymbol(FEditField->Symbol());
  // A new correction gets the field's symbol before it joins the set, because the symbol is the
  // key by which later lookups find it.
  if (correct == nullptr && ACreate) {
    correct = new formdef::TGorv2FieldCorrect;
    correct->SetFieldSymbol(FEditField->Symbol());
    FFieldsCorrect->Add(correct);
  }
  return correct;
}

void TGorv2VCLCustomFieldsCorrectPositionEditor::UpdateOutlines(
    TGorv2FormulDesign& ADesign, TGorv2FieldDefinition& AField) const {
  const formdef::TGorv2CustomFieldCorrect* correct =
      FFieldsCorrect ? FFieldsCorrect->FieldCorrectByFieldSymbol(AField.Symbol()) : nullptr;
  formdef::TGorv2BasicGraph* parent = nullptr;
  bool outlined = false;
  // The IDs are copied first because the loop below removes IDs from the field's own list.
  std::vector<int32_t> ids;
  for (const formdef::TRGraphicElementsID& entry : AField.GraphicElementsID())
    ids.push_back(entry.ID);
  for (int32_t id : ids) {
    formdef::TGorv2BasicGraph* element = ADesign.GetElementByID(id);
    if (element == nullptr)
      continue;
    // Ends up as the parent of the last element found; a new outline is put on that page.
    parent = element->GetParentElement();
    auto* outline = dynamic_cast<TGorv2CorrectFieldRectangle*>(element);
    if (outline == nullptr)
      continue;
    // With a correction, an outline already there is moved to the new rectangle; without one, its
    // ID leaves the field and the element leaves its parent.
    if (correct != nullptr) {
      outline->SetState(formdef::TGorv2BasicGraphState::bgs_noSave);
      outline->SetXY(ClosedRect(correct->RectNew()));
      outlined = true;
    } else {
      AField.GraphicElementIDRemove(id);
      if (parent != nullptr)
        parent->ElementRemove(outline);
    }
  }
  auto* page = dynamic_cast<formdef::TGorv2FigureDefinition*>(parent);
  // Nothing is added when there is no correction, when an outline was already moved, or when the
  // field has no element lying directly on a page.
  if (correct == nullptr || outlined || page == nullptr)
    return;
  auto* outline = new TGorv2CorrectFieldRectangle(&ADesign);
  outline->SetState(formdef::TGorv2BasicGraphState::bgs_noSave);
  outline->SetXY(ClosedRect(correct->RectNew()));
  // The ID must be set before the field records it, since the next pass reaches the outline
  // through that ID.
  outline->SetID(ADesign.NewID());
  page->AddElement(outline);
  AField.AddGraphicElementID(outline->ID(), true);
}

void TGorv2VCLCustomFieldsCorrectPositionEditor::UpdateFieldsCorrect() {
  if (Formuls() == nullptr)
    return;
  // Only the design elements change here; CloseEdit repaints afterwards.
  for (qsizetype i = 0; i < Formuls()->FormulDefCount(); ++i) {
    TGorv2FormulDesign* design = Formuls()->GetFormulDef(i)->FormulDesign();
    formdef::TGorv2DataFieldsDefinitions* fields =
        design != nullptr ? design->DataFieldsDefinitions() : nullptr;
    for (qsizetype f = 0; fields != nullptr && f < fields->Count(); ++f)
      UpdateOutlines(*design, *fields->FieldDefinition(f));
  }
}

QColor TGorv2VCLCustomFieldsCorrectPositionEditor::MarkerColor() const {
  return Editor() != nullptr ? Editor()->Color() : QColor();
}

void TGorv2VCLCustomFieldsCorrectPositionEditor::SetMarkerColor(const QColor& AColor) {
  // Both colours are set because the editor switches between them on gaining and losing focus;
  // setting one would let a focus change undo the marker's colour.
  Editor()->SetColor(AColor);
  Editor()->SetColorEdit(AColor);
}

void TGorv2VCLCustomFieldsCorrectPositionEditor::Blink() {
  if (Editor() == nullptr)
    return;
  const QColor now = MarkerColor();
  // Each pair blinks within itself, so lime goes to green and back without turning into aqua or
  // blue. A colour outside both pairs is left alone.
  const std::pair<QColor, QColor> pairs[] = {{kGreenMarker, kLimeMarker},
                                             {kBlueMarker, kAquaMarker}};
  for (const auto& [dark, light] : pairs) {
    if (now == dark || now == light) {
      SetMarkerColor(now == dark ? light : dark);
      return;
    }
  }
}

bool TGorv2VCLCustomFieldsCorrectPositionEditor::OpenEdit(TGorv2VCLCustomPagePanel* APanel,
                                                          TGorv2FieldDefinition* AField,
                                                          bool AByMouse) {
  // The panel is resolved here and not left to the base class, because it is also needed below for
  // FEditPanel and the opening event.
  TGorv2VCLCustomPagePanel* panel =
      APanel != nullptr || AField == nullptr ? APanel : PanelOfField(*AField);
  // The marker is placed and coloured before the owner hears of it.
  TEditOpenEvent opened = std::exchange(OnEditOpen, nullptr);
  // The base call runs this class's CloseEdit, which clears FEditField and FEditPanel, so both are
  // set after it. Until then UpdateEditorPosition returns early, and the marker is placed by the
  // call further down.
  const bool result = TGorv2VCLCustomDocumentsEditor::OpenEdit(panel, AField, AByMouse);
  if (result && Editor() != nullptr) {
    FBlinkTimer.start();
    Editor()->SetFrameWidth(0);
    SetMarkerColor(kLimeMarker);
  }
  OnEditOpen = std::move(opened);
  if (!result) {
    FEditField = nullptr;
    return false;
  }
  FEditField = AField;
  FEditPanel = panel;
  UpdateEditorPosition(panel);
  if (OnEditOpen)
    OnEditOpen(this, panel, AField);
  return true;
}

void TGorv2VCLCustomFieldsCorrectPositionEditor::UpdateEditorPosition(
    TGorv2VCLCustomPagePanel* APanel) {
  TGorv2VCLCustomPagePanel* panel = APanel != nullptr ? APanel : FEditPanel.data();
  platform::Assert(panel != nullptr, kUnit);
  if (Editor() == nullptr || FEditField == nullptr)
    return;
  // A disabled widget gets no keys or mouse input from Qt, so the field's text cannot be changed
  // through the marker.
  Editor()->setEnabled(false);
  Editor()->SetFrameWidth(0);
  formdef::TPoints points;
  bool exists = false;
  panel->FindPointsForDataField(FEditField, points, false, exists);
  const formdef::TRect own =
      points.isEmpty() ? formdef::TRect{} : formdef::PointsBoundsRect(points);
  const formdef::TGorv2CustomFieldCorrect* correct = GetFieldCorrect(false);
  const formdef::TRect shown = correct != nullptr ? correct->RectNew() : own;
  // A correction whose rectangle equals the defined one counts as no move: the marker stays lime
  // and sizes itself automatically. The colour chosen here also decides which pair Blink
  // alternates.
  const bool atOwnPlace = shown == own;
  SetMarkerColor(atOwnPlace ? kLimeMarker : kAquaMarker);
  PlaceEditor(*panel, shown, atOwnPlace);
}

bool TGorv2VCLCustomFieldsCorrectPositionEditor::CloseEdit() {
  // OpenEdit comes through here too, so opening another field also brings the outlines in line
  // with the set before the new marker appears.
  FEditField = nullptr;
  FEditPanel = nullptr;
  FBlinkTimer.stop();
  const bool result = TGorv2VCLCustomDocumentsEditor::CloseEdit();
  UpdateFieldsCorrect();
  RepaintAll();
  return result;
}

void TGorv2VCLCustomFieldsCorrectPositionEditor::UpdatePanels() {
  TGorv2VCLCustomDocumentsEditor::UpdatePanels();
  UpdateFieldsCorrect();
}

}  // namespace blankor::print
