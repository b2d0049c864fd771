// Metafile pictures drawn by libEMF become the elements of a figure; damaged
// files and records end the reading with a message.
#include "modules/pictures/metafile_figure.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>

#include <QFile>
#include <QTemporaryDir>

#include <blankor/intf_ptr.h>

#include "modules/elements/graph_attributes.h"
#include "modules/formul3_dll.h"
#include "support/string_list_lines.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using platform::EInvalidGraphic;
using platform::TEnhMetafile;

QByteArray Picture(const char* name) {
  QFile file(QStringLiteral(EMF_PICTURES_DIR "/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

void PutUInt32(QByteArray& bytes, qsizetype offset, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// The picture with one more record before its end record; the header's
// size and record count follow.
QByteArray WithRecordBeforeEnd(QByteArray bytes, uint32_t type, std::vector<uint32_t> data) {
  QByteArray record(8 + 4 * static_cast<qsizetype>(data.size()), '\0');
  PutUInt32(record, 0, type);
  PutUInt32(record, 4, static_cast<uint32_t>(record.size()));
  for (std::size_t i = 0; i < data.size(); ++i)
    PutUInt32(record, 8 + 4 * static_cast<qsizetype>(i), data[i]);
  constexpr qsizetype kEndRecord = 20;
  bytes.insert(bytes.size() - kEndRecord, record);
  PutUInt32(bytes, 48, static_cast<uint32_t>(bytes.size()));
  return bytes;
}

class MetafileFigureTest : public testing::Test {
 protected:
  // Converts with the starting attributes a picture of a page gets.
  QStringList Convert(const QByteArray& bytes, TRect_ rectangle = {0, 0, 1000, 1000}) {
    const TEnhMetafile metafile(bytes);
    auto* figure = objects.Add<TFormul3Figure>(TMode::f3m_Gorv2);
    auto* brush = objects.Add<TFormul3Brush>(TMode::f3m_Gorv2);
    brush->SetParams({0, 0});
    auto* pen = objects.Add<TFormul3Pen>(TMode::f3m_Gorv2);
    pen->SetParams({0, 0, 5});
    figure->AddGraphAttributes(brush);
    figure->AddGraphAttributes(pen);
    result = MetafileToFigure(metafile, objects, *figure, rectangle, TMode::f3m_Gorv2,
                              [this](const QString& message) { errors << message; });
    platform::TStringList lines;
    figure->SaveToStrings(lines, true);
    return test::LinesOf(lines);
  }

  TFormul3GraphList objects;
  QStringList errors;
  int result = -1;
};

const QString kBlackBrush = u"<BRUSH><C>0</C><S>SOLID</S></BRUSH>"_s;
const QString kClearPen = u"<PEN><C>0</C><W>0</W><S>CLEAR</S></PEN>"_s;

TEST_F(MetafileFigureTest, PointsAreScaledFromThePictureSizeIntoTheRectangle) {
  // 20 x 10 mm into 40 x 20 mm from (100, 200) on: both scales 2.
  EXPECT_EQ(Convert(Picture("scaled.emf"), {100, 200, 4100, 2200}),
            (QStringList{kBlackBrush, kClearPen, u"<PG><XY>120,220,320,220,320,320</XY></PG>"_s,
                         u"<PG><XY>120,220,80100,220,300,-79800</XY></PG>"_s}));
  EXPECT_EQ(result, 0);  // stopped at the end record
  EXPECT_TRUE(errors.isEmpty());

  // A header without a size keeps the scales at 1.
  QByteArray unsized = Picture("scaled.emf");
  for (qsizetype offset : {24, 28, 32, 36})
    PutUInt32(unsized, offset, 0);
  EXPECT_EQ(Convert(unsized, {100, 200, 4100, 2200}).at(2),
            u"<PG><XY>110,210,210,210,210,260</XY></PG>"_s);
}

TEST_F(MetafileFigureTest, PensAndBrushesAreMadeSelectedAndDeletedAsThePictureSays) {
  EXPECT_EQ(Convert(Picture("attributes.emf")),
            (QStringList{
                // The figure's own attributes: the last selected.
                u"<BRUSH><C>197379</C><S>CLEAR</S></BRUSH>"_s,
                u"<PEN><C>16711680</C><W>0</W><S>CLEAR</S></PEN>"_s,
                // Before any selection: the first attributes.
                kBlackBrush,
                kClearPen,
                u"<PG><XY>0,0,100,0,100,50</XY></PG>"_s,
                // The dashed pen of width 3 in the selected pen's place.
                u"<PEN><C>255</C><W>3</W><S>SOLID</S></PEN>"_s,
                u"<PG><XY>0,100,100,100,100,150</XY></PG>"_s,
                // A pen of width 0 is clear.
                u"<PEN><C>16711680</C><W>0</W><S>CLEAR</S></PEN>"_s,
                u"<PG><XY>0,200,100,200,100,250</XY></PG>"_s,
                // The cross-hatched brush (style 7) is written solid.
                u"<BRUSH><C>32768</C><S>SOLID</S></BRUSH>"_s,
                u"<PG><XY>0,300,100,300,100,350</XY></PG>"_s,
                // Pen style 9, a solid brush with a hatch and stock objects
                // change nothing.
                u"<PG><XY>0,400,100,400,100,450</XY></PG>"_s,
                // The deleted pen's index holds a hollow brush now.
                u"<BRUSH><C>197379</C><S>CLEAR</S></BRUSH>"_s,
                u"<PG><XY>0,500,100,500,100,550</XY></PG>"_s,
            }));
  EXPECT_TRUE(errors.isEmpty());
  // Pen widths follow the horizontal scale.
  EXPECT_TRUE(Convert(Picture("attributes.emf"), {0, 0, 2000, 1000})
                  .contains(u"<PEN><C>255</C><W>6</W><S>SOLID</S></PEN>"_s));
}

TEST_F(MetafileFigureTest, AWindowExtentWithAZeroWidthChangesOnlyTheVerticalScale) {
  EXPECT_EQ(Convert(Picture("window.emf")),
            (QStringList{kBlackBrush, kClearPen,
                         u"<PPG><PC>3,4</PC><XY>0,0,100,0,100,200,200,500,300,500,300,700,200,"
                         u"700</XY></PPG>"_s}));
}

TEST_F(MetafileFigureTest, FontsTakeTheTextColourAndTextsAreNotConverted) {
  EXPECT_EQ(Convert(Picture("text.emf")),
            (QStringList{kBlackBrush, kClearPen,
                         u"<FONT><NAME>\"Arial\"</NAME><COLOR>1971210</COLOR><WEIGHT>700</WEIGHT>"
                         u"<CS>238</CS></FONT>"_s,
                         u"<PG><XY>10,500,110,500,110,550</XY></PG>"_s}));
}

TEST_F(MetafileFigureTest, FilesThatAreNoWholeMetafileAreRefused) {
  const QByteArray scaled = Picture("scaled.emf");
  QByteArray sizeBeyondTheEnd = scaled;
  PutUInt32(sizeBeyondTheEnd, 112, 0x7FFFFFF0);
  QByteArray zeroSize = scaled;
  PutUInt32(zeroSize, 112, 0);
  QByteArray signature = scaled;
  signature[40] = 'X';
  QByteArray headerCut = scaled.left(60);
  for (const QByteArray& bytes :
       {scaled.left(150), scaled.left(148), sizeBeyondTheEnd, zeroSize, signature, headerCut,
        QByteArray(), QByteArray("\xD7\xCD\xC6\x9A\0\0", 6)}) {
    EXPECT_THROW(TEnhMetafile{bytes}, EInvalidGraphic);
  }
  try {
    TEnhMetafile{scaled.left(150)};
  } catch (const EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), u"plik metapliku jest niepełny."_s);
  }
}

TEST_F(MetafileFigureTest, ADamagedRecordEndsTheWalkWithAMessage) {
  QByteArray billionPoints = Picture("scaled.emf");
  PutUInt32(billionPoints, 148 + 8 + 16, 1'000'000'000);
  EXPECT_EQ(Convert(billionPoints).size(), 3);  // the first polygon only
  EXPECT_EQ(result, 0);
  EXPECT_EQ(errors,
            QStringList{u"Uszkodzony rekord nr 3 (typ 3) metapliku: odczyt rysunku przerwano."_s});

  const QByteArray attributes = Picture("attributes.emf");
  const struct {
    QByteArray bytes;
    const char* what;
  } damaged[] = {
      {WithRecordBeforeEnd(attributes, 37, {50}), "selecting beyond the object table"},
      {WithRecordBeforeEnd(attributes, 40, {6}), "deleting beyond the object table"},
      {WithRecordBeforeEnd(attributes, 38, {1, 0}), "a pen record cut short"},
      {WithRecordBeforeEnd(attributes, 82, {2, 100, 0}), "a font record cut short"},
      {WithRecordBeforeEnd(attributes, 91, {0, 0, 0, 0, 2, 3, 1, 1, 0, 0, 0}),
       "polygon counts that do not add up"},
      {WithRecordBeforeEnd(attributes, 91, {0, 0, 0, 0, 0x40000000, 1, 1}), "a billion polygons"},
      {WithRecordBeforeEnd(attributes, 9, {}), "an extent without its size"},
  };
  for (const auto& d : damaged) {
    errors.clear();
    Convert(d.bytes);
    EXPECT_EQ(errors.size(), 1) << d.what;
    EXPECT_EQ(result, 0) << d.what;
  }
}

// An old-style metafile (WMF): records of 16-bit words after its header,
// with the placeable header before it when `box` is given.
class TWindowsMetafile {
 public:
  TWindowsMetafile& Record(uint16_t function, std::initializer_list<int> words,
                           const QByteArray& tail = {}) {
    QByteArray record;
    Put16(record, 0);
    Put16(record, 0);
    Put16(record, function);
    for (const int word : words)
      Put16(record, static_cast<uint16_t>(word));
    record += tail;
    if (record.size() % 2 != 0)
      record += '\0';
    record[0] = static_cast<char>(record.size() / 2 & 0xFF);
    record[1] = static_cast<char>(record.size() / 2 >> 8);
    records_ += record;
    return *this;
  }
  QByteArray Bytes(uint16_t objects, std::optional<std::array<int16_t, 4>> box = {},
                   uint16_t inch = 254) const {
    QByteArray bytes;
    if (box) {
      Put16(bytes, 0xCDD7);  // the placeable key
      Put16(bytes, 0x9AC6);
      Put16(bytes, 0);
      for (const int16_t coordinate : *box)
        Put16(bytes, static_cast<uint16_t>(coordinate));
      Put16(bytes, inch);
      bytes += QByteArray(6, '\0');  // reserved, checksum
    }
    const QByteArray body = records_ + QByteArray("\x03\0\0\0\0\0", 6);  // the end record
    for (const int word : {1, 9, 0x0300})
      Put16(bytes, static_cast<uint16_t>(word));
    const auto words = static_cast<uint32_t>((18 + body.size()) / 2);
    Put16(bytes, words & 0xFFFF);
    Put16(bytes, words >> 16);
    Put16(bytes, objects);
    bytes += QByteArray(6, '\0');  // largest record, no members
    return bytes + body;
  }

 private:
  static void Put16(QByteArray& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  }
  QByteArray records_;
};

constexpr uint16_t kWmfPolygon = 0x0324;

TEST_F(MetafileFigureTest, OldStyleMetafilesAreReadAsTheirEnhancedForm) {
  TWindowsMetafile triangle;
  triangle.Record(kWmfPolygon, {3, 10, 10, 110, 10, 110, 60});
  // The placeable box of 200 x 100 units, 254 an inch: 20 x 10 mm, both
  // scales 2 as for the enhanced picture.
  EXPECT_EQ(Convert(triangle.Bytes(0, {{0, 0, 200, 100}}), {100, 200, 4100, 2200}).at(2),
            u"<PG><XY>120,220,320,220,320,320</XY></PG>"_s);
  // Without the placeable header the size is unknown: scales 1 until the
  // window extent, which gives its height first.
  TWindowsMetafile window;
  window.Record(kWmfPolygon, {3, 10, 10, 110, 10, 110, 60})
      .Record(0x020C, {500, 0})   // extent 0 x 500
      .Record(0x020B, {50, 100})  // origin (100, 50)
      .Record(0x0538,
              {2, 3, 4, 100, 50, 200, 50, 200, 150, 300, 300, 400, 300, 400, 400, 300, 400});
  EXPECT_EQ(Convert(window.Bytes(0)),
            (QStringList{kBlackBrush, kClearPen, u"<PG><XY>10,10,110,10,110,60</XY></PG>"_s,
                         u"<PPG><PC>3,4</PC><XY>0,0,100,0,100,200,200,500,300,500,300,700,200,"
                         u"700</XY></PPG>"_s}));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(errors.isEmpty());
}

// Each object made takes the lowest free place of the table, as selections
// and deletions count them.
TEST_F(MetafileFigureTest, OldStyleObjectsTakeTheLowestFreePlace) {
  QByteArray face("Arial\0", 6);
  face += QByteArray(32 - face.size(), 'x');
  TWindowsMetafile picture;
  picture
      .Record(0x02FA, {1, 3, 0, 0x00FF, 0})  // place 0: dashed red pen of 3
      .Record(0x02FC, {0, 0x8000, 0, 0})     // place 1: solid green brush
      .Record(0x012D, {0})
      .Record(0x012D, {1})
      .Record(kWmfPolygon, {3, 0, 0, 100, 0, 100, 50})
      .Record(0x01F0, {0})                                         // place 0 free again
      .Record(0x0209, {0x140A, 0x1E})                              // text colour (10, 20, 30)
      .Record(0x02FB, {400, 0, 0, 0, 700, 0, 0xEE00, 0, 0}, face)  // place 0: a font
      .Record(0x012D, {0})
      .Record(0x02FA, {9, 4, 0, 1, 0})  // place 2: no pen of style 9
      .Record(0x012D, {2})
      .Record(kWmfPolygon, {3, 0, 100, 100, 100, 100, 150});
  EXPECT_EQ(Convert(picture.Bytes(3)),
            (QStringList{
                u"<BRUSH><C>32768</C><S>SOLID</S></BRUSH>"_s,
                u"<PEN><C>255</C><W>3</W><S>SOLID</S></PEN>"_s,
                u"<FONT><NAME>\"Arial\"</NAME><COLOR>1971210</COLOR><WEIGHT>700</WEIGHT>"
                u"<CS>238</CS></FONT>"_s,
                u"<PG><XY>0,0,100,0,100,50</XY></PG>"_s,
                u"<PG><XY>0,100,100,100,100,150</XY></PG>"_s,
            }));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MetafileFigureTest, DamagedOldStyleMetafilesAreRefusedOrEndTheWalk) {
  TWindowsMetafile shortPolygon;
  shortPolygon.Record(kWmfPolygon, {3, 10, 10, 110, 10, 110, 60})
      .Record(kWmfPolygon, {5, 0, 0, 1, 1});  // five points promised, two given
  EXPECT_EQ(Convert(shortPolygon.Bytes(0)).size(), 3);
  EXPECT_EQ(errors,
            QStringList{u"Uszkodzony rekord nr 3 (typ 86) metapliku: odczyt rysunku przerwano."_s});

  const struct {
    TWindowsMetafile picture;
    const char* what;
  } damagedRecords[] = {
      {TWindowsMetafile().Record(0x012D, {1}), "selecting beyond the object table"},
      {TWindowsMetafile().Record(0x02FC, {0, 0}), "a brush cut short"},
      {TWindowsMetafile().Record(0x02FB, {400, 0}), "a font cut short"},
      {TWindowsMetafile().Record(0x0538, {3, 1}), "polygon counts cut short"},
      {TWindowsMetafile().Record(0x020C, {1}), "an extent without its width"},
  };
  for (const auto& d : damagedRecords) {
    errors.clear();
    Convert(d.picture.Bytes(1));
    EXPECT_EQ(errors.size(), 1) << d.what;
    EXPECT_EQ(result, 0) << d.what;
  }

  const QByteArray whole = shortPolygon.Bytes(0, {{0, 0, 100, 100}});
  QByteArray recordPastTheEnd = whole;
  recordPastTheEnd[22 + 18] = '\x7F';
  QByteArray zeroRecord = whole;
  zeroRecord[22 + 18] = '\0';
  for (const QByteArray& bytes :
       {whole.left(whole.size() - 2), whole.left(30), recordPastTheEnd, zeroRecord, whole.left(10)})
    EXPECT_THROW(TEnhMetafile{bytes}, EInvalidGraphic);
}

TEST(MetafileToXML, APictureFileBecomesTheTextOfAFigure) {
  const IntfPtr<TFormul3DLL> module = core::New<TFormul3DLL>();
  EXPECT_EQ(module->WMFToXML(QString()), QString());
  // 10 x 10 mm into the 500 x 500 mm of a figure: scales 50.
  EXPECT_EQ(module->WMFToXML(QStringLiteral(EMF_PICTURES_DIR "/text.emf")),
            u"<BRUSH><C>0</C><S>SOLID</S></BRUSH>\r\n<PEN><C>0</C><W>0</W><S>CLEAR</S></PEN>\r\n"
            u"<FONT><NAME>\"Arial\"</NAME><COLOR>1971210</COLOR><WEIGHT>700</WEIGHT><CS>238</CS>"
            u"</FONT>\r\n<PG><XY>500,25000,5500,25000,5500,27500</XY></PG>\r\n"_s);

  QTemporaryDir folder;
  const QString damaged = folder.filePath(u"damaged.emf"_s);
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Picture("text.emf").left(200));
  file.close();
  EXPECT_THROW(module->WMFToXML(damaged), EInvalidGraphic);
  EXPECT_THROW(module->WMFToXML(folder.filePath(u"missing.emf"_s)), EInvalidGraphic);
}

}  // namespace
}  // namespace blankor::modules
