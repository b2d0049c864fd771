// The exchange file of the electronic-form program: written and read back
// with its summary, its value types and dates, and refused whole when it
// is damaged, too large or would need anything outside the file.
#include "store/exchange_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/codepage.h"

using namespace Qt::StringLiterals;

namespace blankor::store {
namespace {

using TValueType = TDataFormRW::TValueType;

// A file that cannot be opened reads as empty, so a missing output shows up as a failed comparison
// at the caller.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns from the function it stands in, so it needs a void one: Load answers a
// reference and could not hold it. A failed open ends this helper but not the test that called it.
// The bytes reach the disk when `file` closes at the end of the scope.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// gtest builds a new fixture for each test, so the folder and `reader_` start empty every time.
// Within one test `reader_` is used again by each Load, and that reuse is what shows whether
// errors and messages of an earlier read are cleared.
class ExchangeFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Loads `xml` from a file and answers the reader.
  TDataFormReadWrite& Load(const QByteArray& xml) {
    // The same name is written over each time, and the answer is `reader_` itself: a reference
    // kept from an earlier Load shows the newer file after the next one.
    Write(Path(u"wymiana.ImportDoBLANKOR"_s), xml);
    reader_.LoadFromFile(Path(u"wymiana.ImportDoBLANKOR"_s));
    return reader_;
  }

  QTemporaryDir dir_;
  TDataFormReadWrite reader_;
};

TEST_F(ExchangeFileTest, FormsFieldsAndChildFormsComeBackAsWrittenWithTheirSummary) {
  TDataFormReadWrite file;
  // Set on the whole file and not on a form, this value comes out as ToSend=1 in the summary
  // section of both forms.
  file.DukFormParam.ToSend = 1;
  TDataFormRW& first = file.NewForm(u"F1"_s, 45000.5);
  first.FormSymbol = u"PIT-37"_s;
  first.TxID = u"TX1"_s;
  first.PackID = u"P7"_s;
  first.DigX = u"PIT37(26)"_s;
  first.UserCaption = u"Zeznanie Łukasza & Żanety"_s;
  first.Alias = u"A<1>"_s;
  // Quotation marks, an ampersand and angle brackets all have a meaning in XML, so the value comes
  // back whole only if the writer escapes it and the reader undoes that exactly once.
  first.AddField(u"10"_s, u"Spółka \"Ćma\" & syn <sp. j.>"_s, TValueType::vt_Text);
  first.AddField(u"11"_s, u"12.50"_s, TValueType::vt_Currency);
  first.AddField(u"12"_s, QString(), TValueType::vt_Int);
  // This text already looks escaped. It must be escaped again on writing, or it would come back as
  // "a & b".
  first.AddField(u"13"_s, u"a &amp; b"_s, TValueType::vt_Text);
  TDataFormRW& child = first.NewChildForm(u"C1"_s, 0);
  child.FormSymbol = u"PIT/O"_s;
  child.AddField(u"1"_s, u"ulga"_s, TValueType::vt_Bool);
  // A form with no fields, no children and a date of 0 is the smallest case: it is expected as one
  // self-closed element with no creation_date attribute.
  TDataFormRW& empty = file.NewForm(u"F2"_s, 0);
  empty.FormSymbol = u"VAT-7"_s;
  ASSERT_TRUE(file.SaveToFile(Path(u"dane.ImportDoBLANKOR"_s)));

  const QByteArray xml = Bytes(Path(u"dane.ImportDoBLANKOR"_s));
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root creation_date="));
  EXPECT_TRUE(
      xml.contains("\n  <form form_symbol=\"PIT-37\" id=\"F1\" txid=\"TX1\" "
                   "alias=\"A&lt;1&gt;\" name=\"Zeznanie "))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains("<form form_symbol=\"VAT-7\" id=\"F2\"/>")) << "an empty form";

  // A second object does the reading, so nothing the writer still holds in memory can pass for
  // something read.
  TDataFormReadWrite read;
  ASSERT_EQ(read.LoadFromFile(Path(u"dane.ImportDoBLANKOR"_s)), 2)
      << read.LastError().toStdString();
  EXPECT_TRUE(read.LastError().isEmpty());
  const TDataFormRW& back = *read.GetForms(0);
  EXPECT_EQ(back.ID, u"F1"_s);
  EXPECT_EQ(back.FormSymbol, u"PIT-37"_s);
  EXPECT_EQ(back.TxID, u"TX1"_s);
  EXPECT_EQ(back.Alias, u"A<1>"_s);
  EXPECT_EQ(back.UserCaption, u"Zeznanie Łukasza & Żanety"_s);
  ASSERT_EQ(back.DataFieldCount(), 3) << "the empty field is left out";
  // No field of this form has the type vt_Bits, so each type found below must have been set by the
  // call. Before the lookup of the missing field it is set to vt_Date, to show that a failed
  // lookup leaves it alone.
  TValueType type = TValueType::vt_Bits;
  EXPECT_EQ(back.GetDataFieldValueBySymbol(u"10"_s, type), u"Spółka \"Ćma\" & syn <sp. j.>"_s);
  EXPECT_EQ(type, TValueType::vt_Text);
  EXPECT_EQ(back.GetDataFieldValueBySymbol(u"11"_s, type), u"12.50"_s);
  EXPECT_EQ(type, TValueType::vt_Currency);
  EXPECT_EQ(back.GetDataFieldValueBySymbol(u"13"_s, type), u"a &amp; b"_s);
  type = TValueType::vt_Date;
  EXPECT_TRUE(back.GetDataFieldValueBySymbol(u"12"_s, type).isEmpty());
  EXPECT_EQ(type, TValueType::vt_Date) << "no such field: the type stays";
  ASSERT_EQ(back.ChildFormCount(), 1);
  EXPECT_EQ(back.GetChildForms(0)->ID, u"C1"_s);
  EXPECT_TRUE(back.GetChildForms(0)->IsChildForm);
  EXPECT_EQ(back.GetChildForms(0)->GetDataField(0)->ValueType, TValueType::vt_Bool);
  EXPECT_EQ(back.GetChildForms(1), nullptr);
  EXPECT_EQ(read.GetForms(2), nullptr);

  // The summary lies beside the XML under the same base name with .dta, in the ANSI code page with
  // CRLF line ends. Only top-level forms get a section and are counted: C1 does not appear and
  // Count is 2. F2 has no TxID, PackID or DigX, and those lines are left out, while an empty name
  // still gets its line.
  EXPECT_EQ(
      Bytes(Path(u"dane.dta"_s)),
      platform::ToAnsi(
          u"[FORM_F1]\r\nsymbol=PIT-37\r\nID=F1\r\nTxID=TX1\r\nPackID=P7\r\n"
          u"DigXNameZ=PIT37(26)\r\nType=01\r\nToSend=1\r\nedit=1\r\ncalc=1\r\n"
          u"name=Zeznanie Łukasza & Żanety\r\n\r\n"
          u"[FORM_F2]\r\nsymbol=VAT-7\r\nID=F2\r\nType=01\r\nToSend=1\r\nedit=1\r\n"
          u"calc=1\r\nname=\r\n\r\n"
          u"[Formularze]\r\nxmlPath=%1\r\nCount=2\r\n"_s.arg(Path(u"dane.ImportDoBLANKOR"_s))));
  EXPECT_FALSE(file.SaveToFile(Path(u"brak/dane.ImportDoBLANKOR"_s))) << "no such folder";
  EXPECT_FALSE(QFile::exists(Path(u"brak"_s)));
}

TEST_F(ExchangeFileTest, TypeNamesAndDatesReadAsTheOtherProgramWritesThem) {
  const struct {
    const char16_t* name;
    TValueType type;
  } types[] = {{u"vt_int", TValueType::vt_Int}, {u"VT_FLOAT", TValueType::vt_Float},
               {u"_Date", TValueType::vt_Date}, {u"Date", TValueType::vt_Text},
               {u" Bits", TValueType::vt_Bits}, {u"cokolwiek", TValueType::vt_Text}};
  // The samples show that case does not matter and that the mark before the name need not be
  // "vt_": "_Date" and " Bits" find their types. Bare "Date" and an unknown word both end as
  // vt_Text.
  for (const auto& c : types) {
    TValueType type = TValueType::vt_Text;
    ValueTypeFromName(QString::fromUtf16(c.name), type);
    EXPECT_EQ(type, c.type) << QString::fromUtf16(c.name).toStdString();
  }
  TDataFormReadWrite& dated = Load(
      "<root creation_date=\"05-03-2024 14:30:00\"><form id=\"A\"/>"
      "<form id=\"B\" creation_date=\"01-02-2020 00:00:00\"/><form id=\"C\" "
      "creation_date=\"2020-02-01\"/><inny/></root>");
  ASSERT_EQ(dated.FormCount(), 3) << "other elements are passed over";
  // The date reads as day-month-year. Form B has its own, form A has none, and form C has one in
  // another order; A and C both end with the root's date.
  EXPECT_EQ(ExchangeDateText(dated.CreationDate()), u"05-03-2024 14:30:00"_s);
  EXPECT_EQ(dated.GetForms(0)->CreationDate, dated.CreationDate());
  EXPECT_EQ(ExchangeDateText(dated.GetForms(1)->CreationDate), u"01-02-2020 00:00:00"_s);
  EXPECT_EQ(dated.GetForms(2)->CreationDate, dated.CreationDate()) << "a date that does not read";

  // Taken before the load, so the date the reader falls back to cannot be earlier. TDateTime
  // counts days, which makes 1.0 / 86400 one second, the slack for a fraction of a second lost on
  // the way.
  const platform::TDateTime before = platform::DateTimeToDateTime(QDateTime::currentDateTime());
  // A root date in year-month-day order does not refuse the file, the current moment stands in for
  // it. Compare "05-03--2024 00:00:00" in the next test, which does refuse it. `undated` and
  // `dated` are the same reader, so the checks on `dated` have to come first.
  TDataFormReadWrite& undated = Load("<root creation_date=\"2024-03-05 14:30:00\"><form/></root>");
  EXPECT_GE(undated.CreationDate(), before - 1.0 / 86400) << "the current moment";
  EXPECT_FALSE(undated.GetForms(0)->ID.isEmpty()) << "a form without an ID gets a GUID";
  // 32 hexadecimal digits and 4 hyphens, so the GUID is written without braces.
  EXPECT_EQ(undated.GetForms(0)->ID.size(), 36);
}

TEST_F(ExchangeFileTest, ADamagedOrForeignFileGivesNoFormsAndAPolishReasonNamingIt) {
  const QString path = Path(u"wymiana.ImportDoBLANKOR"_s);
  const QString notXml = u"Plik „%1” nie jest poprawnym plikiem XML: "_s.arg(path);
  const struct {
    QByteArray xml;
    QString message;
  } cases[] = {
      {"<root><form id=\"A\"><data_fields><field>1</field></data_fields></form>",
       notXml + u"błąd w wierszu 1, w kolumnie 70."_s},
      {"<root>\n<form id=\"A\">\n</root>", notXml + u"błąd w wierszu 3, w kolumnie 8."_s},
      {QByteArray("\x00\xff\xfe garbage", 12), notXml + u"błąd w wierszu 1, w kolumnie 1."_s},
      {"<dane><form id=\"A\"/></dane>",
       u"Plik „%1” nie jest plikiem wymiany danych programu Ferlin."_s.arg(path)},
      {"", notXml + u"plik jest pusty."_s},
      {" \r\n ", notXml + u"plik jest pusty."_s},
      {"<root creation_date=\"05-03--2024 00:00:00\"><form id=\"A\"/></root>",
       u"Plik „%1” ma niepoprawną datę utworzenia „05-03--2024 00:00:00”."_s.arg(path)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.xml).FormCount(), 0) << c.xml.toStdString();
    // Compared as std::string so that a mismatch prints as readable text.
    EXPECT_EQ(reader_.LastError().toStdString(), c.message.toStdString());
  }
  EXPECT_EQ(reader_.LoadFromFile(Path(u"brak.ImportDoBLANKOR"_s)), 0);
  EXPECT_TRUE(reader_.LastError().contains(u"brak.ImportDoBLANKOR"_s));

  {
    // Resizing gives the file a length one byte over the limit without writing its content. The
    // inner scope closes it before the reader opens it.
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kMaxExchangeFileSize + 1));
  }
  EXPECT_EQ(reader_.LoadFromFile(path), 0);
  EXPECT_TRUE(reader_.LastError().contains(u"za duży"_s)) << reader_.LastError().toStdString();
}

// A byte-order mark and the declared encoding must agree; where they do
// not, either reading would garble the Polish letters, so nothing is read.
TEST_F(ExchangeFileTest, AByteOrderMarkThatContradictsTheDeclarationRefusesTheFile) {
  const QString path = Path(u"wymiana.ImportDoBLANKOR"_s);
  // The body begins with the end of the XML declaration, which each case leaves open after its own
  // attributes. The Polish letters in the ID are what a wrong decoding would change.
  const QString body = u"?>\n<root><form id=\"Zażółć\"/></root>"_s;
  // utf16() gives code units in the byte order of the machine, so these bytes match the FF FE mark
  // on a little-endian one. The length is doubled because each unit takes two bytes.
  auto utf16le = [&](const QString& declared) {
    const QString text = u"<?xml version=\"1.0\" encoding=\""_s + declared + u'"' + body;
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  };
  // An empty `refusedFor` means that the file must be read. Those rows cover a declaration that
  // agrees with the mark, one that names no encoding, no declaration at all (mid(3) cuts off the
  // "?>" and the line end), and a declared windows-1250 without any mark.
  const struct {
    QByteArray xml;
    QString refusedFor;
  } cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1250\"" + body.toUtf8(),
       u"UTF-8, a jego deklaracja XML podaje kodowanie „windows-1250”"_s},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-2' standalone='yes'" + body.toUtf8(),
       u"UTF-8, a jego deklaracja XML podaje kodowanie „ISO-8859-2”"_s},
      {utf16le(u"windows-1250"_s),
       u"UTF-16LE, a jego deklaracja XML podaje kodowanie „windows-1250”"_s},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"" + body.toUtf8(), {}},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"" + body.toUtf8(), {}},
      {"\xEF\xBB\xBF" + body.mid(3).toUtf8(), {}},
      {utf16le(u"UTF-16"_s), {}},
      {"<?xml version=\"1.0\" encoding=\"windows-1250\"" + platform::ToAnsi(body), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml.left(60).toStdString());
    if (c.refusedFor.isEmpty()) {
      ASSERT_EQ(Load(c.xml).FormCount(), 1) << reader_.LastError().toStdString();
      EXPECT_EQ(reader_.GetForms(0)->ID.toStdString(), "Zażółć");
      continue;
    }
    EXPECT_EQ(Load(c.xml).FormCount(), 0);
    EXPECT_EQ(reader_.LastError().toStdString(),
              (u"Plik „%1” zaczyna się znacznikiem kodowania "_s.arg(path) + c.refusedFor +
               u": nie wiadomo, jak odczytać jego tekst."_s)
                  .toStdString());
    // The same bytes must be refused when they come from memory. There is no path to name in that
    // case, so only the refusal is checked.
    TDataFormReadWrite fromMemory;
    EXPECT_FALSE(fromMemory.SetAsXML(c.xml));
    EXPECT_EQ(fromMemory.FormCount(), 0);
  }
}

TEST_F(ExchangeFileTest, LibxmlMessagesBelongToTheirOwnRead) {
  const QByteArray damaged = "<root><form id=\"A\">";
  // The count is copied because the next Load changes the same reader. Messages that piled up
  // would give twice this number at the second read.
  const qsizetype first = Load(damaged).Messages().size();
  EXPECT_GT(first, 0);
  EXPECT_EQ(Load(damaged).Messages().size(), first) << "nothing left of the read before";
  EXPECT_TRUE(Load("<root><form id=\"A\"/></root>").Messages().isEmpty());
}

// Forms come one at a time; a file damaged after them gives no more and a
// reason, and the whole file read at once gives none.
TEST_F(ExchangeFileTest, FormsAreReadOneAtATimeUntilTheFileFails) {
  const QString path = Path(u"wymiana.ImportDoBLANKOR"_s);
  // The damage lies well behind the forms, where libxml2 has not read yet.
  Write(path,
        "<root creation_date=\"05-03-2024 14:30:00\"><form id=\"A\"><child_forms><form "
        "id=\"A1\"/></child_forms></form><inny><form id=\"X\"/></inny><form id=\"B\"/>" +
            QByteArray(100'000, ' ') +
            "<form id=\"C\"><data_fields><field>1</field></form></root>");
  // The malformed part is the data_fields element that </form> meets still open. The 100,000
  // spaces before it let A and B be handed out before the parser gets there.
  TExchangeFileReader reader(path);
  const std::unique_ptr<TDataFormRW> a = reader.Next();
  ASSERT_TRUE(a) << reader.LastError().toStdString();
  EXPECT_EQ(a->ID, u"A"_s);
  ASSERT_EQ(a->ChildFormCount(), 1);
  EXPECT_EQ(a->GetChildForms(0)->ID, u"A1"_s);
  EXPECT_EQ(ExchangeDateText(reader.CreationDate()), u"05-03-2024 14:30:00"_s);
  const std::unique_ptr<TDataFormRW> b = reader.Next();
  ASSERT_TRUE(b) << "a form inside another element is passed over";
  EXPECT_EQ(b->ID, u"B"_s);
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(
      reader.LastError().startsWith(u"Plik „%1” nie jest poprawnym plikiem XML: "_s.arg(path)))
      << reader.LastError().toStdString();
  // The failure is final: asking again does not resume behind the damage. LoadFromFile, by
  // contrast, keeps nothing of such a file, not even A and B.
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader_.LoadFromFile(path), 0);
  EXPECT_EQ(reader_.FormCount(), 0);
}

// Entities the file declares are expanded; nothing outside the file is
// opened, and a file whose text would need it is refused, as is one whose
// entities grow beyond libxml2's limits.
TEST_F(ExchangeFileTest, OwnEntitiesAreExpandedAndNothingOutsideTheFileIsRead) {
  TDataFormReadWrite file;
  // EXCHANGE_FIXTURES must be a string literal, since it is joined to the literal that follows it
  // at compile time.
  ASSERT_EQ(file.LoadFromFile(EXCHANGE_FIXTURES u"/internal_entities.ImportDoBLANKOR"_s), 1)
      << file.LastError().toStdString();
  TValueType type = TValueType::vt_Text;
  EXPECT_EQ(file.GetForms(0)->GetDataFieldValueBySymbol(u"10"_s, type), u"Nazwa: Spółka Żuraw."_s);
  EXPECT_EQ(file.GetForms(0)->GetDataFieldValueBySymbol(u"11"_s, type),
            u"Spółka Żuraw sp. z o.o."_s);
  EXPECT_EQ(file.GetForms(0)->UserCaption, u"Dla Spółka Żuraw"_s);

  // `secret` holds the path and not the content. Both files are written and can be read, so a
  // refusal below cannot come from a missing file.
  const QByteArray secret = Path(u"tajne.txt"_s).toUtf8();
  Write(Path(u"tajne.txt"_s), "TAJNE");
  Write(Path(u"tajne.dtd"_s), "<!ENTITY zew \"TAJNE\">");
  const QByteArray body =
      "<root><form id=\"A\"><data_fields><field symbol=\"1\">[&zew;]</field>"
      "</data_fields></form></root>";
  // Two reasons are told apart. An external entity declared in the file itself is a reference to
  // outside data. Where only an external DTD could define `zew`, that DTD is not loaded and the
  // entity counts as undeclared.
  const QString outside = u"odwołuje się do danych spoza pliku"_s;
  const QString undeclared = u"odwołuje się do nieokreślonej encji"_s;
  const struct {
    QByteArray xml;
    QString message;
  } refused[] = {
      {"<!DOCTYPE root [<!ENTITY zew SYSTEM \"file://" + secret + "\">]>" + body, outside},
      {"<!DOCTYPE root [<!ENTITY % dtd SYSTEM \"file://" + Path(u"tajne.dtd"_s).toUtf8() +
           "\">%dtd;]>" + body,
       outside},
      {"<!DOCTYPE root SYSTEM \"file://" + Path(u"tajne.dtd"_s).toUtf8() + "\">" + body,
       undeclared},
      {"<!DOCTYPE root SYSTEM \"tajne.dtd\"><root><form id=\"A\" name=\"x&zew;y\"/></root>",
       undeclared},
      {"<!DOCTYPE root [<!ENTITY zew SYSTEM \"http://127.0.0.1:9/x\">]>" + body, outside},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Load(c.xml).FormCount(), 0) << c.xml.toStdString();
    EXPECT_TRUE(reader_.LastError().contains(c.message)) << reader_.LastError().toStdString();
  }

  // An inclusion is an element like any other: passed over, never followed.
  TDataFormReadWrite& included = Load(
      "<root xmlns:xi=\"http://www.w3.org/2001/XInclude\"><form id=\"A\"><data_fields>"
      "<field symbol=\"1\">a<xi:include href=\"file://" +
      secret + "\" parse=\"text\"/>b</field></data_fields></form></root>");
  ASSERT_EQ(included.FormCount(), 1) << included.LastError().toStdString();
  // The text before and after the foreign element is joined, and nothing comes from the element
  // itself.
  EXPECT_EQ(included.GetForms(0)->GetDataFieldValueBySymbol(u"1"_s, type), u"ab"_s);

  // Entities that grow at every level: the file is refused.
  QByteArray laughs = "<!DOCTYPE root [<!ENTITY l0 \"ha\">";
  // Each level repeats the one below it ten times, so l11 stands for 10 to the power of 11 copies
  // of "ha", about 200 billion characters, from a file of a few hundred bytes. The parser's limit
  // must stop it, and the refusal comes as an ordinary XML error with a line number.
  for (int level = 1; level < 12; ++level)
    laughs += QByteArray("<!ENTITY l%1 \"").replace("%1", QByteArray::number(level)) +
              QByteArray("&l%1;").replace("%1", QByteArray::number(level - 1)).repeated(10) + "\">";
  laughs += "]><root><form id=\"A\"><data_fields><field>&l11;</field></data_fields></form></root>";
  EXPECT_EQ(Load(laughs).FormCount(), 0);
  EXPECT_TRUE(reader_.LastError().contains(u"nie jest poprawnym plikiem XML: błąd w wierszu"_s))
      << reader_.LastError().toStdString();
}

}  // namespace
}  // namespace blankor::store
