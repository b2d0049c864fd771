// Exchange files imported into the store: forms become stored documents
// with their children, a second import skips what was not changed since,
// and a tree with a child that cannot be stored fails whole and leaves the
// store as it was.
#include "store/exchange_import.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include <QRegularExpression>

#include "../support/full_disk.h"
#include "core/text/packed_text.h"
#include "store/db_manager.h"
#include "store_fixture.h"

using namespace Qt::StringLiterals;

namespace blankor::store {
namespace {

using TValueType = TDataFormRW::TValueType;
using enum TProgressPositionStatus;

// Each test gets a store in the fixture's folder and imports through Import, which keeps what the
// two callbacks were told. Tests call Reopen before they look at the result, so that they see what
// was saved and not what a manager still holds in memory.
class ExchangeImportTest : public test::StoreTest {
 protected:
  ExchangeImportTest() { Reopen(); }
  void Reopen() {
    // The old manager is let go before the new one is made. In a single assignment the new one
    // would be built first, and two managers would be open on one folder.
    db_ = nullptr;
    db_ = IntfPtr<IPelvor_DBManager>(core::New<TPelvor_DBManager>(
        u"Dane"_s, Dir(), u"Dane"_s, Dir(), u"Dane"_s, Dir(), false, false, false));
  }
  // Both logs are cleared first, so they describe the latest run only. Errors are kept with "! "
  // in front, which lets a test tell them from plain lines by their text.
  TExchangeImportResult Import(TDataFormReadWrite& file, bool replace = false) {
    progress_.clear();
    report_.clear();
    return ImportDataFormsToStore(
        {&file}, db_.get(), QString(), replace,
        [this](int32_t position, int32_t max, bool& stop, TProgressPositionStatus status,
               const QString& text) {
          // One entry is "position/max status text". In the expected texts status 0 stands for a
          // form begun, 1 for one that went well and 2 for one that failed. The text is filled in
          // last, so a percent sign in it cannot be taken for a placeholder.
          progress_ << u"%1/%2 %3 %4"_s.arg(position).arg(max).arg(int(status)).arg(text);
          // The call that asks for the stop is itself logged before it. The default of 1000 lies
          // above any position these tests reach, so an import runs through unless a test lowers
          // it.
          stop = position >= breakAt_;
        },
        [this](const QString& text, bool error) { report_ << (error ? u"! "_s : u""_s) + text; });
  }
  // Null means either that the symbol has no data file or that the file has no document with this
  // ID.
  IntfPtr<IPelvor_DataDoc> Stored(const QString& symbol, const QString& id) {
    const IntfPtr<IPelvor_DataFile> file = db_->GetDataFile(symbol, QString(), u"*"_s);
    return file ? file->DataDocByID(id) : nullptr;
  }
  // Only for a symbol that has a data file, as the result of GetDataFile is used unchecked.
  int Count(const QString& symbol) {
    return db_->GetDataFile(symbol, QString(), u"*"_s)->DataDocCount();
  }
  // A declaration with an attachment, dated 1 March 2024.
  static TDataFormRW& Declaration(TDataFormReadWrite& file, const QString& id,
                                  const QString& childSymbol = u"PIT-O"_s) {
    // The half in 45352.5 is noon. The child takes its parent's ID with "-Z" added and gets no
    // TxID of its own, which the first test uses to see it take over the parent's. The values hold
    // quotes, a line break, a decimal point and a day-first date, each of which is rewritten in
    // the stored text.
    TDataFormRW& form = file.NewForm(id, 45352.5);
    form.FormSymbol = u"PIT-37"_s;
    form.TxID = u"FIRMA"_s;
    form.Alias = u"zeznanie"_s;
    form.UserCaption = u"Zeznanie Żanety & syna"_s;
    form.AddField(u"10"_s, u"Spółka \"Ćma\"\r\nul. Długa"_s, TValueType::vt_Text);
    form.AddField(u"11"_s, u"1234.50"_s, TValueType::vt_Currency);
    form.AddField(u"12"_s, u"05-03-2024"_s, TValueType::vt_Date);
    TDataFormRW& child = form.NewChildForm(id + u"-Z"_s, 45352.5);
    child.FormSymbol = childSymbol;
    child.AddField(u"1"_s, u"ulga"_s, TValueType::vt_Text);
    return form;
  }

  IntfPtr<IPelvor_DBManager> db_;
  QStringList progress_;
  QStringList report_;
  int breakAt_ = 1000;
};

TEST_F(ExchangeImportTest, FormsBecomeStoredDocumentsWithTheirChildren) {
  TDataFormReadWrite file;
  Declaration(file, u"D1"_s);
  TDataFormRW& untitled = file.NewForm(u"D2"_s, 45352.0);
  untitled.FormSymbol = u"VAT-7"_s;
  TDataFormRW& second = file.NewForm(u"D3"_s, 45352.0);
  second.FormSymbol = u"VAT-7"_s;
  const TExchangeImportResult result = Import(file);
  EXPECT_TRUE(result.AllWentWell);
  // The order is that of the file, each parent before its children.
  EXPECT_EQ(result.ImportedIDs, (QStringList{u"D1"_s, u"D1-Z"_s, u"D2"_s, u"D3"_s}));
  EXPECT_EQ(report_.last(), u"Importowano 4 dokumentów"_s);
  // Four forms give two calls each, one at the start and one at the end. A child is finished
  // inside its parent: D1 begins, D1-Z begins and ends, and only then does D1 end, so the position
  // goes from 2 back to 1.
  ASSERT_EQ(progress_.size(), 8);
  EXPECT_EQ(progress_[0], u"1/4 0 ...Zeznanie Żanety & syna"_s);
  EXPECT_TRUE(progress_[2].startsWith(u"2/4 1    OK! "_s)) << progress_[2].toStdString();
  EXPECT_EQ(progress_[3], u"1/4 1 OK! Zeznanie Żanety & syna"_s);

  Reopen();
  const IntfPtr<IPelvor_DataDoc> main = Stored(u"PIT-37"_s, u"D1"_s);
  ASSERT_TRUE(main);
  EXPECT_EQ(main->GetUserCaption(), u"Zeznanie Żanety & syna"_s);
  EXPECT_EQ(main->GetDataAreaID(), u"FIRMA"_s);
  EXPECT_EQ(main->GetAlias(), u"zeznanie"_s);
  EXPECT_EQ(main->GetChildDataDocsID(), u"D1-Z"_s);
  // How values are stored: quotes are doubled, a line break becomes U+02D9 so that the field keeps
  // to one line, the decimal point becomes U+00B7, and the date 05-03-2024 is turned into
  // 2024-03-05.
  EXPECT_EQ(main->GetData(),
            u"10=\"V=Spółka \"\"Ćma\"\"\u02D9ul. Długa\"\r\n"
            u"11=\"V=1234\u00B750\"\r\n12=\"V=2024-03-05\"\r\n"_s);
  const IntfPtr<IPelvor_DataDoc> child = Stored(u"PIT-O"_s, u"D1-Z"_s);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->GetParentDataDocsID(), u"D1"_s);
  EXPECT_EQ(child->GetDataAreaID(), u"FIRMA"_s) << "the parent's TxID";
  // A form without a caption gets one made of its symbol, a number and its own date; 45352 is 1
  // March 2024. The check stops before the day of the import, which differs from run to run. D3 is
  // the second VAT-7 form and gets number 0002.
  EXPECT_TRUE(Stored(u"VAT-7"_s, u"D2"_s)
                  ->GetUserCaption()
                  .startsWith(u"VAT-7[0001] data dok.: 01-03-2024 import w dniu: "_s))
      << Stored(u"VAT-7"_s, u"D2"_s)->GetUserCaption().toStdString();
  EXPECT_TRUE(Stored(u"VAT-7"_s, u"D3"_s)->GetUserCaption().startsWith(u"VAT-7[0002]"_s));
}

TEST_F(ExchangeImportTest, ASecondImportSkipsWhatWasNotChangedAndReplacesWhatWasOlder) {
  TDataFormReadWrite file;
  Declaration(file, u"D1"_s);
  ASSERT_TRUE(Import(file).AllWentWell);
  // The same forms with the same dates and without `replace`, so both D1 and its attachment are
  // skipped and still listed among the imported.
  const TExchangeImportResult again = Import(file);
  EXPECT_TRUE(again.AllWentWell);
  EXPECT_EQ(again.ImportedIDs.size(), 2) << "skipped forms count as imported";
  EXPECT_TRUE(report_.contains(
      u"Pominięty import dokumentu ponieważ był już zapisany - \"Zeznanie Żanety & syna\" (D1)"_s))
      << report_.join(u'\n').toStdString();

  // A newer form replaces the stored one, and its old attachment goes.
  TDataFormReadWrite newer;
  // 45400 is 18 April 2024, 47.5 days after the stored form, and that alone makes it replace the
  // stored one, as `replace` stays false. It has no child, so D1-Z would be left without a parent
  // if the import did not remove it.
  TDataFormRW& form = newer.NewForm(u"D1"_s, 45400.0);
  form.FormSymbol = u"PIT-37"_s;
  form.AddField(u"10"_s, u"nowa"_s, TValueType::vt_Text);
  EXPECT_TRUE(Import(newer).AllWentWell);
  Reopen();
  EXPECT_EQ(Stored(u"PIT-37"_s, u"D1"_s)->GetData(), u"10=\"V=nowa\"\r\n"_s);
  EXPECT_FALSE(Stored(u"PIT-O"_s, u"D1-Z"_s));
}

TEST_F(ExchangeImportTest, AChildThatCannotBeStoredFailsItsTreeAndTheStoreStaysAsItWas) {
  TDataFormReadWrite older;
  // Dated earlier than the 45352.5 of Declaration, so the import below does set out to replace
  // this document and has something to put back.
  TDataFormRW& kept = older.NewForm(u"D1"_s, 45000.0);
  kept.FormSymbol = u"PIT-37"_s;
  kept.AddField(u"10"_s, u"stara"_s, TValueType::vt_Text);
  ASSERT_TRUE(Import(older).AllWentWell);
  // A folder where the form's table should be: nobody writes there.
  ASSERT_TRUE(QDir().mkpath(Path(u"Dane/D_ZLY.dta"_s)));
  Reopen();

  TDataFormReadWrite file;
  // Only the child's symbol is bad. The parent could be stored by itself, which is what makes the
  // test tell a tree that fails whole from one stored in part.
  Declaration(file, u"D1"_s, u"ZLY"_s);
  const TExchangeImportResult result = Import(file);
  EXPECT_FALSE(result.AllWentWell);
  EXPECT_TRUE(result.ImportedIDs.isEmpty());
  EXPECT_EQ(report_.last(), u"Importowano 0 dokumentów"_s);
  EXPECT_TRUE(report_.contains(u"! Błąd zapisu formularza Zeznanie Żanety & syna (D1)"_s))
      << report_.join(u'\n').toStdString();
  // The last call is for the parent, position 1 of 2: the child's failure is passed up to it.
  EXPECT_TRUE(progress_.last().startsWith(u"1/2 2 Błąd! "_s)) << progress_.last().toStdString();
  Reopen();
  const IntfPtr<IPelvor_DataDoc> stored = Stored(u"PIT-37"_s, u"D1"_s);
  ASSERT_TRUE(stored) << "the document stored before the import is back";
  EXPECT_EQ(stored->GetData(), u"10=\"V=stara\"\r\n"_s);
  EXPECT_TRUE(stored->GetChildDataDocsID().isEmpty());
  EXPECT_EQ(Count(u"PIT-37"_s), 1);
}

TEST_F(ExchangeImportTest, ABreakTakesBackTheTreeUnderWayAndStopsTheRest) {
  TDataFormReadWrite file;
  Declaration(file, u"D1"_s);
  Declaration(file, u"D2"_s);
  // D1 and D1-Z take positions 1 and 2, D2 and D2-Z take 3 and 4. The stop therefore comes when D2
  // is already under way, and its tree has to be undone while the finished tree of D1 stays.
  breakAt_ = 4;
  const TExchangeImportResult result = Import(file);
  EXPECT_FALSE(result.AllWentWell);
  EXPECT_EQ(result.ImportedIDs, (QStringList{u"D1"_s, u"D1-Z"_s}));
  EXPECT_EQ(report_.last(), u"Importowano 2 dokumentów"_s);
  Reopen();
  EXPECT_TRUE(Stored(u"PIT-37"_s, u"D1"_s));
  EXPECT_FALSE(Stored(u"PIT-37"_s, u"D2"_s));
  EXPECT_FALSE(Stored(u"PIT-O"_s, u"D2-Z"_s));
}

// A form the store cannot make a data file for is named with the store's
// reason, and no table is made for it.
TEST_F(ExchangeImportTest, AFormWithoutADataFileIsRefusedWithTheReason) {
  // A name of 300 characters is longer than common file systems allow. The messages quote only its
  // first 40 characters and an ellipsis.
  const QString tooLong(300, u'P');
  const struct {
    QString symbol;
    QString reported;
  } cases[] = {
      {QString(),
       u"! Błąd tworzenia formularza \"A\": formularz nie ma symbolu, więc nie można utworzyć "
       u"jego pliku danych."_s},
      {tooLong,
       u"! Błąd tworzenia formularza o symbolu %1. Nieprawidłowy symbol formularza "
       u"\"%2…\": symbol jest za długi, by nazwać plik danych w folderze \"%3\"."_s.arg(
           tooLong.left(40) + u'…', tooLong.left(40), Dir() + u"Dane/"_s)},
  };
  for (const auto& c : cases) {
    TDataFormReadWrite file;
    file.NewForm(u"A"_s, 45352.5).FormSymbol = c.symbol;
    TDataFormRW& next = file.NewForm(u"B"_s, 45352.5);
    next.FormSymbol = u"VAT-7"_s;
    // The second run shows that a refusal leaves nothing behind that would change the next one:
    // the same error comes again. B is skipped this time, and as a skipped form it still counts,
    // so the closing line stays at 1.
    for (int run = 0; run < 2; ++run) {
      const TExchangeImportResult result = Import(file);
      EXPECT_FALSE(result.AllWentWell);
      EXPECT_EQ(result.ImportedIDs, QStringList{u"B"_s});
      EXPECT_TRUE(report_.contains(c.reported)) << report_.join(u'\n').toStdString();
      EXPECT_EQ(report_.last(), u"Importowano 1 dokumentów"_s);
    }
    EXPECT_EQ(QDir(Dir() + u"Dane"_s).entryList({u"D_*.dta"_s}), QStringList{u"D_VAT-7.dta"_s});
  }
}

// The closing count is of forms stored, even where two of them share an ID.
TEST_F(ExchangeImportTest, TheCountIsOfFormsNotOfTheirIDs) {
  // A vector may have the type being declared as its element type, which lets a row of the table
  // describe a tree of any depth.
  struct TForm {
    const char16_t* id;
    const char16_t* symbol;
    std::vector<TForm> children;
  };
  // In the first row two forms share one ID, in the second three forms have two IDs between them.
  // A count of distinct IDs would give 1 and 2 in place of 2 and 3.
  const struct {
    const char16_t* name;
    std::vector<TForm> forms;
    const char16_t* count;
  } cases[] = {
      {u"one ID under two symbols", {{u"X", u"PIT-37", {}}, {u"X", u"VAT-7", {}}}, u"2"},
      {u"a child with its parent's ID",
       {{u"P", u"PIT-37", {{u"P", u"PIT-O", {}}, {u"Q", u"PIT-O", {}}}}},
       u"3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
    TDataFormReadWrite file;
    // The lambda calls itself by name, which `auto` would not allow, so the type is spelled out.
    const std::function<void(TDataFormRW&, const TForm&)> fill = [&](TDataFormRW& form,
                                                                     const TForm& from) {
      form.FormSymbol = QString::fromUtf16(from.symbol);
      for (const TForm& child : from.children)
        fill(form.NewChildForm(QString::fromUtf16(child.id), 45352.5), child);
    };
    for (const TForm& form : c.forms)
      fill(file.NewForm(QString::fromUtf16(form.id), 45352.5), form);
    ASSERT_TRUE(Import(file, true).AllWentWell) << report_.join(u'\n').toStdString();
    EXPECT_EQ(report_.last().toStdString(),
              u"Importowano %1 dokumentów"_s.arg(QString::fromUtf16(c.count)).toStdString());
    // Looks for each form by symbol and ID together, as here the ID alone does not tell two forms
    // apart.
    const std::function<void(const TForm&)> expectStored = [&](const TForm& form) {
      EXPECT_TRUE(Stored(QString::fromUtf16(form.symbol), QString::fromUtf16(form.id)))
          << QString::fromUtf16(form.symbol).toStdString();
      for (const TForm& child : form.children)
        expectStored(child);
    };
    for (const TForm& form : c.forms)
      expectStored(form);
  }
}

// The audits' hostile files: what they name is refused with a message,
// the rest of the file is imported, and no value starts a line of its own.
TEST_F(ExchangeImportTest, HostileFilesAreRefusedFormByFormAndTheRestIsImported) {
  // Each row names a fixture file, lines that the report must contain, and documents written as
  // "symbol|ID" that must or must not be in the store. In the first row the parent fails because
  // of one child, and its good attachment DOBRY-ZAL must be gone with it.
  const struct {
    const char16_t* file;
    QStringList reported;
    QStringList stored, absent;
  } cases[] = {
      {u"child_badsymbol",
       {u"! Błąd tworzenia formularza o symbolu ../../../../tmp/UCIECZKA."_s,
        u"! Błąd zapisu formularza Zeznanie z załącznikiem (RODZIC)"_s,
        u"Importowano 1 dokumentów"_s},
       {u"VAT-7|NASTEPNY"_s},
       {u"PIT-37|RODZIC"_s, u"PIT-O|DOBRY-ZAL"_s}},
      {u"injected_values",
       {u"! Nieprawidłowy symbol pola \"P1\r\nP9\" formularza o symbolu PIT-37."_s,
        u"! Nieprawidłowy identyfikator dokumentu \"FAKE\r\n[DocList]\" formularza o symbolu "
        u"PIT-37."_s,
        u"Importowano 2 dokumentów"_s},
       {u"PIT-37|WARTOSC"_s, u"PIT-37|OSTATNI"_s},
       {u"PIT-37|SYMBOL"_s}},
  };
  for (const auto& c : cases) {
    SetStore(QString::fromUtf16(c.file));
    Reopen();
    TDataFormReadWrite file;
    ASSERT_GT(file.LoadFromFile(EXCHANGE_FIXTURES u"/"_s + QString::fromUtf16(c.file) +
                                u".ImportDoBLANKOR"_s),
              0)
        << file.LastError().toStdString();
    const TExchangeImportResult result = Import(file);
    EXPECT_FALSE(result.AllWentWell);
    for (const QString& line : c.reported)
      EXPECT_TRUE(report_.contains(line)) << line.toStdString() << "\n"
                                          << report_.join(u'\n').toStdString();
    Reopen();
    // The text before the first bar is the symbol and all that follows it is the ID.
    for (const QString& doc : c.stored)
      EXPECT_TRUE(Stored(doc.section(u'|', 0, 0), doc.section(u'|', 1))) << doc.toStdString();
    for (const QString& doc : c.absent)
      EXPECT_FALSE(Stored(doc.section(u'|', 0, 0), doc.section(u'|', 1))) << doc.toStdString();
  }
  // `db_` is the manager opened for the last row, so the two documents are WARTOSC and OSTATNI.
  EXPECT_EQ(Count(u"PIT-37"_s), 2) << "no document of a forged ID";
  // The line breaks inside the values have become U+02D9, so "P9=V=666" stays part of P1's value
  // and never stands at the start of a line, where it would read as a field.
  EXPECT_EQ(Stored(u"PIT-37"_s, u"WARTOSC"_s)->GetData(),
            u"P1=\"V=1\u02D9P9=V=666\"\r\nP3=\"V=A\u02D9P9=V=668\"\r\n"_s);
}

// Trees wait in memory for their tables to be saved together, but not one
// form is called imported before its document is in the table on disk.
TEST_F(ExchangeImportTest, EveryFormReportedImportedIsInItsTableOnDisk) {
  TDataFormReadWrite file;
  for (int i = 0; i < 150; ++i) {
    TDataFormRW& form = file.NewForm(u"N%1"_s.arg(i), 45352.5);
    // Of the 150 forms, 100 go to PIT-37 and 50 to VAT-7, in turns, so that two tables are waiting
    // at the same time. The caption is "symbol|ID", from which the callback below learns the table
    // and the record to look for.
    form.FormSymbol = i % 3 ? u"PIT-37"_s : u"VAT-7"_s;
    form.UserCaption = form.FormSymbol + u'|' + form.ID;
    form.AddField(u"1"_s, QString::number(i), TValueType::vt_Int);
  }
  QStringList notOnDisk;
  int reported = 0;
  const TExchangeImportResult result = ImportDataFormsToStore(
      {&file}, db_.get(), QString(), false,
      [&](int32_t, int32_t, bool&, TProgressPositionStatus status, const QString& text) {
        // The file is read inside the callback, at the very moment the form is reported. Checked
        // after the import, a report that came too early would no longer show.
        if (status != pps_ok)
          return;
        ++reported;
        const QString caption = text.mid(text.indexOf(u"OK! "_s) + 4);
        // The closing bracket belongs to the search: without it N1 would be found in the heading
        // of N12.
        if (!Bytes(u"Dane/D_"_s + caption.section(u'|', 0, 0) + u".dta"_s)
                 .contains("[Doc_" + caption.section(u'|', 1).toUtf8() + ']'))
          notOnDisk << caption;
      },
      {});
  EXPECT_TRUE(result.AllWentWell);
  EXPECT_EQ(result.ImportedIDs.size(), 150);
  // Without this count an import that reported nothing would pass, since `notOnDisk` would be
  // empty as well.
  EXPECT_EQ(reported, 150);
  EXPECT_TRUE(notOnDisk.isEmpty()) << notOnDisk.join(u' ').toStdString();
}

// A file's text, empty when it cannot be read.
QString FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The records a table's file holds, their lines by document ID.
std::map<QString, QString> RecordsOnDisk(const QString& path) {
  // A record is a "[Doc_ID]" heading at the start of a line and the lines after it, up to the next
  // one that begins with a bracket. Group 1 is the ID and group 2 the lines. If an ID came twice,
  // the later record would win in the map.
  static const QRegularExpression record(u"^\\[Doc_([^\\]\r\n]+)\\]\r\n((?:(?!\\[).*\r\n)*)"_s,
                                         QRegularExpression::MultilineOption);
  std::map<QString, QString> records;
  for (const QRegularExpressionMatch& match : record.globalMatch(FileText(path)))
    records[match.captured(1)] = match.captured(2);
  return records;
}

std::set<QString> DocumentsOnDisk(const QString& path) {
  std::set<QString> ids;
  for (const auto& [id, lines] : RecordsOnDisk(path))
    ids.insert(id);
  return ids;
}

// The index's rows of each document, all its sections in one text.
std::map<QString, QString> IndexRowsOnDisk(const QString& path) {
  // The heading of the section goes in front of each value: "N001=PIT-37" under "[Symbols]" adds
  // "[Symbols]=PIT-37" to the text of N001. Two indexes can so be compared document by document,
  // whatever the section. A line without a key before its equals sign is passed over.
  std::map<QString, QString> rows;
  QString section;
  for (const QString& line : FileText(path).split(u"\r\n"_s))
    if (line.startsWith(u'['))
      section = line;
    else if (const qsizetype equals = line.indexOf(u'='); equals > 0)
      rows[line.left(equals)] += section + line.mid(equals) + u'\n';
  return rows;
}

// The documents the index names a form symbol for.
std::set<QString> IndexedOnDisk(const QString& path) {
  std::set<QString> ids;
  for (const auto& [id, rows] : IndexRowsOnDisk(path))
    if (rows.contains(u"[Symbols]="_s))
      ids.insert(id);
  return ids;
}

QString Joined(const std::set<QString>& ids) {
  return QStringList(ids.begin(), ids.end()).join(u' ');
}

// A disk that fills under the import stops it with the disk's reason: what
// the report calls imported is on disk with its attachment, what it calls
// failed is not, and no form begins after the failed save.
TEST(ExchangeImportOnAFullDisk, TheImportStopsAndTheDiskHoldsWhatWasReportedImported) {
  // Forms with attachments, and forms alone, whose block has one table only.
  for (const bool withAttachments : {true, false}) {
    // The body answers a sentence for the first rule it finds broken, and an empty text when all
    // hold. No value at all means that the small disk could not be set up, and the test is then
    // skipped.
    const std::optional<QString> failure = blankor::test::OnFullDisk([&](const QString& dir) {
      TDataFormReadWrite file;
      for (int i = 0; i < 1500; ++i) {
        TDataFormRW& form = file.NewForm(u"N%1"_s.arg(i, 4, 10, QChar(u'0')), 45352.5);
        form.FormSymbol = u"PIT-37"_s;
        // The caption is the ID, so the last word of a progress text tells which form it is about.
        form.UserCaption = form.ID;
        form.AddField(u"1"_s, QString(withAttachments ? 80 : 200, u'x'), TValueType::vt_Text);
        if (!withAttachments)
          continue;
        TDataFormRW& child = form.NewChildForm(form.ID + u"-Z"_s, 45352.5);
        child.FormSymbol = u"PIT-O"_s;
        child.UserCaption = child.ID;
        child.AddField(u"1"_s, QString(80, u'y'), TValueType::vt_Text);
      }
      // Holds the latest status of each form that was begun. Forms the run never came to are
      // missing here and are not counted as failed.
      std::map<QString, TProgressPositionStatus> last;
      QStringList report;
      bool begunAfterTheError = false;
      TExchangeImportResult result;
      const auto onDisk = [&] {
        return std::tuple(DocumentsOnDisk(dir + u"/Dane/D_PIT-37.dta"_s),
                          DocumentsOnDisk(dir + u"/Dane/D_PIT-O.dta"_s),
                          IndexedOnDisk(dir + u"/Dane/DIndex.dta"_s));
      };
      // Read at the stop, before the end of the run and the store's close,
      // either of which would save what the stop left in the tables' memory.
      std::tuple<std::set<QString>, std::set<QString>, std::set<QString>> atTheStop;
      {
        const IntfPtr<IPelvor_DBManager> db(core::New<TPelvor_DBManager>(
            u"Dane"_s, dir, u"Dane"_s, dir, u"Dane"_s, dir, false, false, false));
        TExchangeImport run(
            *db, QString(), false, file.FormCount() * 2,
            [&](int32_t, int32_t, bool&, TProgressPositionStatus status, const QString& text) {
              // `report` gets only errors and the closing count, so once it has a line, any form
              // that still begins was begun after the error.
              begunAfterTheError = begunAfterTheError || (status == pps_work && !report.isEmpty());
              last[text.section(u' ', -1)] = status;
            },
            [&](const QString& text, bool error) {
              if (error || text.startsWith(u"Importowano"_s))
                report << text;
            });
        // ImportTree answers false when the run must end, and the loop then takes no further tree.
        for (int32_t i = 0; i < file.FormCount() && run.ImportTree(*file.GetForms(i)); ++i) {
        }
        atTheStop = onDisk();
        result = run.Finish();
      }
      const auto& [parents, children, indexed] = atTheStop;
      std::set<QString> imported, failed, orphans, notOnDisk, failedOnDisk;
      for (const auto& [id, status] : last)
        (status == pps_ok ? imported : failed).insert(id);
      for (const QString& id : imported)
        if (!(id.endsWith(u"-Z"_s) ? children : parents).contains(id))
          notOnDisk.insert(id);
      for (const QString& id : failed)
        if ((id.endsWith(u"-Z"_s) ? children : parents).contains(id))
          failedOnDisk.insert(id);
      // Looked for in both directions: a parent whose attachment is missing, which can only be
      // asked when attachments were written, and below it an attachment whose parent is missing.
      // chopped(2) takes off the "-Z".
      for (const QString& id : parents)
        if (withAttachments && !children.contains(id + u"-Z"_s))
          orphans.insert(id);
      for (const QString& id : children)
        if (!parents.contains(id.chopped(2)))
          orphans.insert(id);
      std::set<QString> stored = parents;
      stored.insert(children.begin(), children.end());
      // If everything fitted, the checks below would pass without having tested anything, so that
      // counts as a failure of its own.
      if (result.AllWentWell || failed.empty())
        return u"the disk never filled"_s;
      if (report.isEmpty() || !report.first().contains(u"brak miejsca na dysku"_s))
        return u"the first error line is not the disk's: "_s + report.value(0);
      // The closing line, the progress calls and the disk must tell the same story: this compares
      // the first two, and the sets above compare progress with the disk.
      if (report.last() != u"Importowano %1 dokumentów"_s.arg(imported.size()))
        return u"%1 reported imported, but %2"_s.arg(imported.size()).arg(report.last());
      if (begunAfterTheError)
        return u"forms were begun after the failed save"_s;
      if (!notOnDisk.empty() || !failedOnDisk.empty() || !orphans.empty())
        return u"imported but not on disk: %1\nfailed but on disk: %2\nalone: %3"_s.arg(
            Joined(notOnDisk), Joined(failedOnDisk), Joined(orphans));
      // Compared as sets of IDs, so equal numbers with different documents also fail, although the
      // message gives only the numbers.
      if (indexed != stored)
        return u"the index has rows for %1 documents, the tables hold %2"_s.arg(indexed.size())
            .arg(stored.size());
      // The failed save, and one save of each of the two tables to take the
      // block back.
      if (const qsizetype saves = report.filter(u"Nie udało się zapisać dokumentów"_s).size();
          saves > 3)
        return u"%1 failed saves after the disk filled"_s.arg(saves);
      // By now the run is finished and the manager closed. Had either still held changes taken
      // back only in part, saving them would have altered the tables or the index.
      if (onDisk() != atTheStop)
        return u"the end of the run or the store's close changed the tables on disk"_s;
      return QString();
    });
    // GTEST_SKIP returns from the test, so the round without attachments is not tried either.
    if (!failure)
      GTEST_SKIP() << "no private mount namespace for a small full filesystem";
    EXPECT_EQ(failure->toStdString(), "")
        << (withAttachments ? "with" : "without") << " attachments";
  }
}

// The data text of each record, unpacked.
std::map<QString, QString> DataOf(const std::map<QString, QString>& records) {
  // The stored data is packed text on one line. Trimming drops a carriage return the match may
  // have taken along. A record that does not unpack is left out, so it shows up as a difference
  // when compared with memory.
  static const QRegularExpression line(u"^Data=(.*)$"_s, QRegularExpression::MultilineOption);
  std::map<QString, QString> data;
  for (const auto& [id, lines] : records)
    if (QString text; core::UnpackText(line.match(lines).captured(1).trimmed(), text))
      data[id] = text;
  return data;
}

// Asks the table object and not its file, for the comparison with what DataOf finds on disk.
std::map<QString, QString> DataInMemory(IPelvor_DataFile& table) {
  std::map<QString, QString> data;
  for (int32_t i = 0; i < table.DataDocCount(); ++i) {
    const IntfPtr<IPelvor_DataDoc> doc = table.GetDataDocs(i);
    data[doc->GetID()] = doc->GetData();
  }
  return data;
}

// Declarations with attachments, each with `size` characters of data that
// do not pack smaller.
void AddTrees(TDataFormReadWrite& file, int from, int count, int size, double created) {
  // The seed is fixed, so every run gives the same texts and the disk fills at the same place. The
  // product wraps at 32 bits, which is defined for unsigned numbers. Each step adds up to 7
  // base-36 digits, so a text can end up to 6 characters over `size`.
  uint32_t seed = 7;
  const auto noise = [&] {
    QString text;
    while (text.size() < size)
      text += QString::number(seed = seed * 1103515245u + 12345u, 36);
    return text;
  };
  for (int i = from; i < from + count; ++i) {
    TDataFormRW& form = file.NewForm(u"N%1"_s.arg(i, 3, 10, QChar(u'0')), created);
    form.FormSymbol = u"PIT-37"_s;
    form.AddField(u"1"_s, noise(), TValueType::vt_Text);
    TDataFormRW& child = form.NewChildForm(form.ID + u"-Z"_s, created);
    child.FormSymbol = u"PIT-O"_s;
    child.AddField(u"1"_s, noise(), TValueType::vt_Text);
  }
}

// A block that replaced stored documents, refused by a full disk, is taken
// back: at the stop each table holds in memory what its file holds, the
// replaced documents their data from before the import.
TEST(ExchangeImportOnAFullDisk, ReplacedDocumentsTakenBackHoldInMemoryWhatTheDiskHolds) {
  const std::optional<QString> failure = blankor::test::OnFullDisk([](const QString& dir) {
    const IntfPtr<IPelvor_DBManager> db(core::New<TPelvor_DBManager>(
        u"Dane"_s, dir, u"Dane"_s, dir, u"Dane"_s, dir, false, false, false));
    TDataFormReadWrite stored;
    AddTrees(stored, 0, 40, 100, 45352.5);
    if (!ImportDataFormsToStore({&stored}, db.get(), QString(), false, {}, {}).AllWentWell)
      return u"the stored documents did not fit"_s;
    const QString parentsPath = dir + u"/Dane/D_PIT-37.dta"_s;
    const QString indexPath = dir + u"/Dane/DIndex.dta"_s;
    // What the files hold before the replacing import; the block that is taken back has to end in
    // this state again.
    const std::map<QString, QString> parentsBefore = RecordsOnDisk(parentsPath);
    std::map<QString, QString> indexBefore = IndexRowsOnDisk(indexPath);
    TDataFormReadWrite replacing;
    // The same 40 IDs, one day newer and with 3000 characters in place of 100, followed by 60 new
    // trees. Together that is 100 trees with two values each, some 600,000 characters that do not
    // pack smaller, meant to overfill the disk.
    AddTrees(replacing, 0, 40, 3000, 45353.5);
    AddTrees(replacing, 40, 60, 3000, 45353.5);
    // Taken from the same manager before the run, so that what the tables hold in memory can be
    // compared with their files after the stop.
    const IntfPtr<IPelvor_DataFile> tables[] = {db->GetDataFile(u"PIT-37"_s, QString(), u"*"_s),
                                                db->GetDataFile(u"PIT-O"_s, QString(), u"*"_s)};
    QStringList refused;
    bool stopped = false;
    {
      TExchangeImport run(*db, QString(), false, replacing.FormCount() * 2, {},
                          [&](const QString& text, bool error) {
                            if (error && text.startsWith(u"Nie udało się zapisać"_s))
                              refused << text;
                          });
      for (int32_t i = 0; i < replacing.FormCount(); ++i)
        if (!run.ImportTree(*replacing.GetForms(i))) {
          stopped = true;
          break;
        }
      // Exactly one save may be refused: the one that met the full disk. Taking the block back
      // writes too, and a second refusal would mean that this did not fit either.
      if (!stopped || refused.size() != 1)
        return u"not one refused save but %1, the run %2"_s.arg(refused.size())
            .arg(stopped ? u"stopped"_s : u"went through"_s);
      // Compared while `run` still exists and Finish has not been called, so nothing done at its
      // end can have brought memory and disk together.
      for (const IntfPtr<IPelvor_DataFile>& table : tables) {
        const QString path = dir + u"/Dane/D_"_s + table->GetID() + u".dta"_s;
        if (DataOf(RecordsOnDisk(path)) != DataInMemory(*table))
          return table->GetID() + u": memory differs from the disk"_s;
      }
      // N000 went alone, as the first tree of its table; the block began with N001.
      std::map<QString, QString> parents = RecordsOnDisk(parentsPath);
      // Forty records means that no new document stayed and no old one was lost. N001 is compared
      // with all its lines, not just its data, since it was the first to be replaced in the block.
      if (parents.size() != 40 || parents[u"N001"_s] != parentsBefore.at(u"N001"_s))
        return u"the block's first replaced document is not as it was"_s;
      // Of all the index, only the rows of the tree saved alone changed.
      std::map<QString, QString> index = IndexRowsOnDisk(indexPath);
      // The rows of N000 and its attachment were rightly changed, so they are taken out of both
      // maps before the rest must match exactly.
      for (std::map<QString, QString>* rows : {&index, &indexBefore})
        for (const QString& id : {u"N000"_s, u"N000-Z"_s})
          rows->erase(id);
      if (index != indexBefore)
        return u"the index is not as it was before the block"_s;
    }
    return QString();
  });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a small full filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

TEST(ExchangeFormDataText, ValuesTakeTheDataTextsMarks) {
  TDataFormRW form(u"F"_s, 1);
  // Even a field declared as a whole number has its line break replaced, so the text after it
  // cannot become a field P9.
  form.AddField(u"n"_s, u"1\r\nP9=V=666"_s, TValueType::vt_Int);
  // Only the first point becomes the decimal mark: 12.5.1 is stored as 12, U+00B7, 5.1. The
  // vt_Bits value below keeps its point, as the change belongs to number types.
  form.AddField(u"a"_s, u"12.5.1"_s, TValueType::vt_Float);
  form.AddField(u"b"_s, u"2024"_s, TValueType::vt_Date);
  // Text that is no date is stored as 1899-12-30, day zero of TDateTime, while the bare "2024"
  // above goes through unchanged.
  form.AddField(u"c"_s, u"nie-data"_s, TValueType::vt_Date);
  form.AddField(u"d"_s, u"1.0"_s, TValueType::vt_Bits);
  EXPECT_EQ(ExchangeFormDataText(form),
            u"n=\"V=1\u02D9P9=V=666\"\r\na=\"V=12\u00B75.1\"\r\nb=\"V=2024\"\r\n"
            u"c=\"V=1899-12-30\"\r\nd=\"V=1.0\"\r\n"_s);
}

}  // namespace
}  // namespace blankor::store
