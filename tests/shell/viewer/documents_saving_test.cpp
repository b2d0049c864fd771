// Saving and closing in a viewer window: "Zapisz", "Zapisz kopię", "Zmień
// nazwę" and "Zapisz do pliku" with the permission gate before each, the
// save question on closing answered by script, and the documents offered
// for saving when attachments leave with or without their parents.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_field_editor.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using Mode = TSaveQueryFormMode;

// Opens up just what the tests need to read or drive: the text of the information label and the
// tab control, which is made public so that a test can switch tabs.
class SavingWindow : public TTestWindow {
 public:
  QString FastInfoText() const { return FastInfoLabel->text(); }
  using TDocumentsForm::TabControl;
};

class DocumentsSaving : public ViewerWindowTest {
 protected:
  // The fixture's list owns the window. The returned reference stays valid when the list grows,
  // because the window itself lives on the heap. caHide makes closing hide the window and not free
  // it, so the list stays the owner and a test can still inspect the window and its documents
  // after close().
  SavingWindow& NewSavingWindow() {
    auto window = std::make_unique<SavingWindow>();
    SavingWindow& made = *window;
    windows_.push_back(std::move(window));
    made.SetCloseAction(TCloseAction::caHide);
    made.FormInitialize(false, false, false);
    return made;
  }
  // On failure the window's error text is reported and null is returned, but the test runs on, so
  // a caller that cannot do without the document has to check the result.
  IntfPtr<docview::IGorv5DaneDokumentu> Open(TDocumentsForm& window) {
    const IntfPtr<TMojDokument> document =
        window.AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document ? document->GetDaneDokumentu() : nullptr;
  }
  // The text is set on the data directly, with no editor involved, and the document is then marked
  // modified explicitly so that the closing queries count it.
  static void Type(docview::IGorv5DaneDokumentu& data, const QString& symbol, const QString& text) {
    data.DataFieldBySymbol(symbol)->SetInputText(text);
    data.SetIsModified(true);
  }
  // Reads through the data file of the window's first document, so at least one document must be
  // open. The result is null when the store has no record with this ID.
  IntfPtr<store::IPelvor_DataDoc> Stored(TTestWindow& window, const QString& id) {
    return window.DataFile(*window.GetMojeDokumenty(0))->DataDocByID(id);
  }
};

TEST_F(DocumentsSaving, SaveAsksForANameOnceAndWritesTheStore) {
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  ASSERT_TRUE(data);
  Type(*data, u"10"_s, u"85000"_s);
  window.mSaveClick();
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0].mode, Mode::sqfm_save);
  // The outer list has one entry per save and the inner one holds the IDs written by it: here one
  // save of one document.
  EXPECT_EQ(window.saved, std::vector<QStringList>{{data->GetID()}});
  EXPECT_EQ(window.FastInfoText(), u"Zapisane wszystko"_s);
  const auto record = Stored(window, data->GetID());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetUserCaption(), u"Mój dokument"_s);
  // The stored text keeps the field under its symbol followed by an equals sign; the value itself
  // is not compared.
  EXPECT_TRUE(record->GetData().contains(u"10="_s));

  // Again through "Zapisz" of "Plik / formularz".
  QAction* save = window.findChild<QAction*>(u"mSave"_s);
  ASSERT_TRUE(save);
  EXPECT_EQ(save->text(), u"Zapisz"_s);
  // The action is enabled with a delay, and trigger() does nothing on a disabled action, so the
  // test waits up to two seconds for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, 2000));
  save->trigger();
  // The counters go on from the first save: the questions stay at 1 while the saves grow to 2.
  EXPECT_EQ(window.asked.size(), 1u) << "a named document is saved without the question";
  EXPECT_EQ(window.saved.size(), 2u);
}

TEST_F(DocumentsSaving, ADocumentTabConfirmsTheSaveWithTheDocumentsName) {
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"100"_s);
  // Index 0 is the main viewer and index 1 the tab of the document just opened. The next check
  // makes sure that the switch really changed the active viewer.
  window.TabControl->setCurrentIndex(1);
  ASSERT_NE(window.ActivePagesViewer(), window.PagesViewer());
  window.mSaveClick();
  EXPECT_EQ(window.saved, std::vector<QStringList>{{data->GetID()}});
  // From a document tab the confirmation names the document, while the main viewer reports
  // "Zapisane wszystko" for the same command.
  EXPECT_EQ(window.FastInfoText(), u"Zapisane Mój dokument"_s);
}

TEST_F(DocumentsSaving, ARefusedQuestionSavesNothing) {
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  window.answer = false;
  window.mSaveClick();
  EXPECT_EQ(window.asked.size(), 1u);
  EXPECT_TRUE(window.saved.empty());
  // The record is looked up in the store too, so a write that bypassed the recorded list would
  // also be noticed.
  EXPECT_FALSE(Stored(window, data->GetID()));
}

TEST_F(DocumentsSaving, EveryCommandStopsAtThePermissionGate) {
  // Pointers to members let the four commands go through the same checks; the name beside each one
  // appears in the failure message.
  const std::pair<const char*, void (TDocumentsForm::*)()> commands[] = {
      {"Zapisz", &TDocumentsForm::mSaveClick},
      {"Zapisz kopię", &TDocumentsForm::mSaveAsCopyClick},
      {"Zmień nazwę", &TDocumentsForm::mRenameClick},
      {"Zapisz do pliku", &TDocumentsForm::mSaveToFileClick},
  };
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"100"_s);
  // A context without anybody logged in gives no rights.
  window.SetCurrentDataArea(u"FIRMA"_s);
  for (const auto& [name, command] : commands) {
    // Each command has to add exactly one box, so the count is taken afresh before every call.
    const qsizetype before = boxes_.shown().size();
    (window.*command)();
    ASSERT_EQ(boxes_.shown().size(), before + 1) << name;
    EXPECT_EQ(boxes_.shown().back().text,
              u"Użytkownik \"\" nie ma uprawnień do zapisywania danych w kontekstach."_s);
    // An empty list shows that the gate comes before the question and not merely before the
    // writing.
    EXPECT_TRUE(window.asked.empty()) << name;
    EXPECT_TRUE(window.saved.empty()) << name;
    // The optional gets a value only when saving to a file actually runs, so an empty one means
    // that the command stopped earlier.
    EXPECT_FALSE(window.enabledWhileSavingToFile.has_value()) << name;
  }
  // Closing still closes; the documents leave unsaved.
  EXPECT_TRUE(window.FormCloseQuery());
  EXPECT_TRUE(window.saved.empty());
  EXPECT_FALSE(Stored(window, data->GetID()));
}

TEST_F(DocumentsSaving, SaveAsCopyGivesNewIdentifiersAndKeepsTheOriginal) {
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"100"_s);
  window.mSaveClick();
  // The ID has to be kept now, because the open document itself takes the new one when it is saved
  // as a copy.
  const QString first = data->GetID();

  window.mSaveAsCopyClick();
  EXPECT_EQ(window.asked.back().mode, Mode::sqfm_saveAs);
  EXPECT_NE(data->GetID(), first);
  EXPECT_EQ(window.saved.back(), QStringList{data->GetID()});
  // Both records must exist: the original under its old ID and the copy under the ID the open
  // document now has.
  EXPECT_TRUE(Stored(window, first));
  EXPECT_TRUE(Stored(window, data->GetID()));
}

TEST_F(DocumentsSaving, RenameOnlyMarksTheDocumentsModified) {
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  // Cleared first, so that the mark found at the end can only come from renaming.
  data->SetIsModified(false);
  window.captionGiven = u"Nowa nazwa"_s;
  window.mRenameClick();
  EXPECT_EQ(window.asked.back().mode, Mode::sqfm_rename);
  // Renaming writes nothing itself. The modified mark it leaves is what makes closing offer the
  // document for saving, so the new name is not lost silently.
  EXPECT_TRUE(window.saved.empty());
  EXPECT_TRUE(data->GetIsModified());
  EXPECT_EQ(data->UserCaptionReal(), u"Nowa nazwa"_s);
}

TEST_F(DocumentsSaving, SaveToFileRunsWithTheWindowDisabled) {
  SavingWindow& window = NewSavingWindow();
  Open(window);
  window.mSaveToFileClick();
  // Three outcomes are told apart: no value if the saving never ran, true if the window was still
  // enabled during it, and false as required. Afterwards the window must be enabled again.
  EXPECT_EQ(window.enabledWhileSavingToFile, std::optional<bool>(false));
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(DocumentsSaving, ClosingAsksAboutModifiedDocumentsOnly) {
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  // Opening a document may leave it marked as modified, so the mark is removed to get a document
  // with nothing to save.
  data->SetIsModified(false);
  EXPECT_TRUE(window.FormCloseQuery());
  EXPECT_TRUE(window.asked.empty()) << "nothing to save, nothing asked";

  Type(*data, u"10"_s, u"100"_s);
  window.answer = false;
  // The window has to be visible first, otherwise the check after the refused close would prove
  // nothing.
  window.show();
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0].mode, Mode::sqfm_saveModified);
  EXPECT_EQ(window.asked[0].ids, QStringList{data->GetID()});
  EXPECT_FALSE(window.GetMojeDokumenty(0)->GetDeleted()) << "the marks are cleared again";

  window.answer = true;
  EXPECT_TRUE(window.close());
  EXPECT_EQ(window.saved, std::vector<QStringList>{{data->GetID()}});
  // The store is reached through the window's first document, which is still there because caHide
  // only hid the window.
  EXPECT_TRUE(Stored(window, data->GetID()));
}

TEST_F(DocumentsSaving, AttachmentsAreOfferedThroughTheirTopMostParent) {
  SavingWindow& window = NewSavingWindow();
  const auto parent = Open(window);
  const auto first = Open(window);
  const auto second = Open(window);
  for (const auto& child : {first, second})
    ASSERT_TRUE(parent->GetPelvor_Doc()->AddChildDoc(child->GetPelvor_Doc().get(), QString(), false,
                                                     false, false));
  // Makes sure that the attachments are really linked, since the cases below depend on the parent
  // being found.
  ASSERT_EQ(first->GetPelvor_Doc()->ParentDocCount(), 1);
  const auto mine = [&window](const IntfPtr<docview::IGorv5DaneDokumentu>& data) {
    return window.MojDokumentByDaneDokumentuID(data->GetID());
  };
  // The flags say which documents are modified, leaving lists those about to go, and offered holds
  // the IDs expected in the question, empty when no question should be asked.
  struct Case {
    const char* what;
    bool parentModified;
    bool childModified;
    TMojeDokumenty leaving;
    QStringList offered;
  };
  // A change in either the parent or the attachment offers the parent, and only the parent. Two
  // attachments sharing it still give one entry, not two. In the last case the modified attachment
  // leaves while its parent stays open, so nothing is offered.
  const Case cases[] = {
      {"an unmodified attachment with its modified parent",
       true,
       false,
       {mine(first), mine(parent)},
       {parent->GetID()}},
      {"a modified attachment with its parent",
       false,
       true,
       {mine(first), mine(parent)},
       {parent->GetID()}},
      {"two attachments sharing the modified parent",
       true,
       false,
       {mine(first), mine(second), mine(parent)},
       {parent->GetID()}},
      {"a modified attachment without its parent", false, true, {mine(first)}, {}},
  };
  for (const Case& c : cases) {
    // All three marks are reset before each case; childModified then applies to the first
    // attachment only, and the second one stays unmodified.
    for (const auto& data : {parent, first, second})
      data->SetIsModified(false);
    parent->SetIsModified(c.parentModified);
    first->SetIsModified(c.childModified);
    window.asked.clear();
    EXPECT_TRUE(window.RemoveDokumentyQuery(c.leaving, false)) << c.what;
    // When no question was asked the list is empty, and reading its first entry would be out of
    // range.
    const QStringList offered = window.asked.empty() ? QStringList() : window.asked[0].ids;
    EXPECT_EQ(offered, c.offered) << c.what;
    // An accepted query leaves the deleted marks in place, because the documents are not actually
    // removed here. They must be cleared before the next case starts.
    window.ClearDeletedMarks();
  }
  // Saving from the main viewer hands over main documents only.
  EXPECT_EQ(TTestWindow::IDs(window.GetMojeDokumentyToSave(false)), QStringList{parent->GetID()});
}

TEST_F(DocumentsSaving, ARefusedQuestionKeepsTheDocumentsOpen) {
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"100"_s);
  // The list holds its own reference, so the document can still be examined after the window has
  // dealt with it.
  const TMojeDokumenty leaving{window.MojDokumentByDaneDokumentuID(data->GetID())};
  window.answer = false;
  EXPECT_FALSE(window.DeleteMojeDokumenty(leaving, true));
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_FALSE(leaving.front()->GetDeleted());
  // The answer is still no, but false as the second argument skips the question, so the document
  // goes from the window and from its main viewer.
  EXPECT_TRUE(window.DeleteMojeDokumenty(leaving, false));
  EXPECT_EQ(window.MojeDokumentyCount(), 0);
  EXPECT_EQ(window.PagesViewer()->DokumentyCount(), 0);
}

TEST_F(DocumentsSaving, ViewersAreRelatedThroughTheRootsOfTheirDocuments) {
  SavingWindow& window = NewSavingWindow();
  const auto parent = Open(window);
  const auto child = Open(window);
  const auto grandchild = Open(window);
  const auto stranger = Open(window);
  ASSERT_TRUE(parent->GetPelvor_Doc()->AddChildDoc(child->GetPelvor_Doc().get(), QString(), false,
                                                   false, false));
  ASSERT_TRUE(child->GetPelvor_Doc()->AddChildDoc(grandchild->GetPelvor_Doc().get(), QString(),
                                                  false, false, false));
  const IntfPtr<TMojDokument> shownOne = window.GetMojeDokumenty(0);
  // Builds a viewer outside the window that shows one document. The form definition is borrowed
  // from the first open document, which fits since all four were opened from the same form.
  const auto viewerOf = [&](const IntfPtr<docview::IGorv5DaneDokumentu>& data) {
    auto viewer = std::make_unique<docview::TFMPagesViewer>();
    docview::TFMDokument* shown = viewer->DodajNowyDokument();
    shown->SetDefFormularza(shownOne->GetDefFormul().get());
    shown->SetDaneDokumentu(data.get());
    return viewer;
  };
  const auto ofParent = viewerOf(parent);
  const auto ofChild = viewerOf(child);
  const auto ofGrandchild = viewerOf(grandchild);
  const auto ofStranger = viewerOf(stranger);
  // The chain is parent, child, grandchild, with the stranger on its own. The grandchild's root is
  // the parent, which is the very document shown in the second viewer.
  EXPECT_TRUE(TDocumentsForm::PagesViewersRelated(ofGrandchild.get(), ofParent.get()));
  EXPECT_TRUE(TDocumentsForm::PagesViewersRelated(ofGrandchild.get(), ofChild.get()))
      << "the second viewer's document has the root as its parent";
  EXPECT_FALSE(TDocumentsForm::PagesViewersRelated(ofGrandchild.get(), ofStranger.get()));
  EXPECT_FALSE(TDocumentsForm::PagesViewersRelated(ofStranger.get(), ofParent.get()));
}

TEST_F(DocumentsSaving, AnEditorThatWillNotCloseCancelsTheSave) {
  const TBaseFieldEditors editors;
  SavingWindow& window = NewSavingWindow();
  const auto data = Open(window);
  Type(*data, u"10"_s, u"100"_s);
  docview::TFieldRectangle* income = ShownFieldOnFirstPage(window, u"10"_s);
  ASSERT_TRUE(income);
  ASSERT_TRUE(window.PagesViewer()->StartEditor(income, false, false));
  // Simulates a field editor that refuses to close; the refusal lasts until the handler is removed
  // further down.
  income->Rysownik()->OnCanStopEditor = [](docview::TFMRysownik*) { return false; };

  for (void (TDocumentsForm::*command)() :
       {&TDocumentsForm::mSaveClick, &TDocumentsForm::mSaveAsCopyClick,
        &TDocumentsForm::mSaveToFileClick}) {
    (window.*command)();
    // Each command has to stop at the open editor and say so in the information label, without
    // asking anything.
    EXPECT_EQ(window.FastInfoText(), u"Nie zapisano - błąd zamknięcia edycji pola."_s);
  }
  EXPECT_TRUE(window.asked.empty());
  EXPECT_TRUE(window.saved.empty());
  EXPECT_FALSE(window.enabledWhileSavingToFile.has_value());
  // Collecting the documents to save also yields nothing while the editor is open, even though the
  // document is modified.
  EXPECT_TRUE(window.GetMojeDokumentyToSave(false).empty());

  // With the handler gone the same command saves, which shows that the editor was the only
  // obstacle.
  income->Rysownik()->OnCanStopEditor = nullptr;
  window.mSaveClick();
  EXPECT_EQ(window.saved.size(), 1u);
}

}  // namespace
}  // namespace blankor::shell::testing_support
