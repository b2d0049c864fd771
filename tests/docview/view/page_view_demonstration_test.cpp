// The sample form module on the pages viewer: its definition comes through
// the loader entry, a filled document is shown at two zooms and in two
// layout modes and compared with reference images, and the field overlays
// change their colours under the mouse and when clicked.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QThread>

#include "calc/fields/formul3_field.h"
#include "core/xml/simple_xml.h"
#include "docview/data/document_data.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/model/definition_registry.h"
#include "docview/model/form_definition.h"
#include "docview/sample_document.h"
#include "docview/sample_viewer.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_layout.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/ramka_podpol.h"
#include "docview/view/rysownik.h"
#include "formdef/drawing/selected_font.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// Pixels that differ by more than this in a channel count as different;
// at most kMostDifferentPer10000 of every 10,000 may differ.
constexpr int kChannelTolerance = 48;
constexpr int kMostDifferentPer10000 = 5;

void ExpectLooksLike(const QImage& grabbed, const QString& name) {
  const QImage actual = grabbed.convertToFormat(QImage::Format_RGB32);
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  actual.save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
  const QString reference = QStringLiteral(REFERENCE_DIR "/") + name + u".png"_s;
  if (qEnvironmentVariableIsSet("BLANKOR_UPDATE_REFERENCES"))
    actual.save(reference);
  const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << "no reference image " << reference.toStdString();
  ASSERT_EQ(expected.size(), actual.size()) << name.toStdString();
  int64_t different = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y);
      const QRgb e = expected.pixel(x, y);
      if (std::abs(qRed(a) - qRed(e)) > kChannelTolerance ||
          std::abs(qGreen(a) - qGreen(e)) > kChannelTolerance ||
          std::abs(qBlue(a) - qBlue(e)) > kChannelTolerance)
        ++different;
    }
  EXPECT_LE(different * 10000, int64_t{actual.width()} * actual.height() * kMostDifferentPer10000)
      << name.toStdString() << ": " << different << " pixels differ";
}

// A panel as the panels' work will give one: it records how it was opened.
class TRecordingPanel : public IFieldPanel {
 public:
  void Open(bool ghost) override {
    open = true;
    ghosted = ghost;
  }
  void Close() override { open = false; }
  bool IsOpen() override { return open; }
  void SetPanelScale(QPointF value) override { scale = value; }
  void UpdatePositionByControl() override {}
  void ShowHints(const std::vector<TFieldInfoEntry>& shown) override { hints = shown; }

  bool open = false;
  bool ghosted = false;
  QPointF scale;
  std::vector<TFieldInfoEntry> hints;
};

// Stands for a slow machine: it lies under the whole view, so every paint
// paints it, and it takes longer than the viewer allows itself for fitting
// texts precisely.
class TSlowToPaint : public QGraphicsItem {
 public:
  QRectF boundingRect() const override { return {0, 0, 10000, 10000}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {
    QThread::msleep(150);
  }
};

// Counts the events of one kind that reach a widget.
class TEventCounter : public QObject {
 public:
  TEventCounter(QWidget* watched, QEvent::Type type) : FType(type) {
    watched->installEventFilter(this);
  }
  int Count() const { return FCount; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == FType)
      ++FCount;
    return false;
  }

 private:
  QEvent::Type FType;
  int FCount = 0;
};

class SampleOnTheViewer : public testing_support::SampleViewerTest {
 protected:
  // However slow the painting was, the shot waits until every page is
  // drawn precisely again.
  QImage Shot(TFMPagesViewer& shown) {
    shown.Realign();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return !shown.RefitPending(); }, 10000));
    return shown.grab().toImage();
  }
  QImage Shot() { return Shot(*viewer); }
};

TEST_F(SampleOnTheViewer, ShowsBothPagesWithCaptionsAndFilledFields) {
  ASSERT_EQ(viewer->RysownikCount(), 2);
  EXPECT_EQ(viewer->CaptionText(0), u"PIT-próbny #str.1/2"_s);
  EXPECT_EQ(viewer->CaptionText(1), u"PIT-próbny #str.2/2"_s);
  TFieldRectangle* income = FieldOnFirstPage(u"10"_s);
  ASSERT_TRUE(income);
  EXPECT_FALSE(income->Text().isEmpty());
  EXPECT_EQ(income->Text(), data->DataFieldBySymbol(u"10"_s)->GetOutputText());
  ASSERT_FALSE(income->GraphicElements().empty());
  EXPECT_EQ(income->GraphicElements()[0]->GetText(), income->Text());
}

// A page drawn for the first time takes the size of what it holds: it keeps
// its proportions at once, and the viewer lays the pages out again soon
// after.
TEST_F(SampleOnTheViewer, AFirstDrawnPageKeepsItsProportions) {
  for (int32_t i = 0; i < viewer->RysownikCount(); ++i) {
    TFMRysownik* page = viewer->GetRysownik(i);
    page->TworzRysunek();
    EXPECT_DOUBLE_EQ(page->transform().m11(), page->transform().m22()) << "page " << i + 1;
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        for (int32_t i = 1; i < viewer->RysownikCount(); ++i) {
          const QRectF above = viewer->GetRysownik(i - 1)->sceneBoundingRect();
          if (viewer->GetRysownik(i)->sceneBoundingRect().top() < above.bottom())
            return false;
        }
        return true;
      },
      5000))
      << "the pages are laid out again without overlapping";
}

// Closing a document keeps the captions of the pages that stay: each page
// still has one caption item, with its own text, by either road of closing.
TEST_F(SampleOnTheViewer, ClosingADocumentLeavesOneCaptionOnEachPageThatStays) {
  const auto topLevelItems = [this] {
    const QList<QGraphicsItem*> items = viewer->scene()->items();
    return std::count_if(items.begin(), items.end(),
                         [](QGraphicsItem* item) { return item->parentItem() == nullptr; });
  };
  const std::function<void(int32_t)> roads[] = {
      [this](int32_t index) { viewer->UsunDokument(index); },
      [this](int32_t index) {
        viewer->GetDokument(index)->SetToDelete(true);
        viewer->RemoveMarkedDokuments(false, false);
      },
  };
  for (const std::function<void(int32_t)>& close : roads) {
    for (int i = 0; i < 2; ++i) {
      TFMDokument* shown = viewer->DodajNowyDokument();
      shown->SetDefFormularza(definition.get());
      shown->SetDaneDokumentu(data.get());
    }
    viewer->Realign();
    ASSERT_EQ(viewer->RysownikCount(), 6);
    ASSERT_EQ(topLevelItems(), 12) << "a page and its caption";
    TFMRysownik* kept = viewer->GetRysownik(4);
    close(1);
    viewer->Realign();
    ASSERT_EQ(viewer->RysownikCount(), 4);
    EXPECT_EQ(viewer->GetRysownik(2), kept);
    EXPECT_EQ(topLevelItems(), 8);
    for (int32_t page = 0; page < 4; ++page)
      EXPECT_EQ(viewer->CaptionText(page), u"PIT-próbny #str.%1/2"_s.arg(page % 2 + 1));
    close(1);
    viewer->Realign();
  }
}

TEST_F(SampleOnTheViewer, LooksAsPrintedAtBothZoomsAndInBothLayouts) {
  ExpectLooksLike(Shot(), u"sample_fit_100"_s);
  viewer->SetPageScale({2, 1});
  ExpectLooksLike(Shot(), u"sample_fit_200"_s);
  viewer->SetPageScale({1, 1});
  viewer->SetRealignType(TPVRealignType::pvrt_HorzOrgVertOrg);
  viewer->SetPagesColumnsCount(2);
  ExpectLooksLike(Shot(), u"sample_two_columns_100"_s);
  viewer->SetPageScale({2, 1});
  ExpectLooksLike(Shot(), u"sample_two_columns_200"_s);
}

// After a slow paint the pages are fitted fast; once painting has been
// quiet every page is drawn precisely, captions included, and the idle
// viewer repaints no more.
TEST_F(SampleOnTheViewer, AfterASlowPaintEveryTextIsDrawnOnceThePaintingIsQuiet) {
  TSlowToPaint slow;
  slow.setZValue(-1);
  viewer->scene()->addItem(&slow);
  viewer->Realign();
  viewer->viewport()->update();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer->AllPreciseFitText(); }, 10000));
  const auto allPrecise = [this] {
    for (int32_t i = 0; i < viewer->RysownikCount(); ++i)
      if (!viewer->GetRysownik(i)->GetPreciseFitText())
        return false;
    return true;
  };
  viewer->verticalScrollBar()->setValue(40);
  EXPECT_FALSE(allPrecise()) << "moving content is fitted fast";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer->RefitPending(); }, 10000))
      << "the refit ends";
  EXPECT_TRUE(allPrecise());
  EXPECT_FALSE(viewer->AllPreciseFitText()) << "the machine still counts as slow";
  viewer->verticalScrollBar()->setValue(0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer->RefitPending(); }, 10000));
  ExpectLooksLike(viewer->grab().toImage(), u"sample_fit_100"_s);

  // Settled, the viewer paints nothing more: over four quiet periods no
  // paint comes (a refit that asked for a repaint would come back each one).
  TEventCounter paints(viewer->viewport(), QEvent::Paint);
  EXPECT_FALSE(QTest::qWaitFor([&paints] { return paints.Count() > 0; }, 4 * kFitTimerInterval))
      << "an idle viewer repaints";
  viewer->scene()->removeItem(&slow);
}

TEST_F(SampleOnTheViewer, HoverAndClickChangeTheFieldsColours) {
  // The base editor holds its field selected while it is open.
  SetFieldEditorFactory(
      [](TFMRysownik& page, TFieldRectangle& field, const TFieldFormatChars& chars) {
        return CreateFieldEditor<TMainFieldEditor>(MakeFieldEditorArgs(page, field, chars));
      });
  TFieldRectangle* income = FieldOnFirstPage(u"10"_s);
  ASSERT_TRUE(income);
  ASSERT_FALSE(income->DataField()->IsResultingField());
  EXPECT_EQ(income->BackgroundColor(), kIdleInputColor);

  QTest::mouseMove(viewer->viewport(), Centre(income));
  QApplication::processEvents();
  EXPECT_TRUE(income->Hovered());
  EXPECT_TRUE(income->FrameShown());
  EXPECT_EQ(income->BackgroundColor(), kHoverInputColor);
  ExpectLooksLike(viewer
                      ->grab(QRect(viewer->mapFromScene(income->sceneBoundingRect())
                                       .boundingRect()
                                       .adjusted(-4, -4, 4, 4)))
                      .toImage(),
                  u"sample_field_hovered"_s);

  QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, Centre(income));
  QApplication::processEvents();
  EXPECT_TRUE(income->Selected());
  EXPECT_FALSE(income->FrameShown());
  EXPECT_EQ(income->BackgroundColor(), kSelectedInputColor);

  TFieldRectangle* calculated = FieldOnFirstPage(u"12"_s);
  ASSERT_TRUE(calculated);
  ASSERT_TRUE(calculated->DataField()->IsResultingField());
  QTest::mouseMove(viewer->viewport(), Centre(calculated));
  QApplication::processEvents();
  EXPECT_FALSE(income->Hovered());
  EXPECT_EQ(calculated->BackgroundColor(), calculated->DataField()->SubFieldCount() > 0
                                               ? kHoverInputColor
                                               : HalfColor(kCalculatedColor));
  bool vetoed = true;
  int stopped = 0;
  viewer->OnCanStopEditor = [&vetoed](TFMPagesViewer*) { return !vetoed; };
  viewer->OnAfterStopEditor = [&stopped](TFMPagesViewer*) { ++stopped; };
  EXPECT_FALSE(viewer->StopEditor(false)) << "the viewer's veto keeps the editor open";
  EXPECT_TRUE(income->Selected());
  vetoed = false;
  EXPECT_TRUE(viewer->StopEditor(false));
  EXPECT_FALSE(income->Selected());
  EXPECT_EQ(stopped, 1);
}

// The hover frame and the editor's frame stop at the field's texts: at
// 100 % they would cover the marks of the capitals.
TEST_F(SampleOnTheViewer, CapitalsKeepTheirMarksWhileTheFieldIsHoveredOrEdited) {
  InstallFieldEditors();
  QApplication::setActiveWindow(viewer.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
  data->DataFieldBySymbol(u"2"_s)->SetInputText(u"ŻÓŁĆ ŚŹŃ"_s);
  viewer->GetDokument(0)->Calculate(nullptr);
  TFieldRectangle* surname = FieldOnFirstPage(u"2"_s);
  ASSERT_TRUE(surname);
  ASSERT_EQ(surname->Text(), u"ŻÓŁĆ ŚŹŃ"_s);
  QPainterPath texts;
  for (const IntfPtr<IElementGraficzny>& element : surname->GraphicElements())
    if (auto* shape = dynamic_cast<TMainShape*>(element.get()))
      texts.addRect(surname->mapFromItem(viewer->GetRysownik(0), shape->AbsoluteRect())
                        .boundingRect()
                        .adjusted(0.1, 0.1, -0.1, -0.1));
  ASSERT_FALSE(texts.isEmpty());
  // What the item paints, ten times enlarged, over the boxes of the texts.
  constexpr int kScale = 10;
  const auto paintedOverTexts = [&](QGraphicsItem& item, const QString& name) {
    QImage image((surname->boundingRect().size() * kScale).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(kScale, kScale);
    const QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    painter.end();
    image.save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0 && texts.contains(QPointF(x + 0.5, y + 0.5) / kScale))
          ++painted;
    return painted;
  };
  const auto grabbed = [&](const QString& name) {
    const QImage shot = viewer
                            ->grab(viewer->mapFromScene(surname->sceneBoundingRect())
                                       .boundingRect()
                                       .adjusted(-4, -4, 4, 4))
                            .toImage();
    shot.scaled(shot.size() * 8).save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
  };

  QTest::mouseMove(viewer->viewport(), Centre(surname));
  ASSERT_TRUE(QTest::qWaitFor([surname] { return surname->FrameShown(); }));
  grabbed(u"capitals_hovered"_s);
  EXPECT_EQ(paintedOverTexts(*surname, u"hover_frame"_s), 0);

  ASSERT_TRUE(viewer->StartEditor(surname, false, false));
  ASSERT_TRUE(QTest::qWaitFor([this] {
    IMainFieldEditor* editor = viewer->GetFieldEditor();
    return editor != nullptr && editor->IsEditorFocused();
  }));
  auto* editor = dynamic_cast<TMainFieldEditor*>(viewer->GetFieldEditor());
  ASSERT_TRUE(editor && editor->Layout());
  grabbed(u"capitals_edited"_s);
  EXPECT_EQ(paintedOverTexts(*editor->Layout(), u"editor_frame"_s), 0);
}

TEST_F(SampleOnTheViewer, AnEditRefreshesTheTextsOfEveryDocumentOnItsData) {
  const auto fieldTexts = [](TFMDokument* document) {
    TFMRysownik* page = document->GetRysownik(0);
    QStringList texts;
    for (int32_t i = 0; i < page->FieldRectangleCount(); ++i)
      if (page->GetFieldRectangle(i)->FieldSymbol() == u"12"_s)
        texts << page->GetFieldRectangle(i)->Text();
    return texts;
  };
  // A second viewer on the same data, not shown while the edit happens.
  TFMPagesViewer other;
  other.resize(640, 900);
  other.SetFieldRectCreating(true);
  other.SetFieldRectVisible(true);
  TFMDokument* again = other.DodajNowyDokument();
  again->SetDefFormularza(definition.get());
  again->SetDaneDokumentu(data.get());
  other.Realign();
  again->GetRysownik(0)->TworzRysunek();
  ASSERT_FALSE(fieldTexts(again).isEmpty()) << "laid out before the edit";

  IntfPtr<calc::IPelvor_DataField> income = data->DataFieldBySymbol(u"10"_s);
  income->SetInputText(u"90000"_s);
  viewer->GetDokument(0)->Calculate(income.get());
  const QString result = data->DataFieldBySymbol(u"12"_s)->GetOutputText();
  ASSERT_EQ(result, u"87000,00"_s);
  other.show();
  other.Realign();
  for (TFMDokument* document : {viewer->GetDokument(0), again}) {
    QStringList texts;
    const auto refreshed = [&] {
      texts = fieldTexts(document);
      return !texts.isEmpty() && texts == QStringList(texts.size(), result);
    };
    EXPECT_TRUE(QTest::qWaitFor(refreshed)) << texts.join(u", "_s).toStdString();
  }
  EXPECT_FALSE(data->GetModifiedFlag());

  again->SetLP(7);
  EXPECT_EQ(viewer->GetDokument(0)->LP(), 7);
}

TEST_F(SampleOnTheViewer, AHiddenPageRefreshesItsFieldsOnceItShowsAgain) {
  TFMRysownik* page = viewer->GetRysownik(0);
  page->TworzRysunek();
  TFieldRectangle* surname = nullptr;
  for (int32_t i = 0; i < page->FieldRectangleCount(); ++i)
    if (page->GetFieldRectangle(i)->FieldSymbol() == u"2"_s)
      surname = page->GetFieldRectangle(i);
  ASSERT_NE(surname, nullptr);
  const QString before = surname->Text();

  page->hide();
  data->DataFieldBySymbol(u"2"_s)->SetInputText(u"NOWAK"_s);
  page->AktualizujTekstyElementow(true);
  page->UpdateFillRect();
  EXPECT_EQ(surname->Text(), before) << "nothing is laid out on a hidden page";
  EXPECT_TRUE(page->RefreshWaitsForVisibility());

  page->show();
  EXPECT_EQ(surname->Text(), u"NOWAK"_s);
  EXPECT_FALSE(page->RefreshWaitsForVisibility());
}

// The viewer of a tab not chosen is hidden: its pages wait as a hidden page
// does, and the viewer's showing runs what waited.
TEST_F(SampleOnTheViewer, PagesOfAHiddenViewerRefreshOnceTheViewerShows) {
  TFMRysownik* page = viewer->GetRysownik(0);
  page->TworzRysunek();
  TFieldRectangle* surname = FieldOnFirstPage(u"2"_s);
  ASSERT_NE(surname, nullptr);
  const QString before = surname->Text();

  viewer->hide();
  data->DataFieldBySymbol(u"2"_s)->SetInputText(u"NOWAK"_s);
  page->AktualizujTekstyElementow(true);
  page->UpdateFillRect();
  EXPECT_EQ(surname->Text(), before);
  EXPECT_TRUE(page->RefreshWaitsForVisibility());

  viewer->show();
  EXPECT_EQ(surname->Text(), u"NOWAK"_s);
  EXPECT_FALSE(page->RefreshWaitsForVisibility());
}

// Fills are only seen on screen: a page of a shown viewer that lies out of
// its sight waits, as a hidden page does, and the viewer's paint of the page
// runs what waited, on a page never painted as on one painted before.
TEST_F(SampleOnTheViewer, APageOutOfSightRefreshesItsFillsOnceScrolledTo) {
  TFMRysownik* second = viewer->GetRysownik(1);
  TFieldRectangle* near = FieldOnFirstPage(u"2"_s);
  TFieldRectangle* far = FieldOnPage(1, u"21"_s);
  ASSERT_TRUE(near && far);
  second->TworzRysunek();
  viewer->resize(640, 300);
  for (const QString& note : {u"Do sprawdzenia."_s, QString()}) {
    SCOPED_TRACE(note.isEmpty() ? "the note taken away" : "a note written");
    viewer->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_FALSE(second->InSightOf(*viewer));
    const TAlphaColor nearBefore = near->BackgroundColor();
    const TAlphaColor farBefore = far->BackgroundColor();
    for (const QString& symbol : {u"2"_s, u"21"_s})
      Field(symbol)->SetNotes(note);
    viewer->GetDokument(0)->UpdateFillRect();
    EXPECT_NE(near->BackgroundColor(), nearBefore) << "the page in sight at once";
    EXPECT_EQ(far->BackgroundColor(), farBefore);
    EXPECT_TRUE(second->RefreshWaitsForVisibility());

    viewer->ScrollToRysownik(second);
    const QImage shown = Shot();
    const TAlphaColor refreshed = far->BackgroundColor();
    EXPECT_NE(refreshed, farBefore);
    far->UpdateColors();
    EXPECT_EQ(far->BackgroundColor(), refreshed) << "as a refresh in sight gives";
    EXPECT_FALSE(second->RefreshWaitsForVisibility());
    second->update();
    EXPECT_EQ(shown, Shot()) << "the page shows no fill of before";
  }
}

// The editor of a page reloads with its fills, so its page never waits.
TEST_F(SampleOnTheViewer, APageOutOfSightWithAnOpenEditorRefreshesAtOnce) {
  InstallFieldEditors();
  TFMRysownik* second = viewer->GetRysownik(1);
  TFieldRectangle* far = FieldOnPage(1, u"21"_s);
  ASSERT_TRUE(far);
  ASSERT_TRUE(viewer->StartEditor(FieldOnPage(1, u"25"_s), false, false));
  viewer->resize(640, 300);
  viewer->Realign();
  viewer->verticalScrollBar()->setValue(0);
  ASSERT_FALSE(second->InSightOf(*viewer));
  const TAlphaColor before = far->BackgroundColor();
  Field(u"21"_s)->SetNotes(u"Do sprawdzenia."_s);
  viewer->GetDokument(0)->UpdateFillRect();
  EXPECT_NE(far->BackgroundColor(), before);
  EXPECT_FALSE(second->RefreshWaitsForVisibility());
}

// A sub-drawing of a page, as a sub-field frame is, that stands out of it
// makes the page grow: at once, or a second after a closing frame.
TEST_F(SampleOnTheViewer, PagesGrowOverTheDrawingsThatStandOutOfThem) {
  TFMRysownik* page = viewer->GetRysownik(0);
  page->TworzRysunek();
  const qreal original = page->OriginalHeight();
  const qreal shown = page->Height();
  auto* below = new TPodrysownik(*page);
  below->SetSize(page->OriginalWidth() / 2, 300);
  below->setPos(0, original - 100);

  viewer->UpdateSizeWithPodrysownicy(true);
  EXPECT_DOUBLE_EQ(page->OriginalHeight(), original - 100 + 300);
  const qreal grown = page->Height();
  EXPECT_GT(grown, shown) << "the viewer laid the pages again";

  below->hide();
  viewer->UpdateSizeWithPodrysownicy(false);
  EXPECT_TRUE(viewer->SizeUpdatePending());
  EXPECT_GT(page->OriginalHeight(), original) << "not before the delay";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer->SizeUpdatePending(); }, 3000));
  EXPECT_DOUBLE_EQ(page->OriginalHeight(), original);
  EXPECT_LT(page->Height(), grown);
  delete below;
}

// The page keeps its drawing in a pixmap between repaints: an edit must
// show on the next shot just as on a viewer that draws the page afresh.
TEST_F(SampleOnTheViewer, AnEditShowsOnTheNextRepaintAsOnAFreshViewer) {
  const QImage before = Shot();
  IntfPtr<calc::IPelvor_DataField> income = data->DataFieldBySymbol(u"10"_s);
  income->SetInputText(u"90000"_s);
  viewer->GetDokument(0)->Calculate(income.get());
  const QImage after = Shot();

  TFMPagesViewer fresh;
  fresh.resize(viewer->size());
  fresh.SetFieldRectCreating(true);
  fresh.SetFieldRectVisible(true);
  fresh.SetEditing(true);
  TFMDokument* shown = fresh.DodajNowyDokument();
  shown->SetDefFormularza(definition.get());
  shown->SetDaneDokumentu(data.get());
  fresh.show();
  Shot(fresh);

  EXPECT_NE(after, before);
  EXPECT_EQ(after, Shot(fresh));
}

// Freeing the scene moves the scroll bar back: the viewer's own parts
// must still be there when it does.
TEST_F(SampleOnTheViewer, ClosingAfterAnEditAndAScrollFreesTheViewerCleanly) {
  InstallFieldEditors();
  TFieldRectangle* income = FieldOnFirstPage(u"10"_s);
  ASSERT_TRUE(income);
  ASSERT_TRUE(viewer->StartEditor(income, false, false));
  QTest::keyClick(viewer.get(), Qt::Key_5);
  // As on a machine that paints slowly: scrolling fits the texts fast.
  viewer->SetAllPreciseFitText(false);
  viewer->verticalScrollBar()->setValue(200);
  ASSERT_GT(viewer->verticalScrollBar()->value(), 0);
  viewer.reset();
  EXPECT_NE(data->DataFieldBySymbol(u"10"_s)->GetInputText(), u"85000"_s)
      << "the editor stored the key as the viewer went";
}

TEST_F(SampleOnTheViewer, HiddenErrorChangesInOneTurnAreReportedOnce) {
  TFMDokument* document = viewer->GetDokument(0);
  int reports = 0;
  document->OnErrorsUpdate = [&reports](TFMDokument*) { ++reports; };
  document->AddHideError(u"errGlobal!NOTESExits"_s);
  document->RemoveHideError(u"errGlobal!NOTESExits"_s);
  EXPECT_EQ(reports, 0);
  ASSERT_TRUE(QTest::qWaitFor([&reports] { return reports > 0; }));
  QApplication::processEvents();
  EXPECT_EQ(reports, 1);
  document->SetShortCaption(u"Własny"_s);
  EXPECT_EQ(document->GetShortCaption(), u"Własny"_s);
  document->SetShortCaption({});
  EXPECT_EQ(document->GetShortCaption(), u"PIT-próbny"_s);
}

TEST_F(SampleOnTheViewer, BlankFieldsShowTheDocumentsCrossing) {
  IntfPtr<calc::IPelvor_Doc> engine = data->GetPelvor_Doc();
  engine->SetCrossedFieldsBlank(true);
  engine->SetDefaultCrossType(calc::TCrossType::ct_slash);
  data->DataFieldBySymbol(u"3"_s)->SetInputText(QString());
  viewer->GetDokument(0)->Calculate(nullptr);
  viewer->GetRysownik(0)->AktualizujTekstyElementow(true);
  TFieldRectangle* name = FieldOnFirstPage(u"3"_s);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->Text(), u"!!/"_s);

  // A field that is not shown is crossed as a blank one, whatever it holds.
  auto* surname = dynamic_cast<calc::TFormul3Field*>(data->DataFieldBySymbol(u"2"_s).get());
  ASSERT_TRUE(surname);
  surname->SetHide(true);
  TFieldRectangle* shown = FieldOnFirstPage(u"2"_s);
  ASSERT_TRUE(shown);
  shown->UpdateText(true, false);
  EXPECT_EQ(shown->Text(), u"!!/"_s);
  engine->SetCrossedFieldsBlank(false);
  shown->UpdateText(true, false);
  EXPECT_EQ(shown->Text(), QString());
}

TEST_F(SampleOnTheViewer, InfoHintsFollowTheFieldsKind) {
  const TFieldFormatChars kChars{u',', u' ', u'-', u"dd-MM-yyyy"_s};
  IntfPtr<calc::IPelvor_DataField> income = data->DataFieldBySymbol(u"12"_s);
  const std::vector<TFieldInfoEntry> calculated = FieldInfoHints(*income, kChars);
  ASSERT_EQ(calculated.size(), 1u);
  EXPECT_EQ(calculated[0].ID, u"errGlobal!NoEditResField"_s);
  EXPECT_TRUE(calculated[0].Text.startsWith(u"To pole zostało wypełnione"_s));

  const std::vector<TFieldInfoEntry> detailed =
      FieldInfoHints(*data->DataFieldBySymbol(u"21"_s), kChars);
  ASSERT_EQ(detailed.size(), 1u);
  EXPECT_EQ(detailed[0].Text, u"Wypełnij dane szczegółowe."_s);

  IntfPtr<calc::IPelvor_DataField> name = data->DataFieldBySymbol(u"2"_s);
  name->SetNotes(u"z dowodu"_s);
  const std::vector<TFieldInfoEntry> noted = FieldInfoHints(*name, kChars);
  ASSERT_EQ(noted.size(), 1u);
  EXPECT_EQ(noted[0].Text, u"Notatka:\r\nz dowodu"_s);

  IntfPtr<calc::IPelvor_DataField> summed = data->DataFieldBySymbol(u"21"_s);
  summed->SetInputText(u"1\u00A0002\u00B75=SUM(1\u00A0000=a,2\u00B75=b)"_s);
  const std::vector<TFieldInfoEntry> adder = FieldInfoHints(*summed, kChars);
  ASSERT_FALSE(adder.empty());
  EXPECT_EQ(adder[0].ID, u"errGlobal!SUMExists"_s);
  EXPECT_EQ(adder[0].Text, u"Sumator:\r\na : 1 000\r\nb : 2,5"_s);
}

TEST_F(SampleOnTheViewer, PanelsOpenOnlyAfterTheFieldWasHoveredAWhile) {
  std::vector<TRecordingPanel*> made;
  auto make = [&made](TFieldRectangle&) {
    auto panel = std::make_unique<TRecordingPanel>();
    made.push_back(panel.get());
    return std::unique_ptr<IFieldPanel>(std::move(panel));
  };
  SetFieldPanelFactory({make, make});
  TFieldRectangle* calculated = FieldOnFirstPage(u"12"_s);
  TFieldRectangle* income = FieldOnFirstPage(u"10"_s);
  ASSERT_TRUE(calculated && income);

  QTest::mouseMove(viewer->viewport(), Centre(income));
  QApplication::processEvents();
  EXPECT_TRUE(income->PanelsPending());
  QTest::mouseMove(viewer->viewport(), Centre(calculated));
  QApplication::processEvents();
  EXPECT_FALSE(income->PanelsPending()) << "left before the delay: no panel and no timer";

  ASSERT_TRUE(QTest::qWaitFor([calculated] {
    return calculated->InfoPanel() != nullptr && calculated->ButtonsPanel() != nullptr;
  }));
  auto* info = static_cast<TRecordingPanel*>(calculated->InfoPanel());
  EXPECT_TRUE(info->open);
  EXPECT_TRUE(info->ghosted) << "hovered, not edited";
  ASSERT_EQ(info->hints.size(), 1u);
  EXPECT_EQ(info->hints[0].ID, u"errGlobal!NoEditResField"_s);
  EXPECT_TRUE(static_cast<TRecordingPanel*>(calculated->ButtonsPanel())->open);
  EXPECT_EQ(income->InfoPanel(), nullptr);
}

TEST_F(SampleOnTheViewer, TheLockKeepsACalculatedFieldUntilItIsLiftedAgain) {
  TFieldRectangle* result = FieldOnFirstPage(u"12"_s);
  ASSERT_TRUE(result);
  IntfPtr<calc::IPelvor_DataField> field = data->DataFieldBySymbol(u"12"_s);
  field->SetInputText(u"100"_s);
  result->LockClick();
  EXPECT_TRUE(field->GetCalcLock());
  EXPECT_TRUE(result->Text().startsWith(u"100"_s)) << "locked, the typed amount stays";

  result->LockClick();
  EXPECT_FALSE(field->GetCalcLock());
  EXPECT_EQ(result->Text(), u"82000,00"_s) << "unlocked, the field is calculated again";
}

}  // namespace
}  // namespace blankor::docview
