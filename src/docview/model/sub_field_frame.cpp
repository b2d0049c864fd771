/*
 * Builds the frame that shows a field's sub-fields in a form's drawing: a title, then outlined
 * boxes holding check boxes or copied graphics. BuildSubFieldFrame first removes the frame the
 * field already points at, then hands over to a builder. The builder walks the sub-fields
 * downwards, finds or creates data definitions for them, and writes their graphics in rounds that
 * advance a shared vertical position. The text rectangle measured last and the elements of the
 * current round are shared too, so the order of the writing steps matters. Outlines come last,
 * because the boxes all get the right edge of the widest one.
 */
#include "docview/model/sub_field_frame.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "calc/doc/pelvor_interfaces.h"
#include "calc/values/value_interfaces.h"
#include "docview/model/field_definitions.h"
#include "docview/model/form_definition.h"
#include "docview/model/labels.h"
#include "docview/model/measuring_canvas.h"
#include "docview/model/shapes.h"

namespace blankor::docview {

using calc::IPelvor_BitsValue;
using calc::IPelvor_DataField;
using calc::TPelvor_ValueType;
using core::TPoint;
using namespace Qt::StringLiterals;

namespace {

constexpr int32_t kLeft = 10;
constexpr int32_t kTop = 5;
constexpr int32_t kTitleGap = 150;
constexpr int32_t kCaptionGap = 3;
// Twice kBoxMargin, so that neighbouring boxes meet: content from 1000 to 1400 gives a box bottom
// of 1475 and moves FY to 1550, and a caption placed there gives a box top of 1550 - 75 = 1475.
constexpr int32_t kRoundGap = 150;
constexpr int32_t kBoxMargin = 75;
constexpr int32_t kFirstBitGap = 75;
constexpr int32_t kCheckSize = 400;
constexpr int32_t kCheckTextIndent = 500;
constexpr int32_t kTitleFontHeight = 260;
constexpr int32_t kCaptionFontHeight = 250;
constexpr TGorv5Color kTitleColor = 0xFF0000;
const QString kFontName = u"Arial"_s;

// Ties to even, as the platform's rounding does.
int32_t RoundHalfEven(double value) {
  // nearbyint follows the current floating-point rounding mode, which is to even by default: 74.5
  // becomes 74 and 75.5 becomes 76.
  return static_cast<int32_t>(std::nearbyint(value));
}

// Adds width and height to the origin because QRect's right() and bottom() lie one unit short: at
// left 0 with width 100, right() is 99, while the edge wanted here is 100.
TRect ToRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

TRect Moved(const TRect& rect, int32_t dx, int32_t dy) {
  return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

TRect Inflated(const TRect& rect, int32_t by) {
  return {rect.Left - by, rect.Top - by, rect.Right + by, rect.Bottom + by};
}

void SetPoints(TGorv5ElementGraficzny& element, std::initializer_list<TPoint> points) {
  element.GetXY()->Clear();
  for (const TPoint& point : points)
    element.GetXY()->Add(point);
}

void SetCorners(TGorv5ElementGraficzny& element, const TRect& rect) {
  SetPoints(element, {TPoint{rect.Left, rect.Top}, TPoint{rect.Right, rect.Bottom}});
}

template <class T>
TGorv5ElementGraficzny* NewElement() {
  return core::New<T>();
}

// A new, empty element of the class of `source`; null for a class the
// frame cannot copy.
IntfPtr<TGorv5ElementGraficzny> NewElementLike(const TGorv5ElementGraficzny& source) {
  using TFactory = TGorv5ElementGraficzny* (*)();
  // Built once, on the first call, and keyed by exact class. A class derived from a listed one is
  // not matched through its base and needs its own entry, or CopyGraphics leaves such elements out
  // of the frame.
  static const std::unordered_map<std::type_index, TFactory> factories = {
      {typeid(TGorv5PolyLine), NewElement<TGorv5PolyLine>},
      {typeid(TGorv5Polygon), NewElement<TGorv5Polygon>},
      {typeid(TGorv5PolyPolygon), NewElement<TGorv5PolyPolygon>},
      {typeid(TGorv5Ellipse), NewElement<TGorv5Ellipse>},
      {typeid(TGorv5Rectangle), NewElement<TGorv5Rectangle>},
      {typeid(TGorv5RoundRectangle), NewElement<TGorv5RoundRectangle>},
      {typeid(TGorv5FieldRectangle), NewElement<TGorv5FieldRectangle>},
      {typeid(TGorv5Label), NewElement<TGorv5Label>},
      {typeid(TGorv5CellLabel), NewElement<TGorv5CellLabel>},
      {typeid(TGorv5MemoLabel), NewElement<TGorv5MemoLabel>},
      {typeid(TGorv5Draw), NewElement<TGorv5Draw>},
      {typeid(TGorv5Repeat), NewElement<TGorv5Repeat>},
      {typeid(TGorv5ElementGraficznyZlozony), NewElement<TGorv5ElementGraficznyZlozony>},
  };
  const auto found = factories.find(typeid(source));
  return found == factories.end() ? nullptr : IntfPtr<TGorv5ElementGraficzny>(found->second());
}

IntfPtr<IPelvor_BitsValue> BitsValueOf(IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  return value ? value.Query<IPelvor_BitsValue>() : nullptr;
}

IntfPtr<TGorv5DefinicjaPolaDanych> NewDefinitionFor(IPelvor_DataField& field) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  // A field without a value is treated as text, and a value type with no case here gets a string
  // definition too.
  switch (value ? value->ValueType() : TPelvor_ValueType::vt_Text) {
    case TPelvor_ValueType::vt_Int:
      return IntfPtr<TGorv5DefinicjaPolaDanych>(core::New<TGorv5OrdinalField>());
    case TPelvor_ValueType::vt_Float:
      return IntfPtr<TGorv5DefinicjaPolaDanych>(core::New<TGorv5FloatField>());
    case TPelvor_ValueType::vt_Currency:
      return IntfPtr<TGorv5DefinicjaPolaDanych>(core::New<TGorv5CurrencyField>());
    case TPelvor_ValueType::vt_Date:
      return IntfPtr<TGorv5DefinicjaPolaDanych>(core::New<TGorv5DateField>());
    case TPelvor_ValueType::vt_Bool:
      return IntfPtr<TGorv5DefinicjaPolaDanych>(core::New<TGorv5BooleanField>());
    default:
      return IntfPtr<TGorv5DefinicjaPolaDanych>(core::New<TGorv5StringField>());
  }
}

// The part before the first '~', or empty when there is none.
QString BaseSymbol(const QString& symbol) {
  // For example, "A~2" gives "A". A symbol that starts with '~' gives an empty string as well, so
  // callers need to test only for empty.
  const qsizetype tilde = symbol.indexOf(u'~');
  return tilde < 0 ? QString() : symbol.left(tilde);
}

QString TitleFor(IPelvor_DataField& field) {
  for (int32_t i = 0, count = field.SubFieldCount(); i < count; ++i) {
    const IntfPtr<IPelvor_DataField> sub = field.GetSubFields(i);
    // The caption is lowered first, so the prompt is found in any letter case. One sub-field that
    // carries it decides the title of the whole frame.
    if (sub && sub->Caption().toLower().contains(u"wybierz właściwe podpole"_s))
      return u"Dane uzupełniające (należy wybrać właściwe podpole):"_s;
  }
  return u"Dane uzupełniające:"_s;
}

void RemovePreviousFrame(TGorv5FieldRectangle& field, TGorv5DefinicjaFormularza& definition,
                         TGorv5DefinicjaPolDanych& fields, IPelvor_DataField* dataField) {
  if (field.GetIDDefinicjiRamkiPodpol() == 0)
    return;
  // The definitions are found by the symbols the data field has now; without a data field the loop
  // is skipped and only the frame goes. A definition left under a sub-field's symbol would be
  // found by WriteSubField and reused in place of a new one.
  for (int32_t i = 0, count = dataField ? dataField->SubFieldCount() : 0; i < count; ++i) {
    const IntfPtr<IPelvor_DataField> sub = dataField->GetSubFields(i);
    if (!sub)
      continue;
    if (const IntfPtr<IPelvor_BitsValue> bits = BitsValueOf(*sub)) {
      for (int32_t b = 0, bitCount = bits->CountBits(); b < bitCount; ++b) {
        if (const IntfPtr<IPelvor_DataField> bit = bits->GetBit(b))
          fields.RemoveBySymbol(bit->Symbol());
      }
    }
    fields.RemoveBySymbol(sub->Symbol());
  }
  if (TGorv5ElementFormularza* frame = definition.ElementByID(field.GetIDDefinicjiRamkiPodpol())) {
    // Holds a reference across both removals, as the second still uses the pointer after the
    // drawing has given up the element.
    const TGorv5ElementRef keep(frame);
    definition.GetDefinicjaRysunkuFormularza()->RemoveElement(frame);
    definition.RemoveElement(frame);
  }
  field.SetIDDefinicjiRamkiPodpol(0);
}

// Each instance builds one frame: FX, FY and FBoxes start from their initial values and nothing
// resets them, so a second Build would carry on below the first. The form's drawing must exist,
// since the constructor dereferences it; BuildSubFieldFrame checks that beforehand.
class TSubFieldFrameBuilder {
 public:
  TSubFieldFrameBuilder(TGorv5FieldRectangle& field, TGorv5DefinicjaFormularza& definition,
                        TGorv5DefinicjaPolDanych& fields, IGorv5TempCanvas& canvas)
      : FField(field),
        FDefinition(definition),
        FDrawing(*definition.GetDefinicjaRysunkuFormularza()),
        FFields(fields),
        FCanvas(canvas) {}

  IntfPtr<TGorv5ElementGraficznyZlozony> Build(IPelvor_DataField& dataField) {
    TakeAttributes();
    FFrame = core::New<TGorv5ElementGraficznyZlozony>();
    FFrame->SetID(FDefinition.NewID());
    FField.SetIDDefinicjiRamkiPodpol(FFrame->GetID());
    FFrame->SetLayer(FDescriptionLayer.get());
    FDrawing.AppendChild(FFrame);
    FDefinition.AddElement(FFrame.get());

    WriteTitle(TitleFor(dataField));
    for (int32_t i = 0, count = dataField.SubFieldCount(); i < count; ++i) {
      if (const IntfPtr<IPelvor_DataField> sub = dataField.GetSubFields(i))
        WriteSubField(*sub);
    }
    OutlineBoxes();
    return FFrame;
  }

 private:
  void TakeAttributes() {
    FFramePen = core::New<TGorv5Pen>(10, PenStyleBit(TGorv5PenStyle::psSolid), 0);
    FClearBrush = core::New<TGorv5Brush>(
        0, static_cast<TGorv5BrushStyles>(1u << static_cast<unsigned>(TGorv5BrushStyle::bsClear)));
    constexpr TGorv5FontStyles italic = 1u << 1;
    FTitleFont = core::New<TGorv5Font>(kFontName, italic, 400, kTitleColor);
    // The drawing's own "cf" layer is used when it has one. Otherwise a new layer is made and
    // given to the frame and its elements, but not added to the drawing here.
    FDescriptionLayer = FDrawing.LayerBySymbol(u"cf"_s);
    if (!FDescriptionLayer)
      FDescriptionLayer = core::New<TGorv5Layer>(u"Opisy podpól"_s, u"cfpp"_s);
  }

  TGorv5Font* CaptionFont() {
    if (!FCaptionFont)
      FCaptionFont = core::New<TGorv5Font>(kFontName, 0, 400, 0);
    return FCaptionFont.get();
  }

  TGorv5Pen* BorderPen() {
    if (!FBorderPen)
      FBorderPen = core::New<TGorv5Pen>(30, PenStyleBit(TGorv5PenStyle::psSolid), 0);
    return FBorderPen.get();
  }

  TGorv5Pen* CrossPen() {
    if (!FCrossPen)
      FCrossPen = core::New<TGorv5Pen>(10, PenStyleBit(TGorv5PenStyle::psSolid), 0);
    return FCrossPen.get();
  }

  // The result depends on the font the canvas was last given, so name and height have to be set
  // before. It is not yet in place: callers shift it by FX and FY.
  void Measure(const QString& text) { FMeasured = ToRect(FCanvas.GetTextRect(text)); }

  // Puts the label in the frame only. It gets no ID and does not join the current round, so
  // WriteCheckBox lists its text there itself.
  IntfPtr<TGorv5Label> NewLabel(const QString& text, const TRect& rect, TGorv5Font* font) {
    IntfPtr<TGorv5Label> label(core::New<TGorv5Label>());
    SetCorners(*label, rect);
    label->SetLayer(FDescriptionLayer.get());
    label->SetTextDefault(text);
    label->SetFont(font);
    FFrame->AppendChild(label);
    return label;
  }

  void WriteTitle(const QString& title) {
    FCanvas.SetFontName(kFontName);
    FCanvas.SetFontHeight(kTitleFontHeight);
    Measure(title);
    FMeasured = Moved(FMeasured, FX, FY);
    NewLabel(title, FMeasured, FTitleFont.get());
    FY += FMeasured.Height() + kTitleGap;
  }

  void WriteCaption(const QString& caption) {
    FCanvas.SetFontName(kFontName);
    FCanvas.SetFontHeight(kCaptionFontHeight);
    Measure(caption);
    FMeasured = Moved(FMeasured, FX, FY);
    NewLabel(caption, FMeasured, CaptionFont());
    FY += FMeasured.Height() + kCaptionGap;
  }

  void WriteSubField(IPelvor_DataField& sub) {
    const QString caption = sub.Caption();
    // A definition already listed under this symbol is used as it is, in a single round, even for
    // a bits value. The -1 marks a round that stands for no particular bit.
    if (TGorv5DefinicjaPolaDanych* found = FFields.FindBySymbol(sub.Symbol())) {
      WriteRound(sub, *found, caption, -1);
      return;
    }
    const IntfPtr<IPelvor_BitsValue> bits = BitsValueOf(sub);
    if (!bits) {
      WriteRound(sub, *AddDefinition(sub, NewDefinitionFor(sub)), caption, -1);
      return;
    }
    for (int32_t b = 0, count = bits->CountBits(); b < count; ++b) {
      const IntfPtr<IPelvor_DataField> bit = bits->GetBit(b);
      IntfPtr<TGorv5BooleanField> definition(core::New<TGorv5BooleanField>());
      definition->SetBitsID(b);
      if (bit) {
        definition->SetSymbol(bit->Symbol());
        definition->SetSymbolForUser(bit->UserSymbol());
        definition->SetCaptionForUser(bit->Caption());
      }
      // Bit 0 alone passes the caption; the empty one of later bits makes WriteRound extend the
      // same box. A captioned sub-field with three bits thus gets three rounds in one box.
      WriteRound(sub, *AddDefinition(sub, definition), b == 0 ? caption : QString(), b);
    }
  }

  TGorv5DefinicjaPolaDanych* AddDefinition(IPelvor_DataField& sub,
                                           const IntfPtr<TGorv5DefinicjaPolaDanych>& definition) {
    // Keeps a symbol taken from a bit; a bit without a field of its own arrives here with none and
    // gets the sub-field's.
    if (definition->GetSymbol().isEmpty()) {
      definition->SetSymbol(sub.Symbol());
      definition->SetSymbolForUser(sub.UserSymbol());
    }
    FFields.AppendChild(definition);
    // The base comes from the sub-field's symbol, also for the definition of a bit. For "A~2" the
    // data links and section of "A" are taken over if "A" is defined.
    const QString base = BaseSymbol(sub.Symbol());
    if (!base.isEmpty()) {
      if (const TGorv5DefinicjaPolaDanych* linked = FFields.FindBySymbol(base)) {
        definition->SetDataLinkSymbols(linked->GetDataLinkSymbols());
        definition->SetDataSectionSymbol(linked->GetDataSectionSymbol());
      }
    }
    return definition.get();
  }

  // The definition of the part before '~' when there is one, else the
  // field's own.
  TGorv5DefinicjaPolaDanych& GraphicsSource(const QString& symbol) const {
    const QString base = BaseSymbol(symbol);
    if (!base.isEmpty()) {
      if (TGorv5DefinicjaPolaDanych* linked = FFields.FindBySymbol(base))
        return *linked;
    }
    // Not null here: BuildSubFieldFrame returns early when the field has no definition.
    return *FField.GetDefinicjaPolaDanych();
  }

  void WriteRound(IPelvor_DataField& sub, TGorv5DefinicjaPolaDanych& definition,
                  const QString& caption, int32_t bit) {
    FRoundElements.clear();
    if (!caption.isEmpty())
      WriteCaption(caption);
    // Copied now because WriteCheckBox overwrites FMeasured. After a caption this is the caption's
    // place; without one it is still the rectangle measured last, such as the previous bit's text.
    TRect box = FMeasured;
    TGorv5DefinicjaPolaDanych& source = GraphicsSource(sub.Symbol());
    TPoint least{0, 0};
    // A boolean gets a newly drawn check box only when its source is of another class. If the
    // source is a boolean as well, its graphics are copied like those of any other kind.
    if (dynamic_cast<TGorv5BooleanField*>(&definition) != nullptr &&
        typeid(source) != typeid(definition))
      WriteCheckBox(definition, bit);
    else
      least = CopyGraphics(source, sub.Symbol(), definition);

    TRect content;
    // Brings copies back so that their least first point falls on FX, FY, and only then measures
    // them. For a check box least is still (0, 0) and nothing moves.
    for (const IntfPtr<TGorv5ElementGraficzny>& element : FRoundElements) {
      element->Offset(-least.x(), -least.y());
      content = UnionRect(content, element->GetRect());
    }
    box = Inflated(UnionRect(box, content), kBoxMargin);
    // A captioned round that is not a later bit opens a box. Any other round resets the right and
    // bottom edges of the last box, so a sub-field without a caption joins the box before it, or
    // gets no outline when there is none.
    if (bit <= 0 && !caption.isEmpty()) {
      FBoxes.append(box);
    } else if (!FBoxes.isEmpty()) {
      FBoxes.last().Right = box.Right;
      FBoxes.last().Bottom = box.Bottom;
    }
    FY += content.Height() + kRoundGap;
  }

  // Registered with the sub-field's definition, not in the flat list.
  void AddSubFieldElement(const IntfPtr<TGorv5ElementGraficzny>& element,
                          std::initializer_list<TPoint> points, TGorv5Pen* pen, TGorv5Brush* brush,
                          const QString& visibleFilter, TGorv5DefinicjaPolaDanych& definition) {
    SetPoints(*element, points);
    element->SetPen(pen);
    element->SetBrush(brush);
    if (!visibleFilter.isEmpty())
      element->AddVisibleFilter(visibleFilter);
    Register(element, definition);
  }

  void Register(const IntfPtr<TGorv5ElementGraficzny>& element,
                TGorv5DefinicjaPolaDanych& definition) {
    // The ID must be set before the definition records it below. The entry in FRoundElements is
    // what lets WriteRound shift and measure the element.
    element->SetID(FDefinition.NewID());
    element->SetLayer(FDescriptionLayer.get());
    FFrame->AppendChild(element);
    definition.AppendGraphicID(element->GetID());
    definition.AddElementSkojarzony(element.get());
    FRoundElements.append(element);
  }

  void WriteCheckBox(TGorv5DefinicjaPolaDanych& definition, int32_t bit) {
    const QString text = QString(definition.GetCaptionForUser()).replace(u"˙"_s, u"\r\n"_s);
    Measure(text);
    // Done before the square is placed, so that square and text both move down. Later bits, and
    // rounds with -1, take no such gap.
    if (bit == 0)
      FY += kFirstBitGap;
    const int32_t height = FMeasured.Height();
    TRect square{FX, FY, FX + kCheckSize, FY + kCheckSize};
    // Centres the smaller of the two on the larger. A text 600 high moves the square down by 300 -
    // 200 = 100; a text 250 high is itself moved down by 200 - 125 = 75.
    if (height >= kCheckSize)
      square = Moved(square, 0, RoundHalfEven(height / 2.0 - kCheckSize / 2.0));
    else
      FMeasured = Moved(FMeasured, 0, RoundHalfEven(kCheckSize / 2.0 - height / 2.0));

    IntfPtr<TGorv5FieldRectangle> check(core::New<TGorv5FieldRectangle>());
    check->SetIDDefinicjiRamkiPodpol(0);
    check->SetFieldSymbol(definition.GetSymbol());
    check->SetDefinicjaPolaDanych(&definition);
    const TPoint topLeft{square.Left, square.Top};
    const TPoint topRight{square.Right, square.Top};
    const TPoint bottomLeft{square.Left, square.Bottom};
    const TPoint bottomRight{square.Right, square.Bottom};
    AddSubFieldElement(check, {topLeft, bottomRight}, nullptr, nullptr, {}, definition);

    FMeasured = Moved(FMeasured, FX + kCheckTextIndent, FY);
    const IntfPtr<TGorv5Label> label = NewLabel(text, FMeasured, CaptionFont());
    definition.AddElementSkojarzony(label.get());
    // NewLabel does not go through Register, so the label is listed here; otherwise the box would
    // be sized without the text.
    FRoundElements.append(label);

    AddSubFieldElement(core::New<TGorv5Rectangle>(), {topLeft, bottomRight}, BorderPen(),
                       FClearBrush.get(), {}, definition);
    AddSubFieldElement(core::New<TGorv5PolyLine>(), {topLeft, bottomRight}, CrossPen(), nullptr,
                       u"1"_s, definition);
    AddSubFieldElement(core::New<TGorv5PolyLine>(), {topRight, bottomLeft}, CrossPen(), nullptr,
                       u"1"_s, definition);
  }

  // Copies the source's elements to (x, y); answers the least first point
  // of the sources, which the caller moves the copies back by.
  TPoint CopyGraphics(TGorv5DefinicjaPolaDanych& source, const QString& symbol,
                      TGorv5DefinicjaPolaDanych& definition) {
    TPoint least{0, 0};
    for (int32_t i = 0, count = source.ElementSkojarzonyCount(); i < count; ++i) {
      TGorv5ElementGraficzny* original = source.GetElementSkojarzony(i);
      const IntfPtr<TGorv5ElementGraficzny> copy = NewElementLike(*original);
      if (!copy)
        continue;
      // Comes before the changes below, so that the source's values cannot overwrite the
      // sub-field's symbol and definition or the cleared frame ID.
      copy->Assign(original);
      if (auto* field = dynamic_cast<TGorv5FieldRectangle*>(copy.get())) {
        field->SetIDDefinicjiRamkiPodpol(0);
        field->SetFieldSymbol(symbol);
        field->SetDefinicjaPolaDanych(&definition);
      }
      copy->Offset(FX, FY);
      Register(copy, definition);
      // Taken from the original, before the move by FX and FY. With first points (1000, 2000) and
      // (1200, 1900), least becomes (1000, 1900); once WriteRound has subtracted it, the copies'
      // first points are at (FX, FY + 100) and (FX + 200, FY).
      const TPoint first =
          original->GetXY()->Count() > 0 ? original->GetXY()->GetItem(0) : TPoint{};
      // A least of (0, 0) stands for no point yet; comparing with it would hold the minimum at 0
      // for positive coordinates.
      least = least.isNull()
                  ? first
                  : TPoint{std::min(least.x(), first.x()), std::min(least.y(), first.y())};
    }
    return least;
  }

  void OutlineBoxes() {
    int32_t right = 0;
    for (const TRect& box : FBoxes)
      right = std::max(right, box.Right);
    for (qsizetype i = 0; i < FBoxes.size(); ++i) {
      TRect& box = FBoxes[i];
      box.Right = right;
      IntfPtr<TGorv5ElementGraficzny> outline(core::New<TGorv5PolyLine>());
      outline->SetPen(FFramePen.get());
      outline->SetLayer(FDescriptionLayer.get());
      const TPoint topLeft{box.Left, box.Top};
      const TPoint topRight{box.Right, box.Top};
      const TPoint bottomRight{box.Right, box.Bottom};
      const TPoint bottomLeft{box.Left, box.Bottom};
      // The first outline is closed with five points. Later ones leave out the top edge, as
      // kRoundGap lets them start at the bottom of the box above.
      if (i == 0)
        SetPoints(*outline, {topLeft, topRight, bottomRight, bottomLeft, topLeft});
      else
        SetPoints(*outline, {topRight, bottomRight, bottomLeft, topLeft});
      FFrame->AppendChild(outline);
    }
  }

  TGorv5FieldRectangle& FField;
  TGorv5DefinicjaFormularza& FDefinition;
  TGorv5DefinicjaRysunkuFormularza& FDrawing;
  TGorv5DefinicjaPolDanych& FFields;
  IGorv5TempCanvas& FCanvas;

  IntfPtr<TGorv5ElementGraficznyZlozony> FFrame;
  IntfPtr<TGorv5Pen> FFramePen;
  IntfPtr<TGorv5Brush> FClearBrush;
  IntfPtr<TGorv5Font> FTitleFont;
  IntfPtr<TGorv5Font> FCaptionFont;
  IntfPtr<TGorv5Pen> FBorderPen;
  IntfPtr<TGorv5Pen> FCrossPen;
  IntfPtr<TGorv5Layer> FDescriptionLayer;

  int32_t FX = kLeft;
  int32_t FY = kTop;
  TRect FMeasured;
  QList<TRect> FBoxes;
  QList<IntfPtr<TGorv5ElementGraficzny>> FRoundElements;
};

}  // namespace

IntfPtr<TGorv5ElementGraficznyZlozony> BuildSubFieldFrame(TGorv5FieldRectangle& field,
                                                          IPelvor_DataField* ADataField,
                                                          IGorv5TempCanvas& ACanvas) {
  TGorv5DefinicjaFormularza* definition = field.DefinitionObject();
  if (definition == nullptr || definition->GetDefinicjaRysunkuFormularza() == nullptr ||
      definition->GetDefinicjaPolDanych() == nullptr)
    return nullptr;
  TGorv5DefinicjaPolDanych& fields = *definition->GetDefinicjaPolDanych();
  // Runs before the test for sub-fields, so a field that has lost them, or its data field, loses
  // its old frame as well.
  RemovePreviousFrame(field, *definition, fields, ADataField);
  if (ADataField == nullptr || ADataField->SubFieldCount() == 0 ||
      field.GetDefinicjaPolaDanych() == nullptr)
    return nullptr;
  return TSubFieldFrameBuilder(field, *definition, fields, ACanvas).Build(*ADataField);
}

}  // namespace blankor::docview
