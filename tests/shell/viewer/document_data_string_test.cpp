// The document data string over a document of the tests' own fields: what
// the writer emits, a round trip of every key, the reader's rules for absent
// and odd values, its options, and damaged strings that change nothing.
#include "shell/viewer/document_data_string.h"

#include <gtest/gtest.h>

#include "calc/fields/amount_fields.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"
#include "platform/string_list.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using calc::testing_support::TestDocument;
using docview::TGorv5DaneDokumentu;

// A document of a text field (1) and an amount field (2).
struct TDocument {
  // The fields are added first, so the document data is made over a document that already has both
  // of them.
  TDocument() {
    name = fields.Add<calc::TTekstField>(1);
    amount = fields.Add<calc::TKwotaField>(2);
    data = core::New<TGorv5DaneDokumentu>(&fields.Doc(), u""_s, nullptr);
  }

  // Declared first and so destroyed last: the data below was given the address of this document
  // and must be released before it.
  TestDocument fields;
  IntfPtr<calc::TTekstField> name;
  IntfPtr<calc::TKwotaField> amount;
  IntfPtr<TGorv5DaneDokumentu> data;
};

// Gives the keys values that differ from an empty document's, many of them with commas, quotes,
// equals signs or line breaks, which the format has to quote or replace. Expects data to be the
// one that belongs to doc.
void FillEveryKey(TGorv5DaneDokumentu& data, TDocument& doc) {
  doc.name->SetAsTekst(u"Kowalski, \"Jan\""_s);
  doc.amount->SetAsKwota(1234.5);
  data.SetID(u"DOC1"_s);
  data.SetUserCaption(u"Zeznanie, wersja 2"_s);
  data.SetNotes(u"pierwsza linia\r\ndruga, z przecinkiem\r\n\"trzecia\""_s);
  data.SetHideErrorList(true, u"DOC1#E1\r\nDOC1#E2"_s);
  data.SetDecimalChar(u'.');
  data.SetThousadChar(u'\'');
  data.SetDateChar(u'/');
  data.SetDateFormat(u"yyyy/MM/dd"_s);
  data.SetUseThousandChar(false);
  data.SetTerminatesAmountWithoutDecimal(true);
  data.SetUpperCaseOutputText(true);
  data.SetFontNameForEdit(u"Liberation Sans"_s);
  data.SetFontColorForEdit(0x00336699);  // red 0x99, green 0x66, blue 0x33
  data.SetFontStylesForEdit(0b0101);
  data.SetAlwaysNullVisibleInCurrencyResult(true);
  data.SetAlwaysNullVisibleInNumbersResult(false);
  data.SetDateCreate(45000.25);
  // Nine decimals, so that a writer rounding to fewer digits would be noticed.
  data.SetDateModify(45001.123456789);
  data.SetDataArea(u"FIRMA,1"_s);
  data.SetParentDataDocsID(u"P1;P2"_s);
  data.SetChildDataDocsID(u"C1"_s);
  data.SetAlias(u"Zał. 1"_s);
  data.SetDataEx(u"ALFA"_s, u"a=1, b=2"_s);
  // In small letters between two names in capitals, to show that names keep their case and their
  // order.
  data.SetDataEx(u"beta"_s, u"\"x\""_s);
  data.SetDataEx(u"GAMMA"_s, u"g"_s);
}

platform::TStringList Items(const QString& text) {
  platform::TStringList items;
  // Set before the text, which is split as it is assigned. With the strict delimiter only commas
  // separate items, so spaces inside a value do not break it up.
  items.SetStrictDelimiter(true);
  items.SetDelimitedText(text);
  return items;
}

TEST(DocumentDataString, WritesTheKeysInOrderWithTheirValueForms) {
  TDocument doc;
  FillEveryKey(*doc.data, doc);
  const QString text = TDocumentDataString::Write(doc.data.get());
  const platform::TStringList items = Items(text);
  QStringList names;
  for (qsizetype i = 0; i < items.Count(); ++i)
    names << items.Names(i);
  // One joined string checks presence, order and the absence of further keys at once.
  EXPECT_EQ(names.join(u' '),
            u"Data UserCaption Notes HiddenInfoIDs.AsString DecimalSeparator ThousandSeparator "
            "DateSeparator DateFormat UseThousandSeparator TerminatesAmountWithoutDecimal "
            "UpperCaseOutputText FontName FontColor FontStyles "
            "AlwaysNullVisibleInCurrencyResult AlwaysNullVisibleInNumbersResult DateCreate "
            "DateModify DataAreaID ParentDataDocsIDAsDelimitedText "
            "ChildDataDocsIDAsDelimitedText Alias DataExCount DataExName0 DataEx0 DataExName1 "
            "DataEx1 DataExName2 DataEx2"_s);
  // The value of this key is a text of several lines in its own right, opened by its version line.
  EXPECT_TRUE(items.Values(u"Data"_s).startsWith(u"#DataVersion=1\r\n"_s));
  // Each CR LF pair becomes the single character U+02D9, which keeps the item on one line; the
  // reader turns it back.
  EXPECT_EQ(items.Values(u"Notes"_s),
            u"pierwsza linia\u02D9druga, z przecinkiem\u02D9\"trzecia\""_s);
  // The setter takes red in the lowest byte, the string has it above green and blue with a full
  // alpha byte on top. So 0x00336699 becomes 0xFF996633, written as a decimal number.
  EXPECT_EQ(items.Values(u"FontColor"_s), QString::number(0xFF996633u));
  EXPECT_EQ(items.Values(u"FontStyles"_s), u"5"_s);
  EXPECT_EQ(items.Values(u"DateCreate"_s), u"45000.25"_s);
  EXPECT_EQ(items.Values(u"DateModify"_s), u"45001.123456789"_s);
  EXPECT_EQ(items.Values(u"UseThousandSeparator"_s), u"0"_s);
  EXPECT_EQ(items.Values(u"ParentDataDocsIDAsDelimitedText"_s), u"P1;P2"_s);
  EXPECT_EQ(items.Values(u"DataExCount"_s), u"3"_s);
  EXPECT_EQ(items.Values(u"DataExName1"_s), u"beta"_s);
  // Only the first equals sign ends the name, so those inside the value stay part of it.
  EXPECT_EQ(items.Values(u"DataEx0"_s), u"a=1, b=2"_s);
  // The data has the identifier DOC1, yet no such key is written.
  EXPECT_FALSE(text.contains(u",ID="_s));
  // Only commas and quotes cause quoting: the caption is one quoted item,
  // the plain date format is not quoted.
  EXPECT_TRUE(text.contains(u",\"UserCaption=Zeznanie, wersja 2\","_s));
  EXPECT_TRUE(text.contains(u",DateFormat=yyyy/MM/dd,"_s));
}

TEST(DocumentDataString, BlackAndMissingSeparatorsAndNoDocument) {
  TDocument doc;
  doc.data->SetDecimalChar(QChar(0));
  // Cleared in the calculation document as well as in the data, so no separator is left to be
  // written. The key is then left out, not written with an empty value.
  doc.fields.Doc().SetDecimalSeparator(QChar(0));
  doc.data->SetFontColorForEdit(0);
  const platform::TStringList items = Items(TDocumentDataString::Write(doc.data.get()));
  EXPECT_EQ(items.IndexOfName(u"DecimalSeparator"_s), -1);
  // Black is 0 in the setter's form, and with the full alpha byte it becomes 0xFF000000, which is
  // 4278190080.
  EXPECT_EQ(items.Values(u"FontColor"_s), u"4278190080"_s);
  EXPECT_EQ(items.Values(u"DataExCount"_s), u"0"_s);
  EXPECT_TRUE(TDocumentDataString::Write(nullptr).isEmpty());
}

TEST(DocumentDataString, EveryKeyReadsBackIntoAnotherDocument) {
  TDocument source;
  FillEveryKey(*source.data, source);
  const QString text = TDocumentDataString::Write(source.data.get());

  TDocument target;
  // Given so that the check below can tell an identifier dropped by the reading from one left in
  // place.
  target.data->SetID(u"OLD"_s);
  TDocumentDataString::Read(target.data.get(), text, {});
  TGorv5DaneDokumentu& read = *target.data;
  EXPECT_EQ(target.name->AsTekst(), u"Kowalski, \"Jan\""_s);
  EXPECT_EQ(target.amount->AsKwota(), 1234.5);
  // The string carries no identifier; an empty one is made anew on demand.
  EXPECT_NE(read.GetID(), u"OLD"_s);
  EXPECT_NE(read.GetID(), u"DOC1"_s);
  EXPECT_EQ(read.UserCaptionReal(), u"Zeznanie, wersja 2"_s);
  EXPECT_EQ(read.GetNotes(), source.data->GetNotes());
  // The list comes back with a line break after its last entry too, which the text given to the
  // setter did not have.
  EXPECT_EQ(read.GetHideErrorList(true), u"DOC1#E1\r\nDOC1#E2\r\n"_s);
  EXPECT_EQ(read.GetDecimalChar(), u'.');
  EXPECT_EQ(read.GetThousadChar(), u'\'');
  EXPECT_EQ(read.GetDateChar(), u'/');
  EXPECT_EQ(read.GetDateFormat(), u"yyyy/MM/dd"_s);
  EXPECT_FALSE(read.GetUseThousandChar());
  EXPECT_TRUE(read.GetTerminatesAmountWithoutDecimal());
  EXPECT_TRUE(read.GetUpperCaseOutputText());
  EXPECT_EQ(read.GetFontNameForEdit(), u"Liberation Sans"_s);
  EXPECT_EQ(read.GetFontColorForEdit(), 0x00336699u);
  EXPECT_EQ(read.GetFontStylesForEdit(), 0b0101);
  EXPECT_TRUE(read.GetAlwaysNullVisibleInCurrencyResult());
  EXPECT_FALSE(read.GetAlwaysNullVisibleInNumbersResult());
  EXPECT_EQ(read.GetDateCreate(), 45000.25);
  EXPECT_EQ(read.GetDateModify(), 45001.123456789);
  EXPECT_EQ(read.GetDataArea(), u"FIRMA,1"_s);
  EXPECT_EQ(read.GetParentDataDocsID(), u"P1;P2"_s);
  EXPECT_EQ(read.GetChildDataDocsID(), u"C1"_s);
  EXPECT_EQ(read.GetAlias(), u"Zał. 1"_s);
  ASSERT_EQ(read.DataExCount(), 3);
  EXPECT_EQ(read.GetDataEx(u"ALFA"_s), u"a=1, b=2"_s);
  EXPECT_EQ(read.GetDataEx(u"beta"_s), u"\"x\""_s);
  EXPECT_EQ(read.GetDataEx(u"GAMMA"_s), u"g"_s);
  // Writing the copy again must give the same string, which also covers any key that has no check
  // of its own above.
  EXPECT_EQ(TDocumentDataString::Write(target.data.get()), text);
}

TEST(DocumentDataString, AbsentAndOddValues) {
  TDocument doc;
  // Values set beforehand show what an absent key does: the identifier and the data area are
  // cleared, while the date format and the extra data stay.
  doc.data->SetID(u"KEEP"_s);
  doc.data->SetDataArea(u"AREA"_s);
  doc.data->SetDecimalChar(u';');
  doc.data->SetDateFormat(u"dd-MM-yyyy"_s);
  doc.data->SetDataEx(u"X"_s, u"kept"_s);
  // Numbers that cannot be read, such as "abc" and "1.5.3", end as 0, and so does 1e400, which no
  // double can hold. A negative count reads no extra data and leaves the entry X alone.
  TDocumentDataString::Read(
      doc.data.get(),
      u"UseThousandSeparator=true,UpperCaseOutputText=1,FontColor=abc,"
      "DateCreate=1.5.3,DateModify=1e400,Notes=a\u02D9b,DecimalSeparator=,DataExCount=-4"_s,
      {});
  EXPECT_NE(doc.data->GetID(), u"KEEP"_s);
  EXPECT_EQ(doc.data->GetDataArea(), u""_s);
  EXPECT_EQ(doc.data->GetDecimalChar(), u';') << "an empty separator leaves the old one";
  EXPECT_EQ(doc.data->GetDateFormat(), u"dd-MM-yyyy"_s);
  EXPECT_FALSE(doc.data->GetUseThousandChar()) << "only \"1\" is true";
  EXPECT_TRUE(doc.data->GetUpperCaseOutputText());
  EXPECT_EQ(doc.data->GetFontColorForEdit(), 0u);
  EXPECT_EQ(doc.data->GetDateCreate(), 0.0);
  EXPECT_EQ(doc.data->GetDateModify(), 0.0) << "beyond the range of a date";
  EXPECT_EQ(doc.data->GetNotes(), u"a\r\nb"_s);
  EXPECT_EQ(doc.data->GetDataEx(u"X"_s), u"kept"_s);
}

TEST(DocumentDataString, OnlyDatesAndExcludedExtraData) {
  TDocument source;
  FillEveryKey(*source.data, source);
  const QString text = TDocumentDataString::Write(source.data.get());

  TDocument dates;
  // The string carries all keys, so the empty fields, notes and caption below show that the option
  // stops everything but the two dates.
  TDocumentDataString::Read(dates.data.get(), text, {.OnlyDates = true});
  EXPECT_EQ(dates.data->GetDateCreate(), 45000.25);
  EXPECT_EQ(dates.data->GetDateModify(), 45001.123456789);
  EXPECT_EQ(dates.name->GetAsString(), u""_s);
  EXPECT_EQ(dates.data->GetNotes(), u""_s);
  EXPECT_EQ(dates.data->UserCaptionReal(), u""_s);
  EXPECT_EQ(dates.data->DataExCount(), 0);

  struct Case {
    QStringList exclude;
    QStringList present;
  };
  // The target starts with ALFA set to "own". A star excludes every name. With "gamma" and "ALFA"
  // excluded, GAMMA is skipped although its case differs, ALFA stays "own" and beta is added
  // behind it. With no exclusion all three names are there.
  for (const Case& c :
       {Case{{u"*"_s}, {u"ALFA"_s}}, Case{{u"gamma"_s, u"ALFA"_s}, {u"ALFA"_s, u"beta"_s}},
        Case{{}, {u"ALFA"_s, u"beta"_s, u"GAMMA"_s}}}) {
    TDocument target;
    target.data->SetDataEx(u"ALFA"_s, u"own"_s);
    TDocumentDataString::Read(target.data.get(), text, {.ExcludeExtDataNames = c.exclude});
    QStringList names;
    for (int32_t i = 0; i < target.data->DataExCount(); ++i)
      names << target.data->GetDataExName(i);
    EXPECT_EQ(names, c.present) << c.exclude.join(u',').toStdString();
    if (!c.exclude.isEmpty()) {
      EXPECT_EQ(target.data->GetDataEx(u"ALFA"_s), u"own"_s);
    }
  }
}

TEST(DocumentDataString, ADamagedStringIsRefusedAndChangesNothing) {
  TDocument source;
  FillEveryKey(*source.data, source);
  const QString good = TDocumentDataString::Write(source.data.get());
  struct Case {
    QString text;
    QString why;
  };
  // In order: a cut three characters into the quoted caption, a letter after a closing quote, a
  // quote hidden behind a NUL, an item without an equals sign, a data block without its version
  // line, and two lists of extra data with a missing name. Entries count from 0, so "nr 1" is the
  // second; the huge count has to fail there too.
  const Case cases[] = {
      {good.left(good.indexOf(u"Zeznanie, wersja"_s) + 3), u"nie jest zamknięty"_s},
      {u"\"UserCaption=a\"b,Alias=c"_s, u"brak przecinka"_s},
      // The text ends at a NUL, so the quote it hides is not there.
      {u"\"UserCaption=a"_s + QChar(0) + u"\""_s, u"nie jest zamknięty"_s},
      {u"UserCaption=a,uszkodzone"_s, u"bez znaku"_s},
      {u"Data=DataVersion=1\r\n1=x,UserCaption=a"_s, u"#DataVersion="_s},
      {u"DataExCount=2,DataExName0=A,DataEx0=1,DataEx1=2"_s, u"nr 1 z 2"_s},
      {u"DataExCount=2147483647,DataExName0=A"_s, u"nr 1 z 2147483647"_s},
  };
  for (const Case& c : cases) {
    TDocument target;
    // The target is full beforehand, so a key applied before the damage was found would show as a
    // difference.
    FillEveryKey(*target.data, target);
    const QString before = TDocumentDataString::Write(target.data.get());
    // Only the expected exception is caught. Any other type leaves the test body and fails it.
    try {
      TDocumentDataString::Read(target.data.get(), c.text, {});
      ADD_FAILURE() << "accepted: " << c.text.toStdString();
    } catch (const EDamagedDataString& e) {
      EXPECT_TRUE(e.Message().startsWith(u"Dane dokumentu są uszkodzone ("_s));
      EXPECT_TRUE(e.Message().contains(c.why)) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().endsWith(u"Dokument nie został zmieniony."_s));
    }
    // Compares the whole document at once through its written form. That form has no identifier,
    // which is why the next line checks it separately.
    EXPECT_EQ(TDocumentDataString::Write(target.data.get()), before) << c.text.toStdString();
    EXPECT_EQ(target.data->GetID(), u"DOC1"_s);
  }
}

TEST(DocumentDataString, NothingHappensWithoutItemsOrDocument) {
  TDocument doc;
  doc.data->SetID(u"KEEP"_s);
  // None of the three texts holds a key. An ordinary reading clears the identifier, so its
  // survival shows that the reader stopped before touching the document.
  for (const QString& text : {u""_s, u","_s, u"\"\""_s})
    TDocumentDataString::Read(doc.data.get(), text, {});
  EXPECT_EQ(doc.data->GetID(), u"KEEP"_s);
  // The text is a proper item, so it is the null document alone that makes the call return without
  // effect.
  TDocumentDataString::Read(nullptr, u"ID=x"_s, {});
}

}  // namespace
}  // namespace blankor::shell
