// The headless rules of the text and number editors: the hints of empty
// fields, how a change of the memo's text is fitted into its field, and
// which typed characters turn a number editor into a text editor.
#include <gtest/gtest.h>

#include "docview/editors/editor_hints.h"
#include "docview/editors/number_typing.h"
#include "docview/editors/typed_text_fitting.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

TEST(EditorHints, DateHintNamesThePartsInThePicturesOrder) {
  struct Case {
    QString format;
    QChar separator;
    QString userSymbol;
    QString hint;
  };
  const Case cases[] = {
      {u"dd.MM.yyyy"_s, u'.', u"4"_s, u"4. dzień.miesiąc.rok"_s},
      {u"yyyy-MM-dd"_s, u'-', {}, u"rok-miesiąc-dzień"_s},
      {u"MM/yyyy"_s, u'/', u"-30"_s, u"30. miesiąc/rok"_s},
      // Only the editor's separator divides the words.
      {u"dd-MM-yyyy"_s, u'~', {}, u"dzień~miesiąc~rok"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateHintText(c.format, c.separator, c.userSymbol), c.hint) << c.format.toStdString();
}

TEST(EditorHints, CaptionHintDropsThePhraseAndItsBracketsAndLeadsWithTheSymbol) {
  struct Case {
    QString caption;
    QString userSymbol;
    QString hint;
  };
  const Case cases[] = {
      {u"Cel złożenia (Niepotrzebne skreślić)"_s, u"6"_s, u"6. Cel złożenia "_s},
      {u"Nazwisko\r\ni imię"_s, {}, u"Nazwisko i imię"_s},
      // A caption that already names its position gets no prefix.
      {u"poz. 10 Przychód"_s, u"10"_s, u"poz. 10 Przychód"_s},
      {u"Podatek"_s, u"B.1."_s, u"B.1. Podatek"_s},
      {u"Podatek"_s, u"-25"_s, u"25. Podatek"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptionHintText(c.caption, c.userSymbol), c.hint) << c.caption.toStdString();
}

TEST(TypedTextFitting, SmallGrowthIsTypingAndMoreIsAPaste) {
  const QString old = u"abc"_s;
  EXPECT_EQ(ClassifyTextChange(u"ab"_s, old), TTextChange::Shortened);
  EXPECT_EQ(ClassifyTextChange(u"xyz"_s, old), TTextChange::Shortened);
  EXPECT_EQ(ClassifyTextChange(old + QString(30, u'x'), old), TTextChange::Typed);
  EXPECT_EQ(ClassifyTextChange(old + QString(31, u'x'), old), TTextChange::Pasted);
}

TEST(TypedTextFitting, PastedTextKeepsTheOldTextsSpacesUnbroken) {
  // The old text whole inside the new one.
  EXPECT_EQ(ProtectKeptSpaces(u"new words ul. Długa 5 end"_s, u"ul. Długa 5"_s),
            u"new words ul.\u00A0Długa\u00A05 end"_s);
  // Pasted into the middle: the common beginning and the common end.
  EXPECT_EQ(ProtectKeptSpaces(u"a b PASTED TEXT c d"_s, u"a b c d"_s),
            u"a\u00A0b\u00A0PASTED TEXT c\u00A0d"_s);
  EXPECT_EQ(ProtectKeptSpaces(u"x y"_s, QString()), u"x y"_s);
}

TEST(NumberTyping, LettersAndOperatorsButNotTheCrossSwitchToText) {
  EXPECT_FALSE(TextNeedsTextMode(u"1 234,50"));
  EXPECT_FALSE(TextNeedsTextMode(u"x"));
  EXPECT_FALSE(TextNeedsTextMode(u"X"));
  EXPECT_FALSE(TextNeedsTextMode(u"=100-20"));
  for (const char16_t* text : {u"2*3", u"1+1", u"10/2", u"a:b", u"brak", u"Y"})
    EXPECT_TRUE(TextNeedsTextMode(text)) << QString::fromUtf16(text).toStdString();
}

TEST(NumberTyping, KeysOutsideTheNumberCharactersSwitchToText) {
  const QChar comma(u','), space(u' ');
  for (const QChar c : u"0123456789 !,-.=\\x"_s) {
    EXPECT_FALSE(KeyNeedsTextMode(c, comma, space)) << int(c.unicode());
  }
  EXPECT_FALSE(KeyNeedsTextMode(QChar(0), comma, space));
  EXPECT_FALSE(KeyNeedsTextMode(QChar(0x00A0), comma, QChar(0x00A0)));
  for (const QChar c : u"a+*/:;ąX"_s) {
    EXPECT_TRUE(KeyNeedsTextMode(c, comma, space)) << int(c.unicode());
  }
}

TEST(NumberTyping, DotTypesTheDecimalCharacterUnlessDotIsASeparator) {
  EXPECT_EQ(DecimalKey(u'.', u',', u' '), u',');
  EXPECT_EQ(DecimalKey(u'.', u',', u'.'), u'.');
  EXPECT_EQ(DecimalKey(u'.', u'.', u' '), u'.');
  EXPECT_EQ(DecimalKey(u'.', QChar(), u' '), u'.');
  EXPECT_EQ(DecimalKey(u'5', u',', u' '), u'5');
}

}  // namespace
}  // namespace blankor::docview
