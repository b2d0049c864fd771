#include "store/record_reader.h"

#include <gtest/gtest.h>

#include "platform/date_time_text.h"
#include "store/read_only_ini_database.h"
#include "store_fixture.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

const QString kTable = u"D_PIT-37.dta"_s;

class RecordReaderTest : public test::StoreTest {
 protected:
  // Every key asked for, in each of the reads, with fallbacks a read of the
  // key would not give; a whole record's kept copy reads alike.
  static void ExpectReadsAsTheDataBase(core::IIniDataBase& db, const QString& table,
                                       const QString& section) {
    const platform::TFormatSettings settings = db.GetFormatSettings();
    const TRecordReader record(db, table, section, settings);
    ExpectReads(record, db, table, section);
    if (record.Whole())
      ExpectReads(TRecordReader(record.Kept(), settings), db, table, section);
  }
  static void ExpectReads(const TRecordReader& record, core::IIniDataBase& db, const QString& table,
                          const QString& section) {
    for (const QString& key :
         {u"Symbol"_s, u"SYMBOL"_s, u"DateSep"_s, u"DecSep"_s, u"ThSep"_s, u"Flag"_s, u"Zero"_s,
          u"Junk"_s, u"DateCreate"_s, u"BadDate"_s, u"Data"_s, u"ŁÓDŹ"_s, u"NoValue"_s,
          u"Pending"_s, u"Missing"_s, u"Flag=1"_s, u"kelvin"_s, u"Long"_s}) {
      const std::string where = (section + u'/' + key).toStdString();
      const QString expected = db.ReadString(table, section, key, u"brak"_s);
      EXPECT_EQ(record.String(key, u"brak"_s), expected) << where;
      for (const QString& likely : {expected, u"PIT"_s})
        EXPECT_EQ(record.String(key, u"brak"_s, likely), expected) << where;
      EXPECT_EQ(record.Char(key, u'#'), db.ReadChar(table, section, key, u'#')) << where;
      EXPECT_EQ(record.Char(key, QChar()), db.ReadChar(table, section, key, QChar())) << where;
      for (const bool fallback : {false, true})
        EXPECT_EQ(record.Bool(key, fallback), db.ReadBool(table, section, key, fallback)) << where;
      EXPECT_EQ(record.DateTime(key, 7.5), db.ReadDateTime(table, section, key, 7.5)) << where;
    }
  }
};

// The last of repeated names, names in any letter case, a name that starts
// with a non-ASCII letter looked for by one of its size, a long value,
// changes not yet on disk, an erased record and a missing one.
TEST_F(RecordReaderTest, EveryKeyReadsAsTheDataBaseReadsIt) {
  const QString created = platform::DateTimeToStr(46007.25, Open()->GetFormatSettings());
  Store(kTable, (u"[Doc_A]\r\nSymbol=PIT\r\nsymbol=PIT-37\r\nDateSep=\".\"\r\nDecSep=,\r\n"
                 u"ThSep=\r\nFlag=1\r\nZero=0\r\nJunk=x\r\nDateCreate="_s +
                 created +
                 u"\r\nBadDate=32.13.2026\r\nData=a=b=c\r\nłódź=tak\r\nNoValue\r\n"
                 u"\u212Aelvin=K\r\nLong="_s +
                 QString(70'000, u'x') +
                 u"\r\n"
                 u"[Doc_B]\r\nSymbol=VAT-7\r\nFlag=7\r\n"_s)
                    .toUtf8());
  const IntfPtr<core::TINIDataBase> db = Open();
  ASSERT_EQ(db->ReadString(kTable, u"Doc_A"_s, u"DateCreate"_s, {}), created);
  db->WriteString(kTable, u"Doc_A"_s, u"Pending"_s, u"w pamięci"_s);
  db->DeleteKey(kTable, u"Doc_A"_s, u"Junk"_s);
  db->WriteString(kTable, u"Doc_B"_s, u"Flag"_s, u"0"_s);
  for (const QString& section : {u"Doc_A"_s, u"Doc_B"_s, u"Doc_C"_s})
    ExpectReadsAsTheDataBase(*db, kTable, section);
  db->EraseSection(kTable, u"Doc_B"_s);
  ExpectReadsAsTheDataBase(*db, kTable, u"Doc_B"_s);
}

// Several files under one name: a key comes from the first file holding it.
TEST_F(RecordReaderTest, AKeyOfSeveralFilesComesFromTheFirstThatHoldsIt) {
  Store(u"a.dta"_s, "[Doc_A]\r\nFlag=1\r\n");
  Store(u"b.dta"_s, "[Doc_A]\r\nFlag=0\r\nSymbol=PIT\r\n");
  const IntfPtr<TIniDataBaseForReadOnly> db(core::New<TIniDataBaseForReadOnly>());
  const QString table = Path(u"a.dta"_s) + u'\n' + Path(u"b.dta"_s);
  ExpectReadsAsTheDataBase(*db, table, u"Doc_A"_s);
  const platform::TFormatSettings settings = db->GetFormatSettings();
  EXPECT_TRUE(TRecordReader(*db, table, u"Doc_A"_s, settings).Bool(u"Flag"_s, false));
}

// A kept record shares its table's text: changes of the table after it was
// kept, in place (a value of the same size) or by a reload, leave it as it was.
TEST_F(RecordReaderTest, AKeptRecordReadsAsItStoodWhenKept) {
  Store(kTable, "[Doc_A]\r\nFlag=1\r\nSymbol=PIT\r\n");
  const IntfPtr<core::TINIDataBase> db = Open();
  const platform::TFormatSettings settings = db->GetFormatSettings();
  db->WriteString(kTable, u"Doc_A"_s, u"Pending"_s, u"tak"_s);
  const core::TFastStringList kept = TRecordReader(*db, kTable, u"Doc_A"_s, settings).Kept();
  db->WriteString(kTable, u"Doc_A"_s, u"Flag"_s, u"0"_s);
  db->WriteString(kTable, u"Doc_A"_s, u"Pending"_s, u"nie"_s);
  ASSERT_TRUE(db->UpdateFiles());
  Store(kTable, "[Doc_A]\r\nFlag=7\r\n");
  db->Refresh(true);
  ASSERT_EQ(db->ReadString(kTable, u"Doc_A"_s, u"Flag"_s, {}), u"7"_s);
  const TRecordReader record(kept, settings);
  EXPECT_EQ(record.String(u"Flag"_s), u"1"_s);
  EXPECT_EQ(record.String(u"Pending"_s), u"tak"_s);
  EXPECT_EQ(record.String(u"Symbol"_s), u"PIT"_s);
}

}  // namespace
}  // namespace blankor::store
