// The corrections file beside a form module: its sets become correction
// blocks that the form definition model reads as new places of fields.
#include "modules/field_corrections_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fixture_modules.h"
#include "formdef/corrections/field_corrections.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/painter/formul_design.h"
#include "formdef/reader/xml_parser.h"
#include "platform/codepage.h"
#include "support/string_list_lines.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// The unique name of a block is made anew at every write.
const QRegularExpression kBlockStart(u"^<FIELDSCORRECT ID=\"[0-9.-]+\" TITLE=\"(.*)\">$"_s);

class FieldCorrectionsFileTest : public testing::Test {
 protected:
  // Writes the file in the single-byte code page, as modules come with it.
  void WriteFile(const QString& text) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(platform::ToAnsi(text));
  }

  QStringList Blocks(const QString& symbol = u"ABC1"_s) {
    platform::TStringList S;
    AddFieldsCorrections(fileName, symbol, S);
    return test::LinesOf(S);
  }

  // The lines with every block's name left out and its title kept.
  QStringList Anonymous(QStringList lines) {
    for (QString& line : lines) {
      const QRegularExpressionMatch match = kBlockStart.match(line);
      if (match.hasMatch())
        line = u"<FIELDSCORRECT TITLE=\""_s + match.captured(1) + u"\">"_s;
    }
    return lines;
  }

  QTemporaryDir folder;
  QString fileName = folder.filePath(u"ABC1.KOR"_s);
};

TEST_F(FieldCorrectionsFileTest, EverySetOfTheFormBecomesABlockUntilATitleIsMissing) {
  WriteFile(
      uR"([korekta_abc1_1XJQ]
nazwa=Druk A
12/1=100~200~30~5
3=1 2~3~4
[KOREKTA_ABC1_2XJQ]
nazwa=Tylko tytuł
[korekta_ABC1_3XJQ]
nazwa=Druk "C" & <D> ż
P7=1~2~3~4
nazwa2=1~2~3~4
7=10~20
[korekta_ABC1_5XJQ]
nazwa=Za luką
1=1~1~1~1
[korekta_INNY_1XJQ]
nazwa=Inny formularz
1=1~1~1~1
)"_s);
  const QStringList lines = Blocks();
  EXPECT_EQ(Anonymous(lines),
            (QStringList{
                u"<FIELDSCORRECT TITLE=\"Druk A\">"_s,
                u"<FC S=\"12_1\"><XY>1000,2000,1290,2040</XY></FC>"_s,
                // Blanks separate items as "~" does.
                u"<FC S=\"3\"><XY>10,20,30,50</XY></FC>"_s,
                u"</FIELDSCORRECT>"_s,
                // A set with only its title writes nothing and ends nothing.
                u"<FIELDSCORRECT TITLE=\"Druk &quot;C&quot; &amp; &lt;D&gt; ż\">"_s,
                // Missing items stay -1.
                u"<FC S=\"7\"><XY>100,200,-10,-10</XY></FC>"_s,
                u"</FIELDSCORRECT>"_s,
            }));
  ASSERT_EQ(lines.size(), 7);
  EXPECT_NE(lines[0], lines[4]) << "each block has a name of its own";
}

TEST_F(FieldCorrectionsFileTest, AFieldOfSeveralLinesGrowsByItsLinesOrTakesItsOwnPlace) {
  const struct {
    const char16_t* lines;
    const char16_t* fc;
  } cases[] = {
      {u"12/1=100~200~30~5~3", u"<FC S=\"12_1\"><XY>1000,2000,1290,2140</XY></FC>"},
      {u"12/1=100~200~30~5~3\np12_1=100~200~30~12",
       u"<FC S=\"12_1\"><XY>1000,2000,1290,2110</XY></FC>"},
      {u"12/1=100~200~30~5~1", u"<FC S=\"12_1\"><XY>1000,2000,1290,2040</XY></FC>"},
      // A fifth item that is no number counts as one line.
      {u"12/1=100~200~30~5~x", u"<FC S=\"12_1\"><XY>1000,2000,1290,2040</XY></FC>"},
      // Other items that are no number count as 0.
      {u"12/1=a~200~b~5", u"<FC S=\"12_1\"><XY>0,2000,-10,2040</XY></FC>"},
      // Numbers beyond any page stay within the coordinates of a definition.
      {u"12/1=2147483647~0~2147483647~2147483647~2147483647",
       u"<FC S=\"12_1\"><XY>2147483640,0,2147483640,2147483640</XY></FC>"},
      // Only the first "/" stands for "_".
      {u"12/1/2=1~2~3~4", u"<FC S=\"12_1/2\"><XY>10,20,30,50</XY></FC>"},
  };
  for (const auto& c : cases) {
    WriteFile(u"[korekta_ABC1_1XJQ]\nnazwa=Druk A\n"_s + QString::fromUtf16(c.lines));
    const QStringList lines = Blocks();
    ASSERT_EQ(lines.size(), 3) << QString::fromUtf16(c.lines).toStdString();
    EXPECT_EQ(lines[1], QString::fromUtf16(c.fc)) << QString::fromUtf16(c.lines).toStdString();
  }
}

TEST_F(FieldCorrectionsFileTest, NoFileOrNoFirstSetAddsNothing) {
  EXPECT_TRUE(Blocks().isEmpty());
  WriteFile(u"[korekta_ABC1_2XJQ]\nnazwa=Druk B\n1=1~1~1~1\n"_s);
  EXPECT_TRUE(Blocks().isEmpty());
}

TEST_F(FieldCorrectionsFileTest, TheFormDefinitionModelReadsTheBlockAsTheFieldsNewPlace) {
  WriteFile(u"[korekta_ABC1_1XJQ]\nnazwa=Przesunięte\n12/1=100~200~30~5\n"_s);
  platform::TStringList graphics;
  graphics.Add(u"<GRAPHICS>"_s);
  AddFieldsCorrections(fileName, u"ABC1"_s, graphics);
  graphics.Add(u"</GRAPHICS>"_s);
  const QString id = kBlockStart.match(graphics.Strings(1)).hasMatch()
                         ? graphics.Strings(1).section(u'"', 1, 1)
                         : QString();

  formdef::StartFormDefinitionModel();
  {
    formdef::TGorv2FormulDesign design;
    formdef::TGorv2XMLParser parser;
    parser.CheckXML(graphics);
    design.LoadFromNode(parser, parser.DocumentElement());
    const formdef::TGorv2CustomFieldsCorrect* set = design.FieldsCorrectByID(id);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Title(), u"Przesunięte"_s);
    const auto* moved = set->FieldCorrectByFieldSymbol(u"12_1"_s);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->RectNew(), (formdef::TRect{1000, 2000, 1290, 2040}));
  }
  formdef::ShutDownFormDefinitionModel();
}

TEST(ModuleFieldCorrections, TheFileBesideTheModuleIsReadUnderTheFormsSymbol) {
  QTemporaryDir folder;
  const QString library = folder.filePath(u"probny.KXF"_s);
  ASSERT_TRUE(QFile::copy(QStringLiteral(SAMPLE_DECLARATION_WIDE), library));
  EXPECT_EQ(FieldsCorrectionsFileName(library), folder.filePath(u"probny.KOR"_s));
  QFile file(folder.filePath(u"probny.KOR"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(platform::ToAnsi(u"[korekta_PIT-PROBNY_1XJQ]\nnazwa=Poprawki\n5=10~20~30~4\n"_s));
  file.close();

  const fixtures::ModulePtr module = fixtures::NewModule(library);
  module->SetActive(true);
  platform::TStringList S;
  module->AddFieldsCorrections(S);
  module->SetActive(false);
  ASSERT_EQ(S.Count(), 3);
  EXPECT_TRUE(kBlockStart.match(S.Strings(0)).hasMatch()) << S.Strings(0).toStdString();
  EXPECT_EQ(S.Strings(1), u"<FC S=\"5\"><XY>100,200,390,230</XY></FC>"_s);
}

}  // namespace
}  // namespace blankor::modules
