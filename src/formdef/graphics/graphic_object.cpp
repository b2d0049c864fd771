/*
 * Gives graphic objects their shared behaviour: ID and state, duplication, hit testing, field text
 * and reading from XML. LoadChildObject makes an object by its element name, hands it the design
 * and then loads it, so that an ID read on the way reaches the design through SetID. Later the
 * object asks that design for its field text and its parent. State flags record whether prepared
 * drawing records are fresh and whether a text lookup has already failed. The attribute base adds
 * empty geometry and the translation between parameter names and codes.
 */
#include "formdef/graphics/graphic_object.h"

#include <typeinfo>

#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";

// Left and top edges count as inside, right and bottom ones do not: for Left 0 and Right 100, x =
// 99 is in and x = 100 is out. Rectangles that share an edge therefore never both claim a point on
// it.
bool PtInRect(const TRect& rect, TPoint point) {
  return point.x() >= rect.Left && point.x() < rect.Right && point.y() >= rect.Top &&
         point.y() < rect.Bottom;
}

// The first item of the list that holds the element.
TGorv2BasicGraph* Holder(const TGorv2BasicGraphList& list, const TGorv2BasicGraph* element) {
  for (qsizetype i = 0; i < list.Count(); ++i) {
    if (list.Items(i)->IndexOfElement(element) >= 0)
      return list.Items(i);
  }
  return nullptr;
}

}  // namespace

std::optional<int32_t> ParamInteger(const QVariant& Value) {
  bool ok = false;
  const int32_t number = Value.toInt(&ok);
  return ok ? std::optional<int32_t>(number) : std::nullopt;
}

TPoints PointsFrom(const TVariants& values) {
  TPoints points;
  points.reserve(values.size() / 2);
  // The step is two whether or not the pair is usable, so a bad value cannot shift later pairs:
  // 10, 20, "x", 40, 50 gives just (10, 20).
  for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
    const std::optional<int32_t> x = ParamInteger(values[i]);
    const std::optional<int32_t> y = ParamInteger(values[i + 1]);
    if (x && y)
      points.append(TPoint(*x, *y));
  }
  return points;
}

TVariants PointValues(const TPoints& points) {
  TVariants values;
  values.reserve(points.size() * 2);
  for (const TPoint& point : points)
    values << point.x() << point.y();
  return values;
}

// --- TGorv2BasicGraph ---

bool TGorv2BasicGraph::AddParamValues(const QString& KeyName, const TVariants& Values) {
  bool result = false;
  // A parameter without values has nothing to set and is accepted under any name.
  if (Values.isEmpty()) {
    result = true;
  } else if (KeyName == u"ID") {
    const std::optional<int32_t> id = ParamInteger(Values.first());
    if (id)
      SetID(*id);
    result = id.has_value();
  }
  FState.setFlag(TGorv2BasicGraphState::bgs_transform, false);
  return result;
}

// The ID and the design stay as they are; just the state flags are reset, including the one that
// stops text lookups.
void TGorv2BasicGraph::Clear() {
  FState = {};
}

bool TGorv2BasicGraph::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                      bool& IsNull) const {
  ASymbol.clear();
  Values.clear();
  IsNull = false;
  if (Index != 0)
    return false;
  // ID 0 means no ID. IsNull tells this case apart from an index that has no parameter, since both
  // return false.
  if (ID() == 0) {
    IsNull = true;
    return false;
  }
  ASymbol = QStringLiteral("ID");
  Values.append(ID());
  return true;
}

// An object without a design keeps its ID unregistered, and SetFormulDesign does not make up for
// it later.
void TGorv2BasicGraph::SetID(int32_t Value) {
  TGorv2IDBasic::SetID(Value);
  if (FFormulDesign != nullptr)
    FFormulDesign->RegisterID(Value);
}

void TGorv2BasicGraph::SetElements(int32_t, TGorv2BasicGraph*) {}

TGorv2BasicGraph* TGorv2BasicGraph::GetElements(int32_t) const {
  return nullptr;
}

QString TGorv2BasicGraph::Text() const {
  return {};
}

void TGorv2BasicGraph::SetText(const QString&) {}

TGorv2BasicGraph* TGorv2BasicGraph::ElementByID(int32_t) const {
  return nullptr;
}

int32_t TGorv2BasicGraph::ElementCount() const {
  return 0;
}

bool TGorv2BasicGraph::ElementRemove(TGorv2BasicGraph*) {
  return false;
}

TGorv2BasicGraph* TGorv2BasicGraph::GetDuplicate(bool ACopy) {
  if (!ACopy)
    return this;
  TGorv2BasicGraph* copy = NewInstance(FFormulDesign);
  // A descendant that leaves out NewInstance would be copied as its base.
  if (typeid(*copy) != typeid(*this)) {
    // Nothing holds a reference to the copy yet, so it has to be deleted before the assertion
    // fails.
    delete copy;
    platform::Assert(false, kUnit,
                     QStringLiteral("%1 nie tworzy kopii własnej klasy").arg(ClassName()));
  }
  copy->SetID(ID());
  // The drawing records prepared for the original are not copied here, so the copy must not claim
  // to have them.
  copy->FState = FState & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform);
  return copy;
}

// No parent pointer is stored: the design's lists are searched at each call, so moving an element
// needs no update here, but the cost grows with the design.
TGorv2BasicGraph* TGorv2BasicGraph::GetParentElement() const {
  if (FFormulDesign == nullptr)
    return nullptr;
  TGorv2BasicGraph* figure = Holder(FFormulDesign->FigureDefsList(), this);
  return figure != nullptr ? figure : Holder(FFormulDesign->PageDefsList(), this);
}

int32_t TGorv2BasicGraph::IndexOfElement(const TGorv2BasicGraph*) const {
  return -1;
}

bool TGorv2BasicGraph::PtIn(const TPaintParams& APaintParams, TPoint APoint) {
  if (!PtInRect(GetRect(APaintParams, true), APoint))
    return false;
  // An object with children is hit only where one of them is; a point in a gap between them
  // misses, although it lies within the bounds.
  const int32_t count = ElementCount();
  if (count > 0) {
    for (int32_t i = 0; i < count; ++i) {
      TGorv2BasicGraph* child = GetElements(i);
      if (child != nullptr && child->PtIn(APaintParams, APoint))
        return true;
    }
    return false;
  }
  // The four corners may form a turned quadrilateral, which the upright rectangle tested above
  // cannot describe.
  const TPoints outline = GetPoints(APaintParams, true, true);
  return !outline.isEmpty() && PtInPolygon(APoint, outline);
}

bool TGorv2BasicGraph::Transform(const TPaintParams&) {
  return true;
}

void TGorv2BasicGraph::UpdateDefaultParams(const QString&) {}

void TGorv2BasicGraph::UpdateTextAndParam(const TPaintParams& APaintParams) {
  // LookUpFieldText uses the design without a check of its own.
  platform::Assert(FFormulDesign != nullptr, kUnit);
  QString text;
  TRParamForFieldData param;
  if (LookUpFieldText(APaintParams, text, param))
    SetText(text);
}

bool TGorv2BasicGraph::LookUpFieldText(const TPaintParams& APaintParams, QString& AText,
                                       TRParamForFieldData& AParam) {
  if (ID() == 0 || FState.testFlag(TGorv2BasicGraphState::bgs_NoTextChange))
    return false;
  if (FFormulDesign->GetVisibleTextAndParamForElement(*this, APaintParams.FormulDataID, AText,
                                                      AParam))
    return true;
  // The flag goes up on any false answer, also when the design has no text handler or no field
  // definitions yet, so those must be in place before the first lookup. Clear, or SetState without
  // the flag, lets lookups start again.
  FState |= TGorv2BasicGraphState::bgs_NoTextChange;
  return false;
}

// --- TGorv2BasicGraphNoAbstract ---

bool TGorv2BasicGraphNoAbstract::CheckPaint(const TPaintParams&) {
  return false;
}

TPoints TGorv2BasicGraphNoAbstract::GetPoints(const TPaintParams&, bool, bool) {
  return {};
}

TRect TGorv2BasicGraphNoAbstract::GetRect(const TPaintParams&, bool) {
  return {};
}

void TGorv2BasicGraphNoAbstract::MovePosition(TPoint) {}

void TGorv2BasicGraphNoAbstract::Paint(const TPaintParams&) {}

void TGorv2BasicGraphNoAbstract::Rotate(TPoint, int32_t) {}

void TGorv2BasicGraphNoAbstract::ScaleSize(const TGorv2Scaler&) {}

TGorv2BasicGraph* TGorv2BasicGraphNoAbstract::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2BasicGraphNoAbstract(ADesigner);
}

// --- TGorv2GraphicAttribute ---

bool TGorv2GraphicAttribute::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  bool result = true;
  // The call stands before "&& result", so that a refused parameter does not short-circuit the
  // reading of those after it.
  for (const TGorv2XMLNode& child : ActualNode.ChildElements())
    result = LoadParamsFromNode(child, GraphicsRegister()) && result;
  // The ID attribute, read as every ID object reads it.
  return TGorv2IDBasic::LoadFromNode(XMLParser, ActualNode) && result;
}

bool TGorv2GraphicAttribute::CheckPaint(const TPaintParams&) {
  return true;
}

TPoints TGorv2GraphicAttribute::GetPoints(const TPaintParams&, bool, bool) {
  return {};
}

TRect TGorv2GraphicAttribute::GetRect(const TPaintParams&, bool) {
  return {};
}

void TGorv2GraphicAttribute::MovePosition(TPoint) {}

void TGorv2GraphicAttribute::Rotate(TPoint, int32_t) {}

void TGorv2GraphicAttribute::ScaleSize(const TGorv2Scaler&) {}

int32_t TGorv2GraphicAttribute::ParamKeyCode(const QString& KeyName) const {
  return GraphicsRegister().ValueIDByName(ClassName(), KeyName);
}

// True even for a null value: the result says that the index has a key, and IsNull says whether
// the key has a value.
bool TGorv2GraphicAttribute::AnswerParam(int32_t KeyCode, const TVariants& AValues, bool AIsNull,
                                         QString& ASymbol, TVariants& Values, bool& IsNull) const {
  ASymbol = GraphicsRegister().ValueNameByID(ClassName(), KeyCode);
  Values = AValues;
  IsNull = AIsNull;
  return true;
}

bool TGorv2GraphicAttribute::NoParam(QString& ASymbol, TVariants& Values, bool& IsNull) {
  ASymbol.clear();
  Values.clear();
  IsNull = false;
  return false;
}

std::unique_ptr<TGorv2Basic> LoadChildObject(TGorv2Basic& owner, TGorv2FormulDesign* design,
                                             TGorv2XMLParser& XMLParser, TGorv2XMLNode child,
                                             bool& loaded) {
  loaded = false;
  const QString name = child.NodeName();
  std::unique_ptr<TGorv2Basic> object(GraphicsRegister().CreateByKeyName(name));
  // A name the register cannot make an object for is tried as a parameter of the owner. It is
  // reported unless it both loads and is a known parameter.
  if (!object) {
    if (!owner.LoadParamsFromNode(child, GraphicsRegister()) ||
        !IsKnownParam(owner, name, GraphicsRegister()))
      owner.AddErr(QStringLiteral("Nieznany element %1.").arg(name));
    return nullptr;
  }
  if (auto* graph = dynamic_cast<TGorv2BasicGraph*>(object.get()))
    graph->SetFormulDesign(design);
  loaded = object->LoadFromNode(XMLParser, child);
  // Messages are handed on even when the load failed. The object is returned in that case too, so
  // the caller has to test `loaded` and not the pointer.
  PassErrorsOn(*object, owner);
  return object;
}

}  // namespace blankor::formdef
