// Opening saved documents from the saved-documents chooser in each open
// mode, the receiving window of another context, the question before many
// documents and the loaded identifiers after each open.
#include <gtest/gtest.h>

#include "main_docs_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using TMode = TBlankorForm::TOpenMode;
using TAction = dialogs::TWyborDanychForm::TUserAction;

// The documents are written through one window and opened again in others, so what a test finds in
// its own window came through the store.
class OpeningTest : public MainDocsTest {
 protected:
  // Saved documents of the sample form with field 10 typed; their IDs.
  QStringList SaveDocuments(int count, const QString& context = {}) {
    TMainWindow& window = NewMainWindow();
    QStringList ids;
    for (int i = 0; i < count; ++i) {
      const auto data = Open(window, context);
      // Document i holds 100 + i in field 10: the first reads "100", the second "101". The value
      // alone therefore tells which document was loaded.
      Type(*data, u"10"_s, QString::number(100 + i));
      data->SetUserCaption(u"Zapisany %1"_s.arg(i));
      ids << data->GetID();
    }
    window.SaveDaneDokumentow(
        Mine(window,
             [&] {
               // The loop above keeps only the IDs, so the data objects are collected again from
               // the window for one common save.
               std::vector<IntfPtr<docview::IGorv5DaneDokumentu>> all;
               for (int i = 0; i < window.MojeDokumentyCount(); ++i)
                 all.push_back(window.GetMojeDokumenty(i)->GetDaneDokumentu());
               return all;
             }()),
        false);
    window.DeleteMojeDokumenty(Mine(window, {}), false);
    return ids;
  }
  // Looks the document up by its position in the window, not by its ID, because two of the open
  // modes give the document a new ID.
  static QString Value(TDocumentsForm& window, int index) {
    return window.GetMojeDokumenty(index)
        ->GetDaneDokumentu()
        ->DataFieldBySymbol(u"10"_s)
        ->GetInputText();
  }
};

// With a saved "100", om_Open keeps the ID and the value, om_OpenAs keeps only the value, and
// om_OpenNew keeps neither and leaves the field empty.
TEST_F(OpeningTest, EachModeCopiesWhatItPromises) {
  const QStringList ids = SaveDocuments(1);
  struct Case {
    TMode mode;
    bool sameID;
    QString value;
  };
  const Case cases[] = {
      {TMode::om_Open, true, u"100"_s},
      {TMode::om_OpenAs, false, u"100"_s},
      {TMode::om_OpenNew, false, u""_s},
  };
  for (const Case& c : cases) {
    // A new window for each case makes position 0 the document which that case opened.
    TMainWindow& window = NewMainWindow();
    Choose(window, c.mode, ids);
    ASSERT_EQ(window.MojeDokumentyCount(), 1) << static_cast<int>(c.mode);
    const QString id = window.GetMojeDokumenty(0)->GetDaneDokumentu()->GetID();
    EXPECT_EQ(id == ids[0], c.sameID) << static_cast<int>(c.mode);
    EXPECT_EQ(Value(window, 0), c.value) << static_cast<int>(c.mode);
  }
}

TEST_F(OpeningTest, OpeningAsItselfSkipsWhatIsOpenAndAnEmptyOpenForgetsTheLastOne) {
  const QStringList ids = SaveDocuments(2);
  TMainWindow& window = NewMainWindow();
  Choose(window, TMode::om_Open, {ids[0]});
  EXPECT_EQ(window.LoadedIDs(), ids[0]);
  // The first document is already open, so choosing both adds one: the window holds two, and the
  // loaded identifiers name only the second.
  Choose(window, TMode::om_Open, ids);
  EXPECT_EQ(window.MojeDokumentyCount(), 2) << "the open one is not opened twice";
  EXPECT_EQ(window.LoadedIDs(), ids[1]);
  Choose(window, TMode::om_Open, {});
  EXPECT_TRUE(window.LoadedIDs().isEmpty()) << "an open with nothing chosen loaded nothing";
  Choose(window, TMode::om_OpenAs, {ids[0]});
  EXPECT_EQ(window.MojeDokumentyCount(), 3) << "as new, an open document is taken again";
}

TEST_F(OpeningTest, ManyDocumentsAskFirst) {
  // Sixteen is one more than the fifteen that open below without a question, so the two halves of
  // the test sit on either side of the limit.
  const QStringList ids = SaveDocuments(16);
  {
    TMainWindow& window = NewMainWindow();
    boxes_.Answer(platform::IDNO);
    Choose(window, TMode::om_Open, ids);
    EXPECT_EQ(window.MojeDokumentyCount(), 0);
    ASSERT_EQ(boxes_.shown().size(), 1);
    EXPECT_TRUE(boxes_.shown()[0].text.contains(u"na raz 16 formularzy"_s));
  }
  TMainWindow& window = NewMainWindow();
  Choose(window, TMode::om_Open, ids.mid(0, 15));
  EXPECT_EQ(window.MojeDokumentyCount(), 15);
  // The list of shown boxes runs on across both windows, so the one entry is still the question
  // answered with No above.
  EXPECT_EQ(boxes_.shown().size(), 1) << "15 open without a question";
}

// Without a card file the chooser offers no context, so the window's own
// context stands for the other one.
TEST_F(OpeningTest, AnotherContextOpensInANewWindow) {
  const QStringList ids = SaveDocuments(1);
  TMainWindow& window = NewMainWindow();
  // This document is what sends the next open to another window; the window without one further
  // down takes the context over.
  Open(window);
  window.SetCurrentDataArea(u"FIRMA"_s);
  // Other windows may already be counted, so the test compares with this number instead of a fixed
  // one.
  const int windowsBefore = DocumentsFormsCount();
  Choose(window, TMode::om_Open, ids);
  EXPECT_EQ(window.MojeDokumentyCount(), 1) << "this window keeps its own document";
  ASSERT_EQ(DocumentsFormsCount(), windowsBefore + 1);
  EXPECT_EQ(LastDocumentsForm().MojeDokumentyCount(), 1);

  TMainWindow& empty = NewMainWindow();
  empty.SetCurrentDataArea(u"FIRMA"_s);
  Choose(empty, TMode::om_Open, ids);
  EXPECT_EQ(empty.MojeDokumentyCount(), 1) << "an empty window takes the context itself";
  // The documents were saved with an empty context, which replaces the FIRMA set just before.
  EXPECT_EQ(empty.CurrentDataArea(), QString());
}

}  // namespace
}  // namespace blankor::shell::testing_support
