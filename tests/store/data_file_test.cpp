/*
 * Checks how a form's table of documents is loaded, saved, merged with the saves of others and
 * kept from loss when damaged, and which index rows a save leaves. A typical test writes through
 * one data file, changes the disk through a second one, a database or plain bytes, and judges a
 * freshly opened file. Scopes matter: a data file saves its pending changes when its last
 * reference goes, so a closing brace can write. Where a refusal is expected, a fragment of its
 * Polish message tells which one was raised.
 */
#include "store/data_file.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>

#include "core/objects/string_list_intf.h"
#include "core/text/packed_text.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/shared_file.h"
#include "store/data_file_index.h"
#include "store/record_check.h"
#include "store_fixture.h"
#include "support/full_disk.h"
#include "support/line_break_values.h"
#include "support/string_list_lines.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using test::StoreTest;
using testing::HasSubstr;

// A form's table is named "D_", the symbol, ".dta"; this is the one OpenFile uses when no symbol
// is given.
const QString kTable = u"D_PIT-37.dta"_s;

// Several data files may be open on one table at once, each with a database of its own from
// Open(). That is how the tests play a second program.
IntfPtr<TPelvor_DataFile> OpenFile(const IntfPtr<core::TINIDataBase>& db,
                                   const QString& id = u"PIT-37"_s) {
  return IntfPtr<TPelvor_DataFile>(core::New<TPelvor_DataFile>(nullptr, id, QString(), db));
}

// Returns the document before anything is posted, so a caller can set more on it first. Its form
// is the ID the file reports, and its caption "Zeznanie <ID>" is what later checks look for in the
// index and in error texts.
IntfPtr<IPelvor_DataDoc> AddDoc(IPelvor_DataFile& file, const QString& id, const QString& data) {
  IntfPtr<IPelvor_DataDoc> doc = file.NewDataDoc(id, file.GetID());
  doc->SetData(data);
  doc->SetUserCaption(u"Zeznanie "_s + id);
  return doc;
}

// Document ID -> name, as the index lists them.
QMap<QString, QString> Listed(const IntfPtr<IStringList>& list) {
  // The map sorts by ID, so the order of the index is lost here; tests that care about order read
  // the section's lines instead.
  QMap<QString, QString> listed;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const OwnedBSTR line(list->GetStrings(i));
    const QString text = QString::fromUtf16(line.data(), line.size());
    // Splits at the first "=" and keeps the rest whole: "D=a=b" gives the ID "D" and the name
    // "a=b". Names that contain "=" depend on this.
    listed.insert(text.section(u'=', 0, 0), text.section(u'=', 1));
  }
  return listed;
}

QStringList SectionLines(core::IIniDataBase& db, const QString& table, const QString& section) {
  platform::TStringList lines;
  db.ReadSectionValues(table, section, lines);
  return blankor::test::LinesOf(lines);
}

TEST(DocumentCheckValue, IsTheReversedRegisterOfTheAnsiBytes) {
  EXPECT_EQ(DocumentCheckValue({}, {}, u"abc"), u"D3EBBDAC"_s);
  // The three arguments count as one text joined in order, so a, b and c give the value of abc.
  EXPECT_EQ(DocumentCheckValue(u"a", u"b", u"c"), DocumentCheckValue({}, {}, u"abc"));
  // These two would be equal if turning the text into bytes dropped the letter's accent.
  EXPECT_NE(DocumentCheckValue({}, {}, u"ą"), DocumentCheckValue({}, {}, u"a"));
}

TEST(FormSymbol, OnlySymbolsThatStayInsideTheFolderNameATable) {
  for (const QString& bad :
       {u"../PIT"_s, u".."_s, u"a/b"_s, u"a\\b"_s, u"PIT\n37"_s, u"PIT\u0000"_s, u"x..y"_s,
        u"PIT=37"_s, u"[PIT"_s, u";PIT"_s, u"PIT "_s})
    EXPECT_FALSE(IsSafeFormSymbol(bad)) << bad.toStdString();
  // Single dots, parentheses and Polish letters are allowed, so the rule must not shrink to plain
  // ASCII letters and digits.
  for (const QString& good : {u"PIT-37"_s, u"VAT-7(22)"_s, u"ZAP-3.1"_s, u"ŻÓŁW"_s})
    EXPECT_TRUE(IsSafeFormSymbol(good)) << good.toStdString();
}

class DataFileTest : public StoreTest {
 protected:
  // D1, D2 and D3 saved, each holding its ID.
  void SaveThreeDocuments() {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    for (const QString& id : {u"D1"_s, u"D2"_s, u"D3"_s})
      AddDoc(*file, id, id);
    file->Post(false);
  }
};

TEST_F(DataFileTest, AFormSymbolThatLeavesTheFolderIsRefusedBeforeAnyFileIsNamed) {
  const IntfPtr<core::TINIDataBase> db = Open();
  try {
    // Opening alone has to raise the refusal; no Post is involved.
    OpenFile(db, u"../../Wynik"_s);
    FAIL() << "an unsafe symbol opened a table";
  } catch (const platform::Exception& e) {
    EXPECT_THAT(e.Message().toStdString(), HasSubstr("Nieprawidłowy symbol formularza"));
  }
  EXPECT_FALSE(QDir(Dir() + u"../.."_s).exists(u"D_"_s));
}

// A symbol whose data file, with the files made beside it, the file system
// could not name is refused before anything is written: as the symbol of a
// data file and as a document's form. Its bytes count, not its letters.
TEST_F(DataFileTest, ASymbolTooLongToNameItsDataFileIsRefusedBeforeAnythingIsWritten) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s);
    file->Post(false);
  }
  // The list of names and the table's bytes together show that a refused save left nothing behind,
  // neither a changed table nor a new file beside it.
  const QStringList before = QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  const QByteArray stored = Bytes(kTable);
  // With "D_" and ".dta", 240 letters make a name of 246 bytes; a copy set aside as ".uszkodzony"
  // would need 257, past the usual limit of 255. "Ż" takes two bytes in UTF-8, so 120 of them
  // weigh as much as 240 letters x. 200 letters leave room for both names.
  const struct {
    QString symbol;
    bool fits;
  } cases[] = {{QString(300, u'x'), false},
               {QString(240, u'x'), false},
               {QString(120, u'Ż'), false},
               {QString(200, u'x'), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol.size());
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    file->NewDataDoc(u"N1"_s, c.symbol)->SetData(u"2"_s);
    // The fitting case has to stay last: its save changes the table and adds files, after which
    // `stored` and `before` would no longer describe the folder.
    if (c.fits) {
      EXPECT_NO_THROW(file->Post(false));
      EXPECT_NO_THROW(OpenFile(Open(), c.symbol));
      continue;
    }
    // The symbol reaches the store by two ways, as the form of a document being posted and as the
    // symbol of a table being opened, and both have to refuse it.
    for (const auto& open : {std::function<void()>([&] { file->Post(false); }),
                             std::function<void()>([&] { OpenFile(Open(), c.symbol); })}) {
      try {
        open();
        ADD_FAILURE() << "a symbol of " << c.symbol.size() << " letters was taken";
      } catch (const platform::Exception& e) {
        EXPECT_THAT(e.Message().toStdString(), HasSubstr("symbol jest za długi"));
      }
    }
    EXPECT_EQ(Bytes(kTable), stored);
    EXPECT_EQ(QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Takes the refused document out again; otherwise the release of `file` at the end of this
    // pass would try to save it.
    file->RemoveDataDoc(file->DataDocByID(u"N1"_s).get());
  }
}

// A store folder that cannot be written says so when a save takes the
// table's lock, and not that something holds the table.
TEST_F(DataFileTest, ASaveIntoAReadOnlyFolderSaysSo) {
  // The first function prepares the store while the folder can still be written, the second runs
  // once it is read-only and returns what went wrong. No value at all means that such a folder
  // could not be set up here, and the test is skipped.
  const std::optional<QString> failure = blankor::test::OnReadOnlyDisk(
      [](const QString& dir) {
        const IntfPtr<TPelvor_DataFile> file = OpenFile(test::OpenDataBase(dir + u"/Dane/"_s));
        AddDoc(*file, u"D1"_s, u"1"_s);
        file->Post(false);
      },
      [](const QString& dir) -> QString {
        QStringList wrong;
        // The first step made a table for PIT-37 but none for VAT-7, so this covers saving over an
        // existing table as well as making a new one.
        for (const QString& form : {u"PIT-37"_s, u"VAT-7"_s}) {
          const IntfPtr<TPelvor_DataFile> file =
              OpenFile(test::OpenDataBase(dir + u"/Dane/"_s), form);
          AddDoc(*file, u"D2"_s + form, u"2"_s);
          try {
            file->Post(false);
            wrong.append(form + u" saved"_s);
          } catch (const platform::Exception& e) {
            // The message must name the read-only folder and must not speak of a lock; either miss
            // adds the form and its message to `wrong`, and an empty result means that both forms
            // answered correctly.
            if (!e.Message().contains(u"jest tylko do odczytu"_s) ||
                e.Message().contains(u"zablokowany"_s))
              wrong.append(form + u": "_s + e.Message());
          }
        }
        return wrong.join(u"; "_s);
      });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a read-only filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

TEST_F(DataFileTest, EveryPropertyOfASavedDocumentLoadsAgain) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    file->SetTitle(u"Zeznanie roczne"_s);
    IntfPtr<IPelvor_DataDoc> doc = AddDoc(*file, u"D1"_s, u"#DataVersion=1\r\nP1=V=12,50"_s);
    doc->SetNotes(u"uwagi\r\ndruga linia"_s);
    doc->SetParentDataDocsID(u"P1;P2"_s);
    doc->SetChildDataDocsID(u"C1"_s);
    // Given out of order on purpose: areas are kept sorted, so this reads back as "F1,F2".
    doc->SetDataAreaID(u"F2,F1"_s);
    doc->SetAlias(u"Z-1"_s);
    doc->SetDateSeparator(u'.');
    doc->SetDateFormat(u"dd.MM.yyyy"_s);
    doc->SetDecimalSeparator(u',');
    doc->SetUpperCaseOutputText(true);
    doc->SetFontName(u"Courier New"_s);
    doc->SetFontStyles(TFontStyle::fsBold | TFontStyle::fsStrikeOut);
    doc->SetFontColor(0x80FF0010);
    doc->SetAlwaysNullVisibleInCurrencyResult(true);
    doc->SetUseThousandSeparator(false);
    doc->SetTerminatesAmountWithoutDecimal(true);
    doc->SetDataEx(u"Druk"_s, u"ustawienia\r\nwydruku"_s);
    doc->HiddenInfoIDs()->Add(u"E7"_s);
    EXPECT_TRUE(file->Post(false));
  }
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  ASSERT_EQ(file->DataDocCount(), 1);
  EXPECT_TRUE(file->DataOK());
  EXPECT_EQ(file->GetTitle(), u"Zeznanie roczne"_s);
  EXPECT_NE(file->GetDateCreate(), 0);
  const IntfPtr<IPelvor_DataDoc> doc = file->DataDocByID(u"D1"_s);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->LastError(), TDataDocError::dderr_none);
  EXPECT_EQ(doc->GetData(), u"#DataVersion=1\r\nP1=V=12,50"_s);
  EXPECT_EQ(doc->GetNotes(), u"uwagi\r\ndruga linia"_s);
  EXPECT_EQ(doc->GetUserCaption(), u"Zeznanie D1"_s);
  EXPECT_EQ(doc->GetParentDataDocsID(), u"P1;P2"_s);
  EXPECT_EQ(doc->GetChildDataDocsID(), u"C1"_s);
  EXPECT_EQ(doc->GetDataAreaID(), u"F1,F2"_s);
  EXPECT_EQ(doc->GetAlias(), u"Z-1"_s);
  EXPECT_EQ(doc->GetDateSeparator(), u'.');
  EXPECT_EQ(doc->GetDateFormat(), u"dd.MM.yyyy"_s);
  EXPECT_EQ(doc->GetDecimalSeparator(), u',');
  // Not set above, like the null display for numbers further down. Such a setting must load as its
  // default and not take the value of the similar one that was set.
  EXPECT_TRUE(doc->GetThousandSeparator().isNull());
  EXPECT_TRUE(doc->GetUpperCaseOutputText());
  EXPECT_EQ(doc->GetFontName(), u"Courier New"_s);
  EXPECT_EQ(doc->GetFontStyles(), TFontStyle::fsBold | TFontStyle::fsStrikeOut);
  EXPECT_EQ(doc->GetFontColor(), 0x80FF0010u);
  EXPECT_TRUE(doc->GetAlwaysNullVisibleInCurrencyResult());
  EXPECT_FALSE(doc->GetAlwaysNullVisibleInNumbersResult());
  EXPECT_FALSE(doc->GetUseThousandSeparator());
  EXPECT_TRUE(doc->GetTerminatesAmountWithoutDecimal());
  EXPECT_EQ(doc->GetDataEx(u"Druk"_s), u"ustawienia\r\nwydruku"_s);
  EXPECT_TRUE(doc->HiddenInfoIDs()->IsID(u"e7"_s));
  // Nothing set the two dates, so values other than 0 show that saving filled them in.
  EXPECT_NE(doc->GetDateCreate(), 0);
  EXPECT_NE(doc->GetDateModify(), 0);
  // Reading back all these properties must not count as a change, or closing a file that was
  // merely looked at would write it.
  EXPECT_FALSE(file->Changed());
}

TEST_F(DataFileTest, SavingWritesTheDocumentIndex) {
  const IntfPtr<core::TINIDataBase> db = Open();
  const IntfPtr<TPelvor_DataFile> file = OpenFile(db);
  file->SetTitle(u"PIT roczny"_s);
  AddDoc(*file, u"D1"_s, u"a"_s)->SetParentDataDocsID(u"P"_s);
  AddDoc(*file, u"D2"_s, u"b"_s)->SetDataAreaID(u"F1"_s);
  file->Post(false);
  const QString index = kDataFileIndexTable;
  EXPECT_EQ(SectionLines(*db, index, u"Symbols"_s), (QStringList{u"D1=PIT-37"_s, u"D2=PIT-37"_s}));
  EXPECT_EQ(SectionLines(*db, index, u"Names"_s),
            (QStringList{u"D1=Zeznanie D1"_s, u"D2=Zeznanie D2"_s}));
  // A document without an area still gets a row, with an empty value, whereas Parents has rows
  // just for documents that have a parent.
  EXPECT_EQ(SectionLines(*db, index, u"DataAreas"_s), (QStringList{u"D1="_s, u"D2=F1"_s}));
  EXPECT_EQ(SectionLines(*db, index, u"Parents"_s), QStringList{u"D1=1"_s});
  // ShortNames is keyed by the form and DocIndex by the table's file name, so two documents of one
  // form share a single row in each.
  EXPECT_EQ(SectionLines(*db, index, u"ShortNames"_s), QStringList{u"PIT-37=PIT roczny"_s});
  EXPECT_EQ(SectionLines(*db, index, u"DocIndex"_s), QStringList{u"D_PIT-37.dta=PIT-37"_s});
  // Only the number of rows is compared, because the dates come from the clock.
  EXPECT_EQ(SectionLines(*db, index, u"CreationDates"_s).size(), 2);
}

TEST_F(DataFileTest, PostWritesOnlyWhatChangedUnlessImporting) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // Having nothing to write counts as success, so the result does not tell whether the table was
    // touched.
    EXPECT_TRUE(file->Post(false));
  }
  EXPECT_FALSE(QFile::exists(Path(kTable))) << "an unchanged file writes nothing";
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // Import mode writes the table even though no document or title was set, which the stored ID
    // read below proves.
    file->SetImportMode(true);
    EXPECT_TRUE(file->Post(false));
  }
  const IntfPtr<core::TINIDataBase> db = Open();
  EXPECT_EQ(db->ReadString(kTable, u"Params"_s, u"ID"_s, {}), u"PIT-37"_s);
}

TEST_F(DataFileTest, ACreationDateStaysAndTheCheckFollowsTheDatesWritten) {
  // Taken after Post, since the save is what gives the document its creation date.
  const platform::TDateTime firstCreate = [&] {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"pierwsze"_s);
    file->Post(false);
    return file->GetDataDocs(0)->GetDateCreate();
  }();
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    file->GetDataDocs(0)->SetData(u"drugie"_s);
    // The argument of Post decides whose dates are written. With false this 45000 is ignored and
    // the date of the first save stays; with true, in the next block, 45000.5 and 45001.25 go to
    // disk as set.
    file->GetDataDocs(0)->SetDateCreate(45000);
    file->Post(false);
  }
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    EXPECT_EQ(file->GetDataDocs(0)->GetDateCreate(), firstCreate);
    // The check value covers the dates. It passes here only if it was computed from the date
    // really written and not from the 45000 set on the document.
    EXPECT_EQ(file->GetDataDocs(0)->LastError(), TDataDocError::dderr_none);
    // Half and quarter days are whole hours, 12:00 and 6:00, so the dates come back exactly
    // although the table keeps them as text.
    file->GetDataDocs(0)->SetDateCreate(45000.5);
    file->GetDataDocs(0)->SetDateModify(45001.25);
    file->Post(true);
  }
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  EXPECT_EQ(file->GetDataDocs(0)->GetDateCreate(), 45000.5);
  EXPECT_EQ(file->GetDataDocs(0)->GetDateModify(), 45001.25);
  EXPECT_EQ(file->GetDataDocs(0)->LastError(), TDataDocError::dderr_none);
}

TEST_F(DataFileTest, EmptyDataWithoutACheckValueIsSound) {
  // The record has neither Data nor SK. A missing check value is an error only where there are
  // data to check, as the case "SK removed" below shows.
  Store(kTable, "[DocList]\r\nD1=PIT-37\r\n\r\n[Doc_D1]\r\nSymbol=PIT-37\r\nID=D1\r\n\r\n");
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  EXPECT_TRUE(file->DataOK());
  EXPECT_EQ(file->GetDataDocs(0)->LastError(), TDataDocError::dderr_none);
}

// A record whose ID key is missing or names another document keeps the ID
// of its line, so that a save of another document leaves the list as it is.
TEST_F(DataFileTest, ARecordIsTheDocumentOfItsLineWhateverItsIDKeySays) {
  Store(kTable,
        "[DocList]\r\nD1=PIT-37\r\nD2=PIT-37\r\n\r\n[Doc_D1]\r\nSymbol=PIT-37\r\n\r\n"
        "[Doc_D2]\r\nSymbol=PIT-37\r\nID=D1\r\n\r\n");
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    ASSERT_EQ(file->DataDocCount(), 2);
    // The ID comes from the [DocList] line. If the ID key decided, the second record would be a
    // second D1, and D2 would lose its line at the next save.
    EXPECT_EQ(file->GetDataDocs(0)->GetID(), u"D1"_s);
    EXPECT_EQ(file->GetDataDocs(1)->GetID(), u"D2"_s);
    AddDoc(*file, u"D3"_s, u"3"_s);
    file->Post(false);
  }
  EXPECT_EQ(SectionLines(*Open(), kTable, u"DocList"_s),
            (QStringList{u"D1=PIT-37"_s, u"D2=PIT-37"_s, u"D3=PIT-37"_s}));
}

struct Damage {
  const char* what;
  QString key;
  QString value;  // empty: the key is removed
  TDataDocError expected;
};

// Each case starts from a sound table, changes one key of D1 and expects one error code.
class DamagedRecordTest : public DataFileTest, public testing::WithParamInterface<Damage> {};

// A damaged record is reported, and saves of its neighbours leave its lines
// on disk exactly as they were.
TEST_P(DamagedRecordTest, IsReportedAndLeftAsItIsByASaveOfOtherRecords) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // The extra block gives D1 a DataEx_Druk key, which one of the cases overwrites.
    AddDoc(*file, u"D1"_s, u"#DataVersion=1\r\nP1=V=100"_s)->SetDataEx(u"Druk"_s, u"A4"_s);
    AddDoc(*file, u"D2"_s, u"#DataVersion=1\r\nP1=V=200"_s);
    file->Post(false);
  }
  {
    const IntfPtr<core::TINIDataBase> db = Open();
    if (GetParam().value.isEmpty())
      db->DeleteKey(kTable, u"Doc_D1"_s, GetParam().key);
    else
      db->WriteString(kTable, u"Doc_D1"_s, GetParam().key, GetParam().value);
    ASSERT_TRUE(db->UpdateFiles());
  }
  // Read back after the damage, so the later comparison is with the damaged lines and not with
  // those that the first save wrote.
  const QStringList damagedLines = SectionLines(*Open(), kTable, u"Doc_D1"_s);
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // One bad record is enough to make the whole file report trouble, while D2 beside it stays
    // free of errors.
    EXPECT_FALSE(file->DataOK());
    EXPECT_EQ(file->DataDocByID(u"D1"_s)->LastError(), GetParam().expected);
    EXPECT_EQ(file->DataDocByID(u"D2"_s)->LastError(), TDataDocError::dderr_none);
    EXPECT_THAT(file->GetErrors().toStdString(), HasSubstr("Zeznanie D1 (D1)"));
    // A changed neighbour and a new document together make the save rewrite the table around the
    // damaged record.
    file->DataDocByID(u"D2"_s)->SetData(u"#DataVersion=1\r\nP1=V=300"_s);
    AddDoc(*file, u"D3"_s, u"nowy"_s);
    file->Post(false);
  }
  EXPECT_EQ(SectionLines(*Open(), kTable, u"Doc_D1"_s), damagedLines);
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  EXPECT_EQ(file->DataDocByID(u"D1"_s)->LastError(), GetParam().expected);
  EXPECT_EQ(file->DataDocByID(u"D2"_s)->GetData(), u"#DataVersion=1\r\nP1=V=300"_s);
  EXPECT_EQ(file->DataDocCount(), 3);
}

// The data of the second case are properly packed, so they unpack and only the check value gives
// them away: dderr_SKError. Text that does not unpack is dderr_DataError, for the main data and
// for an extra block alike. A changed date fails the check as well, because the check value covers
// the dates.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecordTest,
    testing::Values(Damage{"SK removed", u"SK"_s, QString(), TDataDocError::dderr_SKError},
                    Damage{"data of another record", u"Data"_s,
                           QString::fromLatin1(core::PackText(u"#DataVersion=1\r\nP1=V=999")),
                           TDataDocError::dderr_SKError},
                    Damage{"data not packed", u"Data"_s, u"to nie jest spakowany tekst"_s,
                           TDataDocError::dderr_DataError},
                    Damage{"extra block not packed", u"DataEx_Druk"_s, u"nie spakowany!"_s,
                           TDataDocError::dderr_DataError},
                    Damage{"date changed", u"DateModify"_s, u"01-01-2001 10:00:00"_s,
                           TDataDocError::dderr_SKError}),
    [](const testing::TestParamInfo<Damage>& info) {
      QString name = QString::fromLatin1(info.param.what);
      // googletest allows only letters, digits and underscores in the name of a case, so the
      // blanks have to go.
      return name.replace(u' ', u'_').toStdString();
    });

TEST_F(DataFileTest, ADamagedRecordSavedWithoutItsDatesGoesOnFailingItsCheck) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"dane"_s);
    file->Post(false);
  }
  {
    const IntfPtr<core::TINIDataBase> db = Open();
    // Stands in for the stored check value, so the data themselves stay readable and only their
    // check fails.
    db->WriteString(kTable, u"Doc_D1"_s, u"SK"_s, u"0"_s);
    ASSERT_TRUE(db->UpdateFiles());
  }
  const QString created = Open()->ReadString(kTable, u"Doc_D1"_s, u"DateCreate"_s, {});
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    file->GetDataDocs(0)->SetUserCaption(u"poprawiony"_s);
    file->Post(false);
  }
  const IntfPtr<core::TINIDataBase> db = Open();
  // The changed caption is saved but the check value is not computed anew. A fresh value would
  // make the damaged record pass as sound at the next load.
  EXPECT_EQ(db->ReadString(kTable, u"Doc_D1"_s, u"SK"_s, {}), u"0"_s);
  EXPECT_EQ(db->ReadString(kTable, u"Doc_D1"_s, u"DateCreate"_s, {}), created);
  EXPECT_EQ(OpenFile(db)->GetDataDocs(0)->LastError(), TDataDocError::dderr_SKError);
}

TEST_F(DataFileTest, AnOlderDataSectionLoadsAndGivesWayToThePackedKeyOnSave) {
  // The record has no Data key; its data stand as plain lines in a section of their own,
  // [Data_D1], and are read from there.
  Store(kTable,
        "[DocList]\r\nD1=PIT-37\r\n\r\n[Doc_D1]\r\nSymbol=PIT-37\r\nID=D1\r\nSK=X\r\n\r\n"
        "[Data_D1]\r\n#DataVersion=1\r\nP1=V=5\r\n\r\n");
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    EXPECT_EQ(file->GetDataDocs(0)->GetData(), u"#DataVersion=1\r\nP1=V=5"_s);
    file->GetDataDocs(0)->SetUserCaption(u"stary"_s);
    file->Post(true);
  }
  const IntfPtr<core::TINIDataBase> db = Open();
  // The old section has to go once the packed key holds the data, or the table would carry two
  // copies that could drift apart.
  EXPECT_FALSE(db->SectionExists(kTable, u"Data_D1"_s));
  QString data;
  ASSERT_TRUE(core::UnpackText(db->ReadString(kTable, u"Doc_D1"_s, u"Data"_s, {}), data));
  EXPECT_EQ(data, u"#DataVersion=1\r\nP1=V=5"_s);
}

TEST_F(DataFileTest, MovingADocumentIsSavedAndKeepsDocumentsOthersAdded) {
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  AddDoc(*file, u"D1"_s, u"1"_s);
  AddDoc(*file, u"D2"_s, u"2"_s);
  file->Post(false);
  {
    // A second file adds D3 while `file` knows only D1 and D2, so the save below meets a document
    // it never loaded.
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    AddDoc(*other, u"D3"_s, u"3"_s);
    other->Post(false);
  }
  // Moves D2 to the front. This file's own order comes first in the saved list and the unknown D3
  // follows: D2, D1, D3.
  file->MoveTo(file->GetDataDocs(1).get(), 0);
  EXPECT_TRUE(file->Changed());
  file->Post(false);
  EXPECT_EQ(SectionLines(*Open(), kTable, u"DocList"_s),
            (QStringList{u"D2=PIT-37"_s, u"D1=PIT-37"_s, u"D3=PIT-37"_s}));
}

TEST_F(DataFileTest, RemovingADocumentTakesItsRecordAndIndexRowsFromDisk) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s)->SetDataAreaID(u"F1"_s);
    AddDoc(*file, u"D2"_s, u"2"_s);
    file->Post(false);
    // This reference keeps the document alive after it leaves the file, so that the second removal
    // can be given a valid pointer.
    IntfPtr<IPelvor_DataDoc> gone = file->DataDocByID(u"D1"_s);
    // The result is the position the document had, and -1 once the file no longer holds it.
    EXPECT_EQ(file->RemoveDataDoc(gone.get()), 0);
    EXPECT_EQ(file->RemoveDataDoc(gone.get()), -1);
  }
  const IntfPtr<core::TINIDataBase> db = Open();
  EXPECT_EQ(SectionLines(*db, kTable, u"DocList"_s), QStringList{u"D2=PIT-37"_s});
  EXPECT_FALSE(db->SectionExists(kTable, u"Doc_D1"_s));
  EXPECT_FALSE(db->ValueExists(kDataFileIndexTable, u"Symbols"_s, u"D1"_s));
  EXPECT_FALSE(db->ValueExists(kDataFileIndexTable, u"Names"_s, u"D1"_s));
  // A removal clears the rows in Symbols and Names but leaves the one in DataAreas.
  EXPECT_TRUE(db->ValueExists(kDataFileIndexTable, u"DataAreas"_s, u"D1"_s));
}

// The lookup by ID answers as a search of the documents in order would:
// the exact ID, after loads, moves and removals, the first of two sharing one.
TEST_F(DataFileTest, ADocumentIsFoundByItsExactIDWhateverHappenedToTheTable) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s);
    // A lower-case ID, so that asking for "D2" must find nothing: the lookup compares letters
    // exactly, although sections of the table ignore case.
    AddDoc(*file, u"d2"_s, u"2"_s);
    file->Post(false);
  }
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  auto dataOf = [&](const QString& id) {
    const IntfPtr<IPelvor_DataDoc> doc = file->DataDocByID(id);
    return doc ? doc->GetData().toStdString() : std::string("-");
  };
  // Both documents have the ID "T". The references outlive their removal from the file, since
  // later steps pass these same pointers.
  const IntfPtr<IPelvor_DataDoc> first = AddDoc(*file, u"T"_s, u"pierwszy"_s);
  const IntfPtr<IPelvor_DataDoc> second = AddDoc(*file, u"T"_s, u"drugi"_s);
  std::vector<IntfPtr<IPelvor_DataDoc>> u, v;
  for (const char16_t* data : {u"u1", u"u2", u"u3"})
    u.push_back(AddDoc(*file, u"U"_s, QString::fromUtf16(data)));
  for (const char16_t* data : {u"v1", u"v2"})
    v.push_back(AddDoc(*file, u"V"_s, QString::fromUtf16(data)));
  // The steps run in order on one file, and each starts from what the one before left. A new step
  // belongs where its starting state fits.
  const struct {
    const char* step;
    std::function<void()> change;
    std::vector<std::pair<QString, std::string>> found;
  } steps[] = {
      {"loaded and added",
       [] {},
       {{u"D1"_s, "1"}, {u"d1"_s, "-"}, {u"d2"_s, "2"}, {u"D2"_s, "-"}, {u"T"_s, "pierwszy"}}},
      {"the second of two moved first",
       [&] { file->MoveTo(second.get(), 0); },
       {{u"T"_s, "drugi"}}},
      {"the second removed", [&] { file->RemoveDataDoc(second.get()); }, {{u"T"_s, "pierwszy"}}},
      {"the first removed too", [&] { file->RemoveDataDoc(first.get()); }, {{u"T"_s, "-"}}},
      {"two of three sharing one taken out at once",
       [&] {
         // The pointers are given against the order of the list, and the entry that stays, u2,
         // stood between the two taken out.
         file->TakeOutDataDocs({u[2].get(), u[0].get()});
       },
       {{u"U"_s, "u2"}, {u"V"_s, "v1"}}},
      {"both of two sharing one taken out at once",
       [&] {
         // Taking out both holders of "V" must leave no entry for that ID, while "U" still finds
         // u2.
         file->TakeOutDataDocs({v[0].get(), v[1].get()});
       },
       {{u"V"_s, "-"}, {u"U"_s, "u2"}}},
      {"one made again after both went", [&] { AddDoc(*file, u"V"_s, u"v3"_s); }, {{u"V"_s, "v3"}}},
      {"a document removed, another loaded",
       [&] {
         // The removal is followed by a reload: D1 must not return with it, and d2 must still be
         // found in the refreshed list.
         file->RemoveDataDoc(file->DataDocByID(u"D1"_s).get());
         file->Refresh();
       },
       {{u"D1"_s, "-"}, {u"d2"_s, "2"}}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change();
    for (const auto& [id, data] : s.found)
      EXPECT_EQ(dataOf(id), data) << id.toStdString();
  }
}

TEST_F(DataFileTest, TheLastReferenceSavesWhatWasNotPosted) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // No Post follows. The end of this block drops the last reference to the file, and that alone
    // writes D1, so a test that wants nothing saved has to take its changes out first.
    AddDoc(*file, u"D1"_s, u"niezapisane"_s);
  }
  EXPECT_EQ(OpenFile(Open())->DataDocByID(u"D1"_s)->GetData(), u"niezapisane"_s);
}

// A database whose reads fail once armed, as a disk or memory failure would
// stop a load half-way.
class TFailingDataBase : public core::TINIDataBase {
 public:
  bool armed = false;

  QString ReadString(const QString& name, const QString& section, const QString& ident,
                     const QString& fallback) override {
    // A record may be read key by key here or as a whole section below. Both fail for D2, so the
    // test does not depend on which way the load takes.
    if (armed && section == u"Doc_D2"_s)
      throw platform::Exception(u"błąd odczytu"_s);
    return TINIDataBase::ReadString(name, section, ident, fallback);
  }
  std::optional<core::TFastStringList> SectionSnapshot(const QString& name,
                                                       const QString& section) override {
    if (armed && section == u"Doc_D2"_s)
      throw platform::Exception(u"błąd odczytu"_s);
    return TINIDataBase::SectionSnapshot(name, section);
  }
  // Passes true whatever the caller asked for: the two tests that use this class need a refresh
  // that sees what the other file has just saved.
  bool Refresh(bool) override { return TINIDataBase::Refresh(true); }
};

TEST_F(DataFileTest, ATableLoadedOnlyInPartIsNeverSaved) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s);
    file->Post(false);
  }
  IntfPtr<TFailingDataBase> failing(core::New<TFailingDataBase>());
  failing->SetDir(Dir());
  // Loaded while the table holds D1 alone and the database still reads normally; the failure has
  // to come from the later refresh.
  IntfPtr<TPelvor_DataFile> file(
      core::New<TPelvor_DataFile>(nullptr, u"PIT-37"_s, QString(), failing));
  {
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    AddDoc(*other, u"D2"_s, u"2"_s);
    other->Post(false);
  }
  const QByteArray stored = Bytes(kTable);
  // D2 was added after the first load, so the refresh has to read its record and fails there.
  failing->armed = true;
  EXPECT_THROW(file->Refresh(), platform::Exception);
  // Reads work again from here on. The refusal below must come from the file remembering its
  // partial load, not from another read error.
  failing->armed = false;
  AddDoc(*file, u"D3"_s, u"3"_s);
  try {
    file->Post(false);
    FAIL() << "a partly loaded table was saved";
  } catch (const platform::Exception& e) {
    EXPECT_THAT(e.Message().toStdString(), HasSubstr("nie został wczytany w całości"));
  }
  EXPECT_EQ(Bytes(kTable), stored);
  // Releasing the last reference is the other way to a save, and D3 is still pending, so this path
  // needs the same refusal.
  file = nullptr;
  EXPECT_EQ(Bytes(kTable), stored) << "nor is it saved when released";
}

// Another writer's save while changes wait for Post: refreshing keeps them,
// and the save merges both.
TEST_F(DataFileTest, RefreshingKeepsChangesNotYetPosted) {
  // Never armed here; the class is used for its Refresh, which takes up the save of the other
  // file.
  IntfPtr<TFailingDataBase> db(core::New<TFailingDataBase>());
  db->SetDir(Dir());
  const IntfPtr<TPelvor_DataFile> file(
      core::New<TPelvor_DataFile>(nullptr, u"PIT-37"_s, QString(), db));
  AddDoc(*file, u"D1"_s, u"moje"_s);
  {
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    AddDoc(*other, u"D2"_s, u"cudze"_s);
    other->Post(false);
  }
  file->Refresh();
  // D1 exists only in memory at this point, so a refresh that simply replaced the list with the
  // table's would have lost it.
  ASSERT_NE(file->DataDocByID(u"D1"_s), nullptr);
  file->Post(false);
  const IntfPtr<TPelvor_DataFile> saved = OpenFile(Open());
  EXPECT_EQ(saved->DataDocByID(u"D1"_s)->GetData(), u"moje"_s);
  EXPECT_EQ(saved->DataDocByID(u"D2"_s)->GetData(), u"cudze"_s);
}

// A loaded document reads its record when first used, as the load found it:
// whatever became of the table meanwhile, it is what reading it at once would
// have made it, and unchanged; a save of another document leaves it unread.
TEST_F(DataFileTest, ADocumentFirstUsedLaterIsWhatItsTableHeldAtTheLoad) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // E7 is there to show that the hidden-message set is read late together with the rest of the
    // record.
    AddDoc(*file, u"D1"_s, u"#DataVersion=1\r\nP1=V=100"_s)->HiddenInfoIDs()->Add(u"E7"_s);
    AddDoc(*file, u"D2"_s, u"#DataVersion=1\r\nP1=V=200"_s);
    file->Post(false);
  }
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  // Uses and saves D2 alone. D1 must come through this save without its record being read.
  file->DataDocByID(u"D2"_s)->SetData(u"#DataVersion=1\r\nP1=V=300"_s);
  file->Post(false);
  const IntfPtr<IPelvor_DataDoc> doc = file->DataDocByID(u"D1"_s);
  auto& loaded = static_cast<TPelvor_DataDoc&>(*doc);
  // Asking for the document by ID does not read its record; the first getter below does.
  EXPECT_TRUE(loaded.RecordUnread());
  {
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    const IntfPtr<IPelvor_DataDoc> changed = other->DataDocByID(u"D1"_s);
    changed->SetUserCaption(u"Cudza zmiana"_s);
    changed->SetData(u"#DataVersion=1\r\nP1=V=999"_s);
    changed->HiddenInfoIDs()->Clear();
    other->Post(false);
  }
  // Makes sure that the table really holds the other version by now; otherwise the old values
  // below would prove nothing.
  ASSERT_EQ(OpenFile(Open())->DataDocByID(u"D1"_s)->GetUserCaption(), u"Cudza zmiana"_s);
  EXPECT_EQ(doc->GetUserCaption(), u"Zeznanie D1"_s);
  EXPECT_EQ(doc->GetData(), u"#DataVersion=1\r\nP1=V=100"_s);
  EXPECT_TRUE(doc->HiddenInfoIDs()->IsID(u"E7"_s));
  // The late read checks the record as it was loaded. A mix of old data and a new check value
  // would show up as an error here.
  EXPECT_EQ(doc->LastError(), TDataDocError::dderr_none);
  EXPECT_FALSE(loaded.RecordUnread());
  EXPECT_FALSE(loaded.Changed());
}

// A document that another program removed while this one had changes of
// its own waiting stays removed: a save writes only this file's changes.
TEST_F(DataFileTest, ADocumentRemovedElsewhereDoesNotComeBackWithTheNextSave) {
  SaveThreeDocuments();
  const IntfPtr<TPelvor_DataFile> mine = OpenFile(Open());
  // D4 is pending before the other program removes D2, so `mine` has changes to save and still
  // lists D2 from its own load.
  AddDoc(*mine, u"D4"_s, u"4"_s);
  {
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    other->RemoveDataDoc(other->DataDocByID(u"D2"_s).get());
  }
  mine->DataDocByID(u"D3"_s)->SetNotes(u"zmiana"_s);
  // Of the four documents held here only D3 and D4 are changes of this file. Writing all four
  // would bring D2 back.
  mine->Post(false);
  const IntfPtr<core::TINIDataBase> db = Open();
  EXPECT_EQ(SectionLines(*db, kTable, u"DocList"_s),
            (QStringList{u"D1=PIT-37"_s, u"D3=PIT-37"_s, u"D4=PIT-37"_s}));
  EXPECT_FALSE(db->SectionExists(kTable, u"Doc_D2"_s));
  EXPECT_FALSE(db->ValueExists(kDataFileIndexTable, u"Symbols"_s, u"D2"_s));
  EXPECT_EQ(OpenFile(db)->DataDocByID(u"D3"_s)->GetNotes(), u"zmiana"_s);
}

// A removal that could not be written waits in this file; a document that
// another program removes meanwhile stays removed, its record with its line,
// at this file's next save.
TEST_F(DataFileTest, ADocumentRemovedElsewhereStaysRemovedPastARemovalWaitingHere) {
  SaveThreeDocuments();
  const IntfPtr<TPelvor_DataFile> mine = OpenFile(Open());
  {
    // A held write lock makes the removal fail: RemoveDataDoc writes at once and throws when it
    // cannot. The lock ends with the block, before the other file needs the table.
    platform::TFileWriteLock third(Path(kTable));
    ASSERT_TRUE(third.Acquire());
    EXPECT_THROW(mine->RemoveDataDoc(mine->DataDocByID(u"D1"_s).get()), platform::Exception);
  }
  {
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    other->RemoveDataDoc(other->DataDocByID(u"D2"_s).get());
  }
  AddDoc(*mine, u"D4"_s, u"4"_s);
  // One save carries out the waiting removal of D1, adds D4 and must not put back D2, which leaves
  // D3 and D4.
  mine->Post(false);
  const IntfPtr<core::TINIDataBase> db = Open();
  EXPECT_EQ(SectionLines(*db, kTable, u"DocList"_s), (QStringList{u"D3=PIT-37"_s, u"D4=PIT-37"_s}));
  EXPECT_FALSE(db->SectionExists(kTable, u"Doc_D1"_s));
  EXPECT_FALSE(db->SectionExists(kTable, u"Doc_D2"_s));
}

// A removal first takes out what another program removed since this file
// last looked, which moves the documents after it in the list: the removal
// still takes the document asked for, and only that one.
TEST_F(DataFileTest, ARemovalTakesItsOwnDocumentPastOnesRemovedElsewhereMeanwhile) {
  // `position` is where the caller saw the document before the call. In the first case D2 stands
  // at 1, and the result stays 1 although the removal of D1 elsewhere would put it at 0. In the
  // second both programs remove D2, and the later call still reports 1.
  const struct {
    QString elsewhere;
    QString removed;
    int32_t position;
    QStringList left;
  } cases[] = {
      {u"D1"_s, u"D2"_s, 1, {u"D3"_s}},
      {u"D2"_s, u"D2"_s, 1, {u"D1"_s, u"D3"_s}},
      {u"D3"_s, u"D3"_s, 2, {u"D1"_s, u"D2"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.elsewhere + u' ' + c.removed).toStdString());
    // A separate store for each case, named after its two documents, so that no case sees what
    // another left on disk.
    SetStore(c.elsewhere + c.removed);
    SaveThreeDocuments();
    const IntfPtr<TPelvor_DataFile> mine = OpenFile(Open());
    {
      const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
      other->RemoveDataDoc(other->DataDocByID(c.elsewhere).get());
    }
    EXPECT_EQ(mine->RemoveDataDoc(mine->DataDocByID(c.removed).get()), c.position);
    // The document removed elsewhere leaves the list in memory too, not just the table.
    EXPECT_EQ(mine->DataDocCount(), c.left.size());
    const IntfPtr<core::TINIDataBase> db = Open();
    const IntfPtr<TPelvor_DataFile> loaded = OpenFile(db);
    QStringList held;
    for (int32_t i = 0; i < loaded->DataDocCount(); ++i)
      held.append(loaded->GetDataDocs(i)->GetData());
    // SaveThreeDocuments stores each document's ID as its data, so this compares the records
    // themselves and not merely how many are left.
    EXPECT_EQ(held, c.left);
    EXPECT_EQ(SectionLines(*db, kTable, u"DocList"_s).size(), c.left.size());
    for (const QString& gone : {c.elsewhere, c.removed})
      EXPECT_FALSE(db->SectionExists(kTable, u"Doc_"_s + gone)) << gone.toStdString();
  }
}

// Only a record read and then cut off the table is written again: a
// document listed without one when the table was read stays so when
// another is saved.
TEST_F(DataFileTest, ADocumentListedWithoutARecordStaysSoWhenAnotherIsSaved) {
  SaveThreeDocuments();
  {
    const IntfPtr<core::TINIDataBase> db = Open();
    // Cuts out the record but leaves the line in [DocList], which is the state that the next load
    // finds.
    db->EraseSection(kTable, u"Doc_D2"_s);
    ASSERT_TRUE(db->UpdateFiles());
  }
  {
    const IntfPtr<TPelvor_DataFile> mine = OpenFile(Open());
    AddDoc(*mine, u"D4"_s, u"4"_s);
    mine->Post(false);
  }
  const IntfPtr<core::TINIDataBase> db = Open();
  EXPECT_TRUE(db->ValueExists(kTable, u"DocList"_s, u"D2"_s));
  // The document was loaded without a record, so there is nothing to restore, and the save must
  // not make up an empty one.
  EXPECT_FALSE(db->SectionExists(kTable, u"Doc_D2"_s));
  EXPECT_TRUE(db->SectionExists(kTable, u"Doc_D4"_s));
}

// Saves go to the table that was opened, whatever ID its [Params] holds.
TEST_F(DataFileTest, AStoredIDOfAnotherTableOrNoneNeverMovesTheSaves) {
  // A foreign ID is reported as the file's own; an empty one falls back to the symbol the table
  // was opened with.
  for (const QByteArray id : {QByteArray("VAT-7"), QByteArray()}) {
    SetStore(QString::fromLatin1(id.isEmpty() ? "pusty" : "obcy"));
    Store(kTable, "\xEF\xBB\xBF[Params]\r\nID=" + id + "\r\n\r\n[DocList]\r\n\r\n");
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    EXPECT_EQ(file->GetID(), id.isEmpty() ? u"PIT-37"_s : QString::fromLatin1(id));
    AddDoc(*file, u"D1"_s, u"1"_s);
    file->Post(false);
    // In the first case the file reports VAT-7, and still no D_VAT-7.dta may appear: the table
    // opened is the one written.
    EXPECT_EQ(QDir(Dir()).entryList({u"D_*.dta"_s}), QStringList{kTable});
    EXPECT_NE(OpenFile(Open())->DataDocByID(u"D1"_s), nullptr);
  }
}

// Sections ignore letter case: two such documents would share one record.
TEST_F(DataFileTest, DocumentsWhoseIDsDifferOnlyInCaseAreNeverSavedIntoOneRecord) {
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  AddDoc(*file, u"Dok"_s, u"pierwszy"_s);
  AddDoc(*file, u"DOK"_s, u"drugi"_s);
  try {
    file->Post(false);
    FAIL() << "twins were saved";
  } catch (const platform::Exception& e) {
    EXPECT_THAT(e.Message().toStdString(), HasSubstr("\"Dok\" i \"DOK\""));
  }
  // The clash is found before the table is made, so not even an empty one is left.
  EXPECT_FALSE(QFile::exists(Path(kTable)));

  // The same pair, this time already on disk: the file loads, reports the table as faulty and
  // refuses to save it.
  Store(kTable,
        "\xEF\xBB\xBF[DocList]\r\nDok=PIT-37\r\nDOK=PIT-37\r\n\r\n[Doc_Dok]\r\nData=\r\n\r\n"
        "[Doc_DOK]\r\nData=\r\n\r\n");
  const QByteArray stored = Bytes(kTable);
  const IntfPtr<TPelvor_DataFile> loaded = OpenFile(Open());
  EXPECT_FALSE(loaded->DataOK());
  EXPECT_THAT(loaded->GetErrors().toStdString(), HasSubstr(kTable.toStdString()));
  // The new document has nothing to do with the pair, yet its save is refused too, since writing
  // the table would have to write both twins.
  AddDoc(*loaded, u"Nowy"_s, u"3"_s);
  EXPECT_THROW(loaded->Post(false), platform::Exception);
  EXPECT_EQ(Bytes(kTable), stored);
}

// A save killed between the table and the index leaves rows of removed
// documents and documents without rows; the next load mends both.
TEST_F(DataFileTest, LoadingATableMendsTheIndexRowsOfItsForm) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s);
    AddDoc(*file, u"D2"_s, u"2"_s)->SetParentDataDocsID(u"D1"_s);
    file->Post(false);
  }
  {
    const IntfPtr<core::TINIDataBase> db = Open();
    // Makes both kinds of mismatch: D2 stays in the table without index rows, and "Usuniety" gets
    // rows without being in the table. "Inny" belongs to another form, so loading this table must
    // leave it alone.
    for (const QString& section : {u"Symbols"_s, u"Names"_s, u"Parents"_s})
      db->DeleteKey(kDataFileIndexTable, section, u"D2"_s);
    db->WriteString(kDataFileIndexTable, u"Symbols"_s, u"Usuniety"_s, u"PIT-37"_s);
    db->WriteString(kDataFileIndexTable, u"Names"_s, u"Usuniety"_s, u"stary"_s);
    db->WriteString(kDataFileIndexTable, u"Symbols"_s, u"Inny"_s, u"VAT-7"_s);
    ASSERT_TRUE(db->UpdateFiles());
  }
  // Opened and released at once: the load itself has to mend the index, with no change and no
  // Post.
  OpenFile(Open());
  const IntfPtr<core::TINIDataBase> db = Open();
  // The mended row goes to the end, hence D2 after Inny, and the row of "Usuniety" is gone.
  EXPECT_EQ(SectionLines(*db, kDataFileIndexTable, u"Symbols"_s),
            (QStringList{u"D1=PIT-37"_s, u"Inny=VAT-7"_s, u"D2=PIT-37"_s}));
  EXPECT_EQ(db->ReadString(kDataFileIndexTable, u"Names"_s, u"D2"_s, {}), u"Zeznanie D2"_s);
  // The parent flag is rebuilt from the record, which names D1 as the parent of D2.
  EXPECT_TRUE(db->ReadBool(kDataFileIndexTable, u"Parents"_s, u"D2"_s, false));
  EXPECT_FALSE(db->ValueExists(kDataFileIndexTable, u"Names"_s, u"Usuniety"_s));
}

// Every text of a record may hold line breaks and INI syntax: it loads as
// saved, and neither the other records nor the table's own lines change.
TEST_F(DataFileTest, TextsWithLineBreaksLoadAsSavedAndTouchNothingElse) {
  // The added value imitates a section header, a document line and a title. Written out unescaped,
  // it would add a document to the list and change the table's title.
  const QStringList values = blankor::test::LineBreakValues()
                             << u"X\r\n[DocList]\r\nFAKE-DOC=PIT-37\r\n"
                                u"[Params]\r\nTitle=ZLE]"_s;
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"Sasiad"_s, u"1"_s);
    file->Post(false);
  }
  for (const QString& value : values) {
    {
      const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
      file->SetTitle(value);
      IntfPtr<IPelvor_DataDoc> doc = AddDoc(*file, u"D"_s, u"2"_s);
      // The setters take one text each, so the same value goes through all seven by way of member
      // pointers. A text property added to the document belongs both here and in the list of
      // getters below.
      for (const auto set : {&IPelvor_DataDoc::SetUserCaption, &IPelvor_DataDoc::SetAlias,
                             &IPelvor_DataDoc::SetDataAreaID, &IPelvor_DataDoc::SetParentDataDocsID,
                             &IPelvor_DataDoc::SetChildDataDocsID, &IPelvor_DataDoc::SetFontName,
                             &IPelvor_DataDoc::SetDateFormat})
        ((*doc).*set)(value);
      file->Post(false);
    }
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    const std::string shown = value.left(40).toStdString();
    // A count other than 2 means that part of a value was read as a document line.
    ASSERT_EQ(file->DataDocCount(), 2) << shown;
    EXPECT_EQ(file->GetTitle(), value) << shown;
    EXPECT_EQ(file->DataDocByID(u"Sasiad"_s)->GetUserCaption(), u"Zeznanie Sasiad"_s) << shown;
    const IntfPtr<IPelvor_DataDoc> doc = file->DataDocByID(u"D"_s);
    ASSERT_NE(doc, nullptr) << shown;
    for (const QString& read :
         {doc->GetUserCaption(), doc->GetAlias(), doc->GetDataAreaID(), doc->GetParentDataDocsID(),
          doc->GetChildDataDocsID(), doc->GetFontName(), doc->GetDateFormat()})
      EXPECT_EQ(read, value) << shown;
    EXPECT_EQ(doc->LastError(), TDataDocError::dderr_none) << shown;
    const IntfPtr<TPelvor_DataFileIndex> index(
        core::New<TPelvor_DataFileIndex>(QString(), u"*"_s, Open()));
    // The index keeps a copy of the name and the area, so the value has to survive in that table
    // as well.
    EXPECT_EQ(Listed(index->GetDocsNames({}, 0, 0, 0, false)).value(u"D"_s), value) << shown;
    EXPECT_EQ(index->GetFormDataArea(u"D"_s), value) << shown;
    // Takes D out again so that the next value starts with the neighbour alone; otherwise AddDoc
    // would make a second document of the same ID.
    file->RemoveDataDoc(doc.get());
  }
}

// IDs name [DocList] lines, index rows and sections: one that would not
// read back as written is refused before anything is written.
TEST_F(DataFileTest, ADocumentIDThatCannotNameItsRecordIsRefused) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s);
    file->Post(false);
  }
  const QByteArray stored = Bytes(kTable);
  // Each of these would be lost or read differently as a key or a section name: empty, split at
  // "=", taken for a header or a comment, trimmed at an end, or broken over two lines.
  for (const QString& id : {u""_s, u"A=B"_s, u"[X]"_s, u";X"_s, u"X "_s, u" X"_s, u"A\rB"_s,
                            u"A\nB"_s, u"A\r\n[Params]"_s}) {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, id, u"2"_s);
    try {
      file->Post(false);
      ADD_FAILURE() << "saved " << id.toStdString();
    } catch (const platform::Exception& e) {
      EXPECT_THAT(e.Message().toStdString(), HasSubstr("Nieprawidłowy identyfikator dokumentu"));
    }
    EXPECT_EQ(Bytes(kTable), stored) << id.toStdString();
    // As long as the refused document stays in the file, releasing the file would try the same
    // save again. The lookup has to work for the empty ID too.
    file->RemoveDataDoc(file->DataDocByID(id).get());
  }
}

// A [DocList] line without "=" names no document; a key with a blank at its
// end names the record the reader finds, whose section name it trims, and a
// save writes the document's line in its place.
TEST_F(DataFileTest, DocListKeysNameTheRecordsTheReaderFinds) {
  // Four lines but three documents: BEZ_ZNAKU has no "=". The keys of D2 and D4 end in a blank and
  // a tab, and the section of D2 carries a blank as well while that of D4 does not.
  Store(kTable,
        "\xEF\xBB\xBF[DocList]\r\nD1=PIT-37\r\nBEZ_ZNAKU\r\nD2 =PIT-37\r\nD4\t=PIT-37\r\n\r\n"
        "[Doc_D1]\r\nID=D1\r\nSymbol=PIT-37\r\nName=Pierwszy\r\n\r\n"
        "[Doc_D2 ]\r\nID=D2 \r\nSymbol=PIT-37\r\nName=Drugi\r\n\r\n"
        "[Doc_D4]\r\nID=D4\r\nSymbol=PIT-37\r\nName=Czwarty\r\n\r\n");
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    ASSERT_EQ(file->DataDocCount(), 3);
    EXPECT_EQ(file->DataDocByID(u"D2"_s)->GetUserCaption(), u"Drugi"_s);
    EXPECT_EQ(file->DataDocByID(u"D4"_s)->GetUserCaption(), u"Czwarty"_s);
    file->DataDocByID(u"D2"_s)->SetUserCaption(u"Zmieniony"_s);
    AddDoc(*file, u"D3"_s, u"3"_s);
    file->Post(false);
    // A second save from the same file, after the first has rewritten the list, so the line of D4
    // must still be found and replaced in its place.
    file->DataDocByID(u"D4"_s)->SetUserCaption(u"Później"_s);
    file->Post(false);
  }
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  EXPECT_TRUE(file->DataOK()) << file->GetErrors().toStdString();
  ASSERT_EQ(file->DataDocCount(), 4);
  EXPECT_EQ(file->DataDocByID(u"D1"_s)->GetUserCaption(), u"Pierwszy"_s);
  EXPECT_EQ(file->DataDocByID(u"D2"_s)->GetUserCaption(), u"Zmieniony"_s);
  EXPECT_EQ(file->DataDocByID(u"D4"_s)->GetUserCaption(), u"Później"_s);
  // D2 and D4 lose the blank at their ends and keep their places, the line without "=" stays as it
  // matches no saved document, and the new D3 goes to the end.
  EXPECT_EQ(SectionLines(*Open(), kTable, u"DocList"_s),
            (QStringList{u"D1=PIT-37"_s, u"BEZ_ZNAKU"_s, u"D2=PIT-37"_s, u"D4=PIT-37"_s,
                         u"D3=PIT-37"_s}));
  // The removal must find the record under the trimmed name, leaving D1, D4 and D3.
  file->RemoveDataDoc(file->DataDocByID(u"D2"_s).get());
  EXPECT_EQ(OpenFile(Open())->DataDocCount(), 3);
}

// A save writes the line of each document it saves in its place and leaves
// the others as they were: a line without "=" that the next write of the ID
// would take for the document's goes, and the list never holds it twice.
TEST_F(DataFileTest, ASaveKeepsTheListInItsOrderWithOneLineForEachDocument) {
  // The first list breaks its lines with a lone CR and names 1 twice, with and without "=", so one
  // line remains. In the second, saving A rewrites "A =" as "A=". In the third, both bare C lines
  // go while "B =" keeps its blank, because B was not saved.
  const struct {
    QByteArray list;
    QString changed;
    QStringList saved;
  } cases[] = {
      {"[DocList]\r1=\r1", u"1"_s, {u"1="_s}},
      {"[DocList]\r\nA =\r\nB=\r\n", u"A"_s, {u"A="_s, u"B="_s}},
      {"[DocList]\r\nA=\r\nB =\r\nC\r\nC=\r\nC\r\n", u"C"_s, {u"A="_s, u"B ="_s, u"C="_s}},
      // A line without "=" of another document yields to its keyed line.
      {"[DocList]\r\n2 =PIT-37\r\nD=PIT-37\r\nD\r\n", u"2"_s, {u"2="_s, u"D=PIT-37"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    Store(kTable, c.list);
    // Collects message boxes instead of showing them; the check at the end expects that none came
    // up.
    platform::ScriptedMessageBoxes boxes;
    // Saving twice, each time from a fresh load, shows that the first result is stable and that
    // the second save does not add the line again.
    for (int save = 1; save <= 2; ++save) {
      const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
      EXPECT_TRUE(file->DataOK()) << file->GetErrors().toStdString();
      ASSERT_NE(file->DataDocByID(c.changed), nullptr);
      file->DataDocByID(c.changed)->SetUserCaption(u"Zapis %1"_s.arg(save));
      EXPECT_NO_THROW(file->Post(false));
    }
    EXPECT_EQ(SectionLines(*Open(), kTable, u"DocList"_s), c.saved);
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    ASSERT_EQ(file->DataDocCount(), c.saved.size());
    // The saved line may still hold a blank before "=", as "B =" does, while the loaded ID is
    // trimmed, so the expected text is trimmed too.
    for (int32_t i = 0; i < file->DataDocCount(); ++i)
      EXPECT_EQ(file->GetDataDocs(i)->GetID(), c.saved[i].section(u'=', 0, 0).trimmed());
    EXPECT_EQ(file->DataDocByID(c.changed)->GetUserCaption(), u"Zapis 2"_s);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().front().text.toStdString();
  }
}

// A symbol read from a record keeps the rule of new ones: a record saved
// with a symbol that cannot key the index is refused, and the index gains no
// line for it, however often the table is opened and saved.
TEST_F(DataFileTest, ASymbolReadFromARecordKeepsTheRuleOfNewOnes) {
  // Both the list line and the Symbol key hold the single character "=" as the form.
  Store(kTable, "[DocList]\r\nD1==\r\n\r\n[Doc_D1]\r\nID=D1\r\nSymbol==\r\n\r\n");
  // Several rounds, because a row added at an opening or at a refused save could pile up with each
  // of them.
  for (int save = 1; save <= 3; ++save) {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    file->DataDocByID(u"D1"_s)->SetUserCaption(u"Zapis %1"_s.arg(save));
    try {
      file->Post(false);
      ADD_FAILURE() << "a record of the symbol \"=\" was saved";
    } catch (const platform::Exception& e) {
      EXPECT_THAT(e.Message().toStdString(), HasSubstr("Nieprawidłowy symbol formularza \"=\""));
    }
  }
  // ShortNames rows begin with the form's symbol, so one written for the symbol "=" would start
  // with that character.
  for (const QString& line : SectionLines(*Open(), u"DIndex.dta"_s, u"ShortNames"_s))
    EXPECT_FALSE(line.startsWith(u'=')) << line.toStdString();
}

// A save killed between the table and the index: the listing of the index
// shows what the tables hold, before any table is opened.
TEST_F(DataFileTest, TheIndexListsWhatTheTablesHoldAfterAKill) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s);
    AddDoc(*file, u"D2"_s, u"2"_s);
    file->Post(false);
  }
  // An index of the current version, which opening does not rebuild.
  IntfPtr<TPelvor_DataFileIndex>(core::New<TPelvor_DataFileIndex>(QString(), u"*"_s, Open()));
  // Keeps the index as it was with D1 and D2, to be laid over the newer table below.
  const QByteArray index = Bytes(kDataFileIndexTable);
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    file->RemoveDataDoc(file->DataDocByID(u"D1"_s).get());
    AddDoc(*file, u"D3"_s, u"3"_s);
    file->Post(false);
  }
  // A new table beside an old index is the state a kill between the two writes leaves: the index
  // still names D1 and knows nothing of D3.
  Store(kDataFileIndexTable, index);
  const IntfPtr<TPelvor_DataFileIndex> listing(
      core::New<TPelvor_DataFileIndex>(QString(), u"*"_s, Open()));
  EXPECT_EQ(Listed(listing->GetDocsNames({}, 0, 0, 0, false)).keys(),
            (QStringList{u"D2"_s, u"D3"_s}));
  EXPECT_EQ(listing->GetFormSymbol(u"D3"_s), u"PIT-37"_s);

  // The same in a program that read the table before: what it lists is the
  // table as the other program left it, not the copy it read.
  const QByteArray agreed = Bytes(kDataFileIndexTable);
  {
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    AddDoc(*other, u"D4"_s, u"4"_s);
    other->Post(false);
  }
  Store(kDataFileIndexTable, agreed);
  // The same `listing` object is asked again without being reopened, so it has to notice by itself
  // that the table has changed.
  EXPECT_EQ(Listed(listing->GetDocsNames({}, 0, 0, 0, false)).keys(),
            (QStringList{u"D2"_s, u"D3"_s, u"D4"_s}));
}

// Another program holds the index's lock past the wait: the documents'
// table is written, so the save stands and says that only the index waits;
// the program holds what it wrote, and the index follows.
TEST_F(DataFileTest, ASaveStandsWhenOnlyTheIndexCannotBeWritten) {
  // Declared outside the block so that the process object outlives the file.
  QProcess holder;
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    AddDoc(*file, u"D1"_s, u"1"_s);
    file->Post(false);
    holder.start(QString::fromUtf8(INI_LOCK_HOLDER),
                 {Path(kDataFileIndexTable), u"7000"_s, u"Inny"_s, u"x"_s, u"1"_s});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.errorString().toStdString();
    // The holder reports once it has the lock. Saving before that line arrives could get the lock
    // first and prove nothing.
    ASSERT_EQ(holder.readLine().trimmed(), "locked");

    platform::ScriptedMessageBoxes boxes;
    const IntfPtr<IPelvor_DataDoc> doc = file->DataDocByID(u"D1"_s);
    doc->SetData(u"zmienione"_s);
    doc->SetUserCaption(u"Zmieniony"_s);
    // Checks two things at once: Post returns true, and no exception leaves it although the index
    // could not be written.
    EXPECT_NO_THROW(EXPECT_TRUE(file->Post(false)));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_THAT(boxes.shown()[0].text.toStdString(), HasSubstr("czeka tylko indeks"));
    EXPECT_THAT(boxes.shown()[0].text.toStdString(), HasSubstr("jest zablokowany"));
    // The documents are on disk, so the file counts as saved; only the index rows are still
    // waiting.
    EXPECT_FALSE(file->Changed());
    const IntfPtr<TPelvor_DataFile> fresh = OpenFile(Open());
    ASSERT_TRUE(fresh->DataDocByID(u"D1"_s));
    EXPECT_EQ(fresh->DataDocByID(u"D1"_s)->GetData(), u"zmienione"_s);
    // What the program holds is the record on disk, not an older copy that
    // a refresh would take for someone else's save.
    EXPECT_EQ(doc->GetDateModify(), fresh->DataDocByID(u"D1"_s)->GetDateModify());
    // The lock must be free before this block ends, because releasing the file and its database
    // there is what writes the waiting index rows.
    ASSERT_TRUE(holder.waitForFinished(15000));
  }
  // The index waited with the save's rows, written when the program closed,
  // and a listing finds the document as saved.
  EXPECT_EQ(SectionLines(*Open(), kDataFileIndexTable, u"Names"_s), QStringList{u"D1=Zmieniony"_s});
  const IntfPtr<TPelvor_DataFileIndex> listing(
      core::New<TPelvor_DataFileIndex>(QString(), u"*"_s, Open()));
  EXPECT_EQ(Listed(listing->GetDocsNames({}, 0, 0, 0, false)).value(u"D1"_s), u"Zmieniony"_s);
}

// The parameter is the case's name and the bytes to lay over the table. Empty bytes mean that the
// table just saved is used with its start zeroed.
class DamagedTableTest : public DataFileTest,
                         public testing::WithParamInterface<std::pair<const char*, QByteArray>> {};

// A table that is not an INI text is reported by name and kept whole aside
// before anything new is written there.
TEST_P(DamagedTableTest, IsReportedAndKeptAsideBeforeTheNextSave) {
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // Data that does not pack small, so that the table is well over 4 KB.
    for (int i = 1; i <= 5; ++i) {
      // 300 numbers of seven digits make 2100 characters for each document, 10500 for all five.
      // The formula is fixed, so each run gets the same table.
      QString data;
      for (int j = 0; j < 300; ++j)
        data += QString::number((i * 1'000'003 + j * 7'919) % 1'000'000'007);
      AddDoc(*file, u"D%1"_s.arg(i), data);
    }
    file->Post(false);
  }
  // Overwrites the first 4096 bytes and leaves the rest, so the table has to be longer than that
  // for anything readable to remain behind the zeros.
  const QByteArray damaged = GetParam().second.isEmpty()
                                 ? Bytes(kTable).replace(0, 4096, QByteArray(4096, '\0'))
                                 : GetParam().second;
  Store(kTable, damaged);
  platform::ScriptedMessageBoxes boxes;
  const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
  EXPECT_FALSE(file->DataOK());
  // The report is queued as an event, so it reaches the scripted boxes only when the posted events
  // are delivered.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_THAT(boxes.shown()[0].text.toStdString(), HasSubstr(kTable.toStdString()));
  AddDoc(*file, u"Nowy"_s, u"nowy"_s);
  file->Post(false);
  // The copy takes the table's name with ".uszkodzony" added and must match the damaged bytes to
  // the last one, as the save below it starts a new table.
  QFile aside(Path(kTable + u".uszkodzony"_s));
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), damaged);
  EXPECT_EQ(OpenFile(Open())->DataDocByID(u"Nowy"_s)->GetData(), u"nowy"_s);
}

QByteArray Garbage() {
  QByteArray bytes;
  for (int i = 0; i < 65'536; ++i)
    bytes.append(static_cast<char>((i * 7919 + i / 13) % 256));
  return bytes;
}

QByteArray Utf16WithoutMark() {
  const QString text = u"[DocList]\r\nD1=PIT-37\r\n\r\n[Doc_D1]\r\nData=\r\n\r\n"_s;
  // size() counts 16-bit units, hence the factor 2. QByteArray copies the memory, so the result
  // does not depend on `text` after the return.
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedTableTest,
                         testing::Values(std::pair{"binary", Garbage()},
                                         std::pair{"zeroed start", QByteArray()},
                                         std::pair{"UTF-16 without mark", Utf16WithoutMark()}),
                         [](const auto& info) {
                           QString name = QString::fromLatin1(info.param.first);
                           // googletest does not take blanks or hyphens in a case name: "UTF-16
                           // without mark" becomes "UTF16withoutmark".
                           return name.remove(u' ').remove(u'-').toStdString();
                         });

// Another program cut the table while this one held its documents: the cut
// copy goes aside once, and the next save writes back every document held.
struct TCut {
  // `at` gets the bytes of the whole table and returns how many of them to keep, so the cut
  // follows the text and not a fixed offset.
  const char* name;
  std::function<qsizetype(const QByteArray&)> at;
};

class CutTableTest : public DataFileTest, public testing::WithParamInterface<TCut> {};

TEST_P(CutTableTest, IsKeptAsideAndTheSaveWritesEveryDocumentHeld) {
  QMap<QString, QString> held;
  for (int i = 1; i <= 6; ++i)
    held.insert(u"D%1"_s.arg(i), u"dane dokumentu %1 "_s.repeated(40).arg(i));
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    for (auto it = held.begin(); it != held.end(); ++it)
      AddDoc(*file, it.key(), it.value());
    file->Post(false);
  }
  const QByteArray whole = Bytes(kTable);
  const qsizetype at = GetParam().at(whole);
  // Guards the cut itself: 0 or less would mean that no usable place was found, and the full
  // length would cut nothing.
  ASSERT_GT(at, 0);
  ASSERT_LT(at, whole.size());
  platform::ScriptedMessageBoxes boxes;
  {
    const IntfPtr<TPelvor_DataFile> file = OpenFile(Open());
    // The file has loaded the whole table by now; the cut happens behind its back, as another
    // program would do it.
    ASSERT_TRUE(QFile::resize(Path(kTable), at));
    held[u"D1"_s] = u"zmienione"_s;
    file->DataDocByID(u"D1"_s)->SetData(held[u"D1"_s]);
    // Only D1 was touched. The other five documents have to come from what the load kept in
    // memory, whatever the cut took from the disk.
    file->Post(false);
    QCoreApplication::sendPostedEvents();
  }
  EXPECT_EQ(Bytes(kTable + u".uszkodzony"_s), whole.first(at));
  // A second copy would mean that the table just written was itself taken for a damaged one.
  EXPECT_FALSE(QFile::exists(Path(kTable + u".uszkodzony2"_s)));
  const IntfPtr<TPelvor_DataFile> reopened = OpenFile(Open());
  EXPECT_TRUE(reopened->DataOK());
  // Delivers anything the reopening may have queued, so that the single box counted below is the
  // one from the cut table.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_THAT(boxes.shown()[0].text.toStdString(), HasSubstr(".uszkodzony"));
  ASSERT_EQ(reopened->DataDocCount(), 6);
  for (auto it = held.begin(); it != held.end(); ++it) {
    const IntfPtr<IPelvor_DataDoc> doc = reopened->DataDocByID(it.key());
    ASSERT_TRUE(doc) << it.key().toStdString();
    EXPECT_EQ(doc->GetData().toStdString(), it.value().toStdString()) << it.key().toStdString();
  }
}

// Where in the table the text `what` starts, after `after`, moved by `by`.
qsizetype Place(const QByteArray& bytes, const char* after, const char* what, qsizetype by) {
  const qsizetype from = bytes.indexOf(after);
  // Gives -1 when `after` is not in the table, which the test's check for a place above 0 catches.
  // An empty `after` is found at 0, so the search then covers the whole table.
  return from < 0 ? -1 : bytes.indexOf(what, from) + by;
}

// Offsets count from the start of the text found. "\r\nData=" is 7 bytes long, so 20 cuts 13 bytes
// into the value; 3 keeps "[Do" of a header; 2 keeps the line break and drops the SK line behind
// it. One byte less than the whole leaves the final CR without its LF.
INSTANTIATE_TEST_SUITE_P(
    Points, CutTableTest,
    testing::Values(
        TCut{"in the first byte", [](const QByteArray&) { return qsizetype{1}; }},
        TCut{"in a data value",
             [](const QByteArray& b) { return Place(b, "[Doc_D4]", "\r\nData=", 20); }},
        TCut{"after a key", [](const QByteArray& b) { return Place(b, "[Doc_D4]", "\r\nSK=", 2); }},
        TCut{"in a header", [](const QByteArray& b) { return Place(b, "[Doc_D3]", "[Doc_", 3); }},
        TCut{"in the last line break", [](const QByteArray& b) { return b.size() - 1; }},
        // Right after a section's blank line: the table no longer ends with
        // its parameters.
        TCut{"at the end of a record",
             [](const QByteArray& b) { return Place(b, "", "[Doc_D4]", 0); }},
        TCut{"before the last record",
             [](const QByteArray& b) { return Place(b, "", "[Doc_D6]", 0); }},
        TCut{"after the list", [](const QByteArray& b) { return Place(b, "", "[Doc_D1]", 0); }}),
    [](const auto& info) {
      QString name = QString::fromLatin1(info.param.name);
      return name.remove(u' ').toStdString();
    });

// The last document deleted by another program while this one held it stays
// deleted: the deletion took its line from the list with its record.
TEST_F(DataFileTest, TheLastDocumentDeletedByAnotherProgramStaysDeleted) {
  SaveThreeDocuments();
  // Records the table's bytes before and after a real deletion, then puts the full table back.
  // Laying the second copy over it later makes the deletion happen exactly between the load and
  // the save of `mine`.
  const QByteArray whole = Bytes(kTable);
  {
    const IntfPtr<TPelvor_DataFile> other = OpenFile(Open());
    other->RemoveDataDoc(other->DataDocByID(u"D3"_s).get());
  }
  const QByteArray deleted = Bytes(kTable);
  Store(kTable, whole);
  platform::ScriptedMessageBoxes boxes;
  {
    const IntfPtr<TPelvor_DataFile> mine = OpenFile(Open());
    ASSERT_EQ(mine->DataDocCount(), 3);
    // The last record is gone here too, as after a cut, but so is its line in [DocList]. That is
    // what tells a deletion from a table cut short, where the list still names the lost document.
    Store(kTable, deleted);
    mine->DataDocByID(u"D1"_s)->SetData(u"zmienione"_s);
    mine->Post(false);
  }
  const IntfPtr<core::TINIDataBase> db = Open();
  EXPECT_EQ(SectionLines(*db, kTable, u"DocList"_s), (QStringList{u"D1=PIT-37"_s, u"D2=PIT-37"_s}));
  EXPECT_FALSE(db->SectionExists(kTable, u"Doc_D3"_s));
  // A deletion is an ordinary change: no copy is set aside, and no message box may appear.
  EXPECT_FALSE(QFile::exists(Path(kTable + u".uszkodzony"_s)));
  EXPECT_EQ(OpenFile(db)->DataDocByID(u"D1"_s)->GetData(), u"zmienione"_s);
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace blankor::store
