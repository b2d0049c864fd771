// A page's suggestion-word requests and its footer in place of the imprint.
#include "docview/view/page_notes.h"

#include <gtest/gtest.h>

#include "core/xml/simple_xml.h"
#include "docview/definition_loading.h"
#include "docview/model/form_definition.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// The page passes each request to the handlers set in SuggestionWords, once per symbol of a
// CRLF-separated list. For storing, a lone symbol is always accepted, while a list is accepted or
// refused as a whole by its first line: "A_1, B" stores under both although B has no underscore,
// and "A, B" stores nothing. The handlers here only record what reaches them.
TEST(SuggestionWords, SeveralSymbolsStoreOnlyUnderAFirstLineWithAnUnderscore) {
  TFMRysownik page;
  QStringList stored;
  QStringList deleted;
  page.SuggestionWords.OnSaveNewDictionaryStrings = [&](QObject* sender, const QString& symbol,
                                                        const QString& words) {
    EXPECT_EQ(sender, static_cast<QObject*>(&page));
    stored << symbol + u':' + words;
  };
  page.SuggestionWords.OnDeleteDictionaryStrings = [&](QObject*, const QString& symbol,
                                                       const QString&) { deleted << symbol; };
  struct Case {
    QString symbols;
    QStringList expected;
  } cases[] = {
      {u"A\r\nB"_s, {}}, {u"A_1\r\nB"_s, {u"A_1:słowo"_s, u"B:słowo"_s}}, {u"A"_s, {u"A:słowo"_s}}};
  for (const Case& c : cases) {
    // Cleared for every case, or the symbols stored by an earlier one would be counted again.
    stored.clear();
    page.SaveDictionaryStrings(c.symbols, u"słowo"_s);
    EXPECT_EQ(stored, c.expected) << c.symbols.toStdString();
  }
  // The empty line in the middle is skipped: three lines give two calls to the handler.
  page.DeleteDictionaryStrings(u"A\r\n\r\nB"_s, u"słowo"_s);
  EXPECT_EQ(deleted, (QStringList{u"A"_s, u"B"_s})) << "no rule on \"_\" when deleting";

  // The flags start opposite to what is expected. With no handler set, the call itself has to turn
  // exists to false; separate starts false so that the handler's true can be seen to come through.
  bool separate = false;
  bool exists = true;
  EXPECT_EQ(page.GetDictionaryStrings(u"A"_s, separate, exists), QString());
  EXPECT_FALSE(exists) << "no event, no words";
  page.SuggestionWords.OnGetDictionaryStrings = [](QObject*, const QString& symbols, QString& words,
                                                   bool& wordsSeparate, bool& found) {
    words = symbols + u"\r\n"_s;
    wordsSeparate = true;
    found = true;
  };
  EXPECT_EQ(page.GetDictionaryStrings(u"A"_s, separate, exists), u"A\r\n"_s);
  EXPECT_TRUE(exists);
  EXPECT_TRUE(separate);
}

// SetUp draws a page with two labels, the imprint and an unrelated one, and keeps pointers to
// their texts. Each test then calls UpdateFooter on the page and checks that only the imprint
// changes.
class PageFooter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { core::StartSimpleXML(); }
  static void TearDownTestSuite() { core::ShutDownSimpleXML(); }

  void SetUp() override {
    definition = testing_support::Load(testing_support::Definition(
        u"<GRAPHICS><PAGEDEF ID=\"1\"><FONT><N>Arial</N><C>0</C><W>400</W></FONT>"
        "<LABEL ID=\"1\"><R>0,0,1000,100</R><TX>Drukowane programem Wodrix XJQ</TX></LABEL>"
        "<LABEL ID=\"2\"><R>0,200,1000,300</R><TX>Inny napis</TX></LABEL>"
        "</PAGEDEF></GRAPHICS>"_s));
    ASSERT_TRUE(definition);
    page.SetDefinicjaRysunku(PageDefinitions(*definition->GetDefinicjaRysunkuFormularza())[0]);
    page.TworzRysunek();
    // The pointers belong to the page's elements and are good as long as the page is not built
    // again. They follow the order of the labels, so texts[0] is the imprint and texts[1] the
    // other label.
    for (const auto& element : page.Elements())
      if (auto* text = dynamic_cast<TMainText*>(element.get()))
        texts.push_back(text);
    ASSERT_EQ(texts.size(), 2u);
  }

  IntfPtr<IGorv5DefinicjaFormularza> definition;
  TFMRysownik page;
  std::vector<TMainText*> texts;
};

TEST_F(PageFooter, TheImprintTakesTheFooterAndItsWidthFollowsTheText) {
  const float width = texts[0]->Width();
  // The imprint has 30 characters and this text 6 x 10 = 60, so a width in proportion to the
  // length must come out exactly doubled.
  const QString twice = QStringLiteral("Stopka").repeated(10);
  UpdateFooter(page, twice);
  EXPECT_EQ(texts[0]->GetText(), twice);
  EXPECT_FLOAT_EQ(texts[0]->Width(), width * 2);
  EXPECT_EQ(texts[1]->GetText(), u"Inny napis"_s);

  // By the same proportion 600 characters would need twenty times the first width, so the upper
  // limit applies instead.
  UpdateFooter(page, QString(600, u's'));
  EXPECT_FLOAT_EQ(texts[0]->Width(), kFooterMostWidth);
}

TEST_F(PageFooter, AfterAnEmptyFooterTheLabelsAreStillFound) {
  UpdateFooter(page, u"Pierwsza"_s);
  // An empty footer leaves neither the imprint's wording to find the label by nor a length to
  // scale the width from. The next footer must still reach the same label and give it a width
  // above 0.
  UpdateFooter(page, QString());
  EXPECT_EQ(texts[0]->GetText(), QString());
  UpdateFooter(page, u"Druga stopka"_s);
  EXPECT_EQ(texts[0]->GetText(), u"Druga stopka"_s);
  EXPECT_GT(texts[0]->Width(), 0);
  EXPECT_EQ(texts[1]->GetText(), u"Inny napis"_s);
}

}  // namespace
}  // namespace blankor::docview
