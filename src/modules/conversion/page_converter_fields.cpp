// The data fields of a page: field types, typed boxes with the crossing-out
// shapes of an empty field, cell combs and value labels, and check-box
// frames gathered into bit groups.
#include <algorithm>
#include <cmath>
#include <span>

#include "modules/conversion/page_converter.h"
#include "modules/conversion/record_tables.h"
#include "modules/drawing_callbacks.h"
#include "modules/elements/graph_labels.h"
#include "modules/elements/graph_placements.h"
#include "modules/elements/graph_shapes.h"
#include "modules/field_tables.h"
#include "modules/formul3_dll.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

// Builds the data fields of a page and the elements that show them. ConvertFieldTypes fills the
// type table that TypeField reads. ConvertField gives a field its geometry and, where it has a
// visible part, its crossing-out shapes and its label. ConvertFrames makes a bit field for each
// frame and joins it to a group from BitGroup. The page owns the fields, while the graphic
// elements stay with the converter, so a field knows its elements only by identifiers, which have
// to be given before they are entered. Figures are cached and shared by fields of similar size.
constexpr int32_t kFieldFontColour = 0xFF0000;
constexpr int32_t kFieldFontWeight = 200;
// With this bit in paramPola a field keeps its data but gets no shapes and no label.
constexpr uint8_t kNoVisiblePart = 4;
// What a viewer hides the value label by and shows each crossing-out shape
// by, once the field is crossed out with it.
const QString kHideWhenCrossed = u"!!X,!!x,!!-,!!\\,!!/"_s;
constexpr int32_t kMarkPen[] = {0, 20, 0};
// The text height of a field list beyond which no page measures, and the
// geometry would no longer fit its numbers.
constexpr int32_t kMaxFieldHeight = 32767;
// A frame's own box: a solid pen of the geometric kind.
constexpr int32_t kFramePenStyle = 8197;

void RemoveFirst(QString& picture, const QString& part) {
  const qsizetype at = picture.indexOf(part, 0, Qt::CaseInsensitive);
  if (at >= 0)
    picture.remove(at, part.size());
}

// The module's date picture cut to the parts the field shows; no separator
// is left at either end where a part at the end went.
QString DatePicture(QString picture, tSkladnikiDaty parts) {
  // The branches count on a year of four letters: taking out YYY leaves one Y, taking out YY
  // leaves two, and the whole year goes only when no sd_rok bit is set.
  if ((parts & sd_rok1) != 0)
    RemoveFirst(picture, u"YYY"_s);
  else if ((parts & sd_rok2) != 0)
    RemoveFirst(picture, u"YY"_s);
  else if ((parts & sd_rok) == 0)
    RemoveFirst(picture, u"YYYY"_s);
  if ((parts & sd_mies) == 0)
    RemoveFirst(picture, u"MM"_s);
  if ((parts & sd_dzien) == 0)
    RemoveFirst(picture, u"DD"_s);
  // The removed parts leave their separators behind. With the year alone YYYY-- becomes YYYY;
  // without the year -MM-DD loses its first hyphen below and becomes MM-DD.
  RemoveFirst(picture, u"--"_s);
  RemoveFirst(picture, u"--"_s);
  if (picture.startsWith(u'-'))
    picture.remove(0, 1);
  if (picture.endsWith(u'-'))
    picture.chop(1);
  return picture;
}

TFormul3FieldType FieldTypeOf(tTypPola typ) {
  switch (typ) {
    case tTypPola::tp_tekst:
      return TFormul3FieldType::ft_string;
    case tTypPola::tp_kwota:
      return TFormul3FieldType::ft_currency;
    case tTypPola::tp_procent:
      return TFormul3FieldType::ft_percent;
    case tTypPola::tp_numer:
      return TFormul3FieldType::ft_num;
    case tTypPola::tp_data:
      return TFormul3FieldType::ft_DateTime;
    default:
      return TFormul3FieldType::ft_none;
  }
}

bool IsDecimal(TFormul3FieldType type) {
  using enum TFormul3FieldType;
  return type == ft_currency || type == ft_percent || type == ft_float;
}

}  // namespace

// One form for the wide and the single-byte entries, so that ConvertField is written once. It
// stands outside the unnamed namespace because the header declares it.
struct TFieldEntry {
  uint16_t nrp;
  int16_t xl, xp, xs, y1;
  uint8_t maxLin;
  uint16_t maxZn;
  uint8_t paramPola;
};

namespace {

template <class Entry>
TFieldEntry FieldEntryOf(const Entry& entry) {
  return {entry.nrp,
          entry.xl,
          entry.xp,
          entry.xs,
          entry.y1,
          entry.maxLin,
          entry.miejsce.maxZn,
          entry.miejsce.maska.paramPola};
}

}  // namespace

template <class Field>
Field* TPageConverter::NewDataField() {
  // The page takes ownership; the plain pointer stays valid when the vector grows, since only the
  // unique pointers move. The template's body is in this file alone, so other files cannot
  // instantiate it.
  auto field = std::make_unique<Field>(FModule.GetMode());
  Field* made = field.get();
  FPage.DataFields.push_back(std::move(field));
  return made;
}

// Looks the field up by Symbol, which must be set before the call. A field without an entry keeps
// its link members as they were.
void TPageConverter::AddDataLinks(TFormul3DataField& field) {
  const platform::TStringList& symbols = FModule.ListaSymboliPol();
  const qsizetype line = symbols.IndexOfName(field.Symbol);
  if (line < 0)
    return;
  field.DataLinkSymbols = symbols.ValueFromIndex(line);
  // The object slot of the list holds a plain number instead of an object, counted from 0: 0 gives
  // S1 and 4 gives S5.
  field.DataSectionSymbol =
      u'S' + QString::number(reinterpret_cast<intptr_t>(symbols.Objects(line)) + 1);
}

void TPageConverter::ConvertFieldTypes(const TRProjectArr& record) {
  const auto& header = HeaderOf<TProjectHdrTypyPol>(record);
  for (const tRTypowPol& type : Table<tRTypowPol>(header.tab, header.ile)) {
    // The first type stored for a number stays in the lookup, so a later duplicate changes nothing
    // there, though the page still lists it.
    FModule.TypyPolList_().try_emplace(type.nrPola, type);
    FPage.FieldTypes.push_back(type);
  }
}

// Fields whose printed number begins with "-" are made before the others.
void TPageConverter::ConvertFields(const TRProjectArr& record, int pass) {
  // A copy, because wys may be set to 0 below and the record must keep its value for the next
  // pass.
  TProjectHdrPola header = HeaderOf<TProjectHdrPola>(record);
  if (header.wys > kMaxFieldHeight || header.wys < -kMaxFieldHeight) {
    // Both field passes come through here, so the error is added in one of them only.
    if (pass == 2)
      FModule.AddError(u"W pat_Pola wysokość tekstu "_s + QString::number(header.wys) +
                       u" spoza zakresu; pola nie mają części widocznej."_s);
    // Height 0 makes ConvertField stop before the visible part, so the fields still exist as data.
    header.wys = 0;
  }
  const int32_t colour = RecordColour(record.nrKoloru, FModule.Color_KreskiDef(),
                                      u"W pat_Pola nrKoloru spoza zakresu tablicy kolorów."_s);
  const auto each = [&](const auto& entries) {
    for (const auto& entry : entries) {
      const bool minus = FModule.DajTekstowyNumerPola(entry.nrp, 0).startsWith(u'-');
      // Pass 2 takes the entries with a minus and pass 3 those without, so each entry is converted
      // exactly once.
      if (minus == (pass == 2))
        ConvertField(FieldEntryOf(entry), header, record, colour);
    }
  };
  if (FModule.ModeW())
    each(Table<tRekTekstowWPolach>(header.tab, header.ile));
  else
    each(Table<tRekTekstowWPolachA>(header.tab, header.ile));
}

void TPageConverter::TypeField(TFormul3DataField& field, uint16_t nrPola) {
  const auto found = FModule.TypyPolList_().find(nrPola);
  if (found == FModule.TypyPolList_().end()) {
    // A number without a type entry becomes a text field, and its rounding, decimals and date
    // format keep their initial values.
    field.FieldType = TFormul3FieldType::ft_string;
    return;
  }
  const tRTypowPol& type = found->second;
  field.FieldType = FieldTypeOf(type.typ);
  field.ToRound = type.zaokr;
  field.RoundStyle = type.obcGr == 1 ? 3 : 2;
  field.Decimal = type.dokl;
  if (field.FieldType == TFormul3FieldType::ft_DateTime)
    field.DateFormat = DatePicture(FModule.FormatDaty(), type.skladDaty);
}

// The order matters: AddDataLinks needs Symbol, and the labels read FieldType, Decimal and Align,
// so they come last.
void TPageConverter::ConvertField(const TFieldEntry& entry, const TProjectHdrPola& header,
                                  const TRProjectArr& record, int32_t colour) {
  auto* field = NewDataField<TFormul3DataField>();
  field->Symbol = QString::number(entry.nrp);
  field->DisplaySymbol = FModule.DajTekstowyNumerPola(entry.nrp, 0);
  AddDataLinks(*field);

  auto* font =
      Make<TFormul3Font>(FLastFontName, 0, kFieldFontColour, record.CharSet, kFieldFontWeight);
  const formdef::OUTLINETEXTMETRICW* metrics = UpdateHandleWithMetrics(*font, FCanvas);
  // Compares the two ascents of the font, for example 800 / 1000 = 0.8. Without metrics, or with
  // an ascent of 0 that could not be divided by, 1.0 leaves the edit label's top unshifted.
  const double ratio = metrics != nullptr && metrics->otmTextMetrics.tmAscent != 0
                           ? double(metrics->otmAscent) / metrics->otmTextMetrics.tmAscent
                           : 1.0;

  const int32_t wys = header.wys;
  field->AddPointLog(QPoint(entry.xl * 10, entry.y1 * 10));
  // The corner opposite the first point. With y1 100 and wys 40 its y is 1400 for one line and
  // 1000 + 1200 = 2200 for three.
  field->AddPointLog(entry.maxLin > 1
                         ? QPoint(entry.xp * 10, entry.y1 * 10 + wys * 10 * entry.maxLin)
                         : QPoint(entry.xp * 10, (entry.y1 + wys) * 10));
  TypeField(*field, entry.nrp);
  field->FontHeight = wys * 10;
  field->MaxLines = entry.maxLin;
  int32_t m = 0;
  // The third point carries the margin, in x for Align 0 and in y for Align 1. An unknown wyr
  // aligns like 0 but adds no third point.
  switch (header.wyr) {
    case 0:
      field->Align = 0;
      m = std::abs(entry.xs - entry.xl) * 10;
      field->AddPointLog(QPoint(m, 0));
      break;
    case 1:
      field->Align = 1;
      m = std::abs(entry.xp - entry.xs) * 10;
      field->AddPointLog(QPoint(0, m));
      break;
    case 2:
      field->Align = 2;
      field->AddPointLog(QPoint(0, 0));
      break;
    default:
      field->Align = 0;
      break;
  }
  // The field is complete as data at this point. The steps below count on a positive width and
  // height, so a field without them stops here.
  if ((entry.paramPola & kNoVisiblePart) != 0 || entry.xl >= entry.xp || wys <= 0)
    return;
  AddCrossDraws(*field, entry, header);
  field->AddGraphAttributes(font);
  // The low byte is the number of cells: 0x0105 means 5. A count of 0 leads to the edit label,
  // which also keeps AddCellLabel from dividing by zero.
  const uint8_t cells = entry.maxZn & 0xFF;
  if (header.rowno > 0 && cells > 0)
    AddCellLabel(*field, entry, header, colour, font);
  else
    AddEditLabel(*field, entry, header, font, ratio, m);
}

TFormul3Figure* TPageConverter::CrossFigure(QChar shape, const QString& key, int32_t W, int32_t H,
                                            int32_t dashLength) {
  // Fields with the same key share the figure built for the first of them. The reference stays
  // valid while it is built, and assigning to it below stores the figure in the map.
  TFormul3Figure*& figure = FCrossFigures[{shape, key}];
  if (figure != nullptr)
    return figure;
  figure = NewFieldFigure();
  const auto line = [&](QPoint from, QPoint to) {
    auto* polyline = Make<TFormul3Polyline>();
    polyline->AddPointLog(from);
    polyline->AddPointLog(to);
    polyline->AddGraphAttributes(Make<TFormul3Pen>(kMarkPen[0], kMarkPen[1], kMarkPen[2]));
    figure->AddGraphElement(polyline);
  };
  if (shape == u'X' || shape == u'\\')
    line(QPoint(0, 0), QPoint(W, H));
  if (shape == u'X' || shape == u'/')
    line(QPoint(W, 0), QPoint(0, H));
  if (shape == u'-')
    line(QPoint(0, 0), QPoint(dashLength * 200, 0));
  WriteFigure(figure);
  return figure;
}

void TPageConverter::AddCrossDraws(TFormul3DataField& field, const TFieldEntry& entry,
                                   const TProjectHdrPola& header) {
  const int32_t wys = header.wys;
  const bool severalLines = entry.maxLin > 1;
  // Whole steps of 50 let fields of nearly equal width share a figure: 130 and 149 both give 1000.
  int32_t W = ((entry.xp - entry.xl) / 50) * 500;
  int32_t H = 0;
  if (severalLines) {
    H = (wys * entry.maxLin - wys / 5) * 10;
  } else {
    if (W == 0)
      W = (entry.xp / 50) * 500;
    // A fifth of a line is taken off, a tenth at each end, to agree with R below. With y1 100 and
    // wys 40 H is 320 and R runs from 1040 to 1360.
    H = (wys - wys / 5) * 10;
  }
  const QString key = QString::number(W / 500) + u'_' + QString::number(H / 500);
  const int32_t bottom =
      severalLines ? entry.y1 + wys * entry.maxLin - wys / 10 : entry.y1 + wys - wys / 10;
  // Built from two points, a QRect returns the second one unchanged from right() and bottom(), so
  // the draws get the exact corners.
  const QRect R(QPoint(entry.xl * 10, (entry.y1 + wys / 10) * 10),
                QPoint(entry.xp * 10, bottom * 10));
  // Each placement has an identifier of its own, which the field lists, while the figure behind it
  // may serve many fields.
  const auto draw = [&](TFormul3Figure* figure, const QRect& rect, const QString& filter) {
    auto* made = Make<TFormul3Draw>(figure->ID(), rect.left(), rect.top(), rect.right(),
                                    rect.bottom(), filter);
    made->SetID(FModule.NextID());
    Layer(TLayerKind::data)->AddGraphElement(made);
    field.AddIdElement(made->ID());
  };
  draw(CrossFigure(u'X', key, W, H, 0), R, u"!!X,!!x"_s);
  draw(CrossFigure(u'/', key, W, H, 0), R, u"!!/"_s);
  // A field of several lines gets no dash figure, so there the backslash is shown for a dash as
  // well.
  draw(CrossFigure(u'\\', key, W, H, 0), R, severalLines ? u"!!\\,!!-"_s : u"!!\\"_s);
  if (severalLines)
    return;
  const int32_t dash = (entry.xp - entry.xl) / 20;
  draw(CrossFigure(u'-', QString::number(dash), W, H, dash),
       QRect(QPoint(entry.xl * 10, (entry.y1 + wys / 2 - 5) * 10),
             QPoint(entry.xp * 10, (entry.y1 + wys / 2 + 5) * 10)),
       u"!!-"_s);
}

void TPageConverter::AddCellLabel(TFormul3DataField& field, const TFieldEntry& entry,
                                  const TProjectHdrPola& header, int32_t colour,
                                  TFormul3Font* font) {
  const int32_t cells = entry.maxZn & 0xFF;
  auto* label = Make<TFormul3SquareLabel>(kHideWhenCrossed);
  label->SetID(FModule.NextID());
  field.AddIdElement(label->ID());
  // Below -1 the label gets no cells but is still placed. The cell width is cut to a whole number:
  // 1300 over 7 cells gives 185.
  if (header.grKratki >= -1)
    label->AutoAdd(entry.xl * 10, entry.y1 * 10, (entry.xp - entry.xl) * 10 / cells,
                   header.wys * 10, cells);
  if (header.grKratki > 0) {
    // Kept as a fraction so that rounding does not add up along the comb. For a width of 100 and 7
    // cells the fourth offset is 571, where four rounded steps of 143 would give 572.
    const float w = float(entry.xp - entry.xl) / float(cells);
    const int32_t x = RoundEven((entry.xl + w) * 10);
    auto* comb = Make<TFormul3Polyline>();
    comb->SetID(FModule.NextID());
    comb->AddPointLog(QPoint(x, entry.y1 * 10));
    comb->AddPointLog(QPoint(x, (entry.y1 + header.wys) * 10));
    comb->AddGraphAttributes(Make<TFormul3Pen>(colour, header.grKratki * 2, 0));
    TFormul3Layer* drawing = Layer(TLayerKind::drawing);
    drawing->AddGraphElement(comb);
    auto* repeat = Make<TFormul3Repeat>(comb->ID());
    // The first divider is the comb line itself and the right edge needs none, which leaves cells
    // - 2 offsets: 4 cells have three dividers, two of them repeated. With 2 cells the repeat
    // stays empty.
    for (int32_t k = 1; k <= cells - 2; ++k)
      repeat->AddPointLog(QPoint(RoundEven(k * w * 10), 0));
    drawing->AddGraphElement(repeat);
  }
  Layer(TLayerKind::data)->AddGraphElement(label);
  label->AddGraphAttributes(font);
  // A plain cast, so the numbers ConvertField puts into Align have to agree with the values of
  // TTextAlignment.
  label->TextAlignment = static_cast<TTextAlignment>(field.Align);
}

void TPageConverter::AddEditLabel(TFormul3DataField& field, const TFieldEntry& entry,
                                  const TProjectHdrPola& header, TFormul3Font* font, double ratio,
                                  int32_t m) {
  const int32_t wys = header.wys;
  auto* label = Make<TFormul3EditLabel>(kHideWhenCrossed);
  label->SetID(FModule.NextID());
  field.AddIdElement(label->ID());
  label->AddPointLog(QPoint(entry.xl * 10, entry.y1 * 10 - RoundEven(wys - wys * ratio)));
  // This point is the label's size, not its far corner as in the data field.
  label->AddPointLog(
      QPoint((entry.xp - entry.xl) * 10, entry.maxLin > 1 ? wys * entry.maxLin * 10 : wys * 10));
  label->FontHeight = wys * 10;
  label->Margin = m;
  label->TextAlignment = static_cast<TTextAlignment>(field.Align);
  if (IsDecimal(field.FieldType)) {
    label->MaxLines = 1;
    // With 1 to 4 decimals the values line up at the comma, and the margin grows by the width of
    // the comma and its zeros, measured as ",00" for two decimals. Other counts keep the field's
    // own alignment.
    if (field.Decimal >= 1 && field.Decimal <= 4) {
      FCanvas.SetFont(FLastFontName, 0);
      FCanvas.SetFont(FLastFontName, wys * 10);
      label->Margin += FCanvas.TextWidth(u',' + QString(field.Decimal, u'0'));
      label->TextAlignment = TTextAlignment::taComma;
    }
  } else {
    label->LinesCount = entry.maxLin;
    label->MaxLines = 0;
  }
  Layer(TLayerKind::data)->AddGraphElement(label);
  label->AddGraphAttributes(font);
}

// Finds a group of this field that can take the frame number, or makes one. Once RamkaExists
// reports frame 1 in each group of the field, another frame 1 starts a further group.
TFormul3BitsDataField* TPageConverter::BitGroup(uint16_t nrp, uint8_t nrRamki) {
  const QString symbol = QString::number(nrp);
  auto after = FBitGroups.end();
  for (auto it = FBitGroups.begin(); it != FBitGroups.end(); ++it) {
    if ((*it)->Symbol != symbol)
      continue;
    if (std::ssize((*it)->DataFields()) < nrRamki || !(*it)->RamkaExists(nrRamki))
      return *it;
    // Remembers the place behind the last group of this symbol, where a new one has to go to keep
    // them together.
    after = it + 1;
  }
  auto* group = NewDataField<TFormul3BitsDataField>();
  group->Symbol = symbol;
  group->FieldType = TFormul3FieldType::ft_bits;
  group->SetID(FModule.NextID());
  group->DisplaySymbol = FModule.DajTekstowyNumerPola(nrp, 0);
  FBitGroups.insert(after, group);
  return group;
}

TFormul3Figure* TPageConverter::MarkFigure(int32_t W, int32_t H, uint8_t typ) {
  // Sizes within the same hundred share a key, so marks 150 and 190 wide use one figure, with the
  // measures of the first.
  const QString key =
      QString::number(W / 100) + u'_' + QString::number(H / 100) + u'_' + QString::number(typ);
  TFormul3Figure*& figure = FMarkFigures[key];
  if (figure != nullptr)
    return figure;
  figure = NewFieldFigure();
  const auto pen = [&] { return Make<TFormul3Pen>(kMarkPen[0], kMarkPen[1], kMarkPen[2]); };
  const auto add = [&](TFormul3Graph* element, bool clearBrush) {
    element->AddGraphAttributes(pen());
    // The ellipse and the rounded box get a clear brush, so what lies beneath them stays visible.
    if (clearBrush)
      element->AddGraphAttributes(Make<TFormul3Brush>(0, 1));
    figure->AddGraphElement(element);
  };
  const auto polyline = [&](std::initializer_list<QPoint> points) {
    auto* line = Make<TFormul3Polyline>();
    for (const QPoint& point : points)
      line->AddPointLog(point);
    add(line, false);
  };
  switch (typ) {
    case 2:
    case 3: {
      auto* ellipse = Make<TFormul3Ellipse>();
      ellipse->AddPointLog(QPoint(0, 0));
      ellipse->AddPointLog(QPoint(W, H));
      add(ellipse, true);
      break;
    }
    case 6: {
      const int32_t radius = std::min(std::abs(W), std::abs(H));
      auto* rounded = Make<TFormul3RoundRect>();
      rounded->AddPointLog(QPoint(0, 0));
      rounded->AddPointLog(QPoint(W, H));
      rounded->RadiusX = radius;
      rounded->RadiusY = radius;
      add(rounded, true);
      break;
    }
    case 7:
      // The first point comes again at the end because a polyline does not close itself.
      polyline({QPoint(0, 0), QPoint(W, 0), QPoint(W, H), QPoint(0, H), QPoint(0, 0)});
      break;
    default:
      polyline({QPoint(0, 0), QPoint(W, H)});
      polyline({QPoint(W, 0), QPoint(0, H)});
      break;
  }
  WriteFigure(figure);
  return figure;
}

void TPageConverter::ConvertFrames(const TRProjectArr& record) {
  const auto& header = HeaderOf<TProjectHdrRamki>(record);
  const int32_t colour = RecordColour(record.nrKoloru, FModule.Color_KreskiDef(),
                                      u"W pat_Kreski nrKoloru spoza zakresu tablicy kolorów."_s);
  for (const tRekProstokatow& frame : Table<tRekProstokatow>(header.tab, header.ile)) {
    // The group comes first because the bit stores its identifier below.
    TFormul3BitsDataField* group = BitGroup(frame.nrp, frame.nrRamki);
    auto* bit = NewDataField<TFormul3BitDataField>();
    bit->SetID(FModule.NextID());
    bit->nrRamki = frame.nrRamki;
    bit->Symbol = QString::number(frame.nrp) + u'_' + QString::number(frame.nrRamki);
    bit->DisplaySymbol = FModule.DajTekstowyNumerPola(frame.nrp, frame.nrRamki);
    // A frame without a printed number of its own takes that of its group.
    if (bit->DisplaySymbol.isEmpty())
      bit->DisplaySymbol = group->DisplaySymbol;
    bit->FieldType = TFormul3FieldType::ft_boolean;
    bit->BitsID = group->ID();
    AddDataLinks(*bit);
    group->AddDataField(bit);
    const QRect F(QPoint(frame.x1 * 10, frame.y1 * 10),
                  QPoint((frame.x1 + header.szer) * 10, (frame.y1 + header.wys) * 10));
    bit->AddPointLog(F.topLeft());
    bit->AddPointLog(F.bottomRight());
    // An even typ puts the bit into Group 1; an odd one leaves the initial value.
    if ((frame.typ & 1) == 0)
      bit->Group = 1;
    TFormul3Layer* data = Layer(TLayerKind::data);
    Layer(TLayerKind::figureHolder);
    TFormul3Layer* drawing = Layer(TLayerKind::drawing);

    // Numbers an element and enters it in the bit, as the two draws and the field rectangle need.
    // The frame's own box further down is not entered.
    const auto identified = [&](auto* element) {
      element->SetID(FModule.NextID());
      bit->AddIdElement(element->ID());
      return element;
    };
    TFormul3Figure* mark = MarkFigure(header.szer * 10, header.wys * 10, frame.typ);
    data->AddGraphElement(identified(
        Make<TFormul3Draw>(mark->ID(), F.left(), F.top(), F.right(), F.bottom(), u"1"_s)));
    data->AddGraphElement(
        identified(Make<TFormul3Draw>(0, F.left(), F.top(), F.right(), F.bottom(), QString())));
    drawing->AddGraphElement(
        identified(Make<TFormul3FieldRect>(F.left(), F.top(), F.right(), F.bottom(), bit->Symbol)));
    // The frame draws its own box only when these bits are all clear: typ 0 and 1 get one, while
    // 2, 3, 6 and 7 do not.
    if ((frame.typ & 0x0E) == 0) {
      auto* box = Make<TFormul3Polygon>();
      for (const QPoint& corner : {F.topLeft(), F.topRight(), F.bottomRight(), F.bottomLeft()})
        box->AddPointLog(corner);
      box->AddGraphAttributes(Make<TFormul3Pen>(colour, frame.gr * 10, kFramePenStyle, 0));
      box->AddGraphAttributes(Make<TFormul3Brush>(kWhite, 1));
      drawing->AddGraphElement(box);
    }
  }
}

}  // namespace blankor::modules
