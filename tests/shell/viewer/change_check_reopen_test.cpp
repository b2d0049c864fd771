// A document whose stored copy got other attachments is closed and opened
// again from the store, by symbol and identifier, through the forms
// catalogue.
#include <gtest/gtest.h>

#include <QTest>

#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using ChangeCheckReopen = ViewerWindowTest;

// Saves as the main window does, the record's times taken back.
void SaveAndTakeBackDates(TTestWindow& window, const IntfPtr<TMojDokument>& document) {
  window.SaveDaneDokumentow({IntfPtr<IMojDokument>(document)}, false);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  const IntfPtr<store::IPelvor_DataDoc> record =
      window.DataFile(*document)->DataDocByID(data->GetID());
  ASSERT_TRUE(record);
  data->SetDateCreate(record->GetDateCreate());
  data->SetDateModify(record->GetDateModify());
  data->SetIsModified(false);
}

QString Income(IMojDokument& document) {
  return document.GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->GetOutputText();
}

TEST_F(ChangeCheckReopen, OtherAttachmentsInTheStoreReopenTheDocumentWithTheStoredValues) {
  TTestWindow& first = NewWindow();
  const IntfPtr<TMojDokument> mine = first.AddNewFormul({u"PIT-PROBNY"_s, QString()}, {}, {});
  ASSERT_TRUE(mine) << first.LastErrorText().toStdString();
  mine->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->SetInputText(u"85000"_s);
  SaveAndTakeBackDates(first, mine);
  // The store keeps whole seconds: this copy is from a while ago.
  mine->GetDaneDokumentu()->SetDateModify(mine->GetDaneDokumentu()->GetDateModify() - 10.0 / 86400);
  mine->GetDaneDokumentu()->SetIsModified(false);
  const QString id = mine->GetDaneDokumentu()->GetID();

  TTestWindow& second = NewWindow();
  TMojeDokumenty opened;
  second.AddNewFormuls({{u"PIT-PROBNY"_s, id}}, {}, true, false, true, {}, {}, {}, opened);
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_EQ(Income(*opened[0]), u"85000,00"_s) << "the saved values come back";
  opened[0]->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->SetInputText(u"90000"_s);
  opened[0]->GetDaneDokumentu()->SetChildDataDocsID(u"ZAL-1"_s);
  second.SaveDaneDokumentow(opened, false);

  first.SprawdzCzyZapisaneDaneSieZmienily();
  EXPECT_EQ(first.MojeDokumentyCount(), 0) << "closed without a save question";
  EXPECT_TRUE(first.asked.empty());
  ASSERT_TRUE(QTest::qWaitFor([&first] { return first.MojeDokumentyCount() == 1; }))
      << "opened again by its timer";
  TMojDokument* again = first.GetMojeDokumenty(0);
  EXPECT_EQ(again->GetDaneDokumentu()->GetID(), id);
  EXPECT_EQ(Income(*again), u"90000,00"_s);
  EXPECT_FALSE(again->GetDaneDokumentu()->GetIsModified());
  EXPECT_TRUE(first.DokumentyDoWczytania().empty());
}

}  // namespace
}  // namespace blankor::shell::testing_support
