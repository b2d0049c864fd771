// A page of labels, comb cells and memos read from a GRAPHICS text and
// rendered through the page painter, compared with a reference image.
#include <gtest/gtest.h>

#include "../figures/design_fixtures.h"
#include "../render_helpers.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;

// `count` frames of 400 x 500 in a row from `left`, and the cell points of
// a comb over them.
QString CombFrames(int left, int top, int count) {
  // Neighbours share an edge: from 500 the first frame spans 500 to 900 and the next starts at
  // 900, so their borders are drawn on top of each other.
  QString frames;
  for (int i = 0; i < count; ++i)
    frames += u"<RC><R>%1,%2,%3,%4</R></RC>"_s.arg(left + i * 400)
                  .arg(top)
                  .arg(left + i * 400 + 400)
                  .arg(top + 500);
  return frames;
}

// The first pair is the size of a cell, and the pairs after it are the cells' top left corners.
// From 500,1100 the list begins 400,500,500,1100,900,1100. The step must equal the one in
// CombFrames, or the characters leave their frames.
QString CombCells(int left, int top, int count) {
  QString xy = u"400,500"_s;
  for (int i = 0; i < count; ++i)
    xy += u",%1,%2"_s.arg(left + i * 400).arg(top);
  return xy;
}

// Frame and memo get the same rectangle, so the picture shows how the text sits in its box. It is
// 900 high for three designed lines, 300 for a line.
QString Memo(int top, const QString& text, const QString& more) {
  return u"<RC><R>500,%1,9500,%2</R></RC><ML><R>500,%1,9500,%2</R><TX>%3</TX><LC>3</LC>%4</ML>"_s
      .arg(top)
      .arg(top + 899)
      .arg(text, more);
}

// The order of the entries counts: the bold font stands before the title and the regular one after
// it, so the remaining texts use the regular face. The second comb has ten cells for five digits
// to show right alignment, and the two decimal memos share box edges and margin so that their
// separators stand in one column.
QString TextsGraphics() {
  const QString lines = u"Pierwszy wiersz notatki&#10;drugi, dłuższy wiersz notatki&#10;trzeci"_s;
  return u"<GRAPHICS><PAGEDEF ID=\"1\"><RECT>0,0,10000,9000</RECT>"
         u"<PEN ID=\"1\"><COLOR>8421504</COLOR><WIDTH>10</WIDTH></PEN>"
         u"<BRUSH ID=\"2\"><STYLE>Clear</STYLE></BRUSH>"
         u"<FONT ID=\"3\"><NAME>Arial</NAME><STYLE>Bold</STYLE><WEIGHT>700</WEIGHT></FONT>"
         u"<LL><R>500,200,9500,700</R><TX>\"ZEZNANIE O WYSOKOŚCI DOCHODU\"</TX></LL>"
         u"<FONT ID=\"4\"><NAME>Arial</NAME></FONT>"
         u"<LL><R>500,800,4000,1050</R><TX>\"1. Identyfikator podatkowy\"</TX></LL>"_s +
         CombFrames(500, 1100, 10) +
         u"<CL><XY>%1</XY><TX>1234567890</TX></CL>"_s.arg(CombCells(500, 1100, 10)) +
         CombFrames(5300, 1100, 10) +
         u"<CL><XY>%1</XY><TX>12345</TX><AL>Right</AL></CL>"_s.arg(CombCells(5300, 1100, 10)) +
         Memo(1800, lines, u"<MGL>100</MGL><MGR>100</MGR>"_s) +
         Memo(2800, lines, u"<AL>Right</AL><MGL>100</MGL><MGR>100</MGR>"_s) +
         Memo(3800, lines, u"<AL>Center</AL>"_s) +
         Memo(4800, lines, u"<AL>Justify</AL><MGL>100</MGL><MGR>100</MGR>"_s) +
         u"<RC><R>5500,5800,9500,6199</R></RC>"
         u"<ML><R>5500,5800,9500,6199</R><TX>\"1 "
         u"234,56\"</TX><AL>Decimal</AL><MGR>700</MGR><DC>\",\"</DC></ML>"
         u"<RC><R>5500,6300,9500,6699</R></RC>"
         u"<ML><R>5500,6300,9500,6699</R><TX>\"78,9\"</TX><AL>Decimal</AL><MGR>700</MGR><DC>\",\"</"
         u"DC></ML>"
         u"<LL><R>500,8500,4000,8750</R><TX>\"Drukowane programem Wodrix XJQ\"</TX></LL>"
         u"<LL><R>4500,8700,7000,9000</R><TX>\"Tekst obrócony\"</TX><AE>900</AE></LL>"
         u"<CL><XY>300,400,8000,8700,8300,8700,8600,8700</XY><TX>ABC</TX><AE>450</AE></CL>"
         u"</PAGEDEF></GRAPHICS>"_s;
}

class TextRenderingTest : public DesignTest {
 protected:
  // The fonts are pinned so that the picture does not depend on the faces installed on the
  // machine. The page contains the imprint line, so a footer setting left by an earlier test in
  // the same process would change the result.
  void SetUp() override {
    DesignTest::SetUp();
    testing::PinLiberationFonts();
    LoadDesign(design, TextsGraphics());
  }
};

TEST_F(TextRenderingTest, TextsLookAsTheirReference) {
  EXPECT_TRUE(design.ErrorsList().isEmpty()) << design.ErrorsList().join(u'\n').toStdString();
  testing::ExpectLikeReference(testing::RenderPage(design, 150, 0), u"text_page_150"_s);
}

// Two checks complement each other: equal strings show that a second writing changes nothing, and
// equal pictures show that the first writing lost nothing visible. The design is compared with its
// own reread copy, so no stored image is needed.
TEST_F(TextRenderingTest, WrittenTextsReadBackIntoTheSameDrawing) {
  platform::TStringList written;
  design.SaveToStrings(written, false, false);
  TGorv2FormulDesign reread;
  LoadDesign(reread, written.Text());
  EXPECT_TRUE(reread.ErrorsList().isEmpty()) << reread.ErrorsList().join(u'\n').toStdString();
  platform::TStringList again;
  reread.SaveToStrings(again, false, false);
  EXPECT_EQ(again.Text().toStdString(), written.Text().toStdString());
  EXPECT_EQ(testing::RenderPage(reread, 100, 0), testing::RenderPage(design, 100, 0));
}

}  // namespace
}  // namespace blankor::formdef
