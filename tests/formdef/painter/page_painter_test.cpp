/*
 * Checks how a page painter records a page, when it drops that recording, and how scale, turn,
 * offset and field corrections show in the result. The tests share a design holding one page of
 * two rectangles and a painter made for that page; recording fills a meta graphic whose rectangles
 * are read back. Later tests address the design itself: page clones, texts of fields, temporary
 * texts, the order in which attributes are written, and what is left of a painter when its design
 * goes.
 */
#include "formdef/painter/page_painter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "../figures/design_fixtures.h"
#include "../render_helpers.h"
#include "formdef/drawing/canvas.h"
#include "formdef/figures/figure_elements.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/shapes/simple_elements.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::AddPage;
using testing::DesignTest;
using testing::LoadDesign;
using testing::RecordedRectangles;
using testing::TRectBox;

class PagePainterTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    page = AddPage(design, 1);
    // The last argument is the ID, 5, by which the field definitions below bind this box through
    // GID. It is added second, so it is rectangle 1 in a recording.
    box = new TRectBox(&design, {1000, 2000, 3000, 2500}, 5);
    page->AddElement(new TRectBox(&design, {0, 0, 21000, 29700}));
    page->AddElement(box);
    painter = design.NewPagePainter(1, u"1"_s);
  }

  void Record(const QString& dataID = u"D1"_s) { painter->CreateMetaFile(canvas, {}, dataID); }

  TGorv2PageDefinition* page = nullptr;
  TRectBox* box = nullptr;
  TGorv2PagePainter* painter = nullptr;
  TGorv2CustomCanvas canvas;
};

TEST_F(PagePainterTest, RecordingIsKeptUntilSomethingThatShowsChanges) {
  // The design has page 1 alone, so asking for a painter of page 2 gives null.
  EXPECT_EQ(design.NewPagePainter(2, u"2"_s), nullptr);
  Record();
  TGorv2MetaGraphic* recorded = painter->MetaGraphic();
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(RecordedRectangles(*recorded).size(), 2);
  // Neither another document ID nor setting the scale already in force drops the recording: the
  // pointer stays the same.
  Record(u"D2"_s);
  painter->SetScale(ScaleXY(100, 100));
  EXPECT_EQ(painter->MetaGraphic(), recorded);

  // A real change of scale drops it, so the page is recorded again before the next setter can be
  // seen to drop it too.
  painter->SetScale(ScaleXY(50, 50));
  EXPECT_EQ(painter->MetaGraphic(), nullptr);
  Record();
  // No correction set has this ID. The change of ID alone discards the recording, and the list of
  // corrected positions stays empty.
  painter->SetFieldsCorrectID(u"nikt"_s);
  EXPECT_EQ(painter->MetaGraphic(), nullptr);
  EXPECT_EQ(painter->CorrectPositionElementsList().Count(), 0);
}

TEST_F(PagePainterTest, CorrectionSetMovesTheFieldsElements) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF><SF S="P_1"><GID>5</GID></SF></FIELDSDEF>
      <FSC ID="K"><FC S="P_1"><XY>6000,7000,8001,7501</XY></FC></FSC></GRAPHICS>)"_s);
  // The set is chosen before recording, since choosing it afterwards would discard the recording.
  // The box is 2000 by 500 and the new rectangle 2001 by 501, so the box keeps its size and moves
  // to 6000,7000.
  painter->SetFieldsCorrectID(u"K"_s);
  Record();
  // The new rectangle is one unit larger each way, so the factors are 1.
  EXPECT_EQ(RecordedRectangles(*painter->MetaGraphic()).value(1),
            (TPoints{{6000, 7000}, {8000, 7500}}));
  // The correction belongs to the painter's output; the element's own rectangle is left as it was.
  EXPECT_EQ(box->rect(), (TRect{1000, 2000, 3000, 2500}));
}

TEST_F(PagePainterTest, DeviceRectangleTurnsWithThePainter) {
  // At this resolution and a scale of 100 one unit is one pixel. The image's own size of 10 by 10
  // has no part in the result.
  const QImage device = testing::WhiteImage(10, 10, testing::kUnitDpi);
  const TRect upright = painter->GetRect(&device, ScaleXY(100, 100));
  EXPECT_EQ(upright, (TRect{0, 0, 21000, 29700}));
  // Angles are in tenths of a degree, so 3600 is a full turn and changes nothing, while 900 is a
  // quarter turn and swaps the sides: at half scale 14850 wide and 10500 high.
  painter->SetRotateAngle(3600);
  EXPECT_EQ(painter->GetRect(&device, ScaleXY(100, 100)), upright);
  painter->SetRotateAngle(900);
  const TRect turned = painter->GetRect(&device, ScaleXY(50, 50));
  EXPECT_EQ(turned.Right - turned.Left, 29700 / 2);
  EXPECT_EQ(turned.Bottom - turned.Top, 21000 / 2);
  // The logical rectangle asked for with false ignores both the turn and the scale.
  EXPECT_EQ(painter->GetRectLog(false), upright);
}

TEST_F(PagePainterTest, ClipRegionCoversTheElementsAsReplayed) {
  QImage device = testing::WhiteImage(400, 400, testing::kUnitDpi / 10);
  // Declared after the image, so that it is destroyed first: a QPainter must not outlive the
  // device it paints on.
  QPainter qpainter(&device);
  TGorv2CustomCanvas onDevice(&qpainter);
  // The offset is in device pixels and is added after scaling: 1000 / 10 + 7 = 107 and 2000 / 10 +
  // 3 = 203.
  painter->SetDXY(TPoint(7, 3));
  TGorv2BasicGraphList elements;
  EXPECT_TRUE(painter->CreateRegionByElements(onDevice, {}, &elements).isEmpty());
  elements.Add(box);
  // At a tenth of the resolution 10 units are one pixel.
  EXPECT_EQ(painter->CreateRegionByElements(onDevice, {}, &elements).boundingRect(),
            QRect(107, 203, 200, 50));
}

TEST_F(PagePainterTest, ClonesRespectTheirPagesLimit) {
  struct Case {
    int32_t cloneMax;
    int expected;
  };
  // Four clones are tried in each case. A limit of 0 allows none, 2 stops after two, and -1 sets
  // no limit, so all four succeed; a refused clone returns 0.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{-1, 4}}) {
    page->SetCloneMax(c.cloneMax);
    int made = 0;
    for (int i = 0; i < 4; ++i)
      made += design.ClonePageDefinition(1, 0, -1) != 0;
    EXPECT_EQ(made, c.expected) << c.cloneMax;
    EXPECT_EQ(design.ClonePageDefCount(1), c.expected);
    // Clones are removed from index 1 on, which leaves the original at index 0 for the next case
    // to set its limit through page.
    while (design.PageDefCount() > 1)
      design.PageDefsList().Delete(1);
  }
  page->SetCloneMax(1);
  // A given ID is used for the clone and position 0 puts it in front of the original, with both
  // elements copied. A source page that does not exist gives 0.
  EXPECT_EQ(design.ClonePageDefinition(1, 77, 0), 77);
  EXPECT_EQ(design.GetPageDefinition(0)->ID(), 77);
  EXPECT_EQ(design.GetPageDefinition(0)->ElementCount(), 2);
  EXPECT_EQ(design.ClonePageDefinition(3, 0, -1), 0);
}

TEST_F(PagePainterTest, FieldTextsComeThroughTheEventForBoundElementsOnly) {
  QString text;
  TRParamForFieldData param;
  design.OnGetTextForField = [](TGorv2BasicComponent*, const QString& symbol, int32_t subField,
                                const QString& dataID, bool& exist, QString& answer,
                                TRParamForFieldData& answerParam) {
    answer = symbol + u'/' + QString::number(subField) + u'/' + dataID;
    answerParam.DataColor = 255;
    exist = true;
  };
  // The handler would answer, but no field is bound to the box yet, so the result is false.
  EXPECT_FALSE(design.GetVisibleTextAndParamForElement(*box, u"D1"_s, text, param));
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF><SF S="P_1"><GID>5</GID></SF></FIELDSDEF></GRAPHICS>)"_s);
  EXPECT_TRUE(design.GetVisibleTextAndParamForElement(*box, u"D1"_s, text, param));
  EXPECT_EQ(text, u"P_1/0/D1"_s);
  EXPECT_EQ(param.DataColor, 255);

  // A second FIELDSDEF in the same design is reported as a duplicate, and the binding made by the
  // first is gone afterwards.
  LoadDesign(design, u"<GRAPHICS><FIELDSDEF/></GRAPHICS>"_s);
  EXPECT_TRUE(design.ErrorsList().contains(u"Zdublowana sekcja FIELDSDEF"_s));
  EXPECT_FALSE(design.GetVisibleTextAndParamForElement(*box, u"D1"_s, text, param));
}

TEST_F(PagePainterTest, TemporaryTextsAreKeptByDocumentPainterAndElement) {
  // The element is on no page, so it can still be used after the design is cleared.
  const testing::THeld<TRectBox> element(new TRectBox(&design, {}, 12));
  design.SetTempTextForElement(*element, u"D1"_s, 5, u"mf"_s);
  QString text = u"bez zmian"_s;
  // Another number in the key finds nothing and leaves the caller's text untouched, whereas the
  // document ID is matched without regard to case.
  EXPECT_FALSE(design.GetTempTextForElement(*element, u"D1"_s, 6, text));
  EXPECT_EQ(text, u"bez zmian"_s);
  EXPECT_TRUE(design.GetTempTextForElement(*element, u"d1"_s, 5, text));
  EXPECT_EQ(text, u"mf"_s);
  design.Clear();
  EXPECT_TRUE(design.GetTempTextForElement(*element, u"D1"_s, 5, text));
}

// The reader gives every element the attributes current at its place, so
// the writer makes an attribute current again wherever the next element
// uses another one than the reader would give it.
TEST_F(PagePainterTest, WriterRepeatsAnAttributeWhereTheReaderWouldGiveAnother) {
  TGorv2FormulDesign source;
  auto* written = new TGorv2PageDef(&source);
  written->SetID(1);
  source.PageDefsList().Add(written);
  auto* first = new TGorv2Pen(&source);
  first->SetID(1);
  auto* second = new TGorv2Pen(&source);
  second->SetID(2);
  second->SetWidth(40);
  source.AttributesList().Add(first);
  source.AttributesList().Add(second);
  // The sequence covers a pen kept (1, 1), a first use (2) and returns to pens already written (1,
  // 2); only the returns are written as references.
  for (TGorv2Pen* pen : {first, first, second, first, second}) {
    auto* element = new TGorv2Rectangle(&source);
    element->SetXY({{0, 0}, {10, 10}});
    element->AddAttribute(pen);
    written->AddElement(element);
  }
  platform::TStringList text;
  source.SaveToStrings(text, false, false);
  // Pens and rectangles in the order written; "/" marks a reference by ID.
  QStringList order;
  // Closing tags do not match, as the name must follow the opening bracket directly. Rectangles
  // here have no ID and so appear as a bare RC.
  static const QRegularExpression tag(uR"re(<(PN|RC)( ID="(\d+)")?(/?)>)re"_s);
  for (const QRegularExpressionMatch& match : tag.globalMatch(text.Text()))
    order << match.captured(1) + match.captured(3) + match.captured(4);
  EXPECT_EQ(order.join(u' '), u"PN1 RC RC PN2 RC PN1/ RC PN2/ RC"_s);

  TGorv2FormulDesign reread;
  LoadDesign(reread, text.Text());
  TGorv2PageDefinition& page = *reread.PageDefByID(1);
  QList<int32_t> pens;
  for (int32_t i = 0; i < page.ElementCount(); ++i)
    pens << static_cast<TGorv2GraphicElement*>(page.GetElements(i))
                ->AttributeByClass(u"TGorv2Pen"_s)
                ->ID();
  EXPECT_EQ(pens, (QList<int32_t>{1, 1, 2, 1, 2}));
}

TEST_F(PagePainterTest, PaintersGoWithTheDesignOrLoseIt) {
  auto other = std::make_unique<TGorv2FormulDesign>();
  TGorv2PageDefinition* otherPage = AddPage(*other, 1);
  // One made by the design is destroyed by it; one made directly only
  // forgets it.
  other->NewPagePainter(1, {});
  auto direct = std::make_unique<TGorv2PagePainter>(other.get(), otherPage);
  other.reset();
  EXPECT_EQ(direct->Designer(), nullptr);
  // Only the pointer value is compared; the page is not read after its design is gone.
  EXPECT_EQ(direct->PageDefinition(), otherPage);
}

}  // namespace
}  // namespace blankor::formdef
