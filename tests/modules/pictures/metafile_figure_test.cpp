// Metafile pictures drawn by libEMF become the elements of a figure; damaged
// files and records end the reading with a message.
#include "modules/pictures/metafile_figure.h"

#include <gtest/gtest.h>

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
