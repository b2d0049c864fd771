/*
 * Walks the records of a metafile once, in order, and rebuilds its polygons as figure elements.
 * Creation records make attributes and enter them in a table by object index, selection records
 * put the table's entry on the figure, and each polygon takes the attributes the figure holds at
 * that moment. Window and text colour records change the state of the walk, which affects only the
 * records after them. Coordinates are scaled from the metafile's window into the target rectangle.
 * A handler answers 1 to go on and 0 to stop, and a damaged record is reported before the stop.
 */
#include "modules/pictures/metafile_figure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "modules/elements/graph_attributes.h"
#include "modules/elements/graph_shapes.h"

namespace blankor::modules {

namespace {

using namespace Qt::StringLiterals;
using platform::TEnhMetaRecord;

// Offsets in the records' data (after type and size).
constexpr qsizetype kPolygonCount = 16;  // after the bounds
// Polygon records have their points here; in poly-polygon records the same offset holds the total
// number of points.
constexpr qsizetype kPolygonPoints = 20;
constexpr qsizetype kPolyPolygonCounts = 24;
constexpr qsizetype kFontWeight = 20;
constexpr qsizetype kFontCharSet = 27;
constexpr qsizetype kFontFaceName = 32;
constexpr qsizetype kFaceNameLength = 32;
// Objects of the system have this bit in their index and are never made here.
constexpr uint32_t kStockObject = 0x80000000;
constexpr int32_t kPenStyleClear = 5;
constexpr uint32_t kLastPenStyle = 8;

// Both limits are exact as doubles, so the cast stays in range; casting a double beyond int32_t
// would be undefined.
int32_t ClampToInt32(double value) {
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Brush style of a (style, hatch) pair of the metafile, or -1 for none.
int32_t BrushStyle(uint32_t style, uint32_t hatch) {
  // Styles 0 and 1 pass through unchanged, and hatched brushes (style 2) follow them as 2 to 7:
  // style 2 with hatch 3 gives 5.
  if (style <= 1 && hatch == 0)
    return static_cast<int32_t>(style);
  if (style == 2 && hatch <= 5)
    return static_cast<int32_t>(2 + hatch);
  return -1;
}

// State of one pass over the records. It keeps references to the caller's lists and callback, so
// it must not outlive the call that made it.
class TMetafileWalk {
 public:
  TMetafileWalk(const platform::TEnhMetafile& metafile, TFormul3GraphList& objects,
                TFormul3Figure& figure, const TRect_& rectangle, TMode mode,
                const std::function<void(const QString&)>& reportError)
      : objects_(objects),
        figure_(figure),
        rectangle_(rectangle),
        mode_(mode),
        handles_(metafile.Handles()),
        reportError_(reportError) {
    // Until a window extent record arrives, the size in the metafile's header sets the scale; a
    // zero size keeps 1.0. The subtraction is done in 64 bits because the sides of a rectangle can
    // lie further apart than int32_t reaches.
    if (metafile.MMWidth() != 0)
      scaleX_ = double(int64_t{rectangle.Right} - rectangle.Left) / metafile.MMWidth();
    if (metafile.MMHeight() != 0)
      scaleY_ = double(int64_t{rectangle.Bottom} - rectangle.Top) / metafile.MMHeight();
  }

  int Handle(const TEnhMetaRecord& record) {
    // Counted before the dispatch, so the number in an error message starts at 1 and includes
    // records that are passed over.
    ++recordNumber_;
    switch (record.Type()) {
      case platform::EMR_POLYGON:
        return AddPolygon(record, 8);
      case platform::EMR_POLYGON16:
        return AddPolygon(record, 4);
      case platform::EMR_POLYPOLYGON:
        return AddPolyPolygon(record, 8);
      case platform::EMR_POLYPOLYGON16:
        return AddPolyPolygon(record, 4);
      case platform::EMR_SETWINDOWEXTEX:
        return SetWindowExtent(record);
      case platform::EMR_SETWINDOWORGEX:
        if (!record.Holds(0, 8))
          return Damaged(record);
        originX_ = record.Int32(0);
        originY_ = record.Int32(4);
        return 1;
      case platform::EMR_EOF:
        return 0;
      case platform::EMR_SETTEXTCOLOR:
        if (!record.Holds(0, 4))
          return Damaged(record);
        // Only fonts created later take this colour; CreateFont copies it into the attribute, and
        // existing fonts keep theirs.
        textColour_ = record.UInt32(0);
        return 1;
      case platform::EMR_SELECTOBJECT:
        return SelectObject(record);
      case platform::EMR_DELETEOBJECT:
        return DeleteObject(record);
      case platform::EMR_CREATEPEN:
        return CreatePen(record);
      case platform::EMR_CREATEBRUSHINDIRECT:
        return CreateBrush(record);
      case platform::EMR_EXTCREATEFONTINDIRECTW:
        return CreateFont(record);
      default:
        return 1;
    }
  }

 private:
  int Damaged(const TEnhMetaRecord& record) {
    reportError_(u"Uszkodzony rekord nr %1 (typ %2) metapliku: odczyt rysunku przerwano."_s
                     .arg(recordNumber_)
                     .arg(record.Type()));
    return 0;
  }

  QPoint Map(int64_t x, int64_t y) const {
    // The origin is taken off before scaling and the rectangle's corner is added after rounding.
    // With a rectangle 10000 wide, a window extent of 500 and an origin of 10, the scale is 20 and
    // x = 30 maps to Left + 400.
    const double mappedX = std::nearbyint(double(x - originX_) * scaleX_) + rectangle_.Left;
    const double mappedY = std::nearbyint(double(y - originY_) * scaleY_) + rectangle_.Top;
    return {ClampToInt32(mappedX), ClampToInt32(mappedY)};
  }

  QPoint PointAt(const TEnhMetaRecord& record, qsizetype offset, qsizetype pointSize) const {
    // Points are two 16-bit or two 32-bit coordinates, told apart by their size of 4 or 8 bytes.
    if (pointSize == 4)
      return Map(record.Int16(offset), record.Int16(offset + 2));
    return Map(record.Int32(offset), record.Int32(offset + 4));
  }

  // A new element with the attributes the figure holds now.
  template <class Element>
  Element* NewElement() {
    auto* element = objects_.Add<Element>(mode_);
    // The attributes are attached now, so a later selection on the figure does not add to elements
    // already made.
    for (TFormul3Graph* attribute : figure_.Attributes())
      element->AddGraphAttributes(attribute);
    figure_.AddGraphElement(element);
    return element;
  }

  int AddPolygon(const TEnhMetaRecord& record, qsizetype pointSize) {
    const uint32_t count = record.UInt32(kPolygonCount);
    // The size is computed in 64 bits: 0x20000000 points of 8 bytes would wrap to 0 in 32 bits and
    // pass the check. The element is made only after the check, so a damaged record leaves no
    // half-filled polygon.
    if (!record.Holds(kPolygonPoints, uint64_t{count} * pointSize))
      return Damaged(record);
    auto* polygon = NewElement<TFormul3Polygon>();
    for (uint32_t i = 0; i < count; ++i)
      polygon->AddPointLog(PointAt(record, kPolygonPoints + qsizetype{i} * pointSize, pointSize));
    return 1;
  }

  int AddPolyPolygon(const TEnhMetaRecord& record, qsizetype pointSize) {
    const uint32_t polygons = record.UInt32(kPolygonCount);
    const uint32_t points = record.UInt32(kPolygonPoints);
    // The points begin after the counts, so their offset depends on the number of polygons: 2
    // polygons take 8 bytes of counts, and the points start at 24 + 8 = 32.
    const uint64_t countsSize = uint64_t{polygons} * 4;
    if (!record.Holds(kPolyPolygonCounts, countsSize) ||
        !record.Holds(kPolyPolygonCounts + countsSize, uint64_t{points} * pointSize))
      return Damaged(record);
    std::vector<int32_t> counts;
    uint64_t total = 0;
    for (uint32_t i = 0; i < polygons; ++i) {
      const uint32_t count = record.UInt32(kPolyPolygonCounts + qsizetype{i} * 4);
      total += count;
      counts.push_back(static_cast<int32_t>(count));
    }
    // The counts must add up to the stated total, as the points are appended in one run and only
    // the counts tell where each polygon ends. The sum is 64-bit, so large counts cannot wrap
    // round to a match.
    if (total != points)
      return Damaged(record);
    auto* polyPolygon = NewElement<TFormul3PolyPolygon>();
    polyPolygon->FPolygonPointsCount = std::move(counts);
    const auto first = static_cast<qsizetype>(kPolyPolygonCounts + countsSize);
    for (uint32_t i = 0; i < points; ++i)
      polyPolygon->AddPointLog(PointAt(record, first + qsizetype{i} * pointSize, pointSize));
    return 1;
  }

  int SetWindowExtent(const TEnhMetaRecord& record) {
    if (!record.Holds(0, 8))
      return Damaged(record);
    // Each axis is handled alone, and a zero extent keeps its previous scale instead of dividing
    // by zero. A negative extent gives a negative scale, which mirrors that axis.
    if (const int32_t cx = record.Int32(0); cx != 0)
      scaleX_ = double(int64_t{rectangle_.Right} - rectangle_.Left) / cx;
    if (const int32_t cy = record.Int32(4); cy != 0)
      scaleY_ = double(int64_t{rectangle_.Bottom} - rectangle_.Top) / cy;
    return 1;
  }

  // An index beyond the header's object table is a damaged file; one of the
  // system's objects is simply not ours.
  bool IndexOutsideTable(uint32_t index) const {
    return (index & kStockObject) == 0 && index >= handles_;
  }

  int SelectObject(const TEnhMetaRecord& record) {
    const uint32_t index = record.UInt32(0);
    if (!record.Holds(0, 4) || IndexOutsideTable(index))
      return Damaged(record);
    // System objects and objects passed over at creation may have no entry; selecting an index
    // without one leaves the figure's attributes as they are.
    if (const auto found = objectTable_.find(index); found != objectTable_.end())
      figure_.AddGraphAttributes(found->second);
    return 1;
  }

  int DeleteObject(const TEnhMetaRecord& record) {
    const uint32_t index = record.UInt32(0);
    if (!record.Holds(0, 4) || IndexOutsideTable(index))
      return Damaged(record);
    // Only the table entry goes. The attribute stays in `objects_`, and elements that already took
    // it keep it.
    objectTable_.erase(index);
    return 1;
  }

  // Makes the attribute and enters it under the record's object index.
  template <class Attribute>
  int Enter(const TEnhMetaRecord& record, std::vector<QVariant> params) {
    auto* attribute = objects_.Add<Attribute>(mode_);
    attribute->SetParams(std::move(params));
    // A reused index replaces the earlier entry, so later selections get the new attribute.
    objectTable_[record.UInt32(0)] = attribute;
    return 1;
  }

  // Stricter than the check for selecting: a record that creates a system object counts as damaged
  // too. `dataSize` is measured from the start of the data, index included.
  bool CreationIndexValid(const TEnhMetaRecord& record, uint64_t dataSize) const {
    const uint32_t index = record.UInt32(0);
    return record.Holds(0, dataSize) && (index & kStockObject) == 0 && index < handles_;
  }

  int CreatePen(const TEnhMetaRecord& record) {
    if (!CreationIndexValid(record, 20))
      return Damaged(record);
    const uint32_t style = record.UInt32(4);
    const int32_t widthX = record.Int32(8);
    const int32_t widthY = record.Int32(12);
    const uint32_t colour = record.UInt32(16);
    // Tested before the style, so widths that add up to zero give a clear pen of width 0 whatever
    // style the record names.
    if (int64_t{widthX} + widthY == 0)
      return Enter<TFormul3Pen>(record, {colour, 0, kPenStyleClear});
    // Styles above 8 are passed over without ending the walk.
    if (style > kLastPenStyle)
      return 1;
    // The width uses the horizontal scale in force now: 3 units at a scale of 20 give 60. A later
    // window extent does not rescale the pen.
    const int32_t width = ClampToInt32(std::nearbyint(widthX * scaleX_));
    return Enter<TFormul3Pen>(record, {colour, width, static_cast<int32_t>(style)});
  }

  int CreateBrush(const TEnhMetaRecord& record) {
    if (!CreationIndexValid(record, 16))
      return Damaged(record);
    const int32_t style = BrushStyle(record.UInt32(4), record.UInt32(12));
    if (style < 0)
      return 1;
    return Enter<TFormul3Brush>(record, {record.UInt32(8), style});
  }

  int CreateFont(const TEnhMetaRecord& record) {
    // The face name fills 32 UTF-16 units from offset 32, so the record must hold 32 + 64 = 96
    // bytes.
    if (!CreationIndexValid(record, kFontFaceName + 2 * kFaceNameLength))
      return Damaged(record);
    return Enter<TFormul3Font>(record,
                               {record.WideText(kFontFaceName, kFaceNameLength), 0, textColour_,
                                int32_t{record.UInt8(kFontCharSet)}, record.Int32(kFontWeight)});
  }

  TFormul3GraphList& objects_;
  TFormul3Figure& figure_;
  const TRect_ rectangle_;
  const TMode mode_;
  // Size of the object table by the header; indices from 0 to one less are valid.
  const uint16_t handles_;
  const std::function<void(const QString&)>& reportError_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  int32_t originX_ = 0;
  int32_t originY_ = 0;
  uint32_t textColour_ = 0;
  // Points at attributes made through `objects_`; the table does not own them.
  std::map<uint32_t, TFormul3Graph*> objectTable_;
  int32_t recordNumber_ = 0;
};

}  // namespace

int MetafileToFigure(const platform::TEnhMetafile& metafile, TFormul3GraphList& objects,
                     TFormul3Figure& figure, const TRect_& rectangle, TMode mode,
                     const std::function<void(const QString&)>& reportError) {
  TMetafileWalk walk(metafile, objects, figure, rectangle, mode, reportError);
  return platform::EnumEnhMetaFile(
      metafile, [&walk](const TEnhMetaRecord& record) { return walk.Handle(record); });
}

}  // namespace blankor::modules
