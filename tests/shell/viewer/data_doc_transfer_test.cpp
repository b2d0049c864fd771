// A document copied into its stored record and back, and the check at
// activation that takes over what another window saved meanwhile.
#include <QFile>
#include <QLabel>
#include <QTest>

#include "docview/view/pages_viewer.h"
#include "shell/viewer/viewer_fixture.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using testing_support::SampleDocument;

// TDateTime counts in days, and a day has 86400 seconds.
constexpr platform::TDateTime kSecond = 1.0 / 86400;

// Moves documents between a window's form and the store's records through SaveToDataDoc and
// LoadFromDataDoc. Every test gets a form of its own from SetUp.
class DataDocTransfer : public testing_support::ViewerTest {
 protected:
  void SetUp() override { form = NewForm(); }

  // An empty record in data area 2024. Its identifier is fixed, so a test can tell afterwards
  // whether the record's or the document's own was kept.
  IntfPtr<store::IPelvor_DataDoc> NewRecord() {
    return Store()
        .GetDataFile(testing_support::SampleSymbol(), QString(), u"2024"_s)
        ->NewDataDoc(u"REC-1"_s, testing_support::SampleSymbol());
  }

  // Gives the document a value for each setting that the round trip compares. Several hold
  // characters with a meaning of their own in a text store: line breaks, a comma, an apostrophe, a
  // semicolon and equals signs. A setting added to the transfer needs a line here and a check in
  // the round trip test.
  static void FillEverything(const SampleDocument& sample) {
    sample.Type(u"2"_s, u"KOWALSKA"_s);
    sample.Type(u"10"_s, u"85000"_s);
    sample.data->SetUserCaption(u"Zeznanie, wersja 2"_s);
    sample.data->SetNotes(u"pierwsza linia\r\ndruga linia"_s);
    sample.data->SetHideErrorList(true, u"E1\r\nE2"_s);
    sample.data->SetDecimalChar(u'.');
    sample.data->SetThousadChar(u'\'');
    sample.data->SetDateChar(u'/');
    sample.data->SetDateFormat(u"dd/MM/yyyy"_s);
    sample.data->SetUseThousandChar(true);
    sample.data->SetTerminatesAmountWithoutDecimal(true);
    sample.data->SetUpperCaseOutputText(true);
    sample.data->SetFontNameForEdit(u"Courier New"_s);
    sample.data->SetFontColorForEdit(0x00332211);
    sample.data->SetFontStylesForEdit(0b101);
    sample.data->SetAlwaysNullVisibleInCurrencyResult(true);
    sample.data->SetAlwaysNullVisibleInNumbersResult(true);
    // Halves and quarters of a day are exact in binary, so the dates can be compared for equality
    // after the trip.
    sample.data->SetDateCreate(45000.5);
    sample.data->SetDateModify(45001.25);
    sample.data->SetAlias(u"ZEZNANIE"_s);
    sample.data->SetParentDataDocsID(u"P1;P2"_s);
    sample.data->SetChildDataDocsID(u"C1"_s);
    sample.data->SetDataEx(u"Print"_s, u"Approved=1"_s);
    sample.data->SetDataEx(u"UserSets"_s, u"DocApproved=0"_s);
  }

  TDocumentsForm* form = nullptr;
};

TEST_F(DataDocTransfer, EveryFieldTravelsToTheRecordAndBack) {
  const SampleDocument source = NewSample();
  FillEverything(source);
  const IntfPtr<store::IPelvor_DataDoc> record = NewRecord();
  form->SaveToDataDoc(source.data.get(), record.get(), false);
  EXPECT_EQ(record->GetID(), u"REC-1"_s) << "the record keeps its own identifier";
  // The notes are kept on one line: the character U+02D9 stands where the line break was.
  EXPECT_EQ(record->GetNotes(), u"pierwsza linia\u02D9druga linia"_s);
  // The record holds the colour with its three bytes in the opposite order and FF on top:
  // 0x00332211 becomes 0xFF112233.
  EXPECT_EQ(record->GetFontColor(), 0xFF112233U);
  EXPECT_EQ(record->GetDataAreaID(), u"2024"_s);

  // FillEverything is not run on this document, so the values found in it after the load have come
  // from the record.
  const SampleDocument target = NewSample(u"inny"_s);
  form->LoadFromDataDoc(target.data.get(), record.get(), false, {}, {}, {});
  auto& a = *source.data;
  auto& b = *target.data;
  // Loading gives the document the record's identifier and data area, whereas saving left the
  // record's own identifier alone.
  EXPECT_EQ(b.GetID(), u"REC-1"_s);
  EXPECT_EQ(b.GetDataArea(), u"2024"_s);
  EXPECT_EQ(target.Value(u"2"_s), source.Value(u"2"_s));
  EXPECT_EQ(target.Value(u"10"_s), source.Value(u"10"_s));
  EXPECT_EQ(b.GetUserCaption(), a.GetUserCaption());
  EXPECT_EQ(b.GetNotes(), a.GetNotes());
  EXPECT_EQ(b.GetHideErrorList(true), a.GetHideErrorList(true));
  EXPECT_EQ(b.GetDecimalChar(), u'.');
  EXPECT_EQ(b.GetThousadChar(), u'\'');
  EXPECT_EQ(b.GetDateChar(), u'/');
  EXPECT_EQ(b.GetDateFormat(), u"dd/MM/yyyy"_s);
  EXPECT_TRUE(b.GetUseThousandChar());
  EXPECT_TRUE(b.GetTerminatesAmountWithoutDecimal());
  EXPECT_TRUE(b.GetUpperCaseOutputText());
  EXPECT_EQ(b.GetFontNameForEdit(), u"Courier New"_s);
  // Reading turns the bytes round again and drops the FF the record had on top.
  EXPECT_EQ(b.GetFontColorForEdit(), 0x00332211U);
  EXPECT_EQ(b.GetFontStylesForEdit(), 0b101);
  EXPECT_TRUE(b.GetAlwaysNullVisibleInCurrencyResult());
  EXPECT_TRUE(b.GetAlwaysNullVisibleInNumbersResult());
  EXPECT_EQ(b.GetDateCreate(), 45000.5);
  EXPECT_EQ(b.GetDateModify(), 45001.25);
  EXPECT_EQ(b.GetAlias(), u"ZEZNANIE"_s);
  EXPECT_EQ(b.GetParentDataDocsID(), a.GetParentDataDocsID());
  EXPECT_EQ(b.GetChildDataDocsID(), a.GetChildDataDocsID());
  EXPECT_EQ(b.GetDataEx(u"Print"_s), u"Approved=1"_s);
  EXPECT_EQ(b.GetDataEx(u"UserSets"_s), u"DocApproved=0"_s);
}

// The record keeps its notes on one line, whatever line breaks they hold.
TEST_F(DataDocTransfer, EveryLineBreakOfTheNotesStaysOffTheRecordsLines) {
  // All three kinds of break become the same single mark, CR LF included, so the record does not
  // know which one it was. Reading gives CR LF in each case: "a\nb" comes back as "a\r\nb".
  for (const QString& notes : {u"a\r\nb"_s, u"a\nb"_s, u"a\rb"_s}) {
    const SampleDocument source = NewSample();
    source.data->SetNotes(notes);
    const IntfPtr<store::IPelvor_DataDoc> record = NewRecord();
    form->SaveToDataDoc(source.data.get(), record.get(), false);
    EXPECT_EQ(record->GetNotes(), u"a\u02D9b"_s) << notes.toStdString();
    const SampleDocument target = NewSample(u"inny"_s);
    form->LoadFromDataDoc(target.data.get(), record.get(), false, {}, {}, {});
    EXPECT_EQ(target.data->GetNotes(), u"a\r\nb"_s) << notes.toStdString();
  }
}
TEST_F(DataDocTransfer, OnlyDatesChangesNothingButTheTwoDates) {
  const SampleDocument source = NewSample();
  FillEverything(source);
  const IntfPtr<store::IPelvor_DataDoc> record = NewRecord();
  form->SaveToDataDoc(source.data.get(), record.get(), false);

  // An unfilled document, in contrast to the record, so anything taken over besides the dates
  // would show.
  const SampleDocument target = NewSample();
  const QString id = target.data->GetID();
  const QString before = target.data->GetAsString({}, {});
  // The third argument asks for the dates alone.
  form->LoadFromDataDoc(target.data.get(), record.get(), true, {}, {}, {});
  EXPECT_EQ(target.data->GetDateCreate(), 45000.5);
  EXPECT_EQ(target.data->GetDateModify(), 45001.25);
  EXPECT_EQ(target.data->GetID(), id);
  EXPECT_EQ(target.data->GetAsString({}, {}), before);
  EXPECT_EQ(target.data->GetNotes(), QString());
  // The record holds two such blocks, and neither may come along.
  EXPECT_EQ(target.data->DataExCount(), 0);
  // Compared for being different, because the default font is not fixed here.
  EXPECT_NE(target.data->GetFontNameForEdit(), u"Courier New"_s);
}

TEST_F(DataDocTransfer, ExtraDataBlocksFollowTheExclusionList) {
  const SampleDocument source = NewSample();
  FillEverything(source);
  const IntfPtr<store::IPelvor_DataDoc> record = NewRecord();
  form->SaveToDataDoc(source.data.get(), record.get(), false);
  // An excluded block keeps what the target had, here "stare". An empty list takes both blocks
  // from the record, a star excludes both, and a name excludes its own block whatever its case:
  // PRINT matches Print.
  const struct {
    QStringList exclude;
    QString print;
    QString userSets;
  } cases[] = {
      {{}, u"Approved=1"_s, u"DocApproved=0"_s},
      {{u"*"_s}, u"stare"_s, u"stare"_s},
      {{u"PRINT"_s}, u"stare"_s, u"DocApproved=0"_s},
  };
  // A new target in each round, as a load changes the blocks the next case starts from.
  for (const auto& c : cases) {
    const SampleDocument target = NewSample();
    target.data->SetDataEx(u"Print"_s, u"stare"_s);
    target.data->SetDataEx(u"UserSets"_s, u"stare"_s);
    form->LoadFromDataDoc(target.data.get(), record.get(), false, {}, {}, c.exclude);
    EXPECT_EQ(target.data->GetDataEx(u"Print"_s), c.print) << c.exclude.join(u',').toStdString();
    EXPECT_EQ(target.data->GetDataEx(u"UserSets"_s), c.userSets);
  }
}

TEST_F(DataDocTransfer, SaveAlwaysMakesTheStoreWriteAnUnchangedDocument) {
  const SampleDocument sample = OpenSample(*form);
  // A time well in the past, so that a record written again with the current time is clearly
  // later.
  const platform::TDateTime old = 45000;
  const IntfPtr<store::IPelvor_DataDoc> record = Save(*form, sample, old);
  ASSERT_EQ(record->GetDateModify(), old);
  const IntfPtr<store::IPelvor_DataFile> file =
      Store().GetDataFile(testing_support::SampleSymbol(), QString(), u"2024"_s);

  // Without the last argument the same content leaves the record unchanged. Post still reports
  // success, so the date is what shows whether anything was written.
  form->SaveToDataDoc(sample.data.get(), record.get(), false);
  ASSERT_TRUE(file->Post(false));
  EXPECT_EQ(record->GetDateModify(), old) << "nothing changed, nothing written";

  // The same content again, now with the last argument set: the record counts as changed, and the
  // next Post gives it a new time.
  form->SaveToDataDoc(sample.data.get(), record.get(), true);
  EXPECT_EQ(record->GetAlias(), sample.data->GetAlias());
  ASSERT_TRUE(file->Post(false));
  EXPECT_GT(record->GetDateModify(), old);
}

// The check a window makes for newer stored copies. A test saves its document, lets SavedElsewhere
// store a newer one under the same identifier, and then runs the check on the first form.
class ChangeCheck : public DataDocTransfer {
 protected:
  // What another window saved: a new value and a later time.
  void SavedElsewhere(const SampleDocument& mine, const QString& income,
                      const QString& children = {}) {
    // A second form plays the other window. Loading the record into its document gives that
    // document the same identifier, so the save below goes to the same record.
    TDocumentsForm* other = NewForm();
    const SampleDocument theirs = OpenSample(*other);
    const IntfPtr<store::IPelvor_DataDoc> record =
        Store()
            .GetDataFile(testing_support::SampleSymbol(), QString(), u"2024"_s)
            ->DataDocByID(mine.data->GetID());
    ASSERT_TRUE(record);
    other->LoadFromDataDoc(theirs.data.get(), record.get(), false, {}, {}, {});
    theirs.Type(u"10"_s, income);
    theirs.data->SetChildDataDocsID(children);
    // Calculated before saving, so that the stored results agree with the new income.
    other->ToCalculate(other->GetMojeDokumenty(0), false, false);
    other->CalculateMojeDokumenty(false, false, false);
    // The time is counted from the record's present one, so a second call in the same test again
    // gives a later copy.
    Save(*other, theirs, record->GetDateModify() + 10 * kSecond);
    // The other window is gone before the check runs, which leaves the stored record as the only
    // way to the change.
    delete other;
  }
};

TEST_F(ChangeCheck, ADocumentNeverSavedIsNeverChecked) {
  const SampleDocument sample = OpenSample(*form);
  sample.Type(u"10"_s, u"1000"_s);
  // The twin is in no window's list; it only puts a record with the sample's identifier into the
  // store.
  const SampleDocument twin = NewSample();
  twin.doc->SetID(sample.data->GetID());
  twin.Type(u"10"_s, u"2000"_s);
  Save(*form, twin, 45000);

  // The store now has a record under this identifier, but the open document was never saved or
  // loaded, so it is not compared and keeps 1000.
  form->SprawdzCzyZapisaneDaneSieZmienily();
  EXPECT_EQ(sample.Value(u"10"_s), u"1000,00"_s);
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

TEST_F(ChangeCheck, ANewerRecordIsReloadedInPlaceAndRecalculated) {
  const SampleDocument sample = OpenSample(*form);
  sample.Type(u"10"_s, u"85000"_s);
  sample.Type(u"11"_s, u"3000"_s);
  Save(*form, sample);
  SavedElsewhere(sample, u"90000"_s);

  form->SprawdzCzyZapisaneDaneSieZmienily();
  EXPECT_EQ(sample.Value(u"10"_s), u"90000,00"_s);
  // Field 12 is the income less the costs: 90000 - 3000 = 87000.
  EXPECT_EQ(sample.Value(u"12"_s), u"87000,00"_s);
  // Taking over the stored copy is no edit of the user's, so it must not lead to a save question
  // later.
  EXPECT_FALSE(sample.data->GetIsModified());
  EXPECT_EQ(form->MojeDokumentyCount(), 1);
  EXPECT_TRUE(boxes_.shown().isEmpty());

  // The document now carries the record's time, so a second check finds nothing later than its own
  // copy.
  form->SprawdzCzyZapisaneDaneSieZmienily();
  EXPECT_EQ(sample.Value(u"10"_s), u"90000,00"_s) << "nothing newer, nothing changes";
}

TEST_F(ChangeCheck, ChangedAttachmentsCloseTheDocumentAndQueueItsReopening) {
  const SampleDocument sample = OpenSample(*form);
  // A second document, so that the window still has one after the first is closed, and the count
  // and the search below can tell which of them went.
  OpenSample(*form);
  Save(*form, sample);
  // The sample was saved without attachments; the stored copy now names one. This difference leads
  // to closing and reopening, where new values alone are reloaded in place.
  SavedElsewhere(sample, u"90000"_s, u"ZAL-1"_s);

  form->SprawdzCzyZapisaneDaneSieZmienily();
  ASSERT_EQ(form->MojeDokumentyCount(), 1) << "closed without a save question";
  EXPECT_EQ(form->FindMojDok(sample.doc.get()), nullptr);
  EXPECT_FALSE(form->GetMojeDokumenty(0)->GetDeleted());
  // The form symbol and the identifier are what the reopening needs, and the entry stays queued
  // here, as the test ends before the document is opened again.
  ASSERT_EQ(form->DokumentyDoWczytania().size(), 1U);
  EXPECT_EQ(form->DokumentyDoWczytania()[0].FormSymbol, testing_support::SampleSymbol());
  EXPECT_EQ(form->DokumentyDoWczytania()[0].DataID, sample.data->GetID());
  EXPECT_TRUE(boxes_.shown().isEmpty());
}

TEST_F(ChangeCheck, UnsavedEditsAreKeptUnlessTheUserTakesTheStoredCopy) {
  const SampleDocument sample = OpenSample(*form);
  sample.Type(u"10"_s, u"85000"_s);
  Save(*form, sample);
  SavedElsewhere(sample, u"90000"_s);
  // Typed after both saves, so the document has an edit that the stored copy would overwrite.
  sample.Type(u"10"_s, u"70000"_s);
  ASSERT_TRUE(sample.data->GetIsModified());

  form->SprawdzCzyZapisaneDaneSieZmienily();
  ASSERT_EQ(boxes_.shown().size(), 1) << "asked first";
  // The low four bits of the flags hold the kind of buttons; the icon and default button bits
  // above them are masked out.
  EXPECT_EQ(boxes_.shown()[0].flags & 0xF, platform::MB_YESNO);
  EXPECT_EQ(sample.Value(u"10"_s), u"70000,00"_s) << "without an answer the edits stay";

  form->SprawdzCzyZapisaneDaneSieZmienily();
  EXPECT_EQ(boxes_.shown().size(), 1) << "asked once for the same stored copy";

  // Another save with a later time is a new copy, so the question already answered for the last
  // one does not cover it.
  SavedElsewhere(sample, u"95000"_s);
  // Given before the check, because the question is asked inside it.
  boxes_.Answer(platform::IDYES);
  form->SprawdzCzyZapisaneDaneSieZmienily();
  EXPECT_EQ(boxes_.shown().size(), 2);
  EXPECT_EQ(sample.Value(u"10"_s), u"95000,00"_s);
}

TEST_F(ChangeCheck, ARecordDamagedByAnotherProgramIsNotTakenOverAndSaysSo) {
  const SampleDocument sample = OpenSample(*form);
  sample.Type(u"10"_s, u"85000"_s);
  Save(*form, sample);
  SavedElsewhere(sample, u"90000"_s);
  QFile table(dir_.filePath(u"store/Dane.DTA/D_PIT-PROBNY.dta"_s));
  ASSERT_TRUE(table.open(QIODevice::ReadWrite));
  QString text = QString::fromUtf8(table.readAll());
  const qsizetype section = text.indexOf(u"[Doc_"_s + sample.data->GetID() + u']');
  // Searched from the document's own section onwards, so the line of another document is not hit.
  const qsizetype data = text.indexOf(u"\nData="_s, section);
  ASSERT_TRUE(section >= 0 && data > section);
  // The replaced part runs from the line feed before Data to just before the carriage return, so
  // the line keeps its ending and the rest of the table its shape.
  text.replace(data, text.indexOf(u'\r', data + 1) - data, u"\nData=to nie jest spakowany tekst"_s);
  // Emptied first, as otherwise the end of the old text would stay behind a shorter new one.
  table.resize(0);
  table.write(text.toUtf8());
  table.close();
  // The store looks at its files again only after a pause: the check comes
  // once it has read the damaged record, which it does not take for the
  // record it holds whole: the table is told damaged instead.
  const IntfPtr<store::IPelvor_DataFile> file =
      Store().GetDataFile(testing_support::SampleSymbol(), QString(), u"2024"_s);
  // Refreshed on each turn of the wait, since one call may fall into the store's pause and read
  // nothing. The limit is 20 seconds.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        file->Refresh();
        return !file->DataOK();
      },
      20'000));
  const IntfPtr<store::IPelvor_DataDoc> record = file->DataDocByID(sample.data->GetID());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->LastError(), store::TDataDocError::dderr_none) << "the held record stays";

  // The store held the copy saved elsewhere whole before the damage, and
  // hands that over.
  form->SprawdzCzyZapisaneDaneSieZmienily();
  EXPECT_EQ(sample.Value(u"10"_s), u"90000,00"_s);
  // Delivers what the check has posted, so that a notice waiting in the event queue is shown
  // before the boxes are counted.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_TRUE(boxes_.shown()[0].text.contains(u"D_PIT-PROBNY.dta"_s))
      << boxes_.shown()[0].text.toStdString();
}

TEST_F(ChangeCheck, ActivatingAWindowBringsInWhatAnotherWindowSaved) {
  const SampleDocument sample = OpenSample(*form);
  sample.Type(u"10"_s, u"85000"_s);
  Save(*form, sample);
  SavedElsewhere(sample, u"91000"_s);
  // The check is not called here: activating the window has to bring it about.
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form))
    GTEST_SKIP() << "this platform does not activate windows";
  EXPECT_EQ(CurrentDocumentsForm(), form);
  EXPECT_EQ(sample.Value(u"10"_s), u"91000,00"_s);
}

}  // namespace
}  // namespace blankor::shell
