// A taxpayer-year of the older programs' data folder becomes documents of
// the current sample form in the program's store: values, notes, amounts
// and approvals carried over, sets linked, members of another year queued,
// damaged and hostile entries reported.
#include <array>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/field_text.h"
#include "main_docs_fixture.h"
#include "old_data_folder.h"
#include "shell/old_import/import_year_from_old.h"

namespace blankor::shell::testing_support {
namespace {

// The old files put this pair of characters where a value has a line break or a column break. Both
// characters exist in Windows-1250, so they survive WriteOldFile.
const QString kMark = u"\u02D9\u0163"_s;
const QString kMain = u"20230115103000"_s;
// An identifier that is no moment in time. Its document must still be imported, with the current
// time as its modification date.
const QString kDamaged = u"2023XX"_s;
const QString kMember = u"20220101000000"_s;

// Writes one taxpayer with the years 2023 and 2022 and runs TImportYearFromOldXJQ on a year
// directly, without the wizard. Messages gather in messages_, and FieldValue opens a stored
// document in the window to read a field as the program shows it.
class OldYearImportTest : public MainDocsTest {
 protected:
  void SetUp() override {
    old_ = dir_.path() + u"/stare/"_s;
    const QString year = u"DANE0001.OBS/ROK2023/"_s;
    // Three cases in one list: a file whose name differs in letter case from the one on disk, a
    // path that leaves the folder, and a form the program has no module for.
    Write(year + u"DANEFORM.FRI"_s,
          u"[spis]\nPIT-PROBNY=pitprob.dta\nVAT-7=..\\..\\..\\poza.dta\nNIEMA=NIEMA.DTA\n"_s);
    // The record of kMain is spread over several sections: its fields, the amounts in kwoty_, the
    // formulas in wzory_ and the field notes in _nota. The parts of p3 stand in the wrong order on
    // purpose.
    Write(year + u"PitProb.dta"_s,
          u"[spis]\n"_s + kMain + u"=\n"_s + kDamaged +
              u"=\n"
              "["_s +
              kMain + u"]\nopis=Zeznanie Łukasza\np0=Pierwsza linia"_s + kMark +
              u"druga\nzatw=1\nbylWydruk=1\np2=Żółkiewski\np3/2=kasz\np3/1=Łu\n"
              "p10=5 000,00\np11=1 000,00\n"
              "[kwoty_"_s +
              kMain + u"]\n10=Pensja"_s + kMark + u"4 000,00"_s + kMark + u"Premia"_s + kMark +
              u"1 000,00\n[wzory_"_s + kMain + u"]\np11=500.5+499.5\n["_s + kMain +
              u"_nota]\np2=Nazwisko"_s + kMark + u"po ślubie\n["_s + kDamaged +
              u"]\nopis=Uszkodzona data\np2=Nowak\n"_s);
    // The file exists, so the error for NIEMA can concern nothing but the missing form module.
    Write(year + u"NIEMA.DTA"_s, u"[spis]\n"_s + kMain + u"=\n"_s);
    // The set lists kMain itself, with an alias, and a member of 2022 that this year's import
    // cannot find and has to queue.
    Write(year + u"ZESTFORM.DTA"_s, u"[ZESTAW_"_s + kMain + u"]\n"_s + kMain + u"=\n"_s + kMember +
                                        u"=\n!alias_"_s + kMain + u"=Główny\n!rok_"_s + kMember +
                                        u"=2022\n!podat_"_s + kMember + u"=1\n"_s);
    Write(year + u"eFormul3.dta"_s, u"["_s + kMain + u"]\nStates=100\n"_s);
    // Three steps up from DANE0001.OBS/ROK2023 lead exactly here, beside the data folder. The file
    // is really there, so its refusal is due to the path and not to a missing file.
    Write(u"../poza.dta"_s, u"[spis]\n"_s + kMain + u"=\n"_s);
    Write(u"DANE0001.OBS/ROK2022/DANEFORM.FRI"_s, u"[spis]\nPIT-PROBNY=PITPROB.DTA\n"_s);
    Write(u"DANE0001.OBS/ROK2022/PITPROB.DTA"_s,
          u"[spis]\n"_s + kMember + u"=\n["_s + kMember + u"]\nopis=Członek zestawu\np2=Nowak\n"_s);
  }
  void Write(const QString& name, const QString& text) const { WriteOldFile(old_ + name, text); }
  // Sets up an import of one year of DANE0001.OBS. The message callback holds the fixture, so the
  // import must not outlive the test.
  std::unique_ptr<TImportYearFromOldXJQ> NewImport(TMainWindow& window, uint16_t year) {
    auto import = std::make_unique<TImportYearFromOldXJQ>(
        TMainWindow::DBManager(), ViewerNewDocument(window), ViewerSaveDocument(window));
    import->OldXJQDataBasePath = old_ + u"DANE0001.OBS"_s;
    import->OldYear = year;
    import->PodatnikOpis = u"Jan Kowalski"_s;
    import->PodatnikIndex = 1;
    import->OnAddMessage = [this](TImportYearFromOldXJQ*, const QString& text, int32_t) {
      messages_.append(text);
  };
  return import;
} static QString FieldValue(TMainWindow& window, const QString& id, const QString& symbol) {
  // Opens the existing document silently instead of creating a new one. If it cannot be opened, a
  // marker text is returned, so the comparison fails readably and not on a null pointer.
  TDocumentsForm::TNewFormulOptions options;
  options.Silent = true;
  options.AsNew = false;
  const IntfPtr<TMojDokument> document =
      window.AddNewFormul_({u"PIT-PROBNY"_s, id}, QString(), options);
  return document ? document->GetDaneDokumentu()->DataFieldBySymbol(symbol)->GetValueAsText()
                  : u"(nie otwarto)"_s;
}

QString old_;
QStringList messages_;
};  // namespace

TEST_F(OldYearImportTest, AYearBecomesStoredDocumentsWithTheirValuesLinksAndApprovals) {
  TMainWindow& window = NewMainWindow();
  const auto import = NewImport(window, 2023);
  EXPECT_TRUE(import->ImportData(false));

  const IntfPtr<store::IPelvor_DataDoc> main = Stored(kMain);
  ASSERT_NE(main, nullptr) << messages_.join(u'\n').toStdString();
  EXPECT_EQ(main->GetUserCaption(), u"Zeznanie Łukasza"_s);
  // Of the two characters of the mark the first one stays in the notes and the second is dropped.
  EXPECT_EQ(main->GetNotes(), u"Pierwsza linia\u02D9druga"_s);
  EXPECT_TRUE(main->GetDataEx(u"UserSets"_s).contains(u"UserApproved=1"_s));
  EXPECT_TRUE(main->GetDataEx(u"UserSets"_s).contains(u"DocApproved=1"_s));
  EXPECT_EQ(main->GetDataEx(u"Print"_s).trimmed(), u"Approved=1"_s);
  EXPECT_TRUE(main->GetDataEx(u"EDeklaracje"_s).contains(u"States=100"_s));
  EXPECT_EQ(main->GetChildDataDocsID(), kMember);
  EXPECT_EQ(main->GetAlias(), u"Główny"_s);
  // The old data gives no separate date, so the modification moment is read from the identifier
  // itself.
  EXPECT_EQ(main->GetDateModify(), store::OldModificationMoment(kMain));
  const QString data = main->GetData();
  // The amounts 4 000,00 and 1 000,00 become a SUM formula that keeps their descriptions; their
  // total is the 5 000,00 of p10.
  EXPECT_TRUE(data.contains(u"=SUM("_s) && data.contains(u"Pensja"_s)) << data.toStdString();
  EXPECT_EQ(FieldValue(window, kMain, u"2"_s), u"Żółkiewski"_s);
  EXPECT_EQ(FieldValue(window, kMain, u"3"_s), u"Łukasz"_s) << "parts joined in key order";
  // No p12 stands in the file. Field 10 is 5000 and field 11 is 500.5 + 499.5 = 1000, so the form
  // itself must arrive at 4000.
  EXPECT_EQ(FieldValue(window, kMain, u"12"_s), u"4000,00"_s) << "recalculated: 10 - 11";

  // The imported document as the user opens it.
  ASSERT_TRUE(window.AddNewFormul({u"PIT-PROBNY"_s, kMain}, QString(), {.AsNew = false}));
  window.resize(1000, 800);
  window.show();
  QApplication::processEvents();
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(window.grab().save(QStringLiteral(GRAB_DIR "/old_year_import_document.png")));

  const IntfPtr<store::IPelvor_DataDoc> damaged = Stored(kDamaged);
  ASSERT_NE(damaged, nullptr);
  EXPECT_GT(damaged->GetDateModify(), store::OldModificationMoment(kMain))
      << "a moment that is no date becomes the current one";

  // The set has two members, but kMain belongs to the imported year, so just the one from 2022
  // waits.
  ASSERT_EQ(import->DoImportu.Count(), 1);
  const store::TRDoImportu* queued = import->DoImportu.First();
  EXPECT_EQ(queued->ID, kMember);
  EXPECT_EQ(queued->Year, 2022);
  // Year says where the member's data lies and ToYear which year's import asked for it; the later
  // call below passes the same 2023.
  EXPECT_EQ(queued->ToYear, 2023);
  EXPECT_TRUE(import->Importowane.Exists(kMain));

  EXPECT_TRUE(
      messages_.contains(u"Importowanie danych (2) dla formularza o symbolu: PIT-PROBNY"_s));
  QStringList errors;
  for (int32_t i = 0; i < import->ErrorCount(); ++i)
    errors.append(import->Error(i));
  // The errors keep the order of DANEFORM.FRI, and the path is quoted as it stands there.
  EXPECT_EQ(errors,
            (QStringList{u"Brak pliku danych \"..\\..\\..\\poza.dta\" formularza o symbolu VAT-7. "
                         u"Nie zaimportowano danych."_s,
                         u"Brak modułu formularza o symbolu NIEMA. Nie zaimportowano danych."_s}));
  EXPECT_EQ(TMainWindow::DBManager()->GetDataFile(u"VAT-7"_s, QString(), u"*"_s)->DataDocCount(), 0)
      << "nothing read from outside the folder";

  // The queued member, imported later from its own year, links under the parent.
  const auto later = NewImport(window, 2022);
  // Imports just the listed identifiers from 2022. The link was recorded with kMain in the first
  // run, and the member must now find its parent.
  EXPECT_TRUE(later->ImportData(false, old_ + u"DANE0001.OBS"_s, {kMember}, 2023));
  ASSERT_NE(Stored(kMember), nullptr);
  EXPECT_EQ(Stored(kMember)->GetParentDataDocsID(), kMain);
}

// Turns an old amount list into entries, joins them into field text, sets that text and reads the
// items back. Quotes, commas and equals signs in a description must not split an entry or change
// its amount.
TEST(OldFieldEntries, AnAmountListKeepsEveryDescriptionWhateverItHolds) {
  const IntfPtr<calc::TFormul3Fields> doc = core::New<calc::TFormul3Fields>();
  const IntfPtr<calc::TKwotaField> field = core::New<calc::TKwotaField>(doc.get());
  field->SetnrPola(10);
  doc->AddField(field.get());
  for (const QString& description :
       {u"Premia \"świąteczna\""_s, u"\""_s, u"a, \"b\", c"_s, u"x=y"_s, u"zwykła"_s}) {
    // Two amounts separated by kMark, 1 000,00 and 500,00, make up the value of 1 500,00. The
    // comma and the space passed below are the decimal and the thousands separator.
    const TOldFieldValue old{
        u"1 500,00"_s,
        u"Pensja"_s + kMark + u"1 000,00"_s + kMark + description + kMark + u"500,00"_s,
        {},
        {}};
    field->SetAsString(calc::JoinFieldTextItems(OldFieldEntries(*field, old, u',', u' ')));
    const IntfPtr<calc::IPelvor_DataFieldAdder> adder = field->GetAdder();
    // Guards the access to item 1: a description that broke the text apart would give another
    // count.
    ASSERT_EQ(adder->Count(), 2) << description.toStdString();
    EXPECT_EQ(adder->GetItems(0)->GetText(), u"Pensja"_s);
    EXPECT_EQ(adder->GetItems(1)->GetText(), description);
    EXPECT_EQ(adder->GetItems(1)->GetValue(), 500) << description.toStdString();
  }
}

// Three imports of the same year: the first fills the store, the second must respect documents
// changed since, and the third replaces them until it is broken off.
TEST_F(OldYearImportTest, NewerStoredDocumentsStayAndABreakStopsTheRun) {
  TMainWindow& window = NewMainWindow();
  ASSERT_TRUE(NewImport(window, 2023)->ImportData(false));
  for (const QString& id : {kMain, kDamaged}) {
    const IntfPtr<store::IPelvor_DataDoc> stored = Stored(id);
    stored->SetUserCaption(u"Zmieniony"_s);
    // A date in 2099 is later than both the identifier's moment and the current time that kDamaged
    // received, so both documents count as newer.
    stored->SetDateModify(store::OldModificationMoment(u"20990101000000"_s));
  }
  // Posts the changed captions and dates to the store before the next import compares them.
  TMainWindow::DBManager()->GetDataFile(u"PIT-PROBNY"_s, QString(), u"*"_s)->Post(true);

  messages_.clear();
  const auto again = NewImport(window, 2023);
  // Skipping existing documents is no failure: the result is true, and two skipped documents give
  // one message.
  EXPECT_TRUE(again->ImportData(false));
  EXPECT_EQ(Stored(kMain)->GetUserCaption(), u"Zmieniony"_s);
  EXPECT_EQ(Stored(kDamaged)->GetUserCaption(), u"Zmieniony"_s);
  EXPECT_EQ(
      messages_.count(
          u"Dane formularza o symbolu PIT-PROBNY już istnieją. Nie zaimportowano ponownie danych."_s),
      1)
      << "reported once a run";

  const auto replacing = NewImport(window, 2023);
  int calls = 0;
  replacing->OnImportProgress = [&](TImportYearFromOldXJQ*, int32_t documents, bool& Break, int32_t,
                                    int32_t, int32_t) {
    // The progress call at the start of the form has a document count of 0 and is passed over. The
    // break comes with the first call that counts a finished document, so kMain is done and
    // kDamaged is not.
    if (documents > 0 && ++calls == 1)
      Break = true;
  };
  // True asks for replacement even of newer documents, and the false result tells that the run was
  // broken off.
  EXPECT_FALSE(replacing->ImportData(true));
  EXPECT_NE(Stored(kMain)->GetUserCaption(), u"Zmieniony"_s) << "replaced before the break";
  EXPECT_EQ(Stored(kDamaged)->GetUserCaption(), u"Zmieniony"_s) << "not reached";
}

TEST_F(OldYearImportTest, ALongDocumentSendsTheProgressAgainEveryTwentyLines) {
  TMainWindow& window = NewMainWindow();
  const QString id = u"20210301000000"_s;
  QString lines;
  // With 45 lines the limit of twenty is reached twice, at 20 and 40. The remaining five lines
  // give no call of their own.
  for (int i = 0; i < 45; ++i)
    lines += u"p%1=wartość %1\n"_s.arg(9000 + i);
  Write(u"DANE0001.OBS/ROK2021/DANEFORM.FRI"_s, u"[spis]\nPIT-PROBNY=PIT.DTA\n"_s);
  Write(u"DANE0001.OBS/ROK2021/PIT.DTA"_s, u"[spis]\n"_s + id + u"=\n["_s + id + u"]\n"_s + lines);
  const auto import = NewImport(window, 2021);
  std::vector<std::array<int32_t, 4>> events;
  import->OnImportProgress = [&](TImportYearFromOldXJQ*, int32_t documents, bool&, int32_t form,
                                 int32_t forms, int32_t document) {
    // An event holds the finished documents, the form's index, the number of forms and the
    // document's number, so {1, 0, 1, 1} marks the end of the only document.
    events.push_back({documents, form, forms, document});
};
ASSERT_TRUE(import->ImportData(false));
// Form start, lines 20 and 40 of the document, its end, the form's end.
const std::vector<std::array<int32_t, 4>> expected = {
    {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 0}};
EXPECT_EQ(events, expected);
EXPECT_NE(Stored(id), nullptr);
}  // namespace blankor::shell::testing_support

}  // namespace blankor::shell::testing_support
}  // namespace blankor::shell::testing_support

namespace blankor::shell::testing_support {
namespace {

// Both entries name the same data file, so the symbol PIT..X alone decides the refusal. It stands
// first, which shows that the import goes on after it.
TEST_F(OldYearImportTest, AFormTheStoreRefusesIsReportedAndTheRestOfTheListImported) {
  TMainWindow& window = NewMainWindow();
  Write(u"DANE0001.OBS/ROK2023/DANEFORM.FRI"_s,
        u"[spis]\nPIT..X=pitprob.dta\nPIT-PROBNY=pitprob.dta\n"_s);
  const auto import = NewImport(window, 2023);
  EXPECT_TRUE(import->ImportData(false));
  ASSERT_NE(Stored(kMain), nullptr) << messages_.join(u'\n').toStdString();
  ASSERT_GE(import->ErrorCount(), 1);
  EXPECT_TRUE(import->Error(0).contains(u"\"PIT..X\""_s)) << import->Error(0).toStdString();
  EXPECT_TRUE(import->Error(0).endsWith(u"Nie zaimportowano danych."_s));
}

TEST_F(OldYearImportTest, ADamagedListOfTheYearIsReported) {
  // Control characters before the section, a section name without its closing bracket, and entries
  // under no section. The literal keeps its length, so the embedded NUL reaches the file.
  const QString damage[] = {u"\x01\x02\u0000\x03[spis]\nPIT-PROBNY=pitprob.dta\n"_s,
                            u"[spis\nPIT-PROBNY=pitprob.dta\n"_s, u"PIT-PROBNY=pitprob.dta\n"_s};
  for (const QString& text : damage) {
    TMainWindow& window = NewMainWindow();
    Write(u"DANE0001.OBS/ROK2023/DANEFORM.FRI"_s, text);
    const auto import = NewImport(window, 2023);
    // A damaged list does not count as a broken run: the result is true, with a single error and
    // nothing imported from the data file, which is intact.
    EXPECT_TRUE(import->ImportData(false));
    ASSERT_EQ(import->ErrorCount(), 1) << text.toStdString();
    EXPECT_EQ(import->Error(0),
              u"Plik DANEFORM.FRI w katalogu \"%1\" podatnika \"Jan Kowalski\" "
              u"jest uszkodzony. Nie zaimportowano danych."_s.arg(
                  import->OldFullPodatnikDataPathWithYear()));
    EXPECT_EQ(Stored(kMain), nullptr);
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support

namespace blankor::shell::testing_support {
namespace {

// Each document the store refuses is named on its own; the form's other
// documents, before and after it, are imported.
TEST_F(OldYearImportTest, ADocumentTheStoreRefusesIsNamedAndTheOthersImported) {
  TMainWindow& window = NewMainWindow();
  Write(u"DANE0001.OBS/ROK2023/DANEFORM.FRI"_s, u"[spis]\nPIT-PROBNY=pitprob.dta\n"_s);
  // These look unusual but must pass: one has a bracket inside the section name, another is a
  // plain word and no date.
  const QStringList sound{u"20230101000000"_s, u"ab]cd"_s, u"DocList"_s, u"20250101000000"_s};
  // Both refused identifiers begin with a space.
  const QStringList refused{u" [x"_s, u" spacja"_s};
  QString list = u"[spis]\n"_s;
  QString records;
  // The refused documents stand between the sound ones, so an import that stopped at the first
  // refusal, or lost its place in the file, would miss a later document.
  for (const QString& id : {sound[0], refused[0], sound[1], sound[2], refused[1], sound[3]}) {
    list += id + u"=\n"_s;
    records += u"["_s + id + u"]\np2=Nazwisko "_s + id.trimmed() + u'\n';
  }
  Write(u"DANE0001.OBS/ROK2023/PitProb.dta"_s, list + records);
  const auto import = NewImport(window, 2023);
  EXPECT_TRUE(import->ImportData(false));
  for (const QString& id : sound)
    EXPECT_NE(Stored(id), nullptr) << id.toStdString();
  ASSERT_EQ(import->ErrorCount(), refused.size());
  for (int32_t i = 0; i < import->ErrorCount(); ++i) {
    // Errors come in the order of the list, so error i belongs to refused[i].
    EXPECT_EQ(Stored(refused[i]), nullptr);
    EXPECT_TRUE(import->Error(i).startsWith(u"Nieprawidłowy identyfikator dokumentu"_s))
        << import->Error(i).toStdString();
    EXPECT_TRUE(import->Error(i).endsWith(
        u" Nie zaimportowano danych %1 formularza PIT-PROBNY."_s.arg(refused[i])))
        << import->Error(i).toStdString();
  }
  // The last document, read after both refusals, must hold the value of its own section.
  EXPECT_EQ(FieldValue(window, sound[3], u"2"_s), u"Nazwisko 20250101000000"_s);
}

}  // namespace
}  // namespace blankor::shell::testing_support
