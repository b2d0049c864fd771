// The printed page is the page the user typed into: every page of the
// sample declaration, empty and filled, as the page view paints it on the
// screen at its own zoom, and printed by the print module into a PDF that
// pdftoppm renders at the screen's scale, the shell's road between them.
// Its page 2 holds a month in a comb of two cells and corner marks at the
// foot of the sheet; in the third form those marks make page 2 wider than
// page 1.
// When a page differs, or when BLANKOR_PRINT_IMAGES names a folder, the two
// pictures and their difference are kept (in that folder, else in the
// build's printed_page_differences).
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include "../model_test_fixture.h"
#include "../poppler.h"
#include "../recording_host.h"
#include "calc/doc/formul3_fields.h"
#include "core/xml/simple_xml.h"
#include "docview/catalogue_stand_ins.h"
#include "docview/data/document_data.h"
#include "docview/model/definition_registry.h"
#include "docview/model/form_definition.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"
#include "docview/view/view_seams.h"
#include "formdef/drawing/selected_font.h"
#include "modules/formul3_dll.h"
#include "page_difference.h"
#include "print/objects/print_exports.h"
#include "print/objects/set_forms.h"
#include "print/preview/preview_sheets.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/print_document.h"
#include "shell/manager_feedbacks.h"
#include "shell/viewer/printed_document.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::W;

// Anti-aliasing of the two renderers differs by less than this in a
// channel; the light grey of a section's band differs by more.
constexpr int kTolerance = 20;
// Of the sheet's pixels, in per cent; the pages agree within some 0.18 %.
constexpr double kMostDiffering = 0.3;

// What the user types, by field: a NIP, names with Polish letters, dates in
// combs and plain boxes, amounts (one of ones, a pair that the face would
// kern closer) and a signature; the fields left out stay empty and are
// crossed out. The month stands in a comb of two cells.
const std::pair<const char16_t*, const char16_t*> kTyped[] = {{u"1", u"5260250274"},
                                                              {u"2", u"ŻÓŁTOWSKA-GĘŚLA"},
                                                              {u"3", u"Łucja"},
                                                              {u"4", u"1985~01~15"},
                                                              {u"5", u"2024"},
                                                              {u"10", u"85000"},
                                                              {u"11", u"11111"},
                                                              {u"13", u"2000"},
                                                              {u"27", u"1200"},
                                                              {u"30", u"2025~03~14"},
                                                              {u"31", u"Łucja Żółtowska"},
                                                              {u"32", u"07"}};

struct TCase {
  const char* module;
  const char16_t* symbol;  // the definitions are kept by the form's symbol
  const char16_t* name;
  bool filled;
};

const TCase kCases[] = {{SAMPLE_DECLARATION_WIDE, u"PIT-PROBNY", u"wide", false},
                        {SAMPLE_DECLARATION_WIDE, u"PIT-PROBNY", u"wide", true},
                        {SAMPLE_DECLARATION_ANSI, u"PIT-PROBNY", u"ansi", false},
                        {SAMPLE_DECLARATION_ANSI, u"PIT-PROBNY", u"ansi", true},
                        {SAMPLE_DECLARATION_WIDER, u"PIT-PROBNY-S", u"szerszy", true}};

// Dark pixels of the sheet outside the box.
int64_t InkOutside(const QImage& sheet, const QRect& box) {
  int64_t ink = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x)
      if (!box.contains(x, y) && qGray(sheet.pixel(x, y)) < 128)
        ++ink;
  return ink;
}

// The columns of the first and the last ink inside the box; an empty span
// (right below left) when the box holds none.
std::pair<int, int> InkSpan(const QImage& picture, const QRect& box) {
  int left = box.right() + 1;
  int right = box.left() - 1;
  for (int y = std::max(0, box.top()); y <= std::min(picture.height() - 1, box.bottom()); ++y)
    for (int x = std::max(0, box.left()); x <= std::min(picture.width() - 1, box.right()); ++x)
      if (qGray(picture.pixel(x, y)) < 160) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

// Of points spread along the middle of the line, those with ink within two
// pixels (the line is drawn from its own ends, which the box it is fitted to
// rounds), in per cent.
int InkAlong(const QImage& picture, QPointF from, QPointF to) {
  constexpr int kPoints = 40;
  constexpr int kReach = 2;
  int inked = 0;
  for (int i = 0; i <= kPoints; ++i) {
    const QPoint at = (from + (to - from) * (0.1 + 0.8 * i / kPoints)).toPoint();
    bool ink = false;
    for (int dy = -kReach; dy <= kReach && !ink; ++dy)
      for (int dx = -kReach; dx <= kReach && !ink; ++dx) {
        const QPoint p = at + QPoint(dx, dy);
        ink = picture.rect().contains(p) && qGray(picture.pixel(p)) < 160;
      }
    inked += ink ? 1 : 0;
  }
  return inked * 100 / (kPoints + 1);
}

QString Squeezed(QString text) {
  return text.remove(QRegularExpression(u"\\s"_s));
}

class PrintedPageTest : public testing::ModelTest {
 protected:
  static void SetUpTestSuite() {
    core::StartSimpleXML();
    formdef::InstallFontSubstitutions();
    // The fields without their colours, as paper has none.
    docview::PageViewSettings().ColorizeFieldsEnabled = false;
  }
  static void TearDownTestSuite() {
    docview::PageViewSettings().ColorizeFieldsEnabled = true;
    core::ShutDownSimpleXML();
  }

  void TearDown() override {
    Close();
    ModelTest::TearDown();
  }

  void Close() {
    viewer_.reset();
    data_ = nullptr;
    definition_ = nullptr;
    doc_ = nullptr;
    if (module_)
      module_->SetActive(false);
    module_ = nullptr;
  }

  // The document on the page view, as the viewer window opens it.
  void Open(const TCase& c) {
    module_ = core::New<modules::TFormul3DLL>();
    module_->SetLibFileName(QString::fromUtf8(c.module));
    module_->SetActive(true);
    ASSERT_TRUE(module_->GetActive());
    doc_ = core::New<calc::TFormul3Fields>();
    doc_->SetFormul3DLL(module_.get());
    doc_->InitValues();
    const IntfPtr<docview::testing_support::TFormParamStandIn> param(
        core::New<docview::testing_support::TFormParamStandIn>(QString::fromUtf16(c.symbol)));
    docview::GetDefinicjaFormularza(param.get(), doc_.get(), definition_);
    ASSERT_TRUE(definition_);
    data_ = core::New<docview::TGorv5DaneDokumentu>(doc_.get(), u"2024"_s, definition_.get());
    // The edit font of a new user profile, as the viewer window gives it.
    data_->SetFontNameForEdit(u"Arial"_s);
    data_->SetFontColorForEdit(docview::AlphaColorToColor(0xFF000080));
    if (c.filled)
      for (const auto& [symbol, text] : kTyped) {
        const IntfPtr<calc::IPelvor_DataField> field =
            data_->DataFieldBySymbol(QString::fromUtf16(symbol));
        ASSERT_TRUE(field) << QString::fromUtf16(symbol).toStdString();
        field->SetInputText(QString::fromUtf16(text));
      }
    data_->Calculate(nullptr, false, true, false, true);
    viewer_ = std::make_unique<docview::TFMPagesViewer>();
    // Tall enough for a whole page at the width it is fitted to. The widest
    // page stands at some 113.6 dots an inch: at other scales the PDF's
    // grid of 96 dots an inch may fall otherwise on the screen's pixels.
    viewer_->resize(904, 1400);
    viewer_->SetFieldRectCreating(true);
    viewer_->SetEditing(true);
    docview::TFMDokument* shown = viewer_->DodajNowyDokument();
    shown->SetDefFormularza(definition_.get());
    shown->SetDaneDokumentu(data_.get());
    viewer_->show();
    viewer_->Realign();
    QApplication::processEvents();
  }

  // The page as the page view paints it on the screen once its texts are
  // fitted precisely: the viewer scrolled to it and its view grabbed.
  QImage ScreenPage(int32_t index) {
    docview::TFMRysownik* page = viewer_->GetRysownik(index);
    page->SetPreciseFitText(true);
    viewer_->ScrollToRysownik(page);
    QApplication::processEvents();
    // A slow paint fits the texts fast for a moment; the grab waits for the
    // precise fitting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer_->RefitPending(); }));
    const QImage view = viewer_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF shown = viewer_->viewportTransform().mapRect(page->sceneBoundingRect());
    // The page fills the view's width; less than a pixel of its edge may
    // stand beyond it.
    EXPECT_TRUE(QRectF(view.rect()).adjusted(-1, -1, 1, 1).contains(shown))
        << "page " << index + 1 << " does not fit the view";
    // Whole pixels only: those at the page's edge are blended with the view.
    page_ = QRect(QPoint(qCeil(shown.left()), qCeil(shown.top())),
                  QPoint(qFloor(shown.right()) - 1, qFloor(shown.bottom()) - 1)) &
            view.rect();
    return view.copy(page_);
  }
  // The screen's dots an inch of a page: page units are 0.1 mm.
  double ScreenDotsPerInch(int32_t index) const {
    const docview::TFMRysownik* page = viewer_->GetRysownik(index);
    return page->Width() / page->OriginalWidth() * 254;
  }
  // A box of the page, or of an item on it, in pixels of the screen's
  // picture of the page.
  QRect OnScreen(const QGraphicsItem& item, const QRectF& box) const {
    return viewer_->viewportTransform()
        .mapRect(item.mapToScene(box).boundingRect())
        .translated(-page_.topLeft())
        .toRect();
  }
  QPointF OnScreen(const QGraphicsItem& item, QPointF point) const {
    return viewer_->viewportTransform().map(item.mapToScene(point)) - page_.topLeft();
  }

  // The texts the page view shows on a page.
  QStringList ScreenTexts(int32_t index) {
    QStringList texts;
    for (const docview::TPaintEntry& entry : viewer_->GetRysownik(index)->PaintList()) {
      auto* text = dynamic_cast<docview::ITextShape*>(entry.Shape.get());
      if (text != nullptr && entry.Shape->GetVisible() && !text->GetText().trimmed().isEmpty())
        texts.append(text->GetText());
    }
    return texts;
  }

  // What each cell of the page view's combs shows, with the cell's box in
  // pixels of the screen's picture.
  std::vector<std::pair<QRect, QString>> ScreenCells(int32_t index) {
    const docview::TFMRysownik& page = *viewer_->GetRysownik(index);
    std::vector<std::pair<QRect, QString>> cells;
    for (const docview::TPaintEntry& entry : page.PaintList()) {
      auto* comb = dynamic_cast<docview::TCellLabel*>(entry.Shape.get());
      if (comb == nullptr || !comb->GetVisible() || comb->GetText().trimmed().isEmpty())
        continue;
      const QString text = comb->GetText();
      const auto count = static_cast<qsizetype>(comb->CellPositions().size());
      if (text.size() > count) {
        // Squeezed into the row, the text has no cell of its own to a character.
        cells.emplace_back(OnScreen(page, comb->GetRect()), Squeezed(text));
        continue;
      }
      const qsizetype free = count - text.size();
      const qsizetype first = comb->Align() == 1 ? free : comb->Align() == 2 ? free / 2 : 0;
      for (qsizetype i = 0; i < count; ++i) {
        const QRectF box(comb->GetRect().topLeft() + comb->CellPositions()[i],
                         QSizeF(comb->CellSize().x(), comb->CellSize().y()));
        const qsizetype at = i - first;
        const QString shown = at >= 0 && at < text.size() ? QString(text[at]) : QString();
        cells.emplace_back(OnScreen(page, box), shown.trimmed());
      }
    }
    return cells;
  }

  // The boxes in pixels of the screen's picture of the values typed in
  // plain boxes.
  std::vector<std::pair<QRect, QString>> ScreenValues(int32_t index) {
    const docview::TFMRysownik& page = *viewer_->GetRysownik(index);
    std::vector<std::pair<QRect, QString>> values;
    for (const docview::TPaintEntry& entry : page.PaintList()) {
      auto* memo = dynamic_cast<docview::TMemoLabel*>(entry.Shape.get());
      if (memo != nullptr && memo->GetVisible() && !memo->GetText().trimmed().isEmpty())
        values.emplace_back(OnScreen(page, memo->GetRect()), memo->GetText());
    }
    return values;
  }

  // The two diagonals, in pixels of the screen's picture, of each cross the
  // page view draws over a field crossed out: the lines shown while the
  // field's text is the crossing marker.
  std::vector<std::pair<QLineF, QLineF>> ScreenCrosses(int32_t index) {
    const docview::TFMRysownik& page = *viewer_->GetRysownik(index);
    std::vector<std::pair<QLineF, QLineF>> crosses;
    for (const docview::TPaintEntry& entry : page.PaintList()) {
      if (!entry.Shape || !entry.Shape->GetVisible())
        continue;
      const QStringList* filter = entry.Shape->VisibleFilter();
      if (filter == nullptr || !filter->contains(u"!!x"_s))
        continue;
      const QRectF box = entry.Shape->GetRect();
      crosses.emplace_back(
          QLineF(OnScreen(page, box.topLeft()), OnScreen(page, box.bottomRight())),
          QLineF(OnScreen(page, box.topRight()), OnScreen(page, box.bottomLeft())));
    }
    return crosses;
  }

  // The viewer's document printed as the shell hands it over, every sheet
  // with the definition's default placement, into a PDF.
  QString PrintedPdf() {
    const IntfPtr<testing::THost> host = core::New<testing::THost>();
    IMain_ver1_2* got = nullptr;
    FormXJQMainInterface_ver1_2(host.get(), &got);
    const IntfPtr<IMain_ver1_2> main = IntfPtr<IMain_ver1_2>::Attach(got);
    const QString definition = shell::AdaptDefinitionForPrint(definition_->DefinitionByXML());
    EXPECT_EQ(main->RegisterFormsDefinitionsFromData(W(definition)), 1);
    const IntfPtr<ISetForms_ver1_2> set =
        IntfPtr<ISetForms_ver1_2>::Attach(main->NewSetForms_ver1_2());
    const IntfPtr<IForm_ver1_1> form = shell::AddPrintedDocument(*set, *viewer_->GetDokument(0));
    EXPECT_TRUE(form);
    TGorv2VCLFormuls& formuls =
        static_cast<TSetForms_ver1_0*>(static_cast<TSetFormsEntries_ver1_2*>(set.get()))
            ->VCLFormuls();
    const int32_t sheets = GetMaxPageNum(&formuls, false, -1);
    QList<int32_t> numbers;
    TPagesToPrint list;
    for (int32_t s = 0; s < sheets; ++s) {
      numbers.append(s + 1);
      list.append({s + 1, s, s, false, false});
    }
    TPagesSetup basic;
    const std::unique_ptr<TPagesSetup> setup =
        CreateOrgPagesSetup(basic, &formuls, false, -1, numbers);
    EXPECT_TRUE(setup);
    if (!setup)
      return {};
    auto* pdf = new TKEMOLIBPDFPrinter;
    pdf->SetTempFolderPDF(false);
    pdf->SetFolderPDF(folder_.path());
    pdf->SetOpenFolderAfterSave(false);
    TGorv2VCLPrintDocument document;
    document.SetPrinter(pdf);
    document.SetFormuls(&formuls);
    document.SetPagesSetup(*setup);
    document.SetPagesToPrint(list);
    document.SetVisibleLayersSymbols(u"bg,cf,dt,im"_s);
    EXPECT_TRUE(document.PrintPagesToPrinter());
    return pdf->LastFileName();
  }

  QImage PaperPage(const QString& file, int page, double dotsPerInch, const QString& prefix) {
    testing::Poppler(u"pdftoppm"_s, {u"-r"_s, QString::number(dotsPerInch), u"-png"_s, u"-f"_s,
                                     QString::number(page), u"-l"_s, QString::number(page),
                                     u"-singlefile"_s, file, prefix});
    return QImage(prefix + u".png"_s);
  }

  // The printed text inside a box given in pixels of the rendered sheet.
  QString PaperTextIn(const QString& file, int page, double dotsPerInch, const QRect& box) {
    return Squeezed(testing::Poppler(
        u"pdftotext"_s, {u"-r"_s, QString::number(dotsPerInch), u"-x"_s, QString::number(box.x()),
                         u"-y"_s, QString::number(box.y()), u"-W"_s, QString::number(box.width()),
                         u"-H"_s, QString::number(box.height()), u"-f"_s, QString::number(page),
                         u"-l"_s, QString::number(page), file, u"-"_s}));
  }

  QString PaperText(const QString& file, int page) {
    return testing::Poppler(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, QString::number(page), u"-l"_s,
                                             QString::number(page), file, u"-"_s});
  }

  IntfPtr<modules::TFormul3DLL> module_;
  IntfPtr<calc::TFormul3Fields> doc_;
  IntfPtr<docview::IGorv5DefinicjaFormularza> definition_;
  IntfPtr<docview::TGorv5DaneDokumentu> data_;
  std::unique_ptr<docview::TFMPagesViewer> viewer_;
  // Where the page shown last lies in the viewer's view.
  QRect page_;
  QTemporaryDir folder_;
};

TEST_F(PrintedPageTest, EveryPageOnPaperIsThePageOnTheScreen) {
  const bool keepAll = qEnvironmentVariableIsSet("BLANKOR_PRINT_IMAGES");
  const QString kept = keepAll ? qEnvironmentVariable("BLANKOR_PRINT_IMAGES")
                               : QStringLiteral(PRINTED_PAGE_DIFFERENCES);
  for (const TCase& c : kCases) {
    Open(c);
    ASSERT_FALSE(HasFatalFailure());
    const QString file = PrintedPdf();
    ASSERT_FALSE(file.isEmpty());
    ASSERT_EQ(testing::PdfInfo(file, u"Pages"_s).toInt(), viewer_->RysownikCount());
    QStringList shown;
    size_t crosses = 0;
    for (int32_t index = 0; index < viewer_->RysownikCount(); ++index) {
      const QString name = u"%1-%2-%3"_s.arg(QString::fromUtf16(c.name))
                               .arg(c.filled ? u"wypelniony"_s : u"pusty"_s)
                               .arg(index + 1);
      const QImage screen = ScreenPage(index);
      // One zoom draws every page at one scale, whatever its size: each page
      // is compared with the PDF at the scale of the first.
      const double dotsPerInch = ScreenDotsPerInch(0);
      EXPECT_NEAR(ScreenDotsPerInch(index), dotsPerInch, dotsPerInch / 1000)
          << name.toStdString() << ": the page is drawn at a scale of its own";
      const QImage paper = PaperPage(file, index + 1, dotsPerInch, folder_.filePath(name));
      ASSERT_FALSE(paper.isNull());
      shown += ScreenTexts(index);
      // The crosses' lines are thinner than a pixel: they are looked at
      // below.
      const std::vector<std::pair<QLineF, QLineF>> crossed = ScreenCrosses(index);
      QList<QLineF> crossLines;
      for (const auto& [down, up] : crossed)
        crossLines << down << up;
      const testing::TPageDifference difference =
          testing::ComparePages(paper, screen, kTolerance, crossLines);
      std::cout << name.toStdString() << ": " << difference.Differing << " of " << difference.Pixels
                << " pixels differ (" << difference.Percent() << " %)\n";
      EXPECT_EQ(InkOutside(paper, QRect(difference.Offset, screen.size())), 0)
          << name.toStdString() << ": the paper prints beyond the page the screen shows";
      const bool differs = difference.Percent() > kMostDiffering;
      if (differs || keepAll) {
        QDir().mkpath(kept);
        const QDir folder(kept);
        paper.save(folder.filePath(name + u"-papier.png"_s));
        testing::PlacedOnSheet(screen, paper.size(), difference.Offset)
            .save(folder.filePath(name + u"-ekran.png"_s));
        difference.Picture.save(folder.filePath(name + u"-roznica.png"_s));
        QFile text(folder.filePath(name + u"-tekst.txt"_s));
        if (text.open(QIODevice::WriteOnly))
          text.write(PaperText(file, index + 1).toUtf8());
      }
      EXPECT_FALSE(differs) << name.toStdString() << ": " << difference.Percent()
                            << " % of the pixels differ; see " << kept.toStdString();

      const QString printed = Squeezed(PaperText(file, index + 1));
      EXPECT_FALSE(printed.contains(u"!!"_s)) << name.toStdString() << ": a marker is printed";
      for (const QString& text : ScreenTexts(index)) {
        EXPECT_TRUE(printed.contains(Squeezed(text)))
            << name.toStdString() << ": \"" << text.toStdString() << "\" is not printed";
      }
      // A typed value begins and ends where the screen has it.
      for (const auto& [box, text] : ScreenValues(index)) {
        const auto [left, right] = InkSpan(screen, box);
        const auto [paperLeft, paperRight] = InkSpan(paper, box.translated(difference.Offset));
        EXPECT_NEAR(paperLeft - difference.Offset.x(), left, 1)
            << name.toStdString() << ": the left edge of \"" << text.toStdString() << "\"";
        EXPECT_NEAR(paperRight - difference.Offset.x(), right, 1)
            << name.toStdString() << ": the right edge of \"" << text.toStdString() << "\"";
      }
      // Each character of a comb stands in the cell the screen has it in.
      for (const auto& [cell, shown] : ScreenCells(index)) {
        EXPECT_EQ(PaperTextIn(file, index + 1, dotsPerInch, cell.translated(difference.Offset)),
                  shown)
            << name.toStdString() << ": the cell at " << cell.x() << "," << cell.y();
      }
      // Each field crossed out on the screen is crossed out on paper, both
      // diagonals of its cross.
      crosses += crossed.size();
      for (const auto& [down, up] : crossed) {
        for (const QLineF& diagonal : {down, up}) {
          ASSERT_GE(InkAlong(screen, diagonal.p1(), diagonal.p2()), 90)
              << name.toStdString() << ": the screen's cross at " << down.p1().x() << ","
              << down.p1().y();
          EXPECT_GE(
              InkAlong(paper, diagonal.p1() + difference.Offset, diagonal.p2() + difference.Offset),
              90)
              << name.toStdString() << ": the cross at " << down.p1().x() << "," << down.p1().y();
        }
      }
    }
    // The fields left empty are crossed out.
    EXPECT_GT(crosses, 0u) << QString::fromUtf16(c.name).toStdString();
    // The month keeps its zero: one digit to each cell of its comb.
    if (c.filled) {
      EXPECT_TRUE(shown.contains(u"07"_s)) << QString::fromUtf16(c.name).toStdString();
    }
    Close();
  }
}

}  // namespace
}  // namespace blankor::print
