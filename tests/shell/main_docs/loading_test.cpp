// Stored data brought into the main window with the set they belong to:
// opening a parent brings its attachments, opening an attachment brings its
// parent, and a missing attachment is reported once in the red strip.
#include <gtest/gtest.h>

#include <QFile>

#include "main_docs_fixture.h"

namespace blankor::shell::testing_support {
namespace {

class LoadingTest : public MainDocsTest {
 protected:
  // A parent with one attachment, saved; their identifiers.
  std::pair<QString, QString> SaveSet() {
    // Saves the pair from a window that stays open in the fixture. Only the parent is handed to
    // the save; the attachment reaches the store through its link, so Attach has to come first.
    // The values differ, "500" and "77", so that a swapped pair would be noticed.
    TMainWindow& window = NewMainWindow();
    const auto parent = Open(window);
    const auto child = Open(window);
    Attach(*parent, *child);
    Type(*parent, u"10"_s, u"500"_s);
    Type(*child, u"10"_s, u"77"_s);
    window.SaveDaneDokumentow(Mine(window, {parent}), false);
    return {parent->GetID(), child->GetID()};
  }
  static TMojeDokumenty OpenStored(TMainWindow& window, const QString& id) {
    TMojeDokumenty opened;
    // Pairs the identifier with the sample form's symbol, so only documents of that form can be
    // opened this way.
    window.AddNewFormuls({{u"PIT-PROBNY"_s, id}}, window.CurrentDataArea(), true, false, true, {},
                         {}, {}, opened);
    return opened;
  }
  static IntfPtr<IMojDokument> ByID(TMainWindow& window, const QString& id) {
    return window.MojDokumentByDaneDokumentuID(id);
  }
  // Reads field "10", the one that SaveSet fills.
  static QString Value(IMojDokument& document) {
    return document.GetDaneDokumentu()->DataFieldBySymbol(u"10"_s)->GetInputText();
  }
};

TEST_F(LoadingTest, EitherEndOfASetBringsTheOtherLinked) {
  const auto [parentID, childID] = SaveSet();
  // Each direction starts from a window without documents, so the second document can only come
  // from loading the set.
  for (const QString& opening : {parentID, childID}) {
    TMainWindow& window = NewMainWindow();
    OpenStored(window, opening);
    ASSERT_EQ(window.MojeDokumentyCount(), 2) << opening.toStdString();
    const IntfPtr<IMojDokument> parent = ByID(window, parentID);
    const IntfPtr<IMojDokument> child = ByID(window, childID);
    ASSERT_TRUE(parent && child);
    const IntfPtr<calc::IPelvor_Doc> parentDoc = parent->GetDaneDokumentu()->GetPelvor_Doc();
    ASSERT_EQ(parentDoc->ChildDocCount(), 1);
    // Compares addresses: the parent must link to the very document open in the window, not to a
    // second copy with equal data.
    EXPECT_EQ(parentDoc->GetChildDoc(0).get(), child->GetDaneDokumentu()->GetPelvor_Doc().get());
    EXPECT_EQ(Value(*parent), u"500"_s);
    EXPECT_EQ(Value(*child), u"77"_s);
    EXPECT_FALSE(window.FastInfoShown());
    EXPECT_FALSE(window.Loading()) << "nothing stays marked as loading";
  }
}

TEST_F(LoadingTest, AMissingAttachmentIsReportedAndMarkedOnTheParent) {
  const auto [parentID, childID] = SaveSet();
  {
    // Removes the attachment directly in the store, without going through its parent, so the saved
    // parent still refers to it. The block releases the data file before the next window loads.
    const IntfPtr<store::IPelvor_DataFile> file =
        TMainWindow::DBManager()->GetDataFile(u"PIT-PROBNY"_s, QString(), u"*"_s);
    file->RemoveDataDoc(file->DataDocByID(childID).get());
  }
  TMainWindow& window = NewMainWindow();
  OpenStored(window, parentID);
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_TRUE(window.FastInfoShown());
  const QString expected =
      u"Brak załącznika o identyfikatorze \"%1\". Prawdopodobnie dane załącznika zostały usunięte."_s
          .arg(childID);
  EXPECT_EQ(window.FastInfoText(), expected);
  const IntfPtr<calc::IPelvor_Doc> doc =
      ByID(window, parentID)->GetDaneDokumentu()->GetPelvor_Doc();
  ASSERT_GE(doc->ErrorCount(), 1);
  bool marked = false;
  // The document may carry other errors too, so each is looked at; one of them must have both the
  // text and the low range.
  for (int32_t i = 0; i < doc->ErrorCount(); ++i)
    marked = marked || (doc->GetErrors(i)->Text() == expected &&
                        doc->GetErrors(i)->Range() == calc::TPelvor_ErrorRange::er_Low);
  EXPECT_TRUE(marked);
}

TEST_F(LoadingTest, AnEmptyListRestoresTheFormBufferAndShowsNothing) {
  TMainWindow& window = NewMainWindow();
  // Creating the window may already have recorded values, so the record is emptied to leave only
  // those of the call below.
  catalogue_->buffers.clear();
  // The list carries a null and no document.
  window.LoadDaneDokumentow(TMojeDokumenty{nullptr}, {}, {}, {});
  EXPECT_EQ(catalogue_->buffers, (std::vector<int32_t>{100, 7}));
  EXPECT_FALSE(window.FastInfoShown());
}

// A saved set of the declaration with its statement "PIT-Z" and a note,
// opened from either end and closed untouched, asks nothing, as the
// declaration alone does: opening changes nothing.
TEST_F(LoadingTest, ASavedSetOpenedAndClosedUntouchedAsksNothing) {
  QFile::copy(QString::fromUtf8(SAMPLE_PIT_Z), FormsFolder() + u"/PITZ.KXF"_s);
  // The real catalogue has to reread the folder after the copy, otherwise "PIT-Z" could not be
  // opened below.
  catalogue_->real->Reload(modules::TUpdateType::ut_now, true, modules::TUpdateType::ut_none,
                           nullptr, dir_.filePath(u"temp"_s), u"ID1"_s);
  // Returns the declaration's and the statement's identifiers, the second empty without a
  // statement. It returns a value, so GoogleTest's ASSERT macros cannot be used inside; a failed
  // opening is recorded with EXPECT_TRUE and gives two empty strings.
  const auto save = [this](bool withStatement) -> std::pair<QString, QString> {
    TMainWindow& window = NewMainWindow();
    const auto declaration = Open(window);
    Type(*declaration, u"10"_s, u"500"_s);
    declaration->DataFieldBySymbol(u"10"_s)->SetNotes(u"do sprawdzenia"_s);
    QString statementID;
    if (withStatement) {
      const IntfPtr<TMojDokument> statement = window.AddNewFormul({u"PIT-Z"_s, QString()}, {}, {});
      EXPECT_TRUE(statement) << window.LastErrorText().toStdString();
      if (!statement)
        return {};
      Attach(*declaration, *statement->GetDaneDokumentu());
      statementID = statement->GetDaneDokumentu()->GetID();
    }
    // Calculates everything before saving, so that the stored values are already settled and
    // opening them later has nothing to change.
    for (int32_t i = 0; i < window.MojeDokumentyCount(); ++i)
      window.ToCalculate(window.GetMojeDokumenty(i), false, false);
    window.CalculateMojeDokumenty(false, false, true);
    window.SaveDaneDokumentow(Mine(window, {declaration}), false);
    return {declaration->GetID(), statementID};
  };
  const auto [alone, none] = save(false);
  const auto [parent, child] = save(true);
  // Stops here if the second save failed, since an empty identifier would make the loop
  // meaningless.
  ASSERT_FALSE(child.isEmpty());
  for (const QString& opening : {alone, parent, child}) {
    TMainWindow& window = NewMainWindow();
    Choose(window, TBlankorForm::TOpenMode::om_Open, {opening});
    Settle();
    // The lone declaration opens as one document; either end of the set brings both.
    ASSERT_EQ(window.MojeDokumentyCount(), opening == alone ? 1 : 2) << opening.toStdString();
    for (int32_t i = 0; i < window.MojeDokumentyCount(); ++i)
      EXPECT_FALSE(window.GetMojeDokumenty(i)->GetDaneDokumentu()->GetIsModified())
          << opening.toStdString() << " " << i;
    // Starts as false, so a true below can only come from the close query.
    bool closes = false;
    EXPECT_EQ(QuestionsOnClose(window, &closes), 0) << opening.toStdString();
    EXPECT_TRUE(closes);
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support
