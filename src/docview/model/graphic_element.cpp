/*
 * Gives drawn elements their points, shared drawing attributes, filters and bounding rectangles,
 * and lets composites derive a rectangle from their children. Values arrive through AddElement,
 * where each class tries its own names and passes the rest to its base; a negative answer means
 * refused, and a composite then tries the object as a child. Attribute sets are shared between
 * elements until one asks for its own, while points and filters are copied on Assign. Rectangles
 * are computed from the points at each call, so nothing has to be refreshed after a move.
 */
#include "docview/model/graphic_element.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/objects/cached_cast.h"
#include "docview/model/element_values.h"

namespace blankor::docview {

using core::IKemoLIBInteger;
using core::IKemoLIBIntegerDynArray;
using core::IKemoLIBPoint;
using core::IKemoLIBPointDynArray;
using core::IKemoLIBString;
using core::TPoint;

namespace {

// Case rule and sorting are set before the text, so they already hold while the words go in.
std::unique_ptr<platform::TStringList> SortedWords(const QString& commaText) {
  auto list = std::make_unique<platform::TStringList>();
  list->SetCaseSensitive(true);
  list->SetSorted(true);
  list->SetCommaText(commaText);
  return list;
}

// Sorting follows the source, because a list begun by AddVisibleFilter is not set to sort as one
// read by SortedWords is. Null stays null, meaning no filter.
std::unique_ptr<platform::TStringList> CopyOf(const platform::TStringList* source) {
  if (source == nullptr)
    return nullptr;
  auto list = std::make_unique<platform::TStringList>();
  list->SetCaseSensitive(true);
  list->SetSorted(source->Sorted());
  list->AddStrings(*source);
  return list;
}

TPointArray CopyOf(const TPointArray& source) {
  TPointArray copy(core::New<core::TKemoLIBPointDynArray>());
  copy->Assign(source);
  return copy;
}

}  // namespace

// Bounding box of the rectangle turned about its left top corner, with the angle in tenths of a
// degree. For {0, 0, 100, 50} and 900, the cosine is about 0 and the sine 1, so the corners go to
// (0, 0), (0, -100), (50, -100) and (50, 0), and the result is {0, -100, 50, 0}.
TRect RotatedRect(const TRect& rect, int32_t angle) {
  if (angle == 0)
    return rect;
  // 1800 units make pi, and taking off 3600 is one full turn, which leaves the direction
  // unchanged.
  const double t = (static_cast<double>(angle) - 3600.0) * std::numbers::pi / 1800.0;
  const double c = std::cos(t);
  const double s = std::sin(t);
  const double left = rect.Left;
  const double top = rect.Top;
  const TPoint corners[] = {{rect.Left, rect.Top},
                            {rect.Right, rect.Top},
                            {rect.Right, rect.Bottom},
                            {rect.Left, rect.Bottom}};
  TRect result;
  for (int i = 0; i < 4; ++i) {
    const double dx = corners[i].x() - left;
    const double dy = corners[i].y() - top;
    // Truncation goes toward zero, so a negative coordinate such as -3.7 becomes -3, not -4.
    const auto x = static_cast<int32_t>(std::trunc(c * dx + s * dy + left));
    const auto y = static_cast<int32_t>(std::trunc(c * dy - s * dx + top));
    // The first corner seeds the result; starting from a zero rectangle would always draw the
    // origin into the box.
    if (i == 0) {
      result = {x, y, x, y};
      continue;
    }
    result = {std::min(result.Left, x), std::min(result.Top, y), std::max(result.Right, x),
              std::max(result.Bottom, y)};
  }
  return result;
}

TGorv5ElementGraficzny::TGorv5ElementGraficzny() = default;

TGorv5ElementGraficzny::~TGorv5ElementGraficzny() = default;

// Creates the array on first use, even from const methods, so callers can count and read points
// without a null test.
core::IKemoLIBPointDynArray& TGorv5ElementGraficzny::XY() const {
  if (FXY == nullptr)
    FXY = core::New<core::TKemoLIBPointDynArray>();
  return *FXY;
}

// Replaces the whole array, and only once the value proves to be a point array; a refused one
// leaves the old points in place.
int32_t TGorv5ElementGraficzny::TakePoints(const TXMLObject& element) {
  TPointArray points = HolderOf<IKemoLIBPointDynArray>(element);
  if (points == nullptr)
    return ValueRefused;
  FXY = std::move(points);
  return ValueTaken;
}

// Call this before changing an attribute. A set with more than one reference is also used by other
// elements or the loader, so it is replaced by a new set pointing to the same four objects; a
// change to the set then stays with this element.
TGorv5AttributeSet& TGorv5ElementGraficzny::OwnAttributes() const {
  if (FAttributes == nullptr) {
    FAttributes = core::New<TGorv5AttributeSet>();
  } else if (FAttributes->RefCount() > 1) {
    IntfPtr<TGorv5AttributeSet> own(core::New<TGorv5AttributeSet>());
    own->layer = FAttributes->layer;
    own->pen = FAttributes->pen;
    own->brush = FAttributes->brush;
    own->font = FAttributes->font;
    FAttributes = std::move(own);
  }
  return *FAttributes;
}

void TGorv5ElementGraficzny::TakeAttributes(TGorv5AttributeSet* attributes) {
  if (attributes == nullptr)
    return;
  // One reference for the four, where there is nothing of its own to keep.
  if (FAttributes == nullptr) {
    FAttributes = attributes;
    return;
  }
  // With a set already present the four are handed over singly, since swapping the whole set would
  // discard what the element holds.
  Take(&TGorv5AttributeSet::layer, attributes->layer.get());
  Take(&TGorv5AttributeSet::pen, attributes->pen.get());
  Take(&TGorv5AttributeSet::brush, attributes->brush.get());
  Take(&TGorv5AttributeSet::font, attributes->font.get());
}

// Knows the points and the two filters, each filter under a short and a long name. Any other name
// is refused, which tells a composite to try the object as a child.
int32_t TGorv5ElementGraficzny::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (xmlName == u"XY")
    return TakePoints(element);
  const bool visible = IsName(xmlName, {u"VF", u"VISIBLEFILTER"});
  if (!visible && !IsName(xmlName, {u"HF", u"HIDEFILTER"}))
    return ValueRefused;
  const std::optional<QString> words = HolderValue<IKemoLIBString>(element);
  if (!words)
    return ValueRefused;
  (visible ? FVisibleFilter : FHideFilter) = SortedWords(*words);
  return ValueTaken;
}

void TGorv5ElementGraficzny::Assign(TGorv5ElementFormularza* source) {
  TGorv5ElementFormularza::Assign(source);
  auto* graphic = dynamic_cast<TGorv5ElementGraficzny*>(source);
  if (graphic == nullptr)
    return;
  // Each attribute the source lacks is made there first, as its getter does;
  // the copy then shares the source's set.
  graphic->GetBrush();
  graphic->GetFont();
  graphic->GetLayer();
  graphic->GetPen();
  // Both elements now hold one set, so its count is above 1 and OwnAttributes splits it on the
  // first change by either.
  FAttributes = graphic->FAttributes;
  // A filter the source lacks is not cleared here, unlike the text and points below, which are
  // always replaced.
  if (graphic->FHideFilter)
    FHideFilter = CopyOf(graphic->FHideFilter.get());
  if (graphic->FVisibleFilter)
    FVisibleFilter = CopyOf(graphic->FVisibleFilter.get());
  FTextDefault = graphic->FTextDefault;
  // A separate array, so that Offset on the copy does not move the source.
  FXY = CopyOf(graphic->FXY);
}

core::TPoints TGorv5ElementGraficzny::Points() const {
  core::TPoints points;
  for (int32_t i = 0, count = XY().Count(); i < count; ++i)
    points.append(XY().GetItem(i));
  return points;
}

// Smallest box around all points, whatever the angle flag: (5, 9), (2, 4) and (7, 6) give {2, 4,
// 7, 9}. No points give the default rectangle.
TRect TGorv5ElementGraficzny::GetRect(bool) const {
  const int32_t count = XY().Count();
  if (count == 0)
    return {};
  const TPoint first = XY().GetItem(0);
  TRect rect{first.x(), first.y(), first.x(), first.y()};
  for (int32_t i = 1; i < count; ++i) {
    const TPoint p = XY().GetItem(i);
    rect = {std::min(rect.Left, p.x()), std::min(rect.Top, p.y()), std::max(rect.Right, p.x()),
            std::max(rect.Bottom, p.y())};
  }
  return rect;
}

// Reads the first two points as opposite corners, in either order; further points are ignored.
TRect TGorv5ElementGraficzny::TwoPointRect() const {
  if (XY().Count() < 2)
    return {};
  return NormalizedRect(XY().GetItem(0), XY().GetItem(1));
}

void TGorv5ElementGraficzny::SetTextDefault(const QString& value) {
  if (FTextDefault != value)
    FTextDefault = value;
}

void TGorv5ElementGraficzny::Offset(int32_t dx, int32_t dy) {
  for (int32_t i = 0, count = XY().Count(); i < count; ++i)
    XY().SetItem(i, XY().GetItem(i) + TPoint(dx, dy));
}

void TGorv5ElementGraficzny::AddVisibleFilter(const QString& word) {
  if (!FVisibleFilter) {
    FVisibleFilter = std::make_unique<platform::TStringList>();
    FVisibleFilter->SetCaseSensitive(true);
  }
  FVisibleFilter->Add(word);
}

// Children shared from another composite by Assign still name that one as parent, and Release
// leaves them so.
TGorv5ElementGraficznyZlozony::~TGorv5ElementGraficznyZlozony() {
  FListaElementow.Release(this);
}

int32_t TGorv5ElementGraficznyZlozony::AddElement(const TXMLObject& element,
                                                  const QString& xmlName) {
  // The element's own values come first; only a negative answer lets the object be tried as a
  // child. Otherwise the result is the child's position.
  if (const int32_t taken = TGorv5ElementGraficzny::AddElement(element, xmlName); taken >= 0)
    return taken;
  TGorv5ElementFormularza* child = AsFormElement(element);
  if (child == nullptr)
    return ValueRefused;
  return AppendChild(child);
}

void TGorv5ElementGraficznyZlozony::Assign(TGorv5ElementFormularza* source) {
  TGorv5ElementGraficzny::Assign(source);
  // The children are shared, not cloned: they keep the source as parent, and they are added after
  // any children already here.
  if (auto* composite = dynamic_cast<TGorv5ElementGraficznyZlozony*>(source))
    FListaElementow.Share(composite->FListaElementow);
}

IntfPtr<IGorv5ElementFormularza> TGorv5ElementGraficznyZlozony::FindByID(int32_t AID) {
  if (AID == FID)
    return static_cast<TGorv5ElementFormularza*>(this);
  return FListaElementow.Find(AID);
}

qsizetype TGorv5ElementGraficznyZlozony::MeetByID(std::span<TSoughtID> sought, qsizetype open) {
  open = TGorv5ElementFormularza::MeetByID(sought, open);
  return FListaElementow.Meet(sought, open);
}

// Hands `take` the rectangle from the element's own points if it is not empty, and otherwise those
// of its graphic children, leaving out figures. `take` returns false to end the walk early.
template <class TakeRect>
void TGorv5ElementGraficznyZlozony::ForEachRect(bool Useangle, TakeRect take) const {
  // Called by class name, because the virtual GetRect comes back to this method and would recurse
  // without end.
  const TRect own = TGorv5ElementGraficzny::GetRect(Useangle);
  if (!own.IsEmpty()) {
    take(own);
    return;
  }
  for (const TGorv5ElementRef& child : FListaElementow.Items()) {
    auto* graphic = core::CachedCast<const TGorv5ElementGraficzny>(child.get());
    if (graphic == nullptr || core::CachedCast<const TGorv5Figure>(graphic) != nullptr)
      continue;
    if (!take(graphic->GetRect(Useangle)))
      return;
  }
}

TRect TGorv5ElementGraficznyZlozony::GetRect(bool Useangle) const {
  TRect united;
  ForEachRect(Useangle, [&united](const TRect& rect) {
    united = UnionRect(united, rect);
    return true;
  });
  return united;
}

// Both margins exist from the start, and AddElement replaces one only with a point that is not
// null.
TGorv5DefinicjaRysunkuStrony::TGorv5DefinicjaRysunkuStrony()
    : FMargin(core::New<core::TKemoLIBPoint>()),
      FMarginForDualMode(core::New<core::TKemoLIBPoint>()) {}

// Stops at the first rectangle that has an area, without measuring the later children as GetRect
// would. With nothing to measure, the page counts as empty.
bool TGorv5DefinicjaRysunkuStrony::IsRectEmpty() const {
  bool empty = true;
  ForEachRect(false, [&empty](const TRect& rect) {
    empty = rect.IsEmpty();
    return empty;
  });
  return empty;
}

int32_t TGorv5DefinicjaRysunkuStrony::AddElement(const TXMLObject& element,
                                                 const QString& xmlName) {
  const bool margin = IsName(xmlName, {u"M", u"MARGINS"});
  if (margin || IsName(xmlName, {u"MDM", u"MARGINSDUALMODE"})) {
    // A margin name with a value of another kind is refused at once, not passed to the base, and
    // the margin in force stays.
    IntfPtr<IKemoLIBPoint> point = HolderOf<IKemoLIBPoint>(element);
    if (point == nullptr)
      return ValueRefused;
    (margin ? FMargin : FMarginForDualMode) = std::move(point);
    return ValueTaken;
  }
  return TGorv5ElementGraficznyZlozony::AddElement(element, xmlName);
}

int32_t TGorv5Repeat::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"E", u"ELEMENTS"})) {
    TIntegerArray ids = HolderOf<IKemoLIBIntegerDynArray>(element);
    if (ids == nullptr)
      return ValueRefused;
    ListaID = std::move(ids);
    return ValueTaken;
  }
  return TGorv5ElementGraficznyZlozony::AddElement(element, xmlName);
}

void TGorv5Repeat::Assign(TGorv5ElementFormularza* source) {
  TGorv5ElementGraficznyZlozony::Assign(source);
  auto* repeat = dynamic_cast<TGorv5Repeat*>(source);
  if (repeat == nullptr)
    return;
  // Cleared first, so a source without a list leaves none here; otherwise the copy gets its own
  // array.
  ListaID = nullptr;
  if (repeat->ListaID) {
    ListaID = core::New<core::TKemoLIBIntegerDynArray>();
    ListaID->Assign(repeat->ListaID);
  }
}

// The points are offsets at which the children are repeated, not corners. A child {0, 0, 10, 5}
// with points (0, 0) and (0, 20) gives {0, 0, 10, 25}; without points the result stays empty.
// Figures are not left out here, as they are in ForEachRect.
TRect TGorv5Repeat::GetRect(bool) const {
  TRect united;
  for (const TGorv5ElementRef& child : FListaElementow.Items()) {
    auto* graphic = dynamic_cast<const TGorv5ElementGraficzny*>(child.get());
    if (graphic == nullptr)
      continue;
    const TRect rect = graphic->GetRect();
    for (int32_t i = 0, count = XY().Count(); i < count; ++i) {
      const TPoint offset = XY().GetItem(i);
      united = UnionRect(united, {rect.Left + offset.x(), rect.Top + offset.y(),
                                  rect.Right + offset.x(), rect.Bottom + offset.y()});
    }
  }
  return united;
}

int32_t TGorv5Draw::AddElement(const TXMLObject& element, const QString& xmlName) {
  // The rectangle is stored as ordinary points, so Offset and Points work on it unchanged.
  if (IsName(xmlName, {u"RC", u"RECT"}))
    return TakePoints(element);
  if (IsName(xmlName, {u"E", u"ELEMENT"}))
    return TakeValue<IKemoLIBInteger>(element, FElementID);
  if (IsName(xmlName, {u"AE", u"ANGLE"}))
    return TakeValue<IKemoLIBInteger>(element, FAngle);
  return TGorv5ElementGraficzny::AddElement(element, xmlName);
}

void TGorv5Draw::Assign(TGorv5ElementFormularza* source) {
  TGorv5ElementGraficzny::Assign(source);
  if (auto* draw = dynamic_cast<TGorv5Draw*>(source)) {
    FAngle = draw->FAngle;
    FElementID = draw->FElementID;
  }
}

// The corners are put in order before the turn, so the pivot is the left top corner whichever
// point came first: (30, 40) and (10, 20) turn about (10, 20).
TRect TGorv5Draw::GetRect(bool Useangle) const {
  const TRect rect = TwoPointRect();
  return Useangle ? RotatedRect(rect, FAngle) : rect;
}

}  // namespace blankor::docview
