/*
 * Checks how parameter texts in an XML form definition become typed values. One test converts
 * single texts directly; the others load whole XML texts into a recorder, which reads every child
 * element as a parameter and keeps the values handed to it. A small register of words, filled by
 * the fixture, tells the loader the type of each key and which words are values in themselves.
 * Conversion and parser failures are collected as messages in the recorder's error list, so the
 * tests compare both values and messages.
 */
#include <gtest/gtest.h>

#include "formdef/engine/classes_register.h"
#include "formdef/engine/engine_basic.h"
#include "formdef/reader/param_conversion.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;

// Polish regional settings for the currency and date items, whatever the
// machine's locale; the process-wide set is put back afterwards.
class PolishFormats {
 public:
  // The copy is taken in the initialiser, before the body changes the shared settings through the
  // reference. An object of this class must therefore live as long as the conversions that rely on
  // it.
  PolishFormats() : saved_(platform::FormatSettings()) {
    platform::TFormatSettings& settings = platform::FormatSettings();
    settings.DecimalSeparator = u',';
    settings.DateSeparator = u'.';
    settings.ShortDateFormat = u"dd.mm.yyyy"_s;
  }
  ~PolishFormats() { platform::FormatSettings() = saved_; }

 private:
  platform::TFormatSettings saved_;
};

struct ConversionCase {
  QString text;
  uint16_t type;
  QVariant value;  // null where the item does not convert
  QString error;
};

TEST(ParamTextToVariant, ConvertsByKindOrNamesTheKeyInItsMessage) {
  const PolishFormats formats;
  // A leading # marks hexadecimal, so #1F is 31, while 1F without it fails. Floats take a point
  // and currency the comma of the settings; 12,50 is 125000 ticks, at 10000 to the unit. 1e39 is
  // beyond the range of a single. For booleans FALSE, 0 and an empty text give false, and even
  // "no" gives true. Strings keep their blanks. The messages are compared letter for letter,
  // spacing included.
  const ConversionCase cases[] = {
      {u"#1F"_s, varInteger, 31, {}},
      {u"-12"_s, varInteger, -12, {}},
      {u"1F"_s, varInteger, {}, u"Nie udało się zamienić parametru o KeyName=K na typ Integer"_s},
      {u"1.5e2"_s, varDouble, 150.0, {}},
      {u"0.1"_s, varSingle, 0.1f, {}},
      {u"1,5"_s, varDouble, {}, u"Nie udało się zamienić parametru o KeyName=Kna typ Float"_s},
      {u"1e39"_s, varSingle, {}, u"Nie udało się zamienić parametru o KeyName=Kna typ Float"_s},
      // Blanks may lead a float, nothing may follow it.
      {u"  -2.5E-1"_s, varDouble, -0.25, {}},
      {u"+.5"_s, varSingle, 0.5f, {}},
      {u"1.5 "_s, varDouble, {}, u"Nie udało się zamienić parametru o KeyName=Kna typ Float"_s},
      {u"1.5\t"_s, varDouble, {}, u"Nie udało się zamienić parametru o KeyName=Kna typ Float"_s},
      {u"\t1.5"_s, varDouble, {}, u"Nie udało się zamienić parametru o KeyName=Kna typ Float"_s},
      {u"1e"_s, varDouble, {}, u"Nie udało się zamienić parametru o KeyName=Kna typ Float"_s},
      {u" "_s, varDouble, {}, u"Nie udało się zamienić parametru o KeyName=Kna typ Float"_s},
      {u"12,50"_s, varCurrency, QVariant::fromValue(platform::Currency::FromTicks(125000)), {}},
      {u"12.50"_s,
       varCurrency,
       {},
       u"Nie udało się zamienić parametru o KeyName=K na typ Currency"_s},
      {u"15.03.2021"_s, varDate, platform::DateToDateTime(QDate(2021, 3, 15)), {}},
      {u"2021-03-15"_s, varDate, {}, u"Nie udało się zamienić parametru o KeyName=K na typ Date"_s},
      {u"FALSE"_s, varBoolean, false, {}},
      {u"0"_s, varBoolean, false, {}},
      {QString(), varBoolean, false, {}},
      {u"no"_s, varBoolean, true, {}},
      {u" a b "_s, varString, u" a b "_s, {}},
      {u"1"_s, varEmpty, {}, u"Nie zdefiniowany typ parametru o KeyName=K"_s},
      {u"1"_s, 8, {}, u"Nie zdefiniowany typ parametru o KeyName=K"_s},
  };
  for (const ConversionCase& c : cases) {
    // Starts with old text to show that a successful conversion clears the message.
    QString error = u"stale"_s;
    const QVariant value = ParamTextToVariant(c.text, c.type, u"K"_s, error);
    EXPECT_EQ(value, c.value) << c.text.toStdString() << " kind " << c.type;
    EXPECT_EQ(error, c.error) << c.text.toStdString() << " kind " << c.type;
  }
}

// Records the parameters it is given and reads every child as a parameter.
class TParamsRecorder : public TGorv2IDBasic {
 public:
  struct Param {
    QString key;
    TVariants values;
  };

  // Keeps a reference to the register, which must outlive the recorder.
  explicit TParamsRecorder(const TGorv2ClassesRegister& words) : words_(words) {}

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override {
    params.append({KeyName, Values});
    return true;
  }
  // The base class reads the ID first, and its result is the one returned; a refused child only
  // raises the counter. The short attribute S wins over SYMBOL when present.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override {
    const bool result = TGorv2IDBasic::LoadFromNode(XMLParser, ActualNode);
    symbol = ActualNode.HasAttribute(u"S"_s) ? ActualNode.Attribute(u"S"_s)
                                             : ActualNode.Attribute(u"SYMBOL"_s);
    version = ActualNode.Attribute(u"VERSION"_s);
    for (const TGorv2XMLNode& child : ActualNode.ChildElements())
      refused += LoadParamsFromNode(child, words_) ? 0 : 1;
    return result;
  }

  // Returns the first record whose key matches exactly, case included, which is how N and name are
  // told apart. An absent key fails the test but lets it run on with an empty list.
  TVariants ValuesOf(const QString& key) const {
    for (const Param& param : params) {
      if (param.key == key)
        return param.values;
    }
    ADD_FAILURE() << "no parameter " << key.toStdString();
    return {};
  }

  QList<Param> params;
  QString symbol;
  QString version;
  int refused = 0;

 private:
  const TGorv2ClassesRegister& words_;
};

class ParamLoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    const QString recorder = u"TParamsRecorder"_s;
    words.RegisterClass(recorder, {u"RECORDER"_s, u"REC"_s}, false);
    words.RegisterValuesKey(recorder, 1, varInteger, {u"WIDTH"_s, u"W"_s});
    words.RegisterValuesKey(recorder, 2, varInteger, {u"STYLE"_s, u"S"_s});
    words.RegisterValuesKey(recorder, 3, varString, {u"NAME"_s, u"N"_s});
    words.RegisterValuesKey(recorder, 4, varCurrency, {u"PRICE"_s, u"P"_s});
    // Keys of type varEmpty are words that stand for values. Such a word inside a parameter is
    // passed on as text instead of being converted to the parameter's type.
    words.RegisterValuesKey(recorder, 10, varEmpty, {u"Solid"_s});
    words.RegisterValuesKey(recorder, 16, varEmpty, {u"JoinRound"_s});
  }

  bool Load(const QString& text) {
    platform::TStringList lines;
    lines.SetText(text);
    return recorder.LoadFromStrings(lines);
  }

  // Declared before the recorder, which refers to it, so that it is built first and destroyed
  // last.
  TGorv2ClassesRegister words;
  TParamsRecorder recorder{words};
};

TEST_F(ParamLoadingTest, ParametersArriveAsCommaTextsWithValueWordsKept) {
  // Needed for the prices below, where the comma is the decimal sign.
  const PolishFormats formats;
  ASSERT_TRUE(
      Load(uR"(<?xml version="1.0" encoding="UNICODE"?>
<root>
  <REC ID="12" SYMBOL="PIT-37" VERSION="21">
    <S>Solid, JoinRound,2</S>
    <W>#10</W>
    <N>"Times New Roman",10</N>
    <name>Times New Roman,10</name>
    <P>"12,50",12,50</P>
    <empty/>
    <Nested><W>1</W></Nested>
  </REC>
</root>)"_s));
  EXPECT_EQ(recorder.ID(), 12);
  EXPECT_EQ(recorder.symbol, u"PIT-37"_s);
  EXPECT_EQ(recorder.version, u"21"_s);
  // Words and numbers may be mixed: the two registered words stay text and the 2 becomes an
  // integer.
  EXPECT_EQ(recorder.ValuesOf(u"S"_s), (TVariants{u"Solid"_s, u"JoinRound"_s, 2}));
  EXPECT_EQ(recorder.ValuesOf(u"W"_s), (TVariants{16}));
  // Quotes keep blanks and commas within one item. Unquoted text is split at blanks as well, so
  // the same font name gives three items under the key name, which is matched to NAME whatever its
  // case.
  EXPECT_EQ(recorder.ValuesOf(u"N"_s), (TVariants{u"Times New Roman"_s, u"10"_s}));
  EXPECT_EQ(recorder.ValuesOf(u"name"_s), (TVariants{u"Times"_s, u"New"_s, u"Roman"_s, u"10"_s}));
  EXPECT_EQ(recorder.ValuesOf(u"P"_s),
            (TVariants{QVariant::fromValue(platform::Currency::FromTicks(125000)),
                       QVariant::fromValue(platform::Currency::FromTicks(120000)),
                       QVariant::fromValue(platform::Currency::FromTicks(500000))}));
  // An empty element and one holding elements are refused, not passed on.
  EXPECT_EQ(recorder.refused, 2);
  // Refusing a child is not an error, so no message is left.
  EXPECT_EQ(recorder.ErrorsList(), QStringList());
}

TEST_F(ParamLoadingTest, AFailedItemKeepsItsPlaceWithoutAValueAndIsReported) {
  ASSERT_TRUE(Load(u"<ROOT><REC><W>abc,7</W><COLOR>Solid,1,2</COLOR></REC></ROOT>"_s));
  // The object keeps its default where the item gave no value.
  EXPECT_EQ(recorder.ValuesOf(u"W"_s), (TVariants{QVariant(), 7}));
  // COLOR is not registered, so its numbers have no type to convert to, and each one leaves an
  // empty place and a message of its own. Solid is a known word of the class and is kept even
  // under an unknown key.
  EXPECT_EQ(recorder.ValuesOf(u"COLOR"_s), (TVariants{u"Solid"_s, QVariant(), QVariant()}));
  EXPECT_EQ(recorder.ErrorsList(),
            (QStringList{u"Nie udało się zamienić parametru o KeyName=W na typ Integer"_s,
                         u"Nie zdefiniowany typ parametru o KeyName=COLOR"_s,
                         u"Nie zdefiniowany typ parametru o KeyName=COLOR"_s}));
}

TEST_F(ParamLoadingTest, ReferencesToEntitiesStayAsWrittenAndNothingIsFetched) {
  ASSERT_TRUE(
      Load(uR"(<?xml version="1.0"?>
<!DOCTYPE ROOT [<!ENTITY name "wstawka"><!ENTITY host SYSTEM "file:///etc/hostname">]>
<ROOT><REC><N>&name;,&host;,a&amp;b</N></REC></ROOT>)"_s));
  // Neither the entity defined in the text nor the one naming a file is replaced; only the
  // predefined &amp; is decoded.
  EXPECT_EQ(recorder.ValuesOf(u"N"_s), (TVariants{u"&name;"_s, u"&host;"_s, u"a&b"_s}));
}

// Holds the start of the reason only, because what follows a line number is the parser's own
// wording.
struct BrokenText {
  const char* what;
  QString text;
  QString reasonStart;
};

TEST_F(ParamLoadingTest, TextsThatCannotLoadAreReportedThroughTheErrorSink) {
  // Builds nested entities, each made of ten references to the one before. Written out, l9 would
  // be 10 to the 9th copies of "ha", so the load has to be refused rather than expanded.
  QString laughs = uR"(<?xml version="1.0"?><!DOCTYPE ROOT [<!ENTITY l0 "ha">)"_s;
  for (int i = 1; i <= 9; ++i)
    laughs += u"<!ENTITY l%1 \"%2\">"_s.arg(i).arg(u"&l%1;"_s.arg(i - 1).repeated(10));
  laughs += u"]><ROOT><REC><N>&l9;</N></REC></ROOT>"_s;
  const BrokenText cases[] = {
      {"malformed", u"<ROOT><REC><W>1</REC></ROOT>"_s, u"line 1: "_s},
      {"empty", QString(), u"line 1: "_s},
      {"entity expansion", laughs, u"line 1: "_s},
      {"no root", u"<FDEF><REC/></FDEF>"_s, u"Brak elementu ROOT"_s},
  };
  const QString prefix = u"XML Parser: Błąd w pliku XML: \r\n\r\n"_s;
  for (const BrokenText& c : cases) {
    // The recorder serves all cases, so old messages are cleared for the count of one to hold.
    recorder.ErrorsList().clear();
    EXPECT_FALSE(Load(c.text)) << c.what;
    ASSERT_EQ(recorder.ErrorsList().size(), 1) << c.what;
    EXPECT_TRUE(recorder.ErrorsList().first().startsWith(prefix + c.reasonStart))
        << c.what << ": " << recorder.ErrorsList().first().toStdString();
  }
  // Holds after all the cases: not even the malformed text, which breaks off after a readable
  // value, passes on a parameter.
  EXPECT_TRUE(recorder.params.isEmpty());
}

TEST_F(ParamLoadingTest, ARootWithoutElementsLoadsNothingAndSaysNothing) {
  // The result is false here as well, so false alone does not mean that a message was left. The
  // root's name is accepted in any case.
  EXPECT_FALSE(Load(u"<Root><!-- nic --></Root>"_s));
  EXPECT_EQ(recorder.ErrorsList(), QStringList());
}

}  // namespace
}  // namespace blankor::formdef
