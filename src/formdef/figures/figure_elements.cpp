/*
 * Gives pages their print settings and shows elements of the design a second time, either repeated
 * at a list of offsets or fitted once into a target rectangle. AddParamValues stores IDs and
 * points; Resolve looks the IDs up in the design when first needed, and Transform sets
 * bgs_transform so that the work is not redone at each paint. What is to be scaled or rotated is
 * duplicated first, because the elements found are the design's own. As such elements can contain
 * each other, painting them and searching or measuring repeats pass through TNesting, whose
 * counters they share.
 */
#include "formdef/figures/figure_elements.h"

#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicElements";

// Bounds on what one page may make of its draw and repeat elements, so that
// a figure that draws itself, or repeats of repeats, end.
constexpr int kMaxNesting = 6;
constexpr int64_t kMaxRepetitions = 100000;
// Limits the XY list of a single repeat when it is read; kMaxRepetitions limits the product over
// nested repeats.
constexpr qsizetype kMaxOffsets = 10000;

// Not owned. The page's destructor takes it back, so it never points to a page that is gone.
TGorv2PageDef* gCurrentPage = nullptr;

// Both counters are plain globals shared by all designs, so code that enters a TNesting has to run
// on one thread at a time.
int gNesting = 0;
// Product of the factors of all levels entered at the moment, 1 outside any of them.
int64_t gRepetitions = 1;

// One level of draw and repeat elements inside each other.
class TNesting {
 public:
  // A factor below 1 counts as 1, so the product never becomes 0 and the destructor never divides
  // by 0. With factors of 200, two levels give 40000 and are entered; a third would give 8000000
  // and is refused.
  explicit TNesting(int64_t repetitions = 1)
      : FRepetitions(std::max<int64_t>(repetitions, 1)),
        FEntered(gNesting < kMaxNesting && gRepetitions * FRepetitions <= kMaxRepetitions) {
    if (FEntered) {
      ++gNesting;
      gRepetitions *= FRepetitions;
    }
  }
  // Only an entered level is taken back. Levels end in the reverse order of their start, so the
  // division is exact and restores the earlier product.
  ~TNesting() {
    if (FEntered) {
      --gNesting;
      gRepetitions /= FRepetitions;
    }
  }
  TNesting(const TNesting&) = delete;
  TNesting& operator=(const TNesting&) = delete;

  explicit operator bool() const { return FEntered; }
  // Meant for a refused level: that one has not raised gNesting, so the test tells whether depth
  // or the number of repetitions was the cause.
  bool TooDeep() const { return gNesting >= kMaxNesting; }

 private:
  int64_t FRepetitions;
  bool FEntered;
};

// Must be called while the refused level still exists and before the outer levels end, as the
// choice of message reads the current depth. An element without a design has nowhere to report and
// stays silent.
void ReportRefused(TGorv2BasicGraph& element, const TNesting& nesting, const QString& name) {
  if (element.FormulDesign() == nullptr)
    return;
  element.FormulDesign()->ReportProblem(
      nesting.TooDeep()
          ? QStringLiteral("Element %1 (ID %2) leży zbyt głęboko w elementach DRAW i REPEAT "
                           "(rysuje sam siebie?); pominięto go.")
                .arg(name)
                .arg(element.ID())
          : QStringLiteral("Element %1 (ID %2) powtórzyłby rysunek ponad %3 razy; pominięto go.")
                .arg(name)
                .arg(element.ID())
                .arg(kMaxRepetitions));
}

TRect Moved(const TRect& rect, TPoint d) {
  return {rect.Left + d.x(), rect.Top + d.y(), rect.Right + d.x(), rect.Bottom + d.y()};
}

int32_t KeyCode(const TGorv2Basic& object, const QString& KeyName) {
  return GraphicsRegister().ValueIDByName(object.ClassName(), KeyName);
}

// The result is true in every case, so that GetParamValues can return this call directly. The
// symbol is looked up by class and code, which keeps the key names in the register alone.
bool Answer(const TGorv2Basic& object, int32_t KeyCode, TVariants AValues, bool AIsNull,
            QString& ASymbol, TVariants& Values, bool& IsNull) {
  ASymbol = GraphicsRegister().ValueNameByID(object.ClassName(), KeyCode);
  Values = std::move(AValues);
  IsNull = AIsNull;
  return true;
}

TVariants RectValues(const TRect& rect) {
  return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

// Values that are missing or not whole numbers leave their side as it was, and those after the
// fourth are ignored: 10, 10, 10, 10 with the values 5 and 7 becomes 5, 7, 10, 10.
TRect WithSides(TRect rect, const TVariants& values) {
  int32_t* sides[4] = {&rect.Left, &rect.Top, &rect.Right, &rect.Bottom};
  for (qsizetype i = 0; i < values.size() && i < 4; ++i) {
    if (const std::optional<int32_t> side = ParamInteger(values[i]))
      *sides[i] = *side;
  }
  return rect;
}

// Hides or shows the element; a change makes its placing stale.
void SetHidden(TGorv2BasicGraph& object, bool hidden) {
  // Setting the same visibility again keeps bgs_transform, so a text that changes nothing does not
  // cost a new placing.
  if (hidden == object.State().testFlag(TGorv2BasicGraphState::bgs_hide))
    return;
  TGorv2BasicGraphStates state = object.State();
  state.setFlag(TGorv2BasicGraphState::bgs_hide, hidden);
  state.setFlag(TGorv2BasicGraphState::bgs_transform, false);
  object.SetState(state);
}

// ID 0 means no element. Figures are searched before elements, so a figure wins if both carry the
// ID. Only an element that names itself directly is refused here; longer circles are ended by
// TNesting.
TGorv2BasicGraph* FindDrawn(const TGorv2BasicGraph& drawer, int32_t id) {
  const TGorv2FormulDesign* design = drawer.FormulDesign();
  if (design == nullptr || id == 0)
    return nullptr;
  TGorv2BasicGraph* found = design->GetFigureDefinitionByID(id);
  if (found == nullptr)
    found = design->GetElementByID(id);
  return found == &drawer ? nullptr : found;
}

}  // namespace

// --- TGorv2FigureDef ---

TGorv2BasicGraph* TGorv2FigureDef::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2FigureDef(ADesigner);
}

// --- TGorv2PageDef ---

TGorv2PageDef::~TGorv2PageDef() {
  if (gCurrentPage == this)
    gCurrentPage = nullptr;
}

bool TGorv2PageDef::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2PageDefinition::AddParamValues(KeyName, Values))
    return true;
  const std::optional<int32_t> first = ParamInteger(Values.value(0));
  // The codes are those GetParamValues answers to, so both switches have to change together. A
  // number that cannot be read leaves the present setting alone through value_or.
  switch (KeyCode(*this, KeyName)) {
    case 1:
      SetDefaultPrintMargins(WithSides(DefaultPrintMargins(), Values));
      return true;
    case 2:
      SetDefaultPrintMarginsForDualMode(WithSides(DefaultPrintMarginsForDualMode(), Values));
      return true;
    case 3:
      SetCloneMax(first.value_or(CloneMax()));
      return true;
    case 4:
      SetPageRect(PointsFrom(Values));
      return true;
    case 5:
      SetDefaultPrintRotateAngle(first.value_or(DefaultPrintRotateAngle()));
      return true;
    case 6:
      SetDefaultPrintRotateAngleForDualMode(first.value_or(DefaultPrintRotateAngleForDualMode()));
      return true;
    default:
      return false;
  }
}

bool TGorv2PageDef::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                   bool& IsNull) const {
  switch (Index) {
    case 1:
      return Answer(*this, 1, RectValues(DefaultPrintMargins()), false, ASymbol, Values, IsNull);
    case 2:
      return Answer(*this, 2, RectValues(DefaultPrintMarginsForDualMode()), false, ASymbol, Values,
                    IsNull);
    case 3:
      return Answer(*this, 3, {CloneMax()}, false, ASymbol, Values, IsNull);
    case 4:
      // An empty page rectangle is answered as null, which tells a page without given or computed
      // corners from one that has them.
      return Answer(*this, 4, PointValues(PageRect()), PageRect().isEmpty(), ASymbol, Values,
                    IsNull);
    case 5:
      return Answer(*this, 5, {DefaultPrintRotateAngle()}, false, ASymbol, Values, IsNull);
    case 6:
      return Answer(*this, 6, {DefaultPrintRotateAngleForDualMode()}, false, ASymbol, Values,
                    IsNull);
    default:
      return TGorv2PageDefinition::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2BasicGraph* TGorv2PageDef::GetDuplicate(bool ACopy) {
  // The cast relies on NewInstance making a TGorv2PageDef. The base always returns a new page, so
  // the setters below never write to this one.
  auto* copy = static_cast<TGorv2PageDef*>(TGorv2PageDefinition::GetDuplicate(ACopy));
  copy->SetDefaultPrintMargins(DefaultPrintMargins());
  copy->SetDefaultPrintMarginsForDualMode(DefaultPrintMarginsForDualMode());
  copy->SetDefaultPrintRotateAngle(DefaultPrintRotateAngle());
  copy->SetDefaultPrintRotateAngleForDualMode(DefaultPrintRotateAngleForDualMode());
  return copy;
}

void TGorv2PageDef::Paint(const TPaintParams& APaintParams) {
  // Set before the base paints, so that elements asking CurrentPage while they are painted get
  // this page. It stays set afterwards.
  gCurrentPage = this;
  TGorv2PageDefinition::Paint(APaintParams);
}

// Places nothing; it only makes this the current page, for callers that transform without
// painting.
bool TGorv2PageDef::Transform(const TPaintParams&) {
  gCurrentPage = this;
  return true;
}

TGorv2BasicGraph* TGorv2PageDef::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2PageDef(ADesigner);
}

// The page last painted or transformed; null before the first one and after that page is
// destroyed.
TGorv2PageDef* CurrentPage() {
  return gCurrentPage;
}

// --- TGorv2Repeat ---

bool TGorv2Repeat::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  const bool result = TGorv2GraphicElement::LoadFromNode(XMLParser, ActualNode);
  ReportUnknownParams(*this, ActualNode, GraphicsRegister());
  // Checked after the base has loaded, when the parameters are in. An empty list is only reported
  // and does not change the result of loading.
  if (FDrawElementsID.isEmpty() || FXY.isEmpty())
    AddErr(QStringLiteral("Element REPEAT (ID %1) nie ma elementów (ELEMENTS) albo przesunięć "
                          "(XY); nic nie zostanie narysowane.")
               .arg(ID()));
  return result;
}

bool TGorv2Repeat::AddAttribute(TGorv2GraphicAttribute*) {
  return false;
}

bool TGorv2Repeat::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2GraphicElement::AddParamValues(KeyName, Values))
    return true;
  switch (KeyCode(*this, KeyName)) {
    case 1:
      // A new list replaces the old one. Entries that are not whole numbers are dropped, so the
      // list may be shorter than Values.
      FDrawElementsID.clear();
      for (const QVariant& value : Values) {
        if (const std::optional<int32_t> id = ParamInteger(value))
          FDrawElementsID.append(*id);
      }
      // What was resolved belongs to the old IDs. Resetting FDupElem as well makes the next
      // Resolve start again from the design's own elements.
      FDrawElements.Clear();
      FDupElem = false;
      return true;
    case 2:
      FXY = PointsFrom(Values);
      if (FXY.size() > kMaxOffsets) {
        // Reported before the cut, because the message names the full number of offsets: with
        // 10001 the last one is dropped.
        AddErr(QStringLiteral("Element REPEAT (ID %1) ma %2 przesunięć XY, dopuszczalne %3; "
                              "resztę pominięto.")
                   .arg(ID())
                   .arg(FXY.size())
                   .arg(kMaxOffsets));
        FXY.resize(kMaxOffsets);
      }
      return true;
    case 3:
      FVisibleFilters.SetValues(Values);
      return true;
    case 4:
      FFilterName = Values.value(0).toString();
      return true;
    default:
      return false;
  }
}

bool TGorv2Repeat::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                  bool& IsNull) const {
  switch (Index) {
    case 1: {
      TVariants ids;
      for (const int32_t id : FDrawElementsID)
        ids.append(id);
      return Answer(*this, 1, ids, false, ASymbol, Values, IsNull);
    }
    case 2:
      return Answer(*this, 2, PointValues(FXY), false, ASymbol, Values, IsNull);
    case 3:
      return Answer(*this, 3, FVisibleFilters.Values(), !FVisibleFilters.HasEntries(), ASymbol,
                    Values, IsNull);
    case 4:
      return Answer(*this, 4, {FFilterName}, FFilterName.isEmpty(), ASymbol, Values, IsNull);
    default:
      return TGorv2GraphicElement::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TIntegerDynArray TGorv2Repeat::GetIDUsedFigures() const {
  return FDrawElementsID;
}

// Fills FDrawElements from the IDs. With ADuplicates the list afterwards holds copies that may be
// changed; without it, it may hold the design's own elements, which callers must not scale or
// rotate.
void TGorv2Repeat::Resolve(bool ADuplicates) const {
  // Looking up or duplicating an element can lead back to this repeat; the inner call then returns
  // and leaves the list to the outer one.
  if (FResolving)
    return;
  FResolving = true;
  // Differing sizes mean that an ID has not been found yet, so it is tried again at each call. An
  // ID listed twice is entered once: 7, 7, 9 gives two elements, and later passes add nothing.
  if (FDrawElements.Count() != FDrawElementsID.size()) {
    for (const int32_t id : FDrawElementsID) {
      if (FDrawElements.ItemByID(id) != nullptr)
        continue;
      TGorv2BasicGraph* found = FindDrawn(*this, id);
      // Once the list holds duplicates, an element found late has to be one too, or the next
      // Rotate or ScaleSize would change the design's own.
      if (found != nullptr)
        FDrawElements.Add(FDupElem ? found->GetDuplicate(true) : found);
    }
  }
  if (ADuplicates && !FDupElem) {
    for (qsizetype i = 0; i < FDrawElements.Count(); ++i)
      FDrawElements.SetItems(i, FDrawElements.Items(i)->GetDuplicate(true));
    FDupElem = true;
  }
  FResolving = false;
}

void TGorv2Repeat::Clear() {
  TGorv2GraphicElement::Clear();
  // Reaches only the elements resolved so far; nothing is looked up in order to be cleared.
  for (qsizetype i = 0; i < FDrawElements.Count(); ++i)
    FDrawElements.Items(i)->Clear();
}

TGorv2BasicGraph* TGorv2Repeat::GetElements(int32_t Index) const {
  Resolve(false);
  return Index >= 0 && Index < FDrawElements.Count() ? FDrawElements.Items(Index) : nullptr;
}

// A repeat shows no text of its own; the value only decides, through the filters, whether it is
// hidden.
void TGorv2Repeat::SetText(const QString& Value) {
  SetHidden(*this, FVisibleFilters.Hides(Value));
}

TGorv2BasicGraph* TGorv2Repeat::ElementByID(int32_t AID) const {
  // Repeats that contain each other would search without end; a refused level answers null, just
  // like an ID that is not found.
  const TNesting nesting(FDrawElementsID.size());
  if (!nesting)
    return nullptr;
  Resolve(false);
  if (TGorv2BasicGraph* listed = FDrawElements.ItemByID(AID))
    return listed;
  for (qsizetype i = 0; i < FDrawElements.Count(); ++i) {
    if (TGorv2BasicGraph* nested = FDrawElements.Items(i)->ElementByID(AID))
      return nested;
  }
  return nullptr;
}

// Counts the IDs, not the elements found, so GetElements can return null for an index below this
// count and callers have to test for it.
int32_t TGorv2Repeat::ElementCount() const {
  Resolve(false);
  return static_cast<int32_t>(FDrawElementsID.size());
}

// The argument is ignored and a true copy requested, since the fields are written into the result.
// The resolved elements are not handed over here; the copy looks up its IDs itself.
TGorv2BasicGraph* TGorv2Repeat::GetDuplicate(bool) {
  auto* copy = static_cast<TGorv2Repeat*>(TGorv2GraphicElement::GetDuplicate(true));
  copy->FXY = FXY;
  copy->FDrawElementsID = FDrawElementsID;
  copy->FVisibleFilters = FVisibleFilters;
  return copy;
}

TPoints TGorv2Repeat::GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                                bool AOnlyRect) {
  const TNesting nesting(FDrawElementsID.size());
  TPoints points;
  if (!nesting)
    return points;
  Resolve(false);
  // A copy: the repeat may be reached again inside its own elements.
  const TPoints offsets = FXY;
  for (qsizetype i = 0; i < FDrawElements.Count(); ++i) {
    // Measured once per element and then shifted for each offset: an element of 4 points with 3
    // offsets adds 12 points.
    const TPoints own =
        FDrawElements.Items(i)->GetPoints(APaintParams, AUseTransformate, AOnlyRect);
    for (const TPoint& offset : offsets) {
      TPoints moved = own;
      OffsetPoints(moved, offset);
      points += moved;
    }
  }
  return points;
}

// Measured like GetPoints: an element at 0, 0, 10, 10 with the offsets (0, 0) and (20, 0) gives 0,
// 0, 30, 10.
TRect TGorv2Repeat::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  const TNesting nesting(FDrawElementsID.size());
  TRect result;
  if (!nesting)
    return result;
  Resolve(false);
  const TPoints offsets = FXY;
  for (qsizetype i = 0; i < FDrawElements.Count(); ++i) {
    const TRect own = FDrawElements.Items(i)->GetRect(APaintParams, AUseTransformate);
    for (const TPoint& offset : offsets)
      result = UnionRect(result, Moved(own, offset));
  }
  return result;
}

void TGorv2Repeat::MovePosition(TPoint DXY) {
  TGorv2GraphicElement::MovePosition(DXY);
  // Moving the offsets moves every repetition, so the elements stay untouched and need no
  // duplicates; moving them too would shift the drawing twice.
  OffsetPoints(FXY, DXY);
}

// The hit test walks into the repeated figures, which may hold this repeat.
bool TGorv2Repeat::PtIn(const TPaintParams& APaintParams, TPoint APoint) {
  const TNesting nesting(FDrawElementsID.size());
  return nesting && TGorv2GraphicElement::PtIn(APaintParams, APoint);
}

void TGorv2Repeat::Paint(const TPaintParams& APaintParams) {
  platform::Assert(APaintParams.MetaGraphic != nullptr, kUnit);
  if (!CheckPaint(APaintParams))
    return;
  UpdateTextAndParam(APaintParams);
  Transform(APaintParams);
  // Tested only after Transform, which fills the element list, and after the text update, which
  // may change the visibility.
  if (IsHidden() || FDrawElements.Count() == 0)
    return;
  // The factor is the number of single paintings, offsets times elements: 200 offsets of 3
  // elements make 600, and the same repeat inside another one would make 360000 and be refused.
  const TNesting nesting(FXY.size() * FDrawElements.Count());
  if (!nesting) {
    ReportRefused(*this, nesting, QStringLiteral("REPEAT"));
    return;
  }
  TGorv2MetaGraphic& list = *APaintParams.MetaGraphic;
  const TPoints offsets = FXY;
  // All elements are painted at one offset before the next, so later repetitions lie above earlier
  // ones. The shift is taken back each time with the same value, which lets the shifts of nested
  // repeats add up correctly.
  for (const TPoint& offset : offsets) {
    list.IncXY(offset);
    for (qsizetype i = 0; i < FDrawElements.Count(); ++i)
      FDrawElements.Items(i)->Paint(APaintParams);
    list.DecXY(offset);
  }
}

void TGorv2Repeat::Rotate(TPoint ARotatePoint, int32_t AAngle) {
  TGorv2GraphicElement::Rotate(ARotatePoint, AAngle);
  const TNesting nesting(FDrawElementsID.size());
  if (!nesting)
    return;
  // The elements are turned in place below, so they must be this repeat's own duplicates.
  Resolve(true);
  // The offsets turn about the given point and each element about its own top left corner;
  // together this turns the arrangement and its parts by the same angle.
  RotatePoints(FXY, ARotatePoint, AAngle);
  for (qsizetype i = 0; i < FDrawElements.Count(); ++i) {
    TGorv2BasicGraph* element = FDrawElements.Items(i);
    const TRect rect = element->GetRect(TPaintParams(), false);
    element->Rotate(TPoint(rect.Left, rect.Top), AAngle);
  }
}

void TGorv2Repeat::ScaleSize(const TGorv2Scaler& AScaler) {
  TGorv2GraphicElement::ScaleSize(AScaler);
  const TNesting nesting(FDrawElementsID.size());
  if (!nesting)
    return;
  Resolve(true);
  // Distances and elements are scaled alike: at one half, an offset of 100 becomes 50 and an
  // element 40 wide becomes 20 wide.
  FXY = AScaler.MulDivPoints(FXY);
  for (qsizetype i = 0; i < FDrawElements.Count(); ++i)
    FDrawElements.Items(i)->ScaleSize(AScaler);
}

bool TGorv2Repeat::Transform(const TPaintParams& APaintParams) {
  const bool result = TGorv2GraphicElement::Transform(APaintParams);
  // Nothing is placed here, as the offsets are applied while painting; the mark only records that
  // the IDs were looked up.
  if (!State().testFlag(TGorv2BasicGraphState::bgs_transform) && !FDrawElementsID.isEmpty()) {
    Resolve(false);
    SetState(State() | TGorv2BasicGraphState::bgs_transform);
  }
  return result;
}

TGorv2BasicGraph* TGorv2Repeat::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Repeat(ADesigner);
}

// --- TGorv2Draw ---

bool TGorv2Draw::AddAttribute(TGorv2GraphicAttribute*) {
  return false;
}

// The point list is RECT here; the first key is the element drawn.
bool TGorv2Draw::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2GraphicElement::AddParamValues(KeyName, Values))
    return true;
  const std::optional<int32_t> first = ParamInteger(Values.value(0));
  switch (KeyCode(KeyName)) {
    case 1:
      // A value that is no number becomes 0, which draws nothing.
      FElementID = first.value_or(0);
      return true;
    case kRectKey:
      SetXY(PointsFrom(Values));
      return true;
    case 3:
      FAngle = first.value_or(0);
      return true;
    case 4:
      FVisibleFilters.SetValues(Values);
      // The text may have been set before the filters; judging the remembered text again brings
      // the visibility up to date.
      SetText(FText);
      return true;
    case 5:
      FFilterName = Values.value(0).toString();
      return true;
    default:
      return false;
  }
}

bool TGorv2Draw::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                bool& IsNull) const {
  switch (Index) {
    case 1:
      return Answer(1, {FElementID}, false, ASymbol, Values, IsNull);
    case kRectKey:
      return Answer(kRectKey, PointValues(XY()), false, ASymbol, Values, IsNull);
    case 3:
      return Answer(3, {FAngle}, false, ASymbol, Values, IsNull);
    case 4:
      return Answer(4, FVisibleFilters.Values(), !FVisibleFilters.HasEntries(), ASymbol, Values,
                    IsNull);
    case 5:
      return Answer(5, {FFilterName}, FFilterName.isEmpty(), ASymbol, Values, IsNull);
    default:
      return TGorv2GraphicElement::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TIntegerDynArray TGorv2Draw::GetIDUsedFigures() const {
  return FElementID != 0 ? TIntegerDynArray{FElementID} : TIntegerDynArray();
}

void TGorv2Draw::SetText(const QString& Value) {
  // Kept so that filters changed later can be applied to the same text.
  FText = Value;
  SetHidden(*this, FVisibleFilters.Hides(Value));
}

void TGorv2Draw::SetVisibleFilter(const QString& Value) {
  FVisibleFilters.SetCommaText(Value);
  SetText(FText);
}

// The placing is not taken over, so neither is the mark that it was done.
TGorv2BasicGraph* TGorv2Draw::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* duplicate = TGorv2SimpleGraphElement::GetDuplicate(ACopy);
  // The base may hand back this very object instead of a copy; then there is nothing to take over.
  if (duplicate == this)
    return this;
  auto* copy = static_cast<TGorv2Draw*>(duplicate);
  copy->FElementID = FElementID;
  copy->FAngle = FAngle;
  copy->FFilterName = FFilterName;
  copy->FVisibleFilters = FVisibleFilters;
  copy->FText = FText;
  // With the mark left set, Transform would return at once and the copy, having no placed
  // duplicate, would paint nothing.
  copy->SetState(State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
  return copy;
}

// Needs at least two points in XY, which each caller checks first. They are taken as left top and
// right bottom without being sorted.
TRect TGorv2Draw::TargetRect() const {
  return {XY()[0].x(), XY()[0].y(), XY()[1].x(), XY()[1].y()};
}

TPoints TGorv2Draw::GetPoints(const TPaintParams&, bool AUseTransformate, bool) {
  if (XY().size() < 2)
    return {};
  TPoints corners = RectToPolygon(TargetRect(), false);
  // 3600 units make a full turn, so 0, 3600 and 7200 all leave the corners as they are. The points
  // outline the target rectangle, not the element drawn in it.
  if (AUseTransformate && FAngle % 3600 != 0)
    RotatePoints(corners, XY()[0], FAngle);
  return corners;
}

TRect TGorv2Draw::GetRect(const TPaintParams& APaintParams, bool AUseTransformate) {
  if (XY().size() < 2)
    return {};
  // Turned by 900, a rectangle 100 wide and 50 high has bounds 50 wide and 100 high; without a
  // turn the target itself is the answer.
  if (AUseTransformate && FAngle % 3600 != 0)
    return PointsBoundsRect(GetPoints(APaintParams, true, false));
  return TargetRect();
}

void TGorv2Draw::Resolve() {
  // After a change of ID both references are stale, as the duplicate was made from the old
  // element. FElement refers to the design's own object; only FDupElement may be scaled or moved.
  if (FElement && FElement->ID() != FElementID) {
    FElement.Reset(nullptr);
    FDupElement.Reset(nullptr);
  }
  if (FElementID != 0 && !FElement)
    FElement.Reset(FindDrawn(*this, FElementID));
}

bool TGorv2Draw::Transform(const TPaintParams& APaintParams) {
  const bool result = TGorv2GraphicElement::Transform(APaintParams);
  if (State().testFlag(TGorv2BasicGraphState::bgs_transform) || XY().size() < 2)
    return result;
  Resolve();
  if (FElement) {
    // The placing always starts from a fresh duplicate, so that repeated placings do not scale
    // what was already scaled.
    FDupElement.Reset(FElement->GetDuplicate(true));
    const TRect placed = FDupElement->GetRect(APaintParams, true);
    const TRect target = TargetRect();
    TGorv2Scaler scaler(1, 1);
    // Width and height have separate ratios, so proportions may change: 400 by 400 into a target
    // of 200 by 100 is halved across and quartered down.
    scaler.SetArgs(target.Right - target.Left, placed.Right - placed.Left,
                   target.Bottom - target.Top, placed.Bottom - placed.Top);
    FDupElement->ScaleSize(scaler);
    // Measured again because scaling shifts the corner as well: a left edge at 80 halved lies at
    // 40, and a target at 100 then needs a move of 60.
    const TRect scaled = FDupElement->GetRect(APaintParams, true);
    FDupElement->MovePosition(TPoint(target.Left - scaled.Left, target.Top - scaled.Top));
    // The turn comes last, about the target's corner; done earlier, the bounds of the turned
    // element would be fitted instead.
    if (FAngle % 3600 != 0)
      FDupElement->Rotate(TPoint(target.Left, target.Top), FAngle);
  }
  // Also set when no element was found, so the lookup is not repeated until the mark is cleared.
  SetState(State() | TGorv2BasicGraphState::bgs_transform);
  return result;
}

void TGorv2Draw::Paint(const TPaintParams& APaintParams) {
  platform::Assert(APaintParams.MetaGraphic != nullptr, kUnit);
  if (!CheckPaint(APaintParams))
    return;
  // Held until the end of the method, so every element painted inside counts as one level deeper,
  // and a figure that draws itself stops at kMaxNesting.
  const TNesting nesting;
  if (!nesting) {
    ReportRefused(*this, nesting, QStringLiteral("DRAW"));
    return;
  }
  Transform(APaintParams);
  if (!IsHidden() && FDupElement)
    FDupElement->Paint(APaintParams);
}

void TGorv2Draw::UpdateTextAndParam(const TPaintParams& APaintParams) {
  platform::Assert(FormulDesign() != nullptr, kUnit);
  if (ID() == 0 || State().testFlag(TGorv2BasicGraphState::bgs_NoTextChange))
    return;
  QString text;
  TRParamForFieldData param;
  if (!FormulDesign()->GetVisibleTextAndParamForElement(*this, APaintParams.FormulDataID, text,
                                                        param)) {
    // Without text for this element the design is not asked again at later paints.
    SetState(State() | TGorv2BasicGraphState::bgs_NoTextChange);
    return;
  }
  SetText(text);
  // Recolor works on FElement, which has to be looked up first.
  Resolve();
  Recolor(param.DataColor);
}

void TGorv2Draw::Recolor(TColor color) {
  if (auto* shape = dynamic_cast<TGorv2SimpleGraphElement*>(FElement.get())) {
    shape->SetPenColor(color);
    shape->SetBrushColor(color);
    return;
  }
  auto* figure = dynamic_cast<TGorv2FigureDefinition*>(FElement.get());
  if (figure == nullptr)
    return;
  // Only the figure's direct elements are coloured, not those of figures inside it. The cast also
  // skips an index for which GetElements returns null.
  for (int32_t i = 0; i < figure->ElementCount(); ++i) {
    if (auto* shape = dynamic_cast<TGorv2SimpleGraphElement*>(figure->GetElements(i))) {
      shape->SetPenColor(color);
      shape->SetBrushColor(color);
    }
  }
}

// Drops both references but keeps FElementID, from which Resolve can find the element again.
void TGorv2Draw::ReleaseResolved() {
  FDupElement.Reset(nullptr);
  FElement.Reset(nullptr);
}

TGorv2BasicGraph* TGorv2Draw::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2Draw(ADesigner);
}

void RegisterFigureElementClasses(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2FigureDef>();
  Register.RegisterFactory<TGorv2PageDef>();
  Register.RegisterFactory<TGorv2Repeat>();
  Register.RegisterFactory<TGorv2Draw>();
}

}  // namespace blankor::formdef
