// The window's document set: the calculation and fixed-data queues, the
// removal marks over document families, clearing, and loading through
// working copies.
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "shell/viewer/viewer_fixture.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using testing_support::SampleDocument;

// Takes the place of the form's two loading steps and loads nothing. It records what the form
// hands over: the entering flag of each document in the fixed-data queue, and the copies given to
// the document load, which it marks as deleted.
class FixedDataForm : public TDocumentsForm {
 public:
  std::vector<bool> enteringSeen;
  TMojeDokumenty loadedCopies;

  void LoadDaneStale() override {
    // The flag has to be read here, while the pass runs. Once the pass is over it is false again,
    // so a test that looked only afterwards would learn nothing.
    for (const auto& entry : MojeDokumentyForLoadDaneStale())
      enteringSeen.push_back(entry.MojDok->GetDaneDokumentu()->GetTrwaWpisywanieDanych());
  }
  void LoadDaneDokumentow(const TMojeDokumenty& documents, const QStringList&, const QStringList&,
                          const QStringList&) override {
    loadedCopies = documents;
    // Only the documents in the argument are marked, so a mark found later on the window's own
    // document must have been carried back from its copy.
    for (const IntfPtr<IMojDokument>& document : documents)
      document->SetDeleted(true);
  }
  using TDocumentsForm::LoadDaneDokumentow;
};

class Documents : public testing_support::ViewerTest {
 protected:
  FixedDataForm* NewFixedDataForm() {
    StartShell();
    auto* form = new FixedDataForm;
    form->FormInitialize(false, false, true);
    return form;
  }
};

TEST_F(Documents, AQueuedDocumentTakesTheLastTestOnlyAndTheFirstFormatOnly) {
  TDocumentsForm* form = NewForm();
  OpenSample(*form);
  TMojDokument* document = form->GetMojeDokumenty(0);
  // The queue holds a document once. The second call changes the waiting entry: test only goes
  // from false to true, format only keeps its first true. The null document is passed over, so the
  // size stays 1.
  form->ToCalculate(document, false, true);
  form->ToCalculate(document, true, false);
  form->ToCalculate(nullptr, true, true);
  ASSERT_EQ(form->MojeDokumentyForCalculate().size(), 1U);
  EXPECT_TRUE(document->GetTestOnly());
  EXPECT_TRUE(document->GetFormatOnly());
}

TEST_F(Documents, APassCalculatesTheQueueUnlessLockedAndEmptiesIt) {
  TDocumentsForm* form = NewForm();
  const SampleDocument sample = OpenSample(*form);
  sample.Type(u"10"_s, u"85000"_s);
  sample.Type(u"11"_s, u"3000"_s);
  form->ToCalculate(form->GetMojeDokumenty(0), false, false);

  // Under the lock a pass touches neither the queue nor field 12. Nothing is queued again below,
  // so the second pass works on the entry kept here and gives 85000 - 3000 = 82000,00.
  form->SetCalculateLock(true);
  form->CalculateMojeDokumenty(false, false, false);
  EXPECT_EQ(form->MojeDokumentyForCalculate().size(), 1U) << "kept for the next pass";
  EXPECT_NE(sample.Value(u"12"_s), u"82000,00"_s);

  form->SetCalculateLock(false);
  form->CalculateMojeDokumenty(false, false, false);
  EXPECT_TRUE(form->MojeDokumentyForCalculate().empty());
  EXPECT_EQ(sample.Value(u"12"_s), u"82000,00"_s);
}

TEST_F(Documents, FixedDataWaitsOnceAndItsDocumentsAreMarkedWhileItLoads) {
  FixedDataForm* form = NewFixedDataForm();
  OpenSample(*form);
  TMojDokument* document = form->GetMojeDokumenty(0);
  // The second call for the same document is dropped whole: data area A stays and B is not taken
  // over.
  form->ToLoadDaneStale(document, u"A"_s, false);
  form->ToLoadDaneStale(document, u"B"_s, true);
  ASSERT_EQ(form->MojeDokumentyForLoadDaneStale().size(), 1U);
  EXPECT_EQ(form->MojeDokumentyForLoadDaneStale()[0].DataArea, u"A"_s);

  form->CalculateMojeDokumenty(false, false, false);
  EXPECT_EQ(form->enteringSeen, std::vector<bool>{true});
  EXPECT_FALSE(document->GetDaneDokumentu()->GetTrwaWpisywanieDanych());
}

TEST_F(Documents, RemovalMarksWholeFamiliesOfAViewerOrDocumentsByID) {
  TDocumentsForm* form = NewForm();
  const SampleDocument main = OpenSample(*form);
  const SampleDocument attachment = OpenSample(*form);
  const SampleDocument other = OpenSample(*form);
  ASSERT_TRUE(main.doc->AddChildDoc(attachment.doc.get(), u"ZAL%N"_s, true, false, false));

  // Only the attachment is on this viewer; its parent comes along.
  docview::TFMPagesViewer viewer;
  // This viewer is tied to the window only through the attachment's definition and data, so the
  // marks must be found from those.
  docview::TFMDokument* shown = viewer.DodajNowyDokument();
  shown->SetDefFormularza(attachment.definition.get());
  shown->SetDaneDokumentu(attachment.data.get());
  form->SelectFormulsToDelete(std::vector<docview::TFMPagesViewer*>{&viewer});
  EXPECT_TRUE(form->GetMojeDokumenty(0)->GetDeleted());
  EXPECT_TRUE(form->GetMojeDokumenty(1)->GetDeleted());
  EXPECT_FALSE(form->GetMojeDokumenty(2)->GetDeleted());

  // Without this the marks of documents 0 and 1 would last into the second selection and the check
  // for false on document 0 would fail.
  form->ClearDeletedMarks();
  form->SelectFormulsToDelete(
      TMojeDokumenty{NewMojDokument(nullptr, other.data.get(), other.definition.get())});
  EXPECT_FALSE(form->GetMojeDokumenty(0)->GetDeleted());
  EXPECT_TRUE(form->GetMojeDokumenty(2)->GetDeleted());

  // The document set and the pages viewer must shrink together, from three to two.
  form->RemoveDeletedMojeDokumenty();
  ASSERT_EQ(form->MojeDokumentyCount(), 2);
  EXPECT_EQ(form->PagesViewer()->DokumentyCount(), 2);
  EXPECT_EQ(form->FindFMDok(other.doc.get()), nullptr);
}

TEST_F(Documents, ClearingReappliesTheProfilesDefaultsAndRecalculates) {
  TDocumentsForm* form = NewForm();
  const SampleDocument sample = OpenSample(*form);
  form->UserProfile()->SetFontName(u"Courier New"_s);
  // Alpha FF, red 11, green 22, blue 33. The data stores the colour without alpha and with red in
  // the lowest byte, hence 0x332211 below.
  form->UserProfile()->SetFontColor(0xFF112233);
  form->UserProfile()->SetAlwaysNullVisibleInNumbersResult(true);
  sample.Type(u"2"_s, u"KOWALSKA"_s);
  // Differs from the profile's font, so the check after clearing can tell a reset from a value
  // left alone.
  sample.data->SetFontNameForEdit(u"Arial"_s);

  form->ClearData({IntfPtr<IMojDokument>(form->GetMojeDokumenty(0))});
  EXPECT_EQ(sample.Value(u"2"_s), QString());
  EXPECT_EQ(sample.data->GetFontNameForEdit(), u"Courier New"_s);
  EXPECT_EQ(sample.data->GetFontColorForEdit(), 0x332211U) << "red lowest";
  EXPECT_TRUE(sample.data->GetAlwaysNullVisibleInNumbersResult());
  EXPECT_TRUE(form->MojeDokumentyForCalculate().empty());
}

TEST_F(Documents, LoadingThroughWorkingCopiesGivesTheirStateBack) {
  FixedDataForm* form = NewFixedDataForm();
  OpenSample(*form);
  TMojDokument* document = form->GetMojeDokumenty(0);
  // This overload takes the window's own documents, copies them and passes the copies to the
  // override. The using declaration in FixedDataForm keeps it visible, since an override hides the
  // base overloads of the same name.
  form->LoadDaneDokumentow(std::vector<TMojDokument*>{document}, {}, {}, {});
  ASSERT_EQ(form->loadedCopies.size(), 1U);
  EXPECT_NE(form->loadedCopies[0].get(), document);
  EXPECT_EQ(static_cast<TMojDokument*>(form->loadedCopies[0].get())->MainForm(), form);
  EXPECT_TRUE(document->GetDeleted()) << "the copy's marks come back";
}

TEST_F(Documents, TheCurrentContextFollowsTheDocuments) {
  TDocumentsForm* form = NewForm();
  form->UstawCurrentDataArea();
  EXPECT_EQ(form->CurrentDataArea(), QString());
  OpenSample(*form, u"A"_s);
  // One data area among the documents becomes the current one; two different areas give "*", and
  // no documents give an empty string.
  form->UstawCurrentDataArea();
  EXPECT_EQ(form->CurrentDataArea(), u"A"_s);
  OpenSample(*form, u"B"_s);
  form->UstawCurrentDataArea();
  EXPECT_EQ(form->CurrentDataArea(), u"*"_s);
}

}  // namespace
}  // namespace blankor::shell
