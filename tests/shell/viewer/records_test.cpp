// The small records of the viewer: documents, snapshots, the window list
// and the context of a set of documents.
#include "docview/view/dokument.h"
#include "shell/viewer/import_form_data.h"
#include "shell/viewer/viewer_fixture.h"
#include "shell/viewer/viewer_routines.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using testing_support::SampleDocument;

// These tests pin down how the viewer's small value types and lookups answer, mostly on objects
// built by hand without any window. Bare records are made with core::New and filled through their
// setters, while documents come from the fixture's NewSample. Only the lookup by engine document
// and ID needs a real form, which it gets from NewForm and OpenSample. The class adds nothing to
// the fixture, so each test starts with a fresh store folder and shares the loaded sample module
// with the rest of the suite.
class Records : public testing_support::ViewerTest {};

TEST_F(Records, ADocumentAnswersItsCaptionsThroughDataAndDefinition) {
  // A document without data or definition must still answer: its captions are empty and a caption
  // set on it is dropped without failing.
  IntfPtr<TMojDokument> empty(core::New<TMojDokument>(nullptr));
  EXPECT_EQ(empty->GetShortCaption(), QString());
  EXPECT_EQ(empty->GetUserCaption(), QString());
  empty->SetUserCaption(u"ignored"_s);

  const SampleDocument sample = NewSample();
  const IntfPtr<TMojDokument> document =
      NewMojDokument(nullptr, sample.data.get(), sample.definition.get());
  // The user caption is written through to the data, so the document keeps no copy of its own that
  // could differ; the short caption is read from the definition.
  document->SetUserCaption(u"Zeznanie Anny"_s);
  EXPECT_EQ(sample.data->GetUserCaption(), u"Zeznanie Anny"_s);
  EXPECT_EQ(document->GetShortCaption(), sample.definition->GetShortCaption());

  document->SetDeleted(true);
  document->SetTestOnly(true);
  IntfPtr<TMojDokument> copy(core::New<TMojDokument>(nullptr));
  // Assign shares the data and the definition, as the pointer comparisons show, and copies the
  // flags one by one. The flag never set on the source must stay false in the copy.
  copy->Assign(*document);
  EXPECT_EQ(copy->GetDaneDokumentu(), sample.data);
  EXPECT_EQ(copy->GetDefFormul(), sample.definition);
  EXPECT_TRUE(copy->GetDeleted());
  EXPECT_TRUE(copy->GetTestOnly());
  EXPECT_FALSE(copy->GetFormatOnly());
}

TEST_F(Records, TheWindowListRemovesTheFirstOccurrenceOnly) {
  TDocumentsFormsList list;
  // Made-up addresses are enough because the list handles the windows as plain pointer values;
  // these must never be dereferenced.
  auto* a = reinterpret_cast<TDocumentsForm*>(0x10);
  auto* b = reinterpret_cast<TDocumentsForm*>(0x20);
  list.Add(a);
  list.Add(b);
  list.Add(a);
  // From a, b, a the first a goes and b, a remain. Removing 0x30, which was never added, leaves
  // the list alone.
  list.Remove(a);
  list.Remove(reinterpret_cast<TDocumentsForm*>(0x30));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItems(0), b);
  EXPECT_EQ(list.GetItems(1), a);
}

TEST_F(Records, SnapshotsAreFoundByIndexAndByExactID) {
  IntfPtr<TImportFormsDatas> snapshot(core::New<TImportFormsDatas>());
  // The two IDs differ only in case, so a lookup that ignored case would return the first item for
  // "ab" and would also find "Ab".
  for (const QString& id : {u"AB"_s, u"ab"_s}) {
    IntfPtr<TImportFormData> item(core::New<TImportFormData>());
    item->SetID(id);
    snapshot->FormDataList.push_back(item);
  }
  EXPECT_EQ(snapshot->Count(), 2);
  EXPECT_EQ(snapshot->GetFormData(1)->GetID(), u"ab"_s);
  // An index below zero or equal to the count answers null instead of failing.
  EXPECT_EQ(snapshot->GetFormData(-1), nullptr);
  EXPECT_EQ(snapshot->GetFormData(2), nullptr);
  EXPECT_EQ(snapshot->FormDataByID(u"ab"_s), snapshot->GetFormData(1));
  EXPECT_EQ(snapshot->FormDataByID(u"Ab"_s), nullptr);
}

TEST_F(Records, SnapshotsCompareEverythingButTheAlias) {
  IntfPtr<TImportFormData> a(core::New<TImportFormData>());
  IntfPtr<TImportFormData> b(core::New<TImportFormData>());
  a->SetAlias(u"ZAL1"_s);
  EXPECT_TRUE(SameFormData(*a, *b));
  // Each entry changes one property of a fresh record, so a property left out of SameFormData
  // shows up as its own failure. A new compared property needs an entry here.
  const std::function<void(IImportFormData&)> changes[] = {
      [](IImportFormData& d) { d.SetData(u"x"_s); },
      [](IImportFormData& d) { d.SetFormSymbol(u"x"_s); },
      [](IImportFormData& d) { d.SetChildDataDocsID(u"x"_s); },
      [](IImportFormData& d) { d.SetDateSep(u"-"_s); },
      [](IImportFormData& d) { d.SetFontStyles(store::TFontStyle::fsBold); },
      [](IImportFormData& d) { d.SetFontColor(0xFF102030); },
      [](IImportFormData& d) { d.SetAlwaysNullVisibleInNumbersResult(true); },
  };
  for (const auto& change : changes) {
    IntfPtr<TImportFormData> c(core::New<TImportFormData>());
    change(*c);
    EXPECT_FALSE(SameFormData(*b, *c));
  }
}

TEST_F(Records, TheContextOfDocumentsIsTheirCommonAreaOrStar) {
  const auto documents = [](std::initializer_list<QString> areas) {
    TMojeDokumenty list;
    for (const QString& area : areas) {
      const SampleDocument sample = NewSample(area);
      list.push_back(NewMojDokument(nullptr, sample.data.get(), sample.definition.get()));
    }
    return list;
  };
  // One differing area is enough for the star, even when the first and the last agree. An empty
  // common area and an empty list both give an empty string.
  EXPECT_EQ(TDocumentsForm::CalcDataArea(documents({u"A"_s, u"B"_s, u"A"_s})), u"*"_s);
  EXPECT_EQ(TDocumentsForm::CalcDataArea(documents({u"A"_s, u"A"_s})), u"A"_s);
  EXPECT_EQ(TDocumentsForm::CalcDataArea(documents({QString()})), QString());
  EXPECT_EQ(TDocumentsForm::CalcDataArea({}), QString());
}

TEST_F(Records, DocumentsAreFoundByTheirEngineDocumentItselfAndByExactIDs) {
  TDocumentsForm* form = NewForm();
  const SampleDocument first = OpenSample(*form);
  const SampleDocument second = OpenSample(*form);
  const SampleDocument twin = NewSample();
  // The twin is not opened in the form and borrows the first document's ID, so that a search by
  // object and a search by ID must give different answers.
  twin.doc->SetID(first.data->GetID());
  // The ID changes after the document was opened, so the lookup has to compare the current ID and
  // not one remembered at opening.
  second.doc->SetID(u"AB"_s);

  EXPECT_EQ(form->FindMojDok(second.doc.get()), form->GetMojeDokumenty(1));
  EXPECT_EQ(form->FindMojDok(twin.doc.get()), nullptr) << "same ID, another object";
  EXPECT_EQ(form->FindMojDok(first.data->GetID()), form->GetMojeDokumenty(0));
  EXPECT_EQ(form->MojDokumentByDaneDokumentuID(u"AB"_s).get(), form->GetMojeDokumenty(1));
  EXPECT_EQ(form->MojDokumentByDaneDokumentuID(u"ab"_s), nullptr);
  EXPECT_EQ(form->FindFMDok(first.doc.get())->DaneDokumentu(), first.data.get());
  EXPECT_EQ(form->GetDaneDokumentu(twin.doc.get()), nullptr);
}

TEST_F(Records, AnAttachmentsAliasIsFoundAmongItsParentsMatrices) {
  const SampleDocument parent = NewSample();
  // A match ignores case but returns the parent's own spelling: "pitz" becomes "PITZ". An alias or
  // a symbol without a match hands back the alias as it was given, and an empty alias stays empty.
  const struct {
    QString symbol;
    QString alias;
    QString expected;
  } cases[] = {
      {u"PIT-Z"_s, u"pitz"_s, u"PITZ"_s},
      {u"PIT-Z"_s, u"INNY"_s, u"INNY"_s},
      {u"PIT-X"_s, u"pitz"_s, u"pitz"_s},
      {u"PIT-Z"_s, QString(), QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindChildDocAlias(c.symbol, c.alias, parent.doc.get()), c.expected)
        << c.symbol.toStdString() << " " << c.alias.toStdString();
}

TEST(ViewerDocumentsText, IsRecognisedByItsFirstSection) {
  // Leading blanks and line breaks are skipped, but the section has to begin with its ID: the same
  // keys in the other order are refused.
  EXPECT_TRUE(IsViewerDocumentsText(u"  \r\n[ID=1,SYM=PIT]\r\n#DataVersion=1"_s));
  EXPECT_FALSE(IsViewerDocumentsText(u"[SYM=PIT,ID=1]"_s));
  EXPECT_FALSE(IsViewerDocumentsText(QString()));
}

}  // namespace
}  // namespace blankor::shell
