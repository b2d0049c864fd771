// The whole form definition of a module: the sample declaration in each
// dialect against its golden text, the second dialect loaded into the form
// definition model and rendered, the pages a second module object takes
// from the page cache, and the writer's header, page list and page pairs
// with a scripted fixture module.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "formdef/engine/form_definition_model.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/formul_design.h"
#include "formdef/render_helpers.h"
#include "modules/conversion/page_text_cache.h"
#include "modules/elements/data_fields.h"
#include "modules/fixture_modules.h"
#include "modules/formul3_dll.h"
#include "platform/message_box.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using fixtures::FixtureLog;
using fixtures::ModulePtr;
using fixtures::NewModule;

const char* const kDialects[] = {"gorv2", "gorv4", "gorv5"};

QString GoldenPath(TMode mode) {
  return QDir(QStringLiteral(BLANKOR_MODULE_FIXTURES_DIR))
      .filePath(u"sample_declaration."_s + QLatin1StringView(kDialects[int(mode)]) + u".xml"_s);
}

// BLANKOR_UPDATE_GOLDEN writes the text as the new golden one.
QString Golden(TMode mode, const QString& made) {
  QFile file(GoldenPath(mode));
  if (qEnvironmentVariableIsSet("BLANKOR_UPDATE_GOLDEN")) {
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(made.toUtf8());
    file.close();
  }
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << GoldenPath(mode).toStdString();
  return QString::fromUtf8(file.readAll());
}

// Equal texts; otherwise the first line that differs.
void ExpectSameText(const QString& made, const QString& expected) {
  const QStringList madeLines = made.split(u"\r\n"_s);
  const QStringList expectedLines = expected.split(u"\r\n"_s);
  for (qsizetype i = 0; i < std::min(madeLines.size(), expectedLines.size()); ++i)
    if (madeLines[i] != expectedLines[i]) {
      ADD_FAILURE() << "line " << i + 1 << ":\n  " << madeLines[i].toStdString() << "\n  "
                    << expectedLines[i].toStdString();
      return;
    }
  EXPECT_EQ(madeLines.size(), expectedLines.size());
}

ModulePtr ActiveModule(const char* path, TMode mode) {
  ModulePtr module = NewModule(QString::fromUtf8(path));
  module->SetMode(mode);
  module->SetActive(true);
  return module;
}

class FormDefinitionTest : public ::testing::Test {
 protected:
  // Every test converts its pages afresh.
  void SetUp() override { FreePageTextCache(); }
};

TEST_F(FormDefinitionTest, TheSampleDeclarationInEachDialectIsItsGoldenText) {
  for (const TMode mode : {TMode::f3m_Gorv2, TMode::f3m_Gorv4, TMode::f3m_Gorv5}) {
    const QString made = ActiveModule(SAMPLE_DECLARATION_WIDE, mode)->GetXML();
    SCOPED_TRACE(kDialects[int(mode)]);
    ExpectSameText(made, Golden(mode, made));
  }
}

TEST_F(FormDefinitionTest, TheSingleByteSampleConvertsAsTheWideOne) {
  const QString ansi = ActiveModule(SAMPLE_DECLARATION_ANSI, TMode::f3m_Gorv5)->GetXML();
  FreePageTextCache();
  const QString wide = ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv5)->GetXML();
  ExpectSameText(ansi, wide);
}

QString ListsOf(TFormul3DLL& module) {
  QString lists = module.ListaTekstowychNumerPol().Text() + module.ListaSymboliPol().Text() +
                  module.ListaOpisowPol().Text() + module.ListaSekcjiFormularza().Text();
  for (int32_t i = 0; i < module.DataFieldCount(); ++i)
    lists += module.GetDataFieldItems(i)->Symbol + u' ';
  return lists;
}

// A second module object of the form version takes its pages from the
// cache without running the module, and its lists are those a conversion
// gives.
TEST_F(FormDefinitionTest, PagesFromTheCacheGiveTheListsOfAConversion) {
  QString converted;
  QString convertedLists;
  {
    const ModulePtr first = ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv5);
    converted = first->GetXML();
    convertedLists = ListsOf(*first);
    EXPECT_GT(first->ProjectArrCount(0), 0);
  }
  const ModulePtr second = ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv5);
  second->LoadFormulPages();
  EXPECT_EQ(second->ProjectArrCount(0), 0);  // the module drew nothing
  EXPECT_EQ(ListsOf(*second), convertedLists);
  ExpectSameText(second->GetXML(), converted);
  EXPECT_EQ(ListsOf(*second), convertedLists);  // a second write adds nothing
  ASSERT_NE(second->DataFieldByNrPola(10), nullptr);
  EXPECT_EQ(second->DataFieldByNrPola(10)->FieldType, TFormul3FieldType::ft_currency);
  EXPECT_EQ(second->DataFieldByNrPola(99), nullptr);
  EXPECT_THROW(second->GetDataFieldItems(second->DataFieldCount()), platform::EListError);
}

// Another dialect converts the pages again: the page's earlier records go
// first, and the lists are those of the new conversion alone.
TEST_F(FormDefinitionTest, ConvertingAgainStartsThePageAfresh) {
  const ModulePtr module = ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv5);
  module->LoadFormulPages();
  const int32_t records = module->ProjectArrCount(0);
  const QString lists = ListsOf(*module);
  module->SetMode(TMode::f3m_Gorv2);
  EXPECT_EQ(module->DataFieldCount(), 0);
  module->LoadFormulPages();
  EXPECT_EQ(module->ProjectArrCount(0), records);
  EXPECT_EQ(ListsOf(*module), lists);
}

// Pages kept by LoadFormulPages and written later keep identifiers clear of
// the page IDs the writer gives: the text is that of pages converted while
// writing.
TEST_F(FormDefinitionTest, PagesLoadedBeforeWritingKeepTheirIdentifiersApart) {
  const QString written = ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv5)->GetXML();
  FreePageTextCache();
  const ModulePtr module = ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv5);
  module->LoadFormulPages();
  const QString loadedFirst = module->GetXML();
  ExpectSameText(loadedFirst, written);
  QStringList ids;
  static const QRegularExpression kID(u" ID=\"(\\d+)\""_s);
  for (auto match = kID.globalMatch(loadedFirst); match.hasNext();)
    ids.append(match.next().captured(1));
  ASSERT_FALSE(ids.isEmpty());
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
}

// The corrections file beside the module is written after the field
// definitions: inside GRAPHICS in the second dialect, after it in the others.
TEST_F(FormDefinitionTest, TheCorrectionsFollowTheFieldDefinitions) {
  QTemporaryDir folder;
  const QString library = folder.filePath(u"probny.KXF"_s);
  ASSERT_TRUE(QFile::copy(QStringLiteral(SAMPLE_DECLARATION_WIDE), library));
  QFile file(folder.filePath(u"probny.KOR"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[korekta_PIT-PROBNY_1XJQ]\nnazwa=Poprawki\n5=10~20~30~4\n");
  file.close();
  const QString block = u"\">\r\n<FC S=\"5\"><XY>100,200,390,230</XY></FC>\r\n</FIELDSCORRECT>"_s;
  const QString gorv2 = ActiveModule(library.toUtf8().constData(), TMode::f3m_Gorv2)->GetXML();
  const QRegularExpression inGraphics(
      u"</FIELDSDEF>\r\n<FIELDSCORRECT ID=\"[^\"]+\" "_s
      u"TITLE=\"Poprawki"_s +
      QRegularExpression::escape(block) + u"\r\n</GRAPHICS>"_s);
  EXPECT_TRUE(inGraphics.match(gorv2).hasMatch()) << gorv2.toStdString();
  const QString gorv5 = ActiveModule(library.toUtf8().constData(), TMode::f3m_Gorv5)->GetXML();
  const QRegularExpression afterFields(u"</FIELDSDEF>\r\n<FIELDSCORRECT [^>]+"_s +
                                       QRegularExpression::escape(block) + u"\r\n<DP>"_s);
  EXPECT_TRUE(afterFields.match(gorv5).hasMatch()) << gorv5.toStdString();
}

TEST_F(FormDefinitionTest, AnInactiveModuleHasNoDefinition) {
  const ModulePtr module = NewModule(QStringLiteral(SAMPLE_DECLARATION_WIDE));
  EXPECT_THROW(module->GetXML(), platform::Exception);
  EXPECT_THROW(module->PageXML(1), platform::Exception);
}

// An object of the catalogue's folder scan binds no page procedures: its
// pages are empty, and a real opening converts them later.
TEST_F(FormDefinitionTest, AModuleBoundForItsPropertiesOnlyHasEmptyPages) {
  const ModulePtr scan = NewModule(QStringLiteral(SAMPLE_DECLARATION_WIDE), true);
  scan->SetActive(true);
  EXPECT_EQ(scan->PageXML(1), QString());
  EXPECT_FALSE(ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv2)->PageXML(1).isEmpty());
}

// The second dialect is what the form definition model reads: its pages
// load and draw. BLANKOR_RENDER_OUT names a folder to keep the page in for
// a look.
TEST_F(FormDefinitionTest, TheSecondDialectLoadsIntoTheModelAndDraws) {
  const QString text = ActiveModule(SAMPLE_DECLARATION_WIDE, TMode::f3m_Gorv2)->GetXML();
  formdef::testing::PinLiberationFonts();
  platform::ScriptedMessageBoxes boxes;
  formdef::StartFormDefinitionModel();
  {
    formdef::TGorv2FormulDefinition definition;
    platform::TStringList lines;
    lines.SetText(text);
    ASSERT_TRUE(definition.LoadFromStrings(lines));
    EXPECT_EQ(definition.Caption(), u"Zeznanie o wysokości osiągniętego dochodu (PIT-próbny)"_s);
    ASSERT_EQ(definition.DefaultPageCount(), 2);
    formdef::TGorv2FormulDesign& design = *definition.FormulDesign();
    for (int32_t index = 0; index < 2; ++index) {
      const formdef::TRDefaultPage page = definition.DefaultPage(index);
      formdef::TGorv2PagePainter* painter =
          design.NewPagePainter(page.ID, QString::number(page.PageNum));
      painter->SetScale(formdef::ScaleXY(50, 50));
      const QImage image = formdef::testing::RenderPage(*painter, u"D1"_s, u"bg,im,cf,dt"_s);
      if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT"))
        image.save(QDir(qEnvironmentVariable("BLANKOR_RENDER_OUT"))
                       .filePath(u"sample_declaration_page%1.png"_s.arg(index + 1)));
      // From the upright footer 4 mm from the left edge to the right edge of
      // the sections' boxes at 200 mm, at half of 96 dots an inch.
      const QRect ink = formdef::testing::InkBounds(image);
      EXPECT_NEAR(ink.width(), 196 / 25.4 * 96 / 2, 4) << index;
      EXPECT_GT(formdef::testing::InkCount(image), 2000) << index;
    }
    EXPECT_TRUE(design.ErrorsList().isEmpty()) << design.ErrorsList().join(u'\n').toStdString();
  }
  formdef::ShutDownFormDefinitionModel();
  EXPECT_TRUE(boxes.shown().empty());
}

// The fixture module answers as each case scripts it; its two pages draw
// nothing.
class FormDefinitionWriterTest : public FormDefinitionTest {
 protected:
  QString Written(TMode mode) {
    const ModulePtr module = ActiveModule(FIXTURE_MODULE_WIDE, mode);
    return module->GetXML();
  }
  FixtureLog log_{FIXTURE_MODULE_WIDE};
};

TEST_F(FormDefinitionWriterTest, VersionsAboveTenThousandAndBelowZero) {
  const struct {
    intptr_t version;
    const char16_t* written;
  } cases[] = {
      {10005, u"<FV>\"5\"</FV>\r\n<TV>0</TV>"},
      {-3, u"<FV>\"3\"</FV>\r\n<TV>1</TV>"},
      {-10003, u"<FV>\"10003\"</FV>\r\n<TV>1</TV>"},
  };
  for (const auto& c : cases) {
    log_.Answer(88, c.version);
    EXPECT_TRUE(Written(TMode::f3m_Gorv5).contains(QString::fromUtf16(c.written))) << c.version;
  }
}

TEST_F(FormDefinitionWriterTest, HeaderTextsAreEscapedInEveryDialect) {
  static const char16_t caption[] = u"Zeznanie \"A\" & <B>";
  log_.Answer(54, reinterpret_cast<intptr_t>(caption));
  const QString escaped = u"Zeznanie &quot;A&quot; &amp; &lt;B&gt;"_s;
  for (const TMode mode : {TMode::f3m_Gorv2, TMode::f3m_Gorv4, TMode::f3m_Gorv5}) {
    log_.Answer(88, 20 + int(mode));  // a form version of its own
    EXPECT_TRUE(Written(mode).contains(escaped)) << int(mode);
  }
}

TEST_F(FormDefinitionWriterTest, PagesAndPagePairsNameThePageIDs) {
  log_.Answer(88, 30);
  const QString gorv2 = Written(TMode::f3m_Gorv2);
  // Two empty pages: IDs 1 and 2; one spread of pages 1 and 2.
  EXPECT_TRUE(gorv2.contains(u"<DP>\"1,1\",\"2,2\"</DP>\r\n<DPL>\"1=1,2\"</DPL>\r\n</FDEF>"_s))
      << gorv2.toStdString();
  EXPECT_TRUE(gorv2.startsWith(u"<?xml version=\"1.0\" encoding=\"UNICODE\"?><root>\r\n"_s));
  EXPECT_TRUE(gorv2.endsWith(u"</root>\r\n"_s));
  EXPECT_TRUE(gorv2.contains(u"</FIELDSDEF>\r\n</GRAPHICS>"_s));
  const QString gorv5 = Written(TMode::f3m_Gorv5);
  EXPECT_TRUE(gorv5.contains(u"<DP>\"\"1,1\",\"2,2\"\"</DP>"_s)) << gorv5.toStdString();
  EXPECT_TRUE(gorv5.contains(u"</GRAPHICS>\r\n<FIELDSDEF>"_s));
  EXPECT_FALSE(gorv5.contains(u"<DATASECTIONS>"_s));
  // A spread whose second page is past the last page names the last page.
  log_.Answer(8, (3 << 16) | 1);
  EXPECT_TRUE(Written(TMode::f3m_Gorv4).contains(u"<DPL>\"\"1=1,2\"\"</DPL>"_s));
}

}  // namespace
}  // namespace blankor::modules
