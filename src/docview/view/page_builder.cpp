/*
 * Turns a drawing definition into the shapes, field overlays and nested figures a page paints. Run
 * walks the definition's elements and BuildShapesFromDrawing picks a builder by dynamic type,
 * calling itself for repeats and filling a new TFMFigura for drawings. Lines and rectangles wait
 * in FLines and FRectangles and reach the page only when a Close method registers them, so
 * whatever must paint above them has to close them first. Grow gathers the right and bottom extent
 * on the page, which MoveToMargins later uses to size the page and shift its content inside the
 * margins. Definition coordinates are integers, ten to a page unit.
 */
#include "docview/view/page_builder.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "docview/model/form_definition.h"
#include "docview/model/graphic_element.h"
#include "docview/model/labels.h"
#include "docview/model/shapes.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/graphic_shapes.h"
#include "docview/view/ramka_podpol.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"
#include "platform/format_settings.h"
#include "platform/message_box.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// The repeats and the drawn figures whose elements are being built, the
// nested drawings' own builds included: an element that names one of them
// again would be built without end, so it is skipped, and what was skipped
// is told when the outermost build ends.
thread_local std::vector<const TGorv5ElementFormularza*> tBeingDrawn;
// Depth of the builds now running on this thread. A nested drawing raises it above 1, and the
// skipped texts are told only when it falls back to 0.
thread_local int tBuilds = 0;
thread_local QStringList tSkipped;

// Scope guard for tBeingDrawn: the destructor pops what the constructor pushed, so an early return
// or an exception keeps the list balanced. Copying is deleted because a copy's destructor would
// pop somebody else's entry.
class TBeingDrawn {
 public:
  explicit TBeingDrawn(const TGorv5ElementFormularza* element) { tBeingDrawn.push_back(element); }
  ~TBeingDrawn() { tBeingDrawn.pop_back(); }
  TBeingDrawn(const TBeingDrawn&) = delete;
  TBeingDrawn& operator=(const TBeingDrawn&) = delete;

  // Compares by address, not by ID. It has to be asked before a guard is made for the same
  // element, or the element would find itself.
  static bool Holds(const TGorv5ElementFormularza* element) {
    return std::find(tBeingDrawn.begin(), tBeingDrawn.end(), element) != tBeingDrawn.end();
  }
};

// Each text is kept once, so a skip met again at other offsets with the same pair of IDs adds no
// second line.
void Skip(const QString& text) {
  if (!tSkipped.contains(text))
    tSkipped.append(text);
}

// Said once the page is painted, not from inside its build.
void TellSkipped(bool& told) {
  // The exchange empties the list even if the page has already told its user, so old texts do not
  // turn up after a later build. The flag is set only when there is a text to show, thanks to the
  // order of the two tests.
  const QString text = std::exchange(tSkipped, {}).join(u'\n');
  if (text.isEmpty() || std::exchange(told, true))
    return;
  // The lambda holds its own copy of the text, since it runs after this function has returned.
  core::GuardedSingleShot(0, [text] { core::MessageBoxByIcon(text, platform::MB_ICONWARNING); });
}

// Field overlays reach beyond their field's rectangle by these many
// definition units on the left and right, and at the top and bottom.
constexpr int32_t kFieldMarginX = 2;
constexpr int32_t kFieldMarginY = 3;

using S = TGorv5PenStyle;

// One pen style set holds dash, cap and join bits together. These masks tell whether a set names a
// cap or a join at all.
constexpr TGorv5PenStyles kCapStyles = PenStyleBit(S::psENDCAP_ROUND) |
                                       PenStyleBit(S::psENDCAP_SQUARE) |
                                       PenStyleBit(S::psENDCAP_FLAT);
constexpr TGorv5PenStyles kJoinStyles =
    PenStyleBit(S::psJOIN_BEVEL) | PenStyleBit(S::psJOIN_MITER) | PenStyleBit(S::psJOIN_ROUND);

bool Has(TGorv5PenStyles styles, S style) {
  return styles & PenStyleBit(style);
}

// Adds a round cap and a round join where the set names none. StrokeStyles yields one of each, so
// without this a pen holding only a dash bit would never equal the stroke made from it, and its
// lines would not merge.
TGorv5PenStyles CompletedStyles(TGorv5PenStyles styles) {
  if (!(styles & kCapStyles))
    styles |= PenStyleBit(S::psENDCAP_ROUND);
  if (!(styles & kJoinStyles))
    styles |= PenStyleBit(S::psJOIN_ROUND);
  return styles;
}

// The pen style set a stroke stands for.
TGorv5PenStyles StrokeStyles(TStroke& stroke) {
  // A stroke of kind bkNone is reported as the clear bit alone, whatever cap, join or dash it
  // still holds.
  if (stroke.Kind() == TBrushKind::bkNone)
    return PenStyleBit(S::psClear);
  TGorv5PenStyles styles =
      PenStyleBit(stroke.Cap() == TStrokeCap::scFlat ? S::psENDCAP_FLAT : S::psENDCAP_ROUND);
  styles |= PenStyleBit(stroke.Join() == TStrokeJoin::sjMiter   ? S::psJOIN_MITER
                        : stroke.Join() == TStrokeJoin::sjBevel ? S::psJOIN_BEVEL
                                                                : S::psJOIN_ROUND);
  // The cast needs TStrokeDash to number its values like the dash members of the pen style.
  // ApplyPen casts the other way and rests on the same match.
  styles |= PenStyleBit(static_cast<S>(static_cast<int>(stroke.Dash())));
  return styles;
}

// Gives exactly one bit, clear or solid, for a direct comparison with a brush's style set. A brush
// with another set cannot match, so its rectangle starts a new batch.
TGorv5BrushStyles FillStyles(TFill& fill) {
  return static_cast<TGorv5BrushStyles>(
      1u << static_cast<unsigned>(fill.Kind() == TBrushKind::bkNone ? TGorv5BrushStyle::bsClear
                                                                    : TGorv5BrushStyle::bsSolid));
}

// A null pen is not clear, so callers that go on to read the pen must still test it for null.
bool PenIsClear(const TGorv5Pen* pen) {
  return pen != nullptr && Has(pen->GetStyle(), S::psClear);
}

// Copies a definition pen to a shape's stroke. A null pen leaves the stroke as the shape was made,
// and a clear pen changes only the kind.
void ApplyPen(TMainShape& shape, TGorv5Pen* pen) {
  TStroke& stroke = shape.Stroke();
  if (pen == nullptr)
    return;
  const TGorv5PenStyles raw = pen->GetStyle();
  if (Has(raw, S::psClear)) {
    stroke.SetKind(TBrushKind::bkNone);
    return;
  }
  stroke.SetColor(ColorToAlphaColor(pen->GetColor()));
  const TGorv5PenStyles styles = CompletedStyles(raw);
  // Only the flat cap is told apart; square and round both become scRound.
  stroke.SetCap(Has(styles, S::psENDCAP_FLAT) ? TStrokeCap::scFlat : TStrokeCap::scRound);
  stroke.SetJoin(Has(styles, S::psJOIN_BEVEL)   ? TStrokeJoin::sjBevel
                 : Has(styles, S::psJOIN_MITER) ? TStrokeJoin::sjMiter
                                                : TStrokeJoin::sjRound);
  // The lowest dash bit wins if several are set, and with none set the stroke keeps its dash.
  for (int dash = 0; dash <= static_cast<int>(S::psDashDotDot); ++dash)
    if (Has(styles, static_cast<S>(dash))) {
      stroke.SetDash(static_cast<TStrokeDash>(dash));
      break;
    }
  stroke.SetKind(TBrushKind::bkSolid);
  // Tenths to page units, so a width of 5 gives 0.5. BuildPolyLine and BuildRectangle repeat this
  // division and compare the floats for equality, so the formula must stay the same in all three
  // places.
  stroke.SetThickness(pen->GetWidth() / 10.0f);
}

// The colour is set for a clear brush too, because BuildRectangle compares fill colours whatever
// the fill's kind. A null brush leaves the fill untouched.
void ApplyBrush(TMainShape& shape, const TGorv5Brush* brush) {
  if (brush == nullptr)
    return;
  TFill& fill = shape.Fill();
  fill.SetColor(ColorToAlphaColor(brush->GetColor()));
  fill.SetKind(brush->GetStyle() & (1u << static_cast<unsigned>(TGorv5BrushStyle::bsClear))
                   ? TBrushKind::bkNone
                   : TBrushKind::bkSolid);
}

QString LayerOf(const TGorv5ElementGraficzny& element) {
  return element.GetLayer() != nullptr ? element.GetLayer()->GetSymbol() : QString();
}

// A null list equals an empty one. The lists are compared as whole texts, so the same words in
// another order count as different.
bool SameFilter(const platform::TStringList* a, const platform::TStringList* b) {
  if (a == b)
    return true;
  const QString textA = a != nullptr ? a->Text() : QString();
  const QString textB = b != nullptr ? b->Text() : QString();
  return textA == textB;
}

QStringList ToList(const platform::TStringList* list) {
  QStringList words;
  if (list != nullptr)
    for (qsizetype i = 0; i < list->Count(); ++i)
      words.append(list->Strings(i));
  return words;
}

// The offset moves the rectangle but does not change its size: Left 100, Right 350 and dx 20 give
// x 12.0 and width 25.0.
QRectF PageRect(const TRect& rect, int32_t dx, int32_t dy) {
  return QRectF(QPointF((rect.Left + dx) / 10.0, (rect.Top + dy) / 10.0),
                QSizeF((rect.Right - rect.Left) / 10.0, (rect.Bottom - rect.Top) / 10.0));
}

void PlaceShape(TMainShape& shape, const QRectF& rect) {
  shape.SetPosition(rect.topLeft());
  shape.SetWidth(static_cast<float>(rect.width()));
  shape.SetHeight(static_cast<float>(rect.height()));
}

// A weight of 600 or more adds bold to the font's own style bits; 599 does not.
TFontStyles LabelStyle(const TGorv5Font& font) {
  return static_cast<TFontStyles>(font.GetStyle() | (font.GetWeight() > 599 ? fsBold : 0));
}

// The stroke is switched off, so the text takes its colour from the fill.
void ApplyEditorFont(TMainShape& shape, const IUserFontForEditor& font) {
  shape.Font().SetFamily(font.GetName());
  shape.Font().SetStyle(font.GetStyles());
  shape.Stroke().SetKind(TBrushKind::bkNone);
  shape.Stroke().SetColor(font.GetColor());
  shape.Fill().SetColor(font.GetColor());
}

// Accepts four corners whose first edge is horizontal, such as (0,0), (50,0), (50,20), (0,20).
// Corners listed with a vertical edge first, or closed with a fifth point, fail and are built as a
// polygon. Points 0 and 2 of an accepted list are opposite corners, which the caller relies on.
bool IsPolygonRectangle(const core::TPoints& p) {
  return p.size() == 4 && p[0].y() == p[1].y() && p[2].y() == p[3].y() && p[0].x() == p[3].x() &&
         p[1].x() == p[2].x();
}

}  // namespace

// FTworzRysunek_Przebieg counts finished passes and 2 means the page is done. A page definition
// takes two calls: the first (0 to 1) makes only the field overlays, the second (1 to 2) makes the
// rest, links and lays out. Other definitions do it all in one call. FBuilding turns away a call
// made while a pass is running.
void TPageBuilder::Run() {
  TFMRysownik& page = FPage;
  TGorv5ElementGraficznyZlozony* definition = page.FDefinicjaRysunku.get();
  if (definition == nullptr || page.FTworzRysunek_Przebieg == 2 || page.FBuilding)
    return;
  page.FBuilding = true;
  ++tBuilds;
  auto* pageDefinition = dynamic_cast<TGorv5DefinicjaRysunkuStrony*>(definition);
  const QMarginsF m = page.FMargins;
  // Starting at 1 sends a definition that is not a page's straight to the full pass. Its field
  // rectangles are built there together with the other elements, since no earlier pass made them.
  if (pageDefinition == nullptr)
    page.FTworzRysunek_Przebieg = 1;
  // Read after the adjustment above, so that a nested drawing also counts as being in its last
  // pass, and kept because the counter is raised further down.
  const int32_t passBefore = page.FTworzRysunek_Przebieg;
  if (pageDefinition != nullptr && passBefore == 0) {
    const TRect rect = pageDefinition->GetRect();
    // No shapes have been measured yet, so the size comes from the definition's rectangle: a width
    // of 2100 with side margins of 5 each gives 210 + 10 = 220. MoveToMargins replaces it in the
    // next pass.
    page.FOriginalHeight = (rect.Bottom - rect.Top) / 10.0 + m.top() + m.bottom();
    page.FOriginalWidth = (rect.Right - rect.Left) / 10.0 + m.left() + m.right();
    page.FOriginalHeightOrg = page.FOriginalHeight;
    page.FOriginalWidthOrg = page.FOriginalWidth;
    for (int32_t i = 0; i < definition->ElementyCount(); ++i)
      if (dynamic_cast<TGorv5FieldRectangle*>(definition->GetElementy(i)) != nullptr)
        BuildShapesFromDrawing(definition->GetElementy(i), 0, 0);
    CloseBatches();
  } else {
    for (int32_t i = 0; i < definition->ElementyCount(); ++i) {
      TGorv5ElementFormularza* child = definition->GetElementy(i);
      if (pageDefinition == nullptr || dynamic_cast<TGorv5FieldRectangle*>(child) == nullptr)
        BuildShapesFromDrawing(child, 0, 0);
    }
    // Must come before the two calls below: a batch still pending is neither in FIndex, where the
    // linking looks, nor in the paint list, which MoveToMargins measures and moves.
    CloseBatches();
    LinkFieldRectangles();
    MoveToMargins(pageDefinition != nullptr);
  }
  if (passBefore > 0) {
    page.ApplyActiveLayers();
    page.SetNewScene(&page);
    page.RecalcAbsolute();
    page.RecalcUpdateRect();
  }
  // Nested drawings make theirs only when one of their fields needs it.
  if (pageDefinition != nullptr)
    page.CreateRamkaPodpol();
  // The counter is raised and FBuilding cleared before the calls that follow, so these find the
  // pass finished.
  page.FTworzRysunek_Przebieg += 1;
  page.FBuilding = false;
  if (--tBuilds == 0)
    TellSkipped(page.FSkippedTold);
  page.KeepProportionsAfterBuild();
  page.BindFieldRectangles();
  if (page.FTworzRysunek_Przebieg > 1 && page.FWymaganeAktualizujTekstyElementow) {
    // A text update asked for earlier waits until the last pass has made the shapes. The flag is
    // cleared first, so a request raised during the update is kept.
    page.FWymaganeAktualizujTekstyElementow = false;
    page.AktualizujTekstyElementow(true);
  }
}

// Works in coordinates from before the shift to the margins. The extent lives on the page, so
// overlays built in the first pass still count in the second.
void TPageBuilder::Grow(const QRectF& rect) {
  FPage.FContentRight = std::max(FPage.FContentRight, rect.right());
  FPage.FContentBottom = std::max(FPage.FContentBottom, rect.bottom());
}

// The shape must have its source or ID before it comes here, since its ID is read for the index.
// FIndex stores the position in FElementyGraficzne, taken after the append, so that list must not
// be reordered or shortened before LinkFieldRectangles has run. Several shapes may share an ID; an
// ID of 0 is not indexed.
void TPageBuilder::Register(TMainShape* shape, bool front) {
  shape->SetParent(static_cast<QGraphicsItem*>(&FPage));
  shape->SetNewScene(&FPage);
  FPage.FElementyGraficzne.emplace_back(shape);
  if (front)
    FPage.FMainShapeList.insert(FPage.FMainShapeList.begin(),
                                TPaintEntry{IntfPtr<TMainShape>(shape)});
  else
    FPage.FMainShapeList.push_back(TPaintEntry{IntfPtr<TMainShape>(shape)});
  if (const int32_t id = shape->GetID(); id != 0)
    FIndex.emplace(id, FPage.FElementyGraficzne.size() - 1);
}

// The offset is the sum of those of the enclosing repeats, in definition units. Lines and
// rectangles are handled before the batches are closed, so that they can join one; the later kinds
// each make a shape of their own. An element that is not graphic is ignored.
void TPageBuilder::BuildShapesFromDrawing(TGorv5ElementFormularza* E, int32_t dx, int32_t dy) {
  auto* graphic = dynamic_cast<TGorv5ElementGraficzny*>(E);
  if (graphic == nullptr)
    return;
  if (dynamic_cast<TGorv5FieldRectangle*>(E) != nullptr) {
    if (FPage.FFieldRectCreating)
      BuildFieldRectangle(E, dx, dy);
    return;
  }
  if (dynamic_cast<TGorv5PolyLine*>(E) != nullptr) {
    BuildPolyLine(*graphic, dx, dy);
    return;
  }
  if (dynamic_cast<TGorv5Rectangle*>(E) != nullptr) {
    BuildRectangle(*graphic, PageRect(graphic->GetRect(), dx, dy));
    return;
  }
  if (dynamic_cast<TGorv5Polygon*>(E) != nullptr) {
    const core::TPoints points = graphic->Points();
    // A polygon that is really an upright rectangle can join the rectangle batch. Others fall
    // through to the polygon branch further down.
    if (IsPolygonRectangle(points)) {
      BuildRectangle(*graphic,
                     QRectF(QPointF((points[0].x() + dx) / 10.0, (points[0].y() + dy) / 10.0),
                            QPointF((points[2].x() + dx) / 10.0, (points[2].y() + dy) / 10.0)));
      return;
    }
  }
  // From here on elements paint on their own, so pending lines and rectangles must enter the paint
  // list first or they would end up above what follows them in the definition.
  CloseBatches();
  const QRectF box = PageRect(graphic->GetRect(), dx, dy);
  auto withSource = [&](TMainShape* shape) {
    shape->SetGraphicSource(graphic);
    return shape;
  };
  if (auto* repeat = dynamic_cast<TGorv5Repeat*>(E)) {
    auto* parent = repeat->ParentElement();
    if (parent == nullptr || !repeat->GetListaID())
      return;
    // Entered for the time of the loop only, so the check below catches enclosing repeats and
    // figures, while the same element may still appear many times side by side.
    const TBeingDrawn drawing(repeat);
    const core::TPoints offsets = repeat->Points();
    for (int32_t i = 0; i < repeat->GetListaID()->Count(); ++i) {
      const int32_t id = repeat->GetListaID()->GetItem(i);
      const IntfPtr<IGorv5ElementFormularza> found = parent->FindByID(id);
      auto* element = dynamic_cast<TGorv5ElementFormularza*>(found.get());
      if (element == nullptr)
        continue;
      if (TBeingDrawn::Holds(element)) {
        Skip(
            u"Element REPEAT (ID %1) powtarza element o ID %2, który jest już rysowany; "
            u"pominięto go."_s.arg(repeat->GetID())
                .arg(id));
        continue;
      }
      // Each listed element is drawn once per offset: two IDs and three offsets make six calls. An
      // offset of 100 inside a repeat already at 50 passes on 150, which is 15.0 page units.
      for (const core::TPoint& offset : offsets)
        BuildShapesFromDrawing(element, offset.x() + dx, offset.y() + dy);
    }
    return;
  }
  if (dynamic_cast<TGorv5Draw*>(E) != nullptr) {
    BuildDraw(E, dx, dy);
    return;
  }
  if (auto* polygon = dynamic_cast<TGorv5Polygon*>(E);
      polygon != nullptr || dynamic_cast<TGorv5PolyPolygon*>(E)) {
    IntfPtr<TPolygons> shape(core::New<TPolygons>());
    withSource(shape.get());
    ApplyPen(*shape, graphic->GetPen());
    ApplyBrush(*shape, graphic->GetBrush());
    std::vector<QPointF> points;
    for (const core::TPoint& p : graphic->Points())
      points.emplace_back((p.x() + dx) / 10.0, (p.y() + dy) / 10.0);
    // The points of all parts lie in one list and the counts divide it: counts of 3 and 4 split
    // seven points into two figures. For a plain polygon the counts stay empty.
    std::vector<int> counts;
    if (auto* many = dynamic_cast<TGorv5PolyPolygon*>(E))
      for (int32_t i = 0; i < many->PolygonCount(); ++i)
        counts.push_back(many->GetElementsCount(i));
    shape->AddPolygons(points, counts);
    // Without any extent nothing is registered. Otherwise the place comes from the points
    // themselves, not from the element's rectangle.
    if (shape->Bounds().Empty())
      return;
    PlaceShape(*shape, QRectF(shape->Bounds().Min(), shape->Bounds().Max()));
    shape->UpdatePoints();
    Grow(QRectF(shape->Bounds().Min(), shape->Bounds().Max()));
    Register(shape.get());
    shape->UpdateVisibility();
    return;
  }
  if (auto* label = dynamic_cast<TGorv5Label*>(E)) {
    IntfPtr<TMainText> shape(core::New<TMainText>());
    withSource(shape.get());
    if (const TGorv5Font* font = label->GetFont()) {
      shape->Font().SetFamily(font->GetName());
      shape->Font().SetStyle(LabelStyle(*font));
      shape->Stroke().SetColor(ColorToAlphaColor(font->GetColor()));
      shape->Fill().SetColor(ColorToAlphaColor(font->GetColor()));
    }
    shape->Stroke().SetKind(TBrushKind::bkNone);
    PlaceShape(*shape, box);
    // The size follows the box and not the font definition: a box 5.0 high gives 4.2.
    shape->Font().SetSize(static_cast<float>(0.84 * box.height()));
    // Angles are held in tenths of a degree and turn the other way in the shape, so 900 becomes
    // -90.
    shape->SetRotationAngle(-label->GetAngle() / 10.0f);
    shape->SetStretch(FPage.FPreciseFitText);
    shape->SetText(label->GetTextDefault());
    // A turned label's printed place is its turned box.
    Grow(shape->GetRect());
    Register(shape.get());
    shape->UpdateVisibility();
    return;
  }
  if (auto* memo = dynamic_cast<TGorv5MemoLabel*>(E)) {
    IntfPtr<TMemoLabel> shape(core::New<TMemoLabel>());
    withSource(shape.get());
    // The editor font is dereferenced unchecked here, for cell labels and in LinkFieldRectangles,
    // so the page must have one before it is built.
    ApplyEditorFont(*shape, *FPage.FFontForEditor);
    shape->SetDefFontHeight(memo->GetFontHeight() / 10.0f);
    shape->SetDefLinesCount(memo->GetLinesCount());
    shape->SetThousandChar(platform::TFormatSettings().ThousandSeparator);
    shape->SetDecimalChar(memo->GetDecimalChar());
    shape->SetAlign(static_cast<uint8_t>(memo->GetAlign()));
    // Only the margin on the aligned side counts, and decimal alignment uses the right one. Other
    // alignments get a margin of 0 and leave the float flag alone.
    switch (memo->GetAlign()) {
      case TGorv5LabelAlign::la_Left:
        shape->SetMarginSize(memo->GetMarginLeft() / 10.0f);
        shape->SetMarginFloat(memo->GetMarginLeftType() == TGorv5LabelMarginType::lmt_Float);
        break;
      case TGorv5LabelAlign::la_Right:
      case TGorv5LabelAlign::la_Decimal:
        shape->SetMarginSize(memo->GetMarginRight() / 10.0f);
        shape->SetMarginFloat(memo->GetMarginRightType() == TGorv5LabelMarginType::lmt_Float);
        break;
      default:
        shape->SetMarginSize(0);
        break;
    }
    PlaceShape(*shape, box);
    shape->SetRotationAngle(-memo->GetAngle() / 10.0f);
    shape->SetText(memo->GetTextDefault());
    Grow(box);
    Register(shape.get());
    shape->UpdateVisibility();
    return;
  }
  if (auto* cells = dynamic_cast<TGorv5CellLabel*>(E)) {
    IntfPtr<TCellLabel> shape(core::New<TCellLabel>());
    withSource(shape.get());
    ApplyEditorFont(*shape, *FPage.FFontForEditor);
    const core::TPoint cellSize = cells->GetCellSize();
    // A font height of 0 means nine tenths of the cell height: a cell 50 high gives (50 - 5) / 10
    // = 4.5.
    shape->Font().SetSize(cells->GetFontHeight() != 0
                              ? cells->GetFontHeight() / 10.0f
                              : (cellSize.y() - cellSize.y() / 10.0f) / 10.0f);
    shape->SetAlign(static_cast<uint8_t>(cells->GetAlign()));
    PlaceShape(*shape, box);
    shape->SetRotationAngle(-cells->GetAngle() / 10.0f);
    shape->SetCellSize({cellSize.x() / 10.0, cellSize.y() / 10.0});
    std::vector<QPointF> positions;
    // Positions are relative to the box. The box already contains the offset, so it is added back:
    // p.x 130, Left 100 and dx 20 give 13.0 - 12.0 + 2.0 = 3.0, the same as without an offset.
    for (const core::TPoint& p : cells->Points())
      positions.emplace_back(p.x() / 10.0 - box.x() + dx / 10.0,
                             p.y() / 10.0 - box.y() + dy / 10.0);
    shape->SetCellPositions(std::move(positions));
    shape->SetText(cells->GetTextDefault());
    Grow(box);
    Register(shape.get());
    shape->UpdateVisibility();
    return;
  }
  TMainShape* made = nullptr;
  IntfPtr<TMainShape> holder;
  if (dynamic_cast<TGorv5Ellipse*>(E) != nullptr) {
    holder = core::New<TMainEllipse>();
  } else if (auto* round = dynamic_cast<TGorv5RoundRectangle*>(E)) {
    IntfPtr<TMainRoundRectangle> shape(core::New<TMainRoundRectangle>());
    shape->SetRadius({round->GetRadius().x() / 10.0, round->GetRadius().y() / 10.0});
    holder = shape;
  }
  made = holder.get();
  // An element of a kind not handled above makes no shape.
  if (made == nullptr)
    return;
  withSource(made);
  ApplyPen(*made, graphic->GetPen());
  ApplyBrush(*made, graphic->GetBrush());
  PlaceShape(*made, box);
  Grow(box);
  Register(made);
  made->UpdateVisibility();
}

// Closing the rectangles here, as BuildRectangle closes the lines, keeps at most one batch open
// and so preserves the paint order between the two kinds. Two-point lines may merge; a line of
// more points is closed off before and after and always has its own shape.
void TPageBuilder::BuildPolyLine(TGorv5ElementGraficzny& E, int32_t dx, int32_t dy) {
  CloseRectangles();
  TGorv5Pen* pen = E.GetPen();
  if (PenIsClear(pen))
    return;
  const core::TPoints points = E.Points();
  if (points.size() < 2)
    return;
  const bool poly = points.size() > 2;
  if (poly)
    CloseLines();
  if (FLines) {
    TStroke& stroke = FLines->Stroke();
    IGorv5ElementGraficzny* source = FLines->GraphicSource();
    // A merged shape has one ID, stroke, layer and visible filter for all its lines, so a line
    // that differs in one of these needs a new shape. A null pen never fits.
    const bool fits =
        pen != nullptr && E.GetID() == FLines->GetID() &&
        pen->GetWidth() / 10.0f == stroke.Thickness() &&
        ColorToAlphaColor(pen->GetColor()) == stroke.Color() &&
        CompletedStyles(pen->GetStyle()) == StrokeStyles(stroke) &&
        LayerOf(E) == FLines->LayerSymbol() &&
        SameFilter(E.GetVisibleFilter(), source != nullptr ? source->GetVisibleFilter() : nullptr);
    if (!fits)
      CloseLines();
  }
  if (!FLines) {
    FLines = core::New<TLines>();
    // The first line stands as source for the whole batch, and later lines are compared with it.
    FLines->SetGraphicSource(&E);
    ApplyPen(*FLines, pen);
    FLines->SetPolyLine(poly);
  }
  // Consecutive points make the segments, so four points add three.
  for (qsizetype i = 1; i < points.size(); ++i)
    FLines->AddLine({(points[i - 1].x() + dx) / 10.0, (points[i - 1].y() + dy) / 10.0},
                    {(points[i].x() + dx) / 10.0, (points[i].y() + dy) / 10.0});
  if (poly)
    CloseLines();
}

void TPageBuilder::BuildRectangle(TGorv5ElementGraficzny& E, QRectF rect) {
  CloseLines();
  TGorv5Pen* pen = E.GetPen();
  if (FRectangles) {
    TFill& fill = FRectangles->Fill();
    const TGorv5Brush* brush = E.GetBrush();
    const TAlphaColor fillColor = brush != nullptr ? ColorToAlphaColor(brush->GetColor()) : 0;
    // A null brush gives 0, which is neither of the sets FillStyles returns, so such a rectangle
    // does not join an open batch.
    const TGorv5BrushStyles brushStyle = brush != nullptr ? brush->GetStyle() : 0;
    bool fits = E.GetID() == FRectangles->GetID() && fillColor == fill.Color() &&
                brushStyle == FillStyles(fill) && LayerOf(E) == FRectangles->LayerSymbol();
    if (fits && !PenIsClear(pen)) {
      TStroke& stroke = FRectangles->Stroke();
      fits = pen != nullptr && pen->GetWidth() / 10.0f == stroke.Thickness() &&
             ColorToAlphaColor(pen->GetColor()) == stroke.Color() &&
             CompletedStyles(pen->GetStyle()) == StrokeStyles(stroke);
    }
    if (!fits)
      CloseRectangles();
  }
  if (!FRectangles) {
    FRectangles = core::New<TRectangles>();
    FRectangles->SetGraphicSource(&E);
    ApplyPen(*FRectangles, pen);
    ApplyBrush(*FRectangles, E.GetBrush());
  }
  FRectangles->AddRect(
      QRectF(QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.bottom())));
}

void TPageBuilder::CloseLines() {
  if (!FLines)
    return;
  // Moving the pointer out leaves FLines null, so the next line starts a new batch.
  IntfPtr<TLines> lines = std::move(FLines);
  const float thickness = lines->Stroke().Thickness();
  const QPointF min = lines->Bounds().Min();
  const QPointF max = lines->Bounds().Max();
  lines->SetPosition(min);
  // The thickness is added so that a level line still has a height: bounds from (10,10) to (50,10)
  // at thickness 0.5 give 40.5 by 0.5.
  lines->SetWidth(static_cast<float>(thickness + max.x() - min.x()));
  lines->SetHeight(static_cast<float>(thickness + max.y() - min.y()));
  Grow(QRectF(min, QSizeF(lines->Width(), lines->Height())));
  lines->UpdatePoints();
  Register(lines.get());
  lines->UpdateVisibility();
}

// An outline straddles the edge, so the shape starts half a thickness earlier and grows by a whole
// one: bounds from 10 to 30 at thickness 1 give position 9.5 and width 21, ending at 30.5. Without
// a stroke the bounds are used as they are.
void TPageBuilder::CloseRectangles() {
  if (!FRectangles)
    return;
  IntfPtr<TRectangles> boxes = std::move(FRectangles);
  const QPointF min = boxes->Bounds().Min();
  const QPointF max = boxes->Bounds().Max();
  if (boxes->Stroke().Kind() != TBrushKind::bkNone) {
    const float thickness = boxes->Stroke().Thickness();
    boxes->SetPosition(min - QPointF(thickness / 2, thickness / 2));
    boxes->SetWidth(static_cast<float>(thickness + max.x() - min.x()));
    boxes->SetHeight(static_cast<float>(thickness + max.y() - min.y()));
  } else {
    boxes->SetPosition(min);
    boxes->SetWidth(static_cast<float>(max.x() - min.x()));
    boxes->SetHeight(static_cast<float>(max.y() - min.y()));
  }
  Grow(QRectF(boxes->Position(), QSizeF(boxes->Width(), boxes->Height())));
  boxes->UpdatePoints();
  Register(boxes.get());
  boxes->UpdateVisibility();
}

void TPageBuilder::BuildFieldRectangle(TGorv5ElementFormularza* E, int32_t dx, int32_t dy) {
  CloseBatches();
  // The cast is unchecked; BuildShapesFromDrawing has already tested the type. BuildDraw relies on
  // it in the same way.
  auto& element = static_cast<TGorv5FieldRectangle&>(*E);
  auto* rectangle = new TFieldRectangle(&FPage);
  // Captures the page and not the builder, so a later click does not depend on the builder still
  // existing.
  rectangle->OnClick = [page = &FPage](TFieldRectangle* field) {
    page->FieldRectangleClick(field);
  };
  rectangle->SetGraphicSource(&element);
  FPage.FListaFieldRectangle.push_back(rectangle);
  rectangle->SetEditing(FPage.FEditing);
  rectangle->SetEditingReadOnly(FPage.FEditingReadOnly);
  const TRect source = element.GetRect();
  const TRect R{source.Left - kFieldMarginX, source.Top - kFieldMarginY,
                source.Right + kFieldMarginX, source.Bottom + kFieldMarginY};
  const QRectF placed = PageRect(R, dx, dy);
  rectangle->setPos(placed.topLeft());
  rectangle->SetSize(placed.width(), placed.height());
  if (element.GetDefinicjaPolaDanych() != nullptr) {
    // The coloured area takes half the overlay's margin: a field from 100 to 200 across has its
    // overlay from 9.8 to 20.2 and its fill from 9.9 to 20.1. Dividing by 2.0 keeps the vertical
    // half at 1.5 instead of cutting it to 1.
    const QRectF Q(QPointF((source.Left - kFieldMarginX / 2.0 + dx) / 10.0,
                           (source.Top - kFieldMarginY / 2.0 + dy) / 10.0),
                   QPointF((source.Right + kFieldMarginX / 2.0 + dx) / 10.0,
                           (source.Bottom + kFieldMarginY / 2.0 + dy) / 10.0));
    IntfPtr<TRectangles> fill(core::New<TRectangles>());
    PlaceShape(*fill, Q);
    fill->AddRect(QRectF(0, 0, Q.width(), Q.height()));
    fill->Fill().SetColor(kIdleInputColor);
    fill->Fill().SetKind(TBrushKind::bkSolid);
    fill->SetVisible(FPage.FFieldRectVisible);
    fill->SetParent(static_cast<QGraphicsItem*>(&FPage));
    fill->SetNewScene(&FPage);
    // At the front of the paint list the fill lies under the page's shapes. It is not put in
    // FElementyGraficzne, so the linking by ID cannot pick it up.
    FPage.FMainShapeList.insert(FPage.FMainShapeList.begin(), TPaintEntry{fill});
    rectangle->SetFillRect(fill.get());
  } else {
    rectangle->SetNoEdit(true);
  }
  Grow(placed);
}

void TPageBuilder::BuildDraw(TGorv5ElementFormularza* E, int32_t dx, int32_t dy) {
  auto& draw = static_cast<TGorv5Draw&>(*E);
  if (draw.GetElementID() == 0)
    return;
  // Declared outside the if because target points at the object it holds. The figure is sought
  // from the parent first, then in the document's form, then in the drawing's own form definition,
  // and the first hit is used.
  IntfPtr<IGorv5ElementFormularza> found;
  if (TGorv5ElementFormularza* parent = draw.ParentElement())
    found = parent->FindByID(draw.GetElementID());
  TGorv5ElementFormularza* target = dynamic_cast<TGorv5ElementFormularza*>(found.get());
  if (target == nullptr && FPage.FDokument != nullptr &&
      FPage.FDokument->DefFormularza() != nullptr)
    target = FPage.FDokument->DefFormularza()->ElementByID(draw.GetElementID());
  if (target == nullptr) {
    if (IntfPtr<IGorv5DefinicjaFormularza> definition = draw.DefinicjaFormularza())
      target = definition->ElementByID(draw.GetElementID());
  }
  auto* composite = dynamic_cast<TGorv5ElementGraficznyZlozony*>(target);
  if (composite == nullptr)
    return;
  if (TBeingDrawn::Holds(composite)) {
    Skip(u"Element DRAW (ID %1) rysuje figurę o ID %2, która jest już rysowana; pominięto go."_s
             .arg(draw.GetID())
             .arg(draw.GetElementID()));
    return;
  }
  const TBeingDrawn drawing(composite);
  const QRectF box = PageRect(draw.GetRect(), dx, dy);
  auto figure = std::make_unique<TFMFigura>(&FPage);
  figure->setAcceptedMouseButtons(Qt::NoButton);
  figure->setAcceptHoverEvents(false);
  // Document, editor font and fit setting go in before the definition, because the nested build
  // reads all three.
  figure->SetDokument(FPage.FDokument);
  figure->SetFontForEditor(FPage.FFontForEditor.get());
  figure->SetPreciseFitText(FPage.FPreciseFitText);
  figure->SetDefinicjaRysunku(composite);
  figure->FGraphicSource = &draw;
  figure->setPos(box.topLeft());
  figure->SetSize(box.width(), box.height());
  if (draw.GetAngle() != 0)
    figure->setRotation(-draw.GetAngle() / 10.0);
  const auto& list = figure->FMainShapeList;
  // An unturned drawing that yields a single shape needs no figure of its own: the shape is moved
  // to the page, with the figure's ID and the drawing's non-empty filters. The IntfPtr copy keeps
  // it alive when the figure is destroyed, after which list must not be used.
  if (draw.GetAngle() == 0 && list.size() == 1 && list[0].Shape) {
    IntfPtr<TMainShape> shape = list[0].Shape;
    shape->SetID(figure->GetID());
    if (draw.GetVisibleFilter() != nullptr && draw.GetVisibleFilter()->Count() > 0) {
      const QStringList words = ToList(draw.GetVisibleFilter());
      shape->SetVisibleFilter(&words);
    }
    if (draw.GetHideFilter() != nullptr && draw.GetHideFilter()->Count() > 0) {
      const QStringList words = ToList(draw.GetHideFilter());
      shape->SetHideFilter(&words);
    }
    // An original 20 wide in a box 30 wide is scaled by 1.5. A zero original size is left
    // unscaled, which avoids dividing by it.
    if (figure->OriginalWidth() != 0 && figure->OriginalHeight() != 0)
      shape->Scale(static_cast<float>(box.width() / figure->OriginalWidth()),
                   static_cast<float>(box.height() / figure->OriginalHeight()));
    shape->SetPosition(box.topLeft());
    figure.reset();
    Grow(box);
    Register(shape.get());
    shape->UpdateVisibility();
    return;
  }
  figure->SetText(draw.GetTextDefault());
  figure->UpdateVisible();
  // Tells Qt that the item paints nothing itself; the figure has its own entry in the page's paint
  // list instead.
  figure->setFlag(QGraphicsItem::ItemHasNoContents);
  // Taken before the move, which leaves figure empty. FFigures then owns the object.
  TFMFigura* kept = figure.get();
  FPage.FFigures.push_back(std::move(figure));
  FPage.FElementyGraficzne.emplace_back(static_cast<IElementGraficzny*>(kept));
  FPage.FMainShapeList.push_back(TPaintEntry{nullptr, kept});
  // Repeats the indexing done in Register, which accepts only a TMainShape, so that fields can be
  // linked to figures too.
  if (const int32_t id = kept->GetID(); id != 0)
    FIndex.emplace(id, FPage.FElementyGraficzne.size() - 1);
  Grow(box);
}

// Needs the shapes registered and the overlays made. One ID may stand for several shapes, for
// instance the copies from a repeat, and the overlay gets them all; an ID that was not drawn adds
// nothing.
void TPageBuilder::LinkFieldRectangles() {
  if (!FPage.FFieldRectCreating)
    return;
  for (TFieldRectangle* rectangle : FPage.FListaFieldRectangle) {
    TGorv5DefinicjaPolaDanych* definition = rectangle->GetDefinicjaPolaDanych();
    if (definition == nullptr)
      continue;
    for (int32_t i = 0; i < definition->ElementSkojarzonyCount(); ++i) {
      const int32_t id = definition->GetElementSkojarzony(i)->GetID();
      const auto [from, to] = FIndex.equal_range(id);
      for (auto at = from; at != to; ++at)
        rectangle->AddGraphicElement(FPage.FElementyGraficzne[at->second].get());
    }
    rectangle->SetUserFont(*FPage.FFontForEditor);
  }
}

// Shifts the content so that its top left corner meets the margins: with a least x of 12 and a
// left margin of 5 the offset is -7, and a shape at 20 goes to 13. Paint entries without a shape
// are figures, which move with the child items.
void TPageBuilder::MoveToMargins(bool background) {
  TFMRysownik& page = FPage;
  qreal leastX = std::numeric_limits<qreal>::max();
  qreal leastY = std::numeric_limits<qreal>::max();
  for (const TPaintEntry& entry : page.FMainShapeList)
    if (entry.Shape) {
      const QRectF rect = entry.Shape->GetRect();
      leastX = std::min(leastX, rect.left());
      leastY = std::min(leastY, rect.top());
    }
  // Sub-drawings such as the sub-field frame stand over the content.
  std::vector<QGraphicsItem*> children;
  for (QGraphicsItem* child : page.childItems())
    if (dynamic_cast<TPodrysownik*>(child) == nullptr)
      children.push_back(child);
  for (QGraphicsItem* child : children) {
    leastX = std::min(leastX, child->pos().x());
    leastY = std::min(leastY, child->pos().y());
  }
  // Nothing was found to measure. Both values are set together, so testing one is enough, and zero
  // keeps the huge start value out of the offset.
  if (leastX == std::numeric_limits<qreal>::max())
    leastX = leastY = 0;
  const QMarginsF m = page.FMargins;
  const QPointF offset(m.left() - leastX, m.top() - leastY);
  for (const TPaintEntry& entry : page.FMainShapeList)
    if (entry.Shape)
      entry.Shape->SetPosition(entry.Shape->Position() + offset);
  for (QGraphicsItem* child : children)
    child->setPos(child->pos() + offset);
  // A right extent of 150 with a least x of 12 leaves 138 of content, or 148 with side margins of
  // 5 each. Taken before the page's extents are reduced by the same amounts below.
  const qreal width = page.FContentRight - leastX;
  const qreal height = page.FContentBottom - leastY;
  page.FContentRight -= leastX;
  page.FContentBottom -= leastY;
  page.FOriginalHeight = height + m.top() + m.bottom();
  page.FOriginalWidth = width + m.left() + m.right();
  page.FOriginalHeightOrg = page.FOriginalHeight;
  page.FOriginalWidthOrg = page.FOriginalWidth;
  if (!background)
    return;
  // The whole page is the background's area, so that a repaint of a margin
  // paints it too.
  IntfPtr<TRectangles> white(core::New<TRectangles>());
  PlaceShape(*white, QRectF(0, 0, page.FOriginalWidth, page.FOriginalHeight));
  white->AddRect(QRectF(0, 0, page.FOriginalWidth, page.FOriginalHeight));
  white->Fill().SetColor(0xFFFFFFFF);
  white->Fill().SetKind(TBrushKind::bkSolid);
  white->SetParent(static_cast<QGraphicsItem*>(&page));
  white->SetNewScene(&page);
  // Added after the shift, so it stays at the page's corner, and put in front of the list last, so
  // it lies under the field fills as well.
  page.FMainShapeList.insert(page.FMainShapeList.begin(), TPaintEntry{white});
}

}  // namespace blankor::docview
