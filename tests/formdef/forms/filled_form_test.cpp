// A two-page return filled in from its definition text and one document's
// data, the way the print module holds and prints them: the values shown
// in the form's own separators and rounding, the pages rendered on screen
// at two scales against their reference images and printed into a PDF
// file, and the empty document of the same form read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../graphic_fixtures.h"
#include "../render_helpers.h"
#include "formdef/forms/definition_texts.h"
#include "formdef/forms/formuls.h"
#include "formdef/painter/page_painter.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;

const QString kDocumentID = u"ZD-2026-0001"_s;
// The set that moves the amount to pay into the frame of the printed blank.
const QString kCorrection = u"Korekta"_s;

QString Fixture(const QString& name) {
  QFile file(QDir(QStringLiteral(BLANKOR_FORMDEF_TESTS_DIR)).filePath(u"forms/"_s + name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

class FilledFormTest : public testing::GraphicModelTest {
 protected:
  void SetUp() override {
    GraphicModelTest::SetUp();
    testing::PinLiberationFonts();
    texts.RegisterText(Fixture(u"filled_form_definition.xml"_s));
    formuls_->OnGetFormulDefinition = texts.Handler();
  }
  void TearDown() override {
    formuls_.reset();
    GraphicModelTest::TearDown();
  }

  static bool Load(TGorv2Formuls& target, const QString& text) {
    platform::TStringList lines;
    lines.SetText(text);
    return target.LoadFromStrings(lines);
  }

  TGorv2FormulData& Document() {
    EXPECT_TRUE(Load(*formuls_, Fixture(u"filled_form_document.xml"_s)));
    TGorv2FormulData* document = formuls_->FormulDataByID(kDocumentID);
    EXPECT_NE(document, nullptr);
    // The tax is typed as a user would, in the form's separators; the form
    // keeps it in whole zloty.
    document->FieldDataList().ItemBySymbol(u"P_7"_s)->SetValue(0, u"10 008,50"_s);
    return *document;
  }

  // A new painter of the design for the default page, at that scale with
  // the correction set chosen.
  static TGorv2PagePainter& Painter(TGorv2FormulDefinition& definition, int32_t index,
                                    double scale) {
    const TRDefaultPage page = definition.DefaultPage(index);
    TGorv2PagePainter* painter =
        definition.FormulDesign()->NewPagePainter(page.ID, QString::number(page.PageNum));
    painter->SetScale(ScaleXY(scale, scale));
    painter->SetFieldsCorrectID(kCorrection);
    return *painter;
  }

  TGorv2FormulDefinitionTexts texts;
  std::unique_ptr<TGorv2Formuls> formuls_ = std::make_unique<TGorv2Formuls>();
};

QString Shown(const TGorv2FormulData& document, const QString& symbol) {
  const TGorv2CustomFieldData* value = document.FieldDataList().ItemBySymbol(symbol);
  EXPECT_NE(value, nullptr) << symbol.toStdString();
  return value != nullptr ? value->GetValueVisible(0) : QString();
}

TEST_F(FilledFormTest, ValuesShowInTheFormsSeparatorsAndRounding) {
  TGorv2FormulData& document = Document();
  EXPECT_TRUE(formuls_->ErrorsList().isEmpty()) << formuls_->ErrorsList().join(u'\n').toStdString();
  EXPECT_TRUE(document.ErrorsList().isEmpty()) << document.ErrorsList().join(u'\n').toStdString();
  ASSERT_NE(document.FormulDefinition(), nullptr);
  EXPECT_EQ(document.FormulDefinition()->Caption(), u"Zeznanie o wysokości osiągniętego dochodu"_s);
  EXPECT_EQ(document.FieldDataList().Count(), 10);

  const struct {
    const char16_t* symbol;
    const char16_t* shown;
  } cases[] = {
      {u"P_1", u"1234563218"}, {u"P_2", u"KOWALSKA ANNA"}, {u"P_3", u"15.03.1985"},
      {u"P_4", u"86 400,00"},  {u"P_6", u"83 400,00"},     {u"P_7", u"10 009"},
      {u"P_10", u"1 259,00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shown(document, QString::fromUtf16(c.symbol)), QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.symbol).toStdString();
}

TEST_F(FilledFormTest, FilledPagesLookAsTheirReferencesAtTwoScales) {
  TGorv2FormulData& document = Document();
  TGorv2FormulDefinition& definition = *document.FormulDefinition();
  ASSERT_EQ(definition.DefaultPageCount(), 2);
  for (const double scale : {50.0, 100.0})
    for (int32_t index = 0; index < 2; ++index)
      testing::ExpectLikeReference(
          testing::RenderPage(Painter(definition, index, scale), kDocumentID),
          u"filled_form_page%1_%2"_s.arg(index + 1).arg(scale));
  EXPECT_TRUE(definition.FormulDesign()->ErrorsList().isEmpty())
      << definition.FormulDesign()->ErrorsList().join(u'\n').toStdString();
}

// Printed at their place on the sheet. The file is checked for what
// QPdfWriter must have made of the two pages; how it looks is left to a
// look at it (BLANKOR_RENDER_OUT names the folder it is kept in).
TEST_F(FilledFormTest, FilledPagesPrintIntoAnA4PdfFile) {
  TGorv2FormulData& document = Document();
  TGorv2FormulDefinition& definition = *document.FormulDefinition();
  const QTemporaryDir folder;
  const QString path = QDir(qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT")
                                ? qEnvironmentVariable("BLANKOR_RENDER_OUT")
                                : folder.path())
                           .filePath(u"filled_form.pdf"_s);
  {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(300);
    writer.setTitle(definition.Caption());
    QPainter qpainter(&writer);
    for (int32_t index = 0; index < definition.DefaultPageCount(); ++index) {
      if (index > 0)
        writer.newPage();
      testing::PaintPage(Painter(definition, index, 100), qpainter, kDocumentID);
    }
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  const QString objects = QString::fromLatin1(pdf);
  EXPECT_EQ(objects.count(QRegularExpression(u"/Type\\s*/Page\\b(?!s)"_s)), 2);
  EXPECT_EQ(objects.count(QRegularExpression(u"/MediaBox\\s*\\[0 0 595(\\.0+)? 842(\\.0+)?\\]"_s)),
            2);
}

TEST_F(FilledFormTest, TheEmptyDocumentOfTheFormReadsBackEmpty) {
  const QString empty = Document().GetEmptyDataXML();
  TGorv2Formuls again;
  again.OnGetFormulDefinition = texts.Handler();
  ASSERT_TRUE(Load(again, empty));
  ASSERT_EQ(again.FormulDataCount(), 1);
  TGorv2FormulData& blank = *again.FormulData(0);
  ASSERT_NE(blank.FormulDefinition(), nullptr);
  EXPECT_EQ(blank.FormulDefSymbol(), u"ZD-1"_s);
  EXPECT_EQ(blank.FormulDefVersion(), u"3"_s);
  EXPECT_EQ(blank.GetEmptyDataXML(), empty);
  ASSERT_EQ(blank.FieldDataList().Count(), 10);
  for (qsizetype i = 0; i < blank.FieldDataList().Count(); ++i)
    EXPECT_EQ(blank.FieldData(i)->GetValueVisible(0), QString()) << i;
}

}  // namespace
}  // namespace blankor::formdef
