// The exchange file of the electronic-form program: written and read back
// with its summary, its value types and dates, and refused whole when it
// is damaged, too large or asks for entities and outside files.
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

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class ExchangeFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Loads `xml` from a file and answers the reader.
  TDataFormReadWrite& Load(const QByteArray& xml) {
    Write(Path(u"wymiana.ImportDoBLANKOR"_s), xml);
    reader_.LoadFromFile(Path(u"wymiana.ImportDoBLANKOR"_s));
    return reader_;
  }

  QTemporaryDir dir_;
  TDataFormReadWrite reader_;
};

TEST_F(ExchangeFileTest, FormsFieldsAndChildFormsComeBackAsWrittenWithTheirSummary) {
  TDataFormReadWrite file;
  file.DukFormParam.ToSend = 1;
  TDataFormRW& first = file.NewForm(u"F1"_s, 45000.5);
  first.FormSymbol = u"PIT-37"_s;
  first.TxID = u"TX1"_s;
  first.PackID = u"P7"_s;
  first.DigX = u"PIT37(26)"_s;
  first.UserCaption = u"Zeznanie Łukasza & Żanety"_s;
  first.Alias = u"A<1>"_s;
  first.AddField(u"10"_s, u"Spółka \"Ćma\" & syn <sp. j.>"_s, TValueType::vt_Text);
  first.AddField(u"11"_s, u"12.50"_s, TValueType::vt_Currency);
  first.AddField(u"12"_s, QString(), TValueType::vt_Int);
  first.AddField(u"13"_s, u"a &amp; b"_s, TValueType::vt_Text);
  TDataFormRW& child = first.NewChildForm(u"C1"_s, 0);
  child.FormSymbol = u"PIT/O"_s;
  child.AddField(u"1"_s, u"ulga"_s, TValueType::vt_Bool);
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
  EXPECT_EQ(ExchangeDateText(dated.CreationDate()), u"05-03-2024 14:30:00"_s);
  EXPECT_EQ(dated.GetForms(0)->CreationDate, dated.CreationDate());
  EXPECT_EQ(ExchangeDateText(dated.GetForms(1)->CreationDate), u"01-02-2020 00:00:00"_s);
  EXPECT_EQ(dated.GetForms(2)->CreationDate, dated.CreationDate()) << "a date that does not read";

  const platform::TDateTime before = platform::DateTimeToDateTime(QDateTime::currentDateTime());
  TDataFormReadWrite& undated = Load("<root creation_date=\"2024-03-05 14:30:00\"><form/></root>");
  EXPECT_GE(undated.CreationDate(), before - 1.0 / 86400) << "the current moment";
  EXPECT_FALSE(undated.GetForms(0)->ID.isEmpty()) << "a form without an ID gets a GUID";
  EXPECT_EQ(undated.GetForms(0)->ID.size(), 36);
}

TEST_F(ExchangeFileTest, ADamagedOrForeignFileGivesNoFormsAndAMessageNamingIt) {
  const QString path = Path(u"wymiana.ImportDoBLANKOR"_s);
  const qsizetype messagesBefore = ExchangeFileMessages().size();
  const struct {
    QByteArray xml;
    QString message;
  } cases[] = {
      {"<root><form id=\"A\"><data_fields><field>1</field></data_fields></form>",
       u"nie jest poprawnym plikiem XML"_s},
      {"\x00\xff\xfe garbage", u"nie jest poprawnym plikiem XML"_s},
      {"<dane><form id=\"A\"/></dane>", u"nie jest plikiem wymiany danych"_s},
      {"", u"nie jest poprawnym plikiem XML"_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.xml).FormCount(), 0) << c.xml.toStdString();
    EXPECT_TRUE(reader_.LastError().contains(c.message)) << reader_.LastError().toStdString();
    EXPECT_TRUE(reader_.LastError().contains(path));
  }
  EXPECT_GT(ExchangeFileMessages().size(), messagesBefore) << "libxml2's messages are kept";
  EXPECT_EQ(reader_.LoadFromFile(Path(u"brak.ImportDoBLANKOR"_s)), 0);
  EXPECT_TRUE(reader_.LastError().contains(u"brak.ImportDoBLANKOR"_s));

  {
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kMaxExchangeFileSize + 1));
  }
  EXPECT_EQ(reader_.LoadFromFile(path), 0);
  EXPECT_TRUE(reader_.LastError().contains(u"za duży"_s)) << reader_.LastError().toStdString();
}

TEST_F(ExchangeFileTest, EntitiesOfADocumentTypeAndOutsideFilesAreNeverExpanded) {
  const QString secret = Path(u"tajne.txt"_s);
  Write(secret, "TAJNE");
  const QByteArray xml =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE root [\n<!ENTITY wew \"WEWNETRZNA\">\n"
      "<!ENTITY zew SYSTEM \"file://" +
      secret.toUtf8() +
      "\">\n"
      "]>\n<root><form id=\"A\" name=\"x&wew;y\"><data_fields>"
      "<field symbol=\"1\">[&wew;|&zew;|&amp;&#261;]</field>"
      "</data_fields></form></root>";
  TDataFormReadWrite& read = Load(xml);
  ASSERT_EQ(read.FormCount(), 1) << read.LastError().toStdString();
  TValueType type = TValueType::vt_Text;
  EXPECT_EQ(read.GetForms(0)->GetDataFieldValueBySymbol(u"1"_s, type), u"[||&ą]"_s);
  EXPECT_EQ(read.GetForms(0)->UserCaption, u"xy"_s);

  // Entities that grow at every level: the file is refused.
  QByteArray laughs = "<!DOCTYPE root [<!ENTITY l0 \"ha\">";
  for (int level = 1; level < 12; ++level)
    laughs += QByteArray("<!ENTITY l%1 \"").replace("%1", QByteArray::number(level)) +
              QByteArray("&l%1;").replace("%1", QByteArray::number(level - 1)).repeated(10) + "\">";
  laughs += "]><root><form id=\"A\"><data_fields><field>&l11;</field></data_fields></form></root>";
  EXPECT_EQ(Load(laughs).FormCount(), 0);
  EXPECT_FALSE(reader_.LastError().isEmpty());
}

}  // namespace
}  // namespace blankor::store
