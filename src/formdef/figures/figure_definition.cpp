/*
 * Loads figures and pages from XML and paints, measures, moves and searches them by passing each
 * request on to their elements. Loading works with lists shared through the design: attributes
 * become current as they are read, and each element takes those current at its place in the XML.
 * Painting may put a corrected copy in an element's place for one pass. A page keeps its computed
 * points and rectangle for later calls, and a clone page answers from the source page it refers
 * to.
 */
#include "formdef/figures/figure_definition.h"

#include <memory>

#include "formdef/corrections/field_corrections.h"
#include "formdef/drawing/scaler.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";
constexpr int kMaxFigureDepth = 8;

// Expects rectangles with ordered edges: 0,0,10,10 and 5,-2,8,20 give 0,-2,10,20.
TRect United(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// Needs two points, left-top first and right-bottom second, the order in which the page's GetRect
// stores them.
TRect RectOfCorners(const TPoints& points) {
  return {points[0].x(), points[0].y(), points[1].x(), points[1].y()};
}

// Places a new graphic attribute the way the reader makes attributes
// current: one already known by its ID becomes current again instead.
void PlaceAttribute(TGorv2FormulDesign& design, std::unique_ptr<TGorv2Basic> object) {
  // The cast is unchecked; LoadChild has tested the type before calling. ID 0 means no ID, so such
  // an attribute is not looked up and is added as a new one.
  auto* attribute = static_cast<TGorv2GraphicAttribute*>(object.get());
  TGorv2BasicGraph* known =
      attribute->ID() != 0 ? design.AttributesList().ItemByID(attribute->ID()) : nullptr;
  if (known != nullptr) {
    // The object just read is destroyed on return, and elements that follow share the attribute
    // already in the design.
    design.ActualAttributes().Add(known);
    return;
  }
  design.AttributesList().Add(attribute);
  object.release();
  design.ActualAttributes().Add(attribute);
}

}  // namespace

// --- TGorv2FigureDefinition ---

void TGorv2FigureDefinition::Clear() {
  TGorv2BasicGraph::Clear();
  // The elements are cleared in place and not taken out of the list here.
  for (qsizetype i = 0; i < FElements.Count(); ++i)
    FElements.Items(i)->Clear();
}

bool TGorv2FigureDefinition::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  // LoadChild dereferences the design for each child, so the figure must belong to one before
  // loading.
  platform::Assert(FormulDesign() != nullptr, kUnit);
  for (const TGorv2XMLNode& child : ActualNode.ChildElements())
    LoadChild(XMLParser, child);
  const QString id = QStringLiteral("ID");
  // Without the attribute the present ID stays; text that is no number sets 0.
  if (ActualNode.HasAttribute(id))
    SetID(ActualNode.Attribute(id).toInt());
  return true;
}

// Sorts a child by its run-time type: a figure goes to the design's figure list and not among this
// figure's elements, a graphic element is added here, an attribute becomes current, and anything
// else is reported and destroyed.
void TGorv2FigureDefinition::LoadChild(TGorv2XMLParser& XMLParser, TGorv2XMLNode child) {
  const QString name = child.NodeName();
  TGorv2FormulDesign& design = *FormulDesign();
  bool loaded = false;  // a figure keeps what it could read of an element
  std::unique_ptr<TGorv2Basic> object = LoadChildObject(*this, &design, XMLParser, child, loaded);
  if (!object)
    return;
  if (auto* figure = dynamic_cast<TGorv2FigureDefinition*>(object.get())) {
    design.FigureDefsList().Add(figure);
    object.release();
  } else if (auto* element = dynamic_cast<TGorv2GraphicElement*>(object.get())) {
    // A negative position, such as the -1 of a clone page without a source, means the element was
    // not taken, so it is still owned here and is destroyed.
    if (AddElement(element) < 0)
      return;
    object.release();
    // The order in the XML matters: for attribute A, element 1, attribute B, element 2, the first
    // element does not get B.
    const TGorv2ActualAttributesList& current = design.ActualAttributes();
    for (qsizetype i = 0; i < current.Count(); ++i)
      element->AddAttribute(static_cast<TGorv2GraphicAttribute*>(current.Items(i)));
  } else if (dynamic_cast<TGorv2GraphicAttribute*>(object.get()) != nullptr) {
    PlaceAttribute(design, std::move(object));
  } else {
    AddErr(QStringLiteral("Niewłaściwe miejsce elementu %1.").arg(name));
  }
}

void TGorv2FigureDefinition::SetElements(int32_t Index, TGorv2BasicGraph* Value) {
  FElements.SetItems(Index, Value);
}

TGorv2BasicGraph* TGorv2FigureDefinition::GetElements(int32_t Index) const {
  return FElements.Items(Index);
}

// Paint asks this after updating the figure's own text; false would leave the elements unpainted.
bool TGorv2FigureDefinition::CheckPaint(const TPaintParams&) {
  return true;
}

TGorv2BasicGraph* TGorv2FigureDefinition::ElementByID(int32_t AID) const {
  // The figure's own elements come before nested ones, so with a repeated ID an own element wins
  // even if it stands later in the list than the one holding the match.
  if (TGorv2BasicGraph* own = FElements.ItemByID(AID))
    return own;
  for (qsizetype i = 0; i < FElements.Count(); ++i) {
    if (TGorv2BasicGraph* nested = FElements.Items(i)->ElementByID(AID))
      return nested;
  }
  return nullptr;
}

int32_t TGorv2FigureDefinition::ElementCount() const {
  return static_cast<int32_t>(FElements.Count());
}

bool TGorv2FigureDefinition::ElementRemove(TGorv2BasicGraph* AElement) {
  return AElement != nullptr && FElements.Remove(AElement) >= 0;
}

// With false the caller gets this very figure, and changes to the result change the original. With
// true the elements are duplicated as well, so the copy can be moved or scaled on its own.
TGorv2BasicGraph* TGorv2FigureDefinition::GetDuplicate(bool ACopy) {
  if (!ACopy)
    return this;
  auto* copy = static_cast<TGorv2FigureDefinition*>(TGorv2BasicGraph::GetDuplicate(true));
  for (int32_t i = 0; i < ElementCount(); ++i)
    copy->AddElement(GetElements(i)->GetDuplicate(true));
  return copy;
}

TPoints TGorv2FigureDefinition::GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                                          bool AOnlyRect) {
  TPoints points;
  for (int32_t i = 0; i < ElementCount(); ++i)
    points += GetElements(i)->GetPoints(APaintParams, AUseTransformate, AOnlyRect);
  return points;
}

TRect TGorv2FigureDefinition::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  TRect result;
  // Keeps the initial result out of the union: if it were all zeros, a single element at
  // 10,10,20,20 would give 0,0,20,20. Empty rectangles are passed over for the same reason.
  bool found = false;
  for (int32_t i = 0; i < ElementCount(); ++i) {
    const TRect rect = GetElements(i)->GetRect(APaintParams, AUseTransformate);
    if (rect.IsEmpty())
      continue;
    result = found ? United(result, rect) : rect;
    found = true;
  }
  return result;
}

int32_t TGorv2FigureDefinition::IndexOfElement(const TGorv2BasicGraph* AElement) const {
  return static_cast<int32_t>(FElements.IndexOf(AElement));
}

void TGorv2FigureDefinition::MovePosition(TPoint DXY) {
  for (qsizetype i = 0; i < FElements.Count(); ++i)
    FElements.Items(i)->MovePosition(DXY);
}

void TGorv2FigureDefinition::Paint(const TPaintParams& APaintParams) {
  UpdateTextAndParam(APaintParams);
  if (!CheckPaint(APaintParams))
    return;
  for (int32_t i = 0; i < ElementCount(); ++i) {
    TGorv2BasicGraph* element = GetElements(i);
    element->UpdateTextAndParam(APaintParams);
    const TGorv2IDBasic* entry = APaintParams.CorrectPositionsList != nullptr && element->ID() != 0
                                     ? APaintParams.CorrectPositionsList->ItemByID(element->ID())
                                     : nullptr;
    // The cast of null gives null, so an element without an ID, a missing list, a missing entry
    // and an entry of another type all lead to plain painting.
    const auto* correction = dynamic_cast<const TCorrectPositionElement*>(entry);
    if (correction == nullptr)
      element->Paint(APaintParams);
    else
      PaintCorrected(*element, *correction, APaintParams);
  }
}

void TGorv2FigureDefinition::PaintCorrected(TGorv2BasicGraph& AElement,
                                            const TCorrectPositionElement& ACorrection,
                                            const TPaintParams& APaintParams) {
  // The correction is applied to a full copy because moving and scaling change the object itself;
  // on the original they would add up with each paint. The reference holds the copy until painting
  // is done.
  const TCountedRef<TGorv2BasicGraph> copy(AElement.GetDuplicate(true));
  copy->SetID(AElement.ID());
  copy->UpdateTextAndParam(APaintParams);
  // A correction of one dimension still has its other factor applied.
  if (ACorrection.ScaleWidth == 1.0 && ACorrection.ScaleHeight == 1.0) {
    // Only the difference is applied: from 100,50 to 120,40 the copy moves by 20,-10.
    copy->MovePosition(ACorrection.NewPosition - ACorrection.OrgPosition);
  } else {
    // The original position is brought to 0,0 first, so that scaling does not shift it. With
    // original position 100, new position 120 and factor 2, an edge at 130 goes to 30, then 60,
    // then 180.
    copy->MovePosition(-ACorrection.OrgPosition);
    const TGorv2Scaler scaler(float(ACorrection.ScaleWidth), float(ACorrection.ScaleHeight));
    copy->ScaleSize(scaler);
    copy->MovePosition(ACorrection.NewPosition);
  }
  copy->Paint(APaintParams);
}

void TGorv2FigureDefinition::Rotate(TPoint ARotatePoint, int32_t AAngle) {
  // All elements turn about the same point, which keeps their arrangement.
  for (qsizetype i = 0; i < FElements.Count(); ++i)
    FElements.Items(i)->Rotate(ARotatePoint, AAngle);
}

void TGorv2FigureDefinition::ScaleSize(const TGorv2Scaler& AScaler) {
  for (qsizetype i = 0; i < FElements.Count(); ++i)
    FElements.Items(i)->ScaleSize(AScaler);
}

int32_t TGorv2FigureDefinition::AddElement(TGorv2BasicGraph* AElement) {
  return static_cast<int32_t>(FElements.Add(AElement));
}

void TGorv2FigureDefinition::GetElementsByPoint(const TPaintParams& APaintParams, TPoint APoint,
                                                TGorv2BasicGraphList& AElements,
                                                bool ElementsWithIdOnly) {
  CollectByPoint(APaintParams, APoint, AElements, ElementsWithIdOnly, 0);
}

// A figure reached through its own repeat would be searched without end.
void TGorv2FigureDefinition::CollectByPoint(const TPaintParams& APaintParams, TPoint APoint,
                                            TGorv2BasicGraphList& AElements,
                                            bool ElementsWithIdOnly, int depth) {
  // The first call has depth 0, so nine levels are searched at most.
  if (depth > kMaxFigureDepth)
    return;
  for (int32_t i = 0; i < ElementCount(); ++i) {
    TGorv2BasicGraph* element = GetElements(i);
    // An element that is passed over takes its children with it: they are not tested.
    if ((ElementsWithIdOnly && element->ID() == 0) || !element->PtIn(APaintParams, APoint))
      continue;
    // An element comes before its children in the answer.
    AElements.Add(element);
    for (int32_t j = 0; j < element->ElementCount(); ++j) {
      TGorv2BasicGraph* child = element->GetElements(j);
      if (child == nullptr)
        continue;
      // A child figure is not added itself; its elements are tested one by one, a level deeper.
      if (auto* figure = dynamic_cast<TGorv2FigureDefinition*>(child))
        figure->CollectByPoint(APaintParams, APoint, AElements, ElementsWithIdOnly, depth + 1);
      else if (child->PtIn(APaintParams, APoint))
        AElements.Add(child);
    }
  }
}

TGorv2BasicGraph* TGorv2FigureDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2FigureDefinition(ADesigner);
}

// --- TGorv2PageDefinition ---

TGorv2BasicGraph* TGorv2PageDefinition::GetDuplicate(bool ACopy) {
  // The page is duplicated whatever ACopy says; the flag reaches only the elements. With false, an
  // element that is a plain figure returns itself, and both pages then hold the same object.
  auto* copy = static_cast<TGorv2PageDefinition*>(TGorv2BasicGraph::GetDuplicate(true));
  for (int32_t i = 0; i < ElementCount(); ++i)
    copy->AddElement(GetElements(i)->GetDuplicate(ACopy));
  return copy;
}

TPoints TGorv2PageDefinition::GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                                        bool AOnlyRect) {
  // One buffer for each value of AOnlyRect. Once it is filled, the other arguments no longer
  // affect the answer; an empty result is computed again at the next call.
  TPoints& buffer = FPointsBuffer[AOnlyRect ? 1 : 0];
  if (buffer.isEmpty())
    buffer = TGorv2FigureDefinition::GetPoints(APaintParams, AUseTransformate, AOnlyRect);
  return buffer;
}

TRect TGorv2PageDefinition::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  if (FRectBuffer.size() >= 2)
    return RectOfCorners(FRectBuffer);
  const TRect rect = TGorv2FigureDefinition::GetRect(APaintParams, AUseTransformate);
  // Stored as two corners even when the rectangle is empty, so an empty page is measured only
  // once.
  FRectBuffer = {TPoint(rect.Left, rect.Top), TPoint(rect.Right, rect.Bottom)};
  return rect;
}

TGorv2BasicGraph* TGorv2PageDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2PageDefinition(ADesigner);
}

// --- TGorv2ClonePageDefinition ---

void TGorv2ClonePageDefinition::SetSourcePageDefinition(TGorv2PageDefinition* Value) {
  if (Value == FSourcePageDefinition.get())
    return;
  // A clone given as the source is replaced by its own source, so requests pass on in one step: if
  // A is a clone of P, setting A as the source of B gives B the page P.
  auto* clone = dynamic_cast<TGorv2ClonePageDefinition*>(Value);
  FSourcePageDefinition.Reset(clone != nullptr ? clone->SourcePageDefinition() : Value);
}

void TGorv2ClonePageDefinition::Clear() {
  // This clears the source page itself, so the change shows in each clone that refers to it.
  if (FSourcePageDefinition)
    FSourcePageDefinition->Clear();
}

TGorv2BasicGraph* TGorv2ClonePageDefinition::GetElements(int32_t Index) const {
  return FSourcePageDefinition ? FSourcePageDefinition->GetElements(Index) : nullptr;
}

TGorv2BasicGraph* TGorv2ClonePageDefinition::ElementByID(int32_t AID) const {
  return FSourcePageDefinition ? FSourcePageDefinition->ElementByID(AID) : nullptr;
}

int32_t TGorv2ClonePageDefinition::ElementCount() const {
  // Answering 0 without a source keeps loops over the elements away from the null of GetElements.
  return FSourcePageDefinition ? FSourcePageDefinition->ElementCount() : 0;
}

TGorv2BasicGraph* TGorv2ClonePageDefinition::GetDuplicate(bool ACopy) {
  auto* copy = static_cast<TGorv2ClonePageDefinition*>(TGorv2BasicGraph::GetDuplicate(true));
  if (FSourcePageDefinition)
    copy->SetSourcePageDefinition(
        static_cast<TGorv2PageDefinition*>(FSourcePageDefinition->GetDuplicate(ACopy)));
  return copy;
}

TPoints TGorv2ClonePageDefinition::GetPoints(const TPaintParams& APaintParams,
                                             bool AUseTransformate, bool) {
  return FSourcePageDefinition
             ? FSourcePageDefinition->GetPoints(APaintParams, AUseTransformate, false)
             : TPoints();
}

TRect TGorv2ClonePageDefinition::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  return FSourcePageDefinition ? FSourcePageDefinition->GetRect(APaintParams, AUseTransformate)
                               : TRect();
}

int32_t TGorv2ClonePageDefinition::AddElement(TGorv2BasicGraph* AElement) {
  // The element lands in the source page and so appears in its other clones too. The -1 tells the
  // caller that it still owns the element.
  return FSourcePageDefinition ? FSourcePageDefinition->AddElement(AElement) : -1;
}

TGorv2BasicGraph* TGorv2ClonePageDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2ClonePageDefinition(ADesigner);
}

}  // namespace blankor::formdef
