// Areas, rectangles, lines, texts and pictures of a page, its layers, and
// the page text.
#include "modules/conversion/page_converter.h"

#include <span>

#include <QFileInfo>

#include "core/files/resource_loader.h"
#include "modules/conversion/record_tables.h"
#include "modules/drawing_callbacks.h"
#include "modules/elements/graph_labels.h"
#include "modules/elements/graph_placements.h"
#include "modules/elements/graph_shapes.h"
#include "modules/formul3_dll.h"
#include "modules/module_protocol.h"
#include "modules/pictures/metafile_figure.h"
#include "platform/enh_metafile.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

// Turns the drawing records of one page into polygons, lines, labels and placed pictures, and puts
// the page text together. Convert walks the records three times and ConvertRecord lets each kind
// through in its own pass, so that what the fields need is ready before them. Figures are written
// to FOutput as soon as they are complete, while the other elements collect in layers that are
// written at the end. Record coordinates are multiplied by 10 on their way into the elements, and
// a placed figure or a repeated shape is referred to by its identifier.
constexpr int32_t kWhiteNumber = 255;
constexpr int32_t kSolid = 0;
constexpr int32_t kClear = 1;
constexpr int32_t kPenSolid = 0;
constexpr int32_t kPenDot = 2;
constexpr int32_t kPenClear = 5;
// Of a text's height, the part its letters take.
constexpr double kLetterPart = 0.93;

const QString kLineColourError = u"W pat_Kreski nrKoloru spoza zakresu tablicy kolorów."_s;
const QString kTextColourError =
    u"W pat_Teksty lub pat_OpisyPol nrKoloru spoza zakresu tablicy kolorów."_s;

// Gives the corners in order around the box; listed row by row they would make the sides cross.
// The box 1, 2, 5, 4 becomes (10,20), (50,20), (50,40), (10,40).
QList<QPoint> Corners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {QPoint(x1 * 10, y1 * 10), QPoint(x2 * 10, y1 * 10), QPoint(x2 * 10, y2 * 10),
          QPoint(x1 * 10, y2 * 10)};
}

}  // namespace

// One text entry, wide or single-byte.
struct TTextEntry {
  // For kat 90 and 270 x2 is a position on the vertical axis: AddTextLabel takes the text's length
  // from y1 and x2.
  int16_t x1, y1, x2;
  const void* tx;
  int16_t nrRes;
};

namespace {

template <class Entry>
TTextEntry TextEntryOf(const Entry& entry) {
  return {entry.x1, entry.y1, entry.x2, entry.tx, entry.nrRes};
}

}  // namespace

TPageConverter::TPageConverter(TFormul3DLL& module, const TProjectArr& records,
                               TConvertedPage& page)
    : FModule(module), FRecords(records), FPage(page) {}

TPageConverter::~TPageConverter() {
  // No cached font stays selected when the cache lets its fonts go.
  FCanvas.SelectStockFont();
  ScreenFontCache().Clear();
}

TMode TPageConverter::Mode() const {
  return FModule.GetMode();
}

// Creates a layer at its first request, so a page gets only the layers something asked for. The
// map slot is taken by reference and filled in place, and later calls return the same object.
TFormul3Layer* TPageConverter::Layer(TLayerKind kind) {
  TFormul3Layer*& layer = FLayers[kind];
  if (layer != nullptr)
    return layer;
  layer = Make<TFormul3Layer>();
  switch (kind) {
    case TLayerKind::background:
      layer->Caption = u"Tło"_s;
      layer->Symbol = u"bg"_s;
      break;
    case TLayerKind::drawing:
      layer->Caption = u"Rysunek"_s;
      layer->Symbol = u"im"_s;
      break;
    case TLayerKind::descriptions:
      layer->Caption = u"Opisy pól"_s;
      layer->Symbol = u"cf"_s;
      break;
    // Both kinds share caption and symbol but are separate objects; the holder goes into the field
    // figures and gets no elements of its own.
    case TLayerKind::data:
    case TLayerKind::figureHolder:
      layer->Caption = u"Dane"_s;
      layer->Symbol = u"dt"_s;
      break;
  }
  return layer;
}

// Numbers count from 1, so 3 reads colours[2], and 0 asks for the default. White is tested before
// the table, so 255 never reaches an entry. A number outside the table adds the caller's error and
// gives colour 0, and the conversion goes on.
int32_t TPageConverter::RecordColour(int32_t number, int32_t defaultNumber, const QString& error) {
  if (number == 0)
    number = defaultNumber;
  if (number == kWhiteNumber)
    return kWhite;
  const std::vector<int32_t>& colours = FModule.ColorArr();
  if (number >= 1 && number <= static_cast<int32_t>(colours.size()))
    return colours[static_cast<std::size_t>(number - 1)];
  FModule.AddError(error);
  return 0;
}

TFormul3Figure* TPageConverter::NewFieldFigure() {
  auto* figure = Make<TFormul3Figure>();
  figure->SetID(FModule.NextID());
  figure->AddGraphElement(Layer(TLayerKind::figureHolder));
  return figure;
}

// The text is taken at this moment, so a figure needs its identifier and all its elements before
// the call; what is added later does not reach the output.
void TPageConverter::WriteFigure(TFormul3Figure* figure) {
  figure->SaveToStrings(FOutput);
}

QString TPageConverter::RecordText(const void* text) const {
  return TextAtAddress(reinterpret_cast<intptr_t>(text), FModule.ModeW());
}

// Meant for one call per object: the output and the layers are not emptied first, so a second call
// would write everything again.
void TPageConverter::Convert() {
  for (const int pass : {1, 2, 3})
    for (qsizetype i = 0; i < FRecords.Count(); ++i)
      ConvertRecord(FRecords.Items(i), pass);
  // Layers wait until the passes are over because any of them may still gain elements. They are
  // written in this fixed order, not in order of creation, and find is used because Layer would
  // create the absent ones.
  for (const TLayerKind kind :
       {TLayerKind::background, TLayerKind::drawing, TLayerKind::descriptions, TLayerKind::data,
        TLayerKind::figureHolder})
    if (const auto found = FLayers.find(kind); found != FLayers.end())
      found->second->SaveToStrings(FOutput);
  FPage.XML = FOutput.Text();
}

// Pass 1 takes all that is not a field, pass 2 the field types, the frames and the fields whose
// printed number starts with a minus, pass 3 the other fields. Pass 1 has to come first because
// ConvertTexts leaves the font name that the fields use. Kinds without a case are ignored.
void TPageConverter::ConvertRecord(const TRProjectArr& record, int pass) {
  using enum TProjectArrTypeId;
  switch (record.IdType) {
    case pat_Obszary:
      if (pass == 1)
        ConvertAreas(record);
      break;
    case pat_Rectangle:
      if (pass == 1)
        ConvertRectangles(record);
      break;
    case pat_Kreski:
      if (pass == 1)
        ConvertLines(record);
      break;
    case pat_Teksty:
    case pat_OpisyPol:
      if (pass == 1)
        ConvertTexts(record);
      break;
    case pat_Rysunki:
      if (pass == 1)
        ConvertPictures(record);
      break;
    case pat_TypyPol:
      if (pass == 2)
        ConvertFieldTypes(record);
      break;
    case pat_Ramki:
      if (pass == 2)
        ConvertFrames(record);
      break;
    case pat_Pola:
      if (pass >= 2)
        ConvertFields(record, pass);
      break;
  }
}

void TPageConverter::ConvertAreas(const TRProjectArr& record) {
  const auto& header = HeaderOf<TProjectHdrObszary>(record);
  int32_t colour = 0;
  if (record.nrKoloru != 0) {
    colour = RecordColour(record.nrKoloru, 0,
                          u"W pat_Obszary nrKoloru spoza zakresu tablicy kolorów."_s);
  } else if ((header.wzor == 1 || header.wzor == 2) &&
             header.wzor < static_cast<int32_t>(FModule.ColorArr().size())) {
    // Unlike in RecordColour this index counts from 0: wzor 1 reads the second entry, hence the
    // strict comparison with the table size.
    colour = FModule.ColorArr()[header.wzor];
  } else {
    FModule.AddError(u"W pat_Obszary BrushColor "_s + QString::number(header.wzor) +
                     u" spoza zakresu."_s);
  }
  for (const tRekObszarow& area : Table<tRekObszarow>(header.tab, header.ile)) {
    auto* polygon = Make<TFormul3Polygon>();
    for (const QPoint& corner : Corners(area.x1, area.y1, area.x2, area.y2))
      polygon->AddPointLog(corner);
    polygon->AddGraphAttributes(Make<TFormul3Pen>(colour, 0, kPenClear));
    polygon->AddGraphAttributes(Make<TFormul3Brush>(colour, kSolid));
    Layer(TLayerKind::background)->AddGraphElement(polygon);
  }
}

// Boxes of one size and look after the first become offsets of a repeat of
// it.
void TPageConverter::ConvertRectangles(const TRProjectArr& record) {
  const auto& header = HeaderOf<TProjectHdrTabela>(record);
  const int32_t penColour =
      RecordColour(record.nrKoloru, FModule.Color_KreskiDef(), kLineColourError);
  const int32_t brushColour =
      RecordColour(record.nrKoloruBrush, FModule.Color_KreskiDef(),
                   u"W pat_Rectangle nrKoloruBrush spoza zakresu tablicy kolorów."_s);
  int32_t brushStyle = kSolid;
  if (record.StylBrush == 1)
    brushStyle = kClear;
  else if (record.StylBrush != 0)
    FModule.AddError(u"W pat_Rectangle StylBrush spoza zakresu"_s);

  TFormul3Layer* layer = Layer(TLayerKind::drawing);
  const tRekRectangle* reference = nullptr;
  TFormul3Polygon* referencePolygon = nullptr;
  TFormul3Repeat* repeat = nullptr;
  std::optional<TDrawnState> lastDrawn;
  // A repeat joins the layer only when its run is over: at the next rectangle that does not fit
  // it, and once more after the loop. Without that last call the offsets of the final run would be
  // lost.
  const auto closeRepeat = [&] {
    if (repeat != nullptr)
      layer->AddGraphElement(repeat);
    repeat = nullptr;
  };
  for (const tRekRectangle& box : Table<tRekRectangle>(header.tab, header.ile)) {
    // The low 12 bits hold the line width and bit 0x4000 makes the box an ellipse. So 0x4003 is an
    // ellipse with a pen of width 30, and 0 a rectangle without an outline.
    const int32_t width = (box.gr & 0x0FFF) * 10;
    const int32_t penStyle = width > 0 ? kPenSolid : kPenClear;
    const TDrawnState state{penColour, width, penStyle, brushColour, brushStyle};
    if ((box.gr & 0x4000) != 0) {
      auto* ellipse = Make<TFormul3Ellipse>();
      ellipse->AddPointLog(QPoint(box.x1 * 10, box.y1 * 10));
      ellipse->AddPointLog(QPoint(box.x2 * 10, box.y2 * 10));
      ellipse->AddGraphAttributes(Make<TFormul3Pen>(penColour, width, penStyle));
      ellipse->AddGraphAttributes(Make<TFormul3Brush>(brushColour, brushStyle));
      layer->AddGraphElement(ellipse);
      lastDrawn = state;
      continue;
    }
    // Asks for a solid pen even at width 0, while such a box is recorded with a clear one. The two
    // states then never match, so each rectangle without an outline gets a polygon of its own.
    const TDrawnState asRepeat{penColour, width, kPenSolid, brushColour, brushStyle};
    if (reference != nullptr && box.x2 - box.x1 == reference->x2 - reference->x1 &&
        box.y2 - box.y1 == reference->y2 - reference->y1 && lastDrawn == asRepeat) {
      if (repeat == nullptr) {
        // The polygon gets its identifier only when a first copy has to refer to it.
        referencePolygon->SetID(FModule.NextID());
        repeat = Make<TFormul3Repeat>(referencePolygon->ID());
      }
      // Offsets count from the first box, not from the previous copy: x1 values of 100, 130 and
      // 160 give 300 and 600.
      repeat->AddPointLog(QPoint((box.x1 - reference->x1) * 10, (box.y1 - reference->y1) * 10));
      continue;
    }
    closeRepeat();
    auto* polygon = Make<TFormul3Polygon>();
    for (const QPoint& corner : Corners(box.x1, box.y1, box.x2, box.y2))
      polygon->AddPointLog(corner);
    polygon->AddGraphAttributes(Make<TFormul3Pen>(penColour, width, penStyle));
    polygon->AddGraphAttributes(Make<TFormul3Brush>(brushColour, brushStyle));
    layer->AddGraphElement(polygon);
    reference = &box;
    referencePolygon = polygon;
    lastDrawn = state;
  }
  closeRepeat();
}

// A line drawn again elsewhere, later in the list, becomes an offset of a
// repeat of its first drawing.
void TPageConverter::ConvertLines(const TRProjectArr& record) {
  const auto& header = HeaderOf<TProjectHdrTabela>(record);
  const int32_t colour = RecordColour(record.nrKoloru, FModule.Color_KreskiDef(), kLineColourError);
  const std::span<const tRekKreski> lines = Table<tRekKreski>(header.tab, header.ile);
  std::vector<bool> done(lines.size(), false);
  TFormul3Layer* layer = Layer(TLayerKind::drawing);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (done[i])
      continue;
    const tRekKreski& line = lines[i];
    const int32_t style = (line.gr & 0x80) != 0 ? kPenDot : kPenSolid;
    // The low four bits doubled give the width, with 1 in place of 0. A gr of 0x83 is a dotted
    // line of width 6.
    const int32_t width = (line.gr & 0x0F) * 2 == 0 ? 1 : (line.gr & 0x0F) * 2;
    auto* polyline = Make<TFormul3Polyline>();
    polyline->AddPointLog(QPoint(line.x1 * 10, line.y1 * 10));
    polyline->AddPointLog(QPoint(line.x2 * 10, line.y2 * 10));
    polyline->AddGraphAttributes(Make<TFormul3Pen>(colour, width, style));
    layer->AddGraphElement(polyline);
    TFormul3Repeat* repeat = nullptr;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const tRekKreski& other = lines[j];
      const int32_t otherStyle = (other.gr & 0x80) != 0 ? kPenDot : kPenSolid;
      const int32_t otherWidth = (other.gr & 0x0F) * 2 == 0 ? 1 : (other.gr & 0x0F) * 2;
      // The differences are signed, so the same line stored from its other end is no copy. Colour
      // needs no test because the record has one for all its lines.
      if (done[j] || other.x2 - other.x1 != line.x2 - line.x1 ||
          other.y2 - other.y1 != line.y2 - line.y1 || otherStyle != style || otherWidth != width)
        continue;
      if (repeat == nullptr) {
        polyline->SetID(FModule.NextID());
        repeat = Make<TFormul3Repeat>(polyline->ID());
      }
      // A line from (10,20) to (50,20) and a later one from (10,40) to (50,40) give the offset
      // (0,200).
      repeat->AddPointLog(QPoint((other.x1 - line.x1) * 10, (other.y1 - line.y1) * 10));
      done[j] = true;
    }
    if (repeat != nullptr)
      layer->AddGraphElement(repeat);
  }
}

void TPageConverter::ConvertTexts(const TRProjectArr& record) {
  const auto& header = HeaderOf<TProjectHdrTeksty>(record);
  const int32_t colour = RecordColour(record.nrKoloru, FModule.Color_TekstyDef(), kTextColourError);
  TFormul3Layer* layer =
      Layer(record.IdType == TProjectArrTypeId::pat_Teksty ? TLayerKind::drawing
                                                           : TLayerKind::descriptions);
  QString fontName;
  if (record.FontName == nullptr) {
    FModule.AddError(u"W pat_Teksty lub pat_OpisyPol brak FontName"_s);
    fontName = u"Arial"_s;
  } else {
    fontName = QString::fromUtf16(record.FontName);
    if (fontName.isEmpty())
      fontName = FModule.NazwaFontowDef();
  }
  // The fields take this name in the later passes, so the last text record of the page decides
  // their font.
  FLastFontName = fontName;
  auto* font = Make<TFormul3Font>(fontName, 0, colour, record.CharSet, int32_t{header.gr});
  const auto each = [&](const auto& entries) {
    for (const auto& entry : entries)
      AddTextLabel(TextEntryOf(entry), header.wys, header.kat, font, layer);
  };
  if (FModule.ModeW())
    each(Table<tRekTekstow>(header.tab, header.ile));
  else
    each(Table<tRekTekstowA>(header.tab, header.ile));
}

// Works out the label's box for the four directions of text. Any other angle, an entry whose x1
// equals x2 and a height of 0 end without a label and without an error.
void TPageConverter::AddTextLabel(const TTextEntry& entry, int16_t wys, int16_t kat,
                                  TFormul3Font* font, TFormul3Layer* layer) {
  if (entry.x1 == entry.x2 || wys == 0)
    return;
  const QString text = entry.tx == nullptr && entry.nrRes != 0
                           ? core::LoadResourceString(entry.nrRes, FModule.LibraryHandle())
                           : RecordText(entry.tx);
  const double h = wys;
  const int32_t x1 = entry.x1 * 10;
  const int32_t y1 = entry.y1 * 10;
  // The letter part plus a tenth of it: wys 100 gives (0.093 + 0.93) * 100 * 10 = 1023.
  const int32_t cellHeight = RoundEven((kLetterPart / 10 + kLetterPart) * h * 10);
  // Moves the label down by the part of the height that the letters leave free: wys 100 and y1 50
  // give 500 + 70 = 570.
  const int32_t lowered = RoundEven(y1 + (h - kLetterPart * h) * 10);
  // A variant, because the 270 case passes an unrounded real number and the others pass integers.
  QVariant left;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = cellHeight;
  switch (kat) {
    case 0:
      left = x1;
      top = lowered;
      width = (entry.x2 - entry.x1) * 10;
      break;
    case 90:
      // This text runs from y1 towards smaller values, so its length is y1 minus x2 and the free
      // part of the height shifts x instead of y. With wys 100 left grows by 70 and the height is
      // 930.
      left = (wys - RoundEven(kLetterPart * h)) * 10 + x1;
      top = y1;
      width = (entry.y1 - entry.x2) * 10;
      height = RoundEven(kLetterPart * h * 10);
      break;
    case 180:
      left = x1;
      top = lowered;
      width = (entry.x1 - entry.x2) * 10;
      break;
    case 270:
      left = (h - kLetterPart * h) * 10 + x1;
      top = y1;
      width = (entry.x2 - entry.y1) * 10;
      break;
    default:
      return;
  }
  // A failure costs this one label only. The layer receives the label as the last step, so it
  // never holds a half-built one.
  try {
    UpdateHandle(*font, FCanvas);
    auto* label = Make<TFormul3StdLabel>(left, top, width, height, text, int32_t{kat} * 10);
    label->AddGraphAttributes(font);
    layer->AddGraphElement(label);
  } catch (const std::exception&) {
    FModule.AddError(u"W pat_Teksty lub pat_OpisyPol wystąpił błąd w tworzeniu StdLabel \""_s +
                     text + u"\"."_s);
  }
}

// A picture is the figure text the module carries for it, or else the
// picture file turned into one.
void TPageConverter::ConvertPictures(const TRProjectArr& record) {
  const auto& header = HeaderOf<TProjectHdrTabela>(record);
  for (const tRekRysunku& picture : Table<tRekRysunku>(header.tab, header.ile)) {
    const QString file = FModule.ModuleRelativeFile(RecordText(picture.plik));
    if (file.isEmpty())
      continue;
    TFormul3Figure* figure = nullptr;
    // The file is opened only when the module carries no figure text for it. If neither gives a
    // figure, nothing is placed and the loop goes on.
    if (!AddResourceFigure(file, figure) && !AddMetafileFigure(file, picture, figure))
      continue;
    auto* draw = Make<TFormul3Draw>(figure->ID(), picture.x1 * 10, picture.y1 * 10, picture.x2 * 10,
                                    picture.y2 * 10, QString());
    Layer(TLayerKind::background)->AddGraphElement(draw);
  }
}

bool TPageConverter::AddResourceFigure(const QString& file, TFormul3Figure*& figure) {
  // For logo.emf the resource is logo_Gorv3FA. Only the last suffix is dropped, so a.b.emf asks
  // for a.b_Gorv3FA.
  const QString name = QFileInfo(file).completeBaseName() + u"_Gorv3FA"_s;
  platform::TStringList text;
  if (!core::LoadResourceStrings(name, text, FModule.LibraryHandle()))
    return false;
  figure = Make<TFormul3Figure>();
  figure->SetIntXML(text.Text());
  figure->SetID(FModule.NextID());
  WriteFigure(figure);
  return true;
}

// A picture that cannot be read is left out; the page converts without it.
bool TPageConverter::AddMetafileFigure(const QString& file, const tRekRysunku& picture,
                                       TFormul3Figure*& figure) {
  // Only EInvalidGraphic is caught; other exceptions pass on to the caller. After a failure
  // halfway, figure already points to an unfinished object, which is never written and which the
  // caller must not place.
  try {
    const platform::TEnhMetafile metafile = platform::TEnhMetafile::LoadFromFile(file);
    figure = Make<TFormul3Figure>();
    figure->AddGraphAttributes(Make<TFormul3Brush>(0, kSolid));
    figure->AddGraphAttributes(Make<TFormul3Pen>(0, 0, kPenClear));
    const TRect_ rectangle{picture.x1 * 10, picture.y1 * 10, picture.x2 * 10, picture.y2 * 10};
    MetafileToFigure(metafile, FObjects, *figure, rectangle, Mode(),
                     [this](const QString& message) { FModule.AddError(message); });
  } catch (const platform::EInvalidGraphic& error) {
    FModule.AddError(error.Message());
    return false;
  }
  figure->SetID(FModule.NextID());
  WriteFigure(figure);
  return true;
}

}  // namespace blankor::modules
