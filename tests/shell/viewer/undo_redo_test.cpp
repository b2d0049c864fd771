// Undo and redo in a viewer window: the snapshots reload the documents,
// their set and their links; the open editor's own steps come first; the
// history stays within its memory budget.
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "calc/fields/formul3_field.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "shell/viewer/undo_manager_for_forms.h"
#include "shell/viewer/viewer_menus.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using UndoRedo = ViewerWindowTest;

// Drives a real viewer window through edits, calculations, undo and redo, and compares what the
// fields and the set of documents hold after each step. Most tests open documents with this
// helper, type into their fields and call Calculate, which leaves the snapshot that a later step
// returns to. Where a change bypasses the calculation, StoreToUndo is called to take the snapshot.
// A step may close and reopen documents, so several tests keep IDs and look the documents up
// again. The last test works on the history alone, without a window, to check its memory budget.
IntfPtr<TMojDokument> OpenBySymbol(TTestWindow& window) {
  IntfPtr<TMojDokument> document = window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  EXPECT_TRUE(document) << window.LastErrorText().toStdString();
  return document;
}

// Writes straight to the field, past the window: nothing is recalculated and no snapshot is taken
// until one of them is asked for.
void Type(IMojDokument& document, const QString& symbol, const QString& text) {
  document.GetDaneDokumentu()->DataFieldBySymbol(symbol)->SetInputText(text);
}

QString Output(IMojDokument& document, const QString& symbol) {
  return document.GetDaneDokumentu()->DataFieldBySymbol(symbol)->GetOutputText();
}

// The document has to be marked first, as the second call works through what was marked. When
// something changed, this also leaves the snapshot that undo needs.
void Calculate(TTestWindow& window, IMojDokument& document) {
  window.ToCalculate(&document, false, false);
  window.CalculateMojeDokumenty(false, false, false);
}

TEST_F(UndoRedo, StepsReloadTheDataAndANewStepDropsWhatRedoWouldReach) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document = OpenBySymbol(window);
  ASSERT_TRUE(document);
  Type(*document, u"10"_s, u"85000"_s);
  Type(*document, u"11"_s, u"3000"_s);
  Calculate(window, *document);
  // Only one snapshot exists here, so undo has nowhere to go and must leave the typed value in
  // place.
  window.RestoreFromUndo();
  EXPECT_EQ(Output(*document, u"10"_s), u"85000,00"_s) << "the base state has nothing before it";

  Type(*document, u"10"_s, u"90000"_s);
  Calculate(window, *document);
  // 90000 - 3000 = 87000; the second snapshot now stands after the one with 85000.
  ASSERT_EQ(Output(*document, u"12"_s), u"87000,00"_s);
  const int32_t steps = window.UndoManager()->Count();

  // Back to 85000 - 3000 = 82000. The document still counts as modified afterwards, because what
  // it holds has not been saved.
  window.mUndoClick();
  EXPECT_EQ(Output(*document, u"10"_s), u"85000,00"_s);
  EXPECT_EQ(Output(*document, u"12"_s), u"82000,00"_s);
  EXPECT_TRUE(document->GetDaneDokumentu()->GetIsModified());
  EXPECT_EQ(window.UndoManager()->Count(), steps) << "reloading takes no snapshot";
  window.mRedoClick();
  EXPECT_EQ(Output(*document, u"10"_s), u"90000,00"_s);
  EXPECT_EQ(Output(*document, u"12"_s), u"87000,00"_s);

  // Steps back once more so that a redo is waiting. The edit that follows must drop it, and 85000
  // - 5000 = 80000 proves that the edit was calculated on the restored state.
  window.RestoreFromUndo();
  Type(*document, u"11"_s, u"5000"_s);
  Calculate(window, *document);
  EXPECT_EQ(Output(*document, u"12"_s), u"80000,00"_s) << "the new value is calculated";
  EXPECT_FALSE(window.UndoManager()->CanRedo());
  // With nothing ahead, redo must do nothing, so the value just typed survives.
  window.RestoreFromRedo();
  EXPECT_EQ(Output(*document, u"11"_s), u"5000,00"_s);
}

TEST_F(UndoRedo, UndoingAnOpeningClosesTheDocumentAndRedoOpensItAgain) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> first = OpenBySymbol(window);
  ASSERT_TRUE(first);
  Calculate(window, *first);
  const IntfPtr<TMojDokument> second = OpenBySymbol(window);
  ASSERT_TRUE(second);
  Type(*second, u"10"_s, u"1234"_s);
  Calculate(window, *second);
  // Kept as text because the document is closed by the undo and comes back through a lookup by its
  // ID.
  const QString secondID = second->GetDaneDokumentu()->GetID();
  ASSERT_EQ(window.MojeDokumentyCount(), 2);

  // The snapshot before this one was taken when only the first document was open, so a single step
  // takes back both the opening of the second and the amount typed into it.
  window.RestoreFromUndo();
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(window.PagesViewer()->DokumentyCount(), 1);
  // The first document must stay the same object, not be closed and opened again.
  EXPECT_EQ(window.GetMojeDokumenty(0), first.get());

  window.RestoreFromRedo();
  ASSERT_EQ(window.MojeDokumentyCount(), 2);
  TMojDokument* reopened = window.FindMojDok(secondID);
  ASSERT_TRUE(reopened) << "the document comes back under its own identifier";
  EXPECT_EQ(Output(*reopened, u"10"_s), u"1234,00"_s);
  EXPECT_EQ(window.PagesViewer()->DokumentyCount(), 2);
}

// Each step takes back the document it changed and leaves the others as
// they were, a change made outside the window's calculation among them.
TEST_F(UndoRedo, StepsOverSeveralDocumentsTakeBackOnlyWhatEachChanged) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> first = OpenBySymbol(window);
  const IntfPtr<TMojDokument> second = OpenBySymbol(window);
  const IntfPtr<TMojDokument> third = OpenBySymbol(window);
  ASSERT_TRUE(first && second && third);
  // The IDs outlast a document that a step closes and reopens, which a pointer might not.
  const QString ids[] = {first->GetDaneDokumentu()->GetID(), second->GetDaneDokumentu()->GetID(),
                         third->GetDaneDokumentu()->GetID()};
  Type(*first, u"10"_s, u"100"_s);
  Calculate(window, *first);
  Type(*second, u"10"_s, u"200"_s);
  Calculate(window, *second);
  // Typed into the third, but only the first is calculated.
  Type(*third, u"10"_s, u"300"_s);
  // This calculation takes the third and last snapshot, which holds the whole window. The 300
  // typed into the third document therefore enters the history together with the 40 in the first.
  Type(*first, u"11"_s, u"40"_s);
  Calculate(window, *first);

  // Gives each document as field 10, a slash and field 11, in the order of the IDs. An empty field
  // gives empty text and a document that is not open gives a question mark.
  const auto amounts = [&] {
    QStringList texts;
    for (const QString& id : ids) {
      TMojDokument* document = window.FindMojDok(id);
      texts.append(document ? Output(*document, u"10"_s) + u'/' + Output(*document, u"11"_s)
                            : u"?"_s);
    }
    return texts.join(u' ');
  };
  const QString last = amounts();
  ASSERT_EQ(last, u"100,00/40,00 200,00/ 300,00/"_s);
  // The first undo removes the 40 and the 300, which share a snapshot; the second removes the 200.
  // The 100 of the first snapshot stays throughout.
  const QStringList expected = {u"100,00/ 200,00/ /"_s, u"100,00/ / /"_s};
  for (const QString& state : expected) {
    window.mUndoClick();
    EXPECT_EQ(amounts(), state);
  }
  window.mRedoClick();
  EXPECT_EQ(amounts(), expected[0]);
  window.mRedoClick();
  EXPECT_EQ(amounts(), last);
  EXPECT_FALSE(window.UndoManager()->CanRedo());
}

// A snapshot reuses a document's data text while nothing it is made of was
// written, so each road that writes a document's data, on one of several
// documents, must show in its snapshot: undo and redo bring back exactly
// what the fields held, read from the fields themselves.
TEST_F(UndoRedo, EveryRoadOfWritingADocumentIsTakenBackOnItsOwnDocument) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> documents[] = {OpenBySymbol(window), OpenBySymbol(window),
                                             OpenBySymbol(window)};
  for (const IntfPtr<TMojDokument>& document : documents)
    ASSERT_TRUE(document);
  const auto field = [&](int index, const QString& symbol) {
    return documents[index]->GetDaneDokumentu()->DataFieldBySymbol(symbol);
  };
  // Reads the typed text, the note and the calculation lock of both fields in all three documents,
  // so that a step which touches the wrong document shows as well.
  const auto held = [&] {
    QStringList texts;
    for (const IntfPtr<TMojDokument>& document : documents)
      for (const QString& symbol : {u"10"_s, u"11"_s}) {
        const IntfPtr<calc::IPelvor_DataField> data =
            document->GetDaneDokumentu()->DataFieldBySymbol(symbol);
        texts.append(data->GetInputText() + u'|' + data->GetNotes() + u'|' +
                     (data->GetCalcLock() ? u"CL"_s : u""_s));
      }
    return texts.join(u' ');
  };
  const std::vector<std::function<void()>> roads = {
      [&] {
        Type(*documents[0], u"10"_s, u"100"_s);
        Calculate(window, *documents[0]);
      },
      [&] { field(1, u"10"_s)->SetNotes(u"uwaga"_s); },
      [&] { field(2, u"11"_s)->SetCalcLock(true); },
      [&] { Type(*documents[1], u"11"_s, u"7"_s); },
      [&] {
        // The text of the second document carries the note on field 10 and the 7 in field 11, so
        // loading it replaces the 100 of the first document. This writes all the fields at once
        // instead of one.
        const QString text = documents[1]->GetDaneDokumentu()->GetAsString({}, {});
        documents[0]->GetDaneDokumentu()->SetAsString({}, {}, text);
      },
  };
  // A step the same as the one before is not added: the calculation of the
  // first road has taken its step already.
  window.StoreToUndo(true);
  // The first entry is the untouched state; with the five roads the list ends with six, one for
  // each snapshot in the history.
  std::vector<QString> states = {held()};
  for (const std::function<void()>& road : roads) {
    road();
    window.StoreToUndo(true);
    states.push_back(held());
    // Two equal states in a row would mean that the second snapshot was skipped, and from there on
    // the list and the history would no longer run in step.
    ASSERT_NE(states.back(), states[states.size() - 2]) << "each road changes what is held";
  }
  // The history stands at the last state, so the first undo is compared with the one before it.
  // The loop ends at the untouched state.
  for (size_t step = states.size() - 1; step > 0; --step) {
    window.RestoreFromUndo();
    EXPECT_EQ(held(), states[step - 1]) << "undo to " << step - 1;
  }
  for (size_t step = 1; step < states.size(); ++step) {
    window.RestoreFromRedo();
    EXPECT_EQ(held(), states[step]) << "redo to " << step;
  }
}

TEST_F(UndoRedo, AFormThatNoLongerOpensLeavesTheWindowAsItWas) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document = OpenBySymbol(window);
  ASSERT_TRUE(document);
  IntfPtr<TImportFormData> missing(core::New<TImportFormData>());
  missing->SetID(u"OBCY"_s);
  missing->SetFormSymbol(u"BRAK"_s);
  IntfPtr<TImportFormData> kept(core::New<TImportFormData>());
  kept->SetID(u"NOWY"_s);
  kept->SetFormSymbol(SampleSymbol());
  IntfPtr<TImportFormsDatas> records(core::New<TImportFormsDatas>());
  // The form that can be opened stands before the one that cannot, so loading in this order
  // already has a new document when it fails. That document must not stay behind.
  records->FormDataList = {kept, missing};

  window.LoadForms(records.get(), QString(), true, false, false);
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  // The same object is expected, not a document opened anew from the old data.
  EXPECT_EQ(window.GetMojeDokumenty(0), document.get());
  EXPECT_FALSE(document->GetDeleted()) << "the removal mark is taken back";
}

// "Zamknij formularz" of the document pop-up, on the document's first page.
void CloseFromItsPage(TTestWindow& window, calc::IPelvor_Doc* doc) {
  docview::TFMPagesViewer& viewer = *window.ActivePagesViewer();
  docview::TFMRysownik* page = window.FindFMDok(doc)->GetRysownik(0);
  // The page has to be inside the viewport before its centre is turned into a viewport point, and
  // the events are processed so that the scrolling has taken effect.
  viewer.ScrollToRysownik(page);
  QApplication::processEvents();
  window.pmDokumentBeforePopup(viewer.mapFromScene(page->sceneBoundingRect().center()));
  // This caption shows that the point hit a page of an attachment. A failed ASSERT leaves only
  // this helper, not the test that called it.
  ASSERT_EQ(window.Menus().pmCloseForm->text(), u"Odłącz i zamknij ten załącznik"_s);
  window.Menus().pmCloseForm->trigger();
  // Closing goes on after the trigger returns, so the caller may look at the window only once no
  // work is pending.
  ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.WorkPending(); }));
}

TEST_F(UndoRedo, ClosingAnAttachmentFromItsPageAndCancellingTakesItsLinksBack) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> parent = OpenBySymbol(window);
  const IntfPtr<TMojDokument> child = OpenBySymbol(window);
  ASSERT_TRUE(parent && child);
  const IntfPtr<calc::IPelvor_Doc> parentDoc = parent->GetDaneDokumentu()->GetPelvor_Doc();
  const IntfPtr<calc::IPelvor_Doc> childDoc = child->GetDaneDokumentu()->GetPelvor_Doc();
  // The link is made directly between the engine documents. The window is then updated and a
  // snapshot stored, since cancelling can restore the link only from a snapshot that contains it.
  ASSERT_TRUE(parentDoc->AddChildDoc(childDoc.get(), QString(), false, false, false));
  window.UpdateAll(nullptr);
  window.StoreToUndo(true);
  // The page's position in the viewport is used later, so the window needs a real size and has to
  // be on the screen.
  window.resize(900, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Settle();
  const QString parentID = parent->GetDaneDokumentu()->GetID();
  const QString childID = child->GetDaneDokumentu()->GetID();
  TUndoManagerForForms& history = *window.UndoManager();
  const int32_t position = history.Position();

  // A modified document makes the window ask before closing it, and the answer set below cancels
  // the closing.
  child->GetDaneDokumentu()->SetIsModified(true);
  window.answer = false;
  CloseFromItsPage(window, childDoc.get());
  ASSERT_EQ(window.asked.size(), 1u) << "the detached attachment asks to be saved";
  EXPECT_EQ(window.MojeDokumentyCount(), 2);
  EXPECT_EQ(childDoc->ParentDocCount(), 1) << "the link is taken back from the snapshot";
  EXPECT_TRUE(parentDoc->IsChildDoc(childDoc.get()));
  EXPECT_EQ(history.Position(), position) << "undo stands where it stood";
  // The snapshot itself must still name the parent, not just the live documents: a later undo or
  // redo would reload the link from there.
  EXPECT_TRUE((*history.Item())->FormDataByID(childID)->GetParentDataDocsID().contains(parentID));

  // Looked up by its ID again, so the test does not depend on which object the restored snapshot
  // left in the window.
  window.FindMojDok(childID)->GetDaneDokumentu()->SetIsModified(true);
  window.answer = true;
  CloseFromItsPage(window, childDoc.get());
  ASSERT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(parentDoc->ChildDocCount(), 0);
  // Detaching and closing together make a single step, so one undo brings back both the document
  // and its link to the parent.
  EXPECT_EQ(history.Position(), position + 1) << "one step: the set without the attachment";
  window.RestoreFromUndo();
  ASSERT_EQ(window.MojeDokumentyCount(), 2) << "undo brings the attachment back";
  EXPECT_EQ(window.FindMojDok(childID)->GetDaneDokumentu()->GetPelvor_Doc()->ParentDocCount(), 1);
}

// A step reloads the data text and then recalculates as loading does, so
// that a computed field the text leaves out is as it was before the edit.
TEST_F(UndoRedo, AStepRecalculatesWhatTheDataTextLeavesOut) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document = OpenBySymbol(window);
  ASSERT_TRUE(document);
  auto* difference = dynamic_cast<calc::TFormul3Field*>(
      document->GetDaneDokumentu()->DataFieldBySymbol(u"12"_s).get());
  ASSERT_NE(difference, nullptr);
  // Set before the first calculation, so that no snapshot text ever contains field 12.
  difference->SetNoSave(true);
  Type(*document, u"10"_s, u"85000"_s);
  Type(*document, u"11"_s, u"3000"_s);
  Calculate(window, *document);
  Type(*document, u"10"_s, u"90000"_s);
  Calculate(window, *document);
  ASSERT_EQ(Output(*document, u"12"_s), u"87000,00"_s);
  // The line break in front ties the search to the start of a line, so that a symbol merely ending
  // in 12 would not match.
  ASSERT_FALSE(document->GetDaneDokumentu()->GetAsString({}, {}).contains(u"\r\n12="_s));

  // Since the snapshot has no value for field 12, the 82000 can come only from calculating 85000 -
  // 3000 again after the reload.
  window.mUndoClick();
  EXPECT_EQ(Output(*document, u"10"_s), u"85000,00"_s);
  EXPECT_EQ(Output(*document, u"12"_s), u"82000,00"_s);
}

// "Usuń dane i ustawienia" of the page's pop-up empties the values and the
// form's note; one "Cofnij" brings both back, one "Przywróć" clears again.
TEST_F(UndoRedo, UndoingAClearBringsTheFormsNoteBackWithTheValues) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document = OpenBySymbol(window);
  ASSERT_TRUE(document);
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  // Note and value are both set before the calculation, so one snapshot holds the two of them.
  data->SetNotes(u"do sprawdzenia"_s);
  Type(*document, u"10"_s, u"85000"_s);
  Calculate(window, *document);
  window.WypelnijOknoBledow(false);
  Settle();
  // Reads the button anew at each call, as its text changes with the state of the form.
  const auto strip = [&window] {
    return window.findChild<QPushButton*>(u"bOpenErrorBox"_s)->text();
  };
  const QString before = strip();
  ASSERT_TRUE(before.contains(u"Informacje: 1"_s)) << before.toStdString();
  const auto action = [&window](const QString& name) {
    QAction* found = window.findChild<QAction*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  };

  // Going through the named actions takes the same road as the menu. The three checks below make
  // sure that the clearing really emptied the form, or the undo would prove nothing.
  action(u"pmClearDataAndSettings"_s)->trigger();
  Settle();
  ASSERT_EQ(data->GetNotes(), QString());
  ASSERT_TRUE(data->DataFieldBySymbol(u"10"_s)->GetInputText().isEmpty());
  ASSERT_NE(strip(), before);

  action(u"mUndo"_s)->trigger();
  Settle();
  EXPECT_EQ(data->GetNotes(), u"do sprawdzenia"_s);
  EXPECT_EQ(Output(*document, u"10"_s), u"85000,00"_s);
  // The whole text of the strip must return, so the list behind it has to be refreshed by the undo
  // and not only the fields.
  EXPECT_EQ(strip(), before);

  action(u"mRedo"_s)->trigger();
  Settle();
  EXPECT_EQ(data->GetNotes(), QString());
  EXPECT_TRUE(data->DataFieldBySymbol(u"10"_s)->GetInputText().isEmpty());
}

TEST(UndoBudget, TheOldestSnapshotsGoFirstAndTheCurrentOneStays) {
  // The fill character makes records of equal length but different content, which the history
  // cannot share between steps.
  const auto item = [](const QString& id, qsizetype chars, char16_t fill = u'x') {
    IntfPtr<TImportFormData> record(core::New<TImportFormData>());
    record->SetID(id);
    record->SetData(QString(chars, fill));
    return IntfPtr<IImportFormData>(record);
  };
  const IntfPtr<IImportFormData> shared = item(u"A"_s, 1000);
  const int64_t sharedSize = FormDataSize(*shared);
  const int64_t stepSize = FormDataSize(*item(u"B"_s, 1000));
  // The budget fits the shared record once and exactly three of the changing ones.
  TUndoManagerForForms history(sharedSize + 3 * stepSize);
  // Six snapshots are filled with a to f in turn. Only d, e and f fit, so the oldest one left
  // holds d.
  for (int i = 0; i < 6; ++i)
    history.Add({}, {shared, item(u"B"_s, 1000, static_cast<char16_t>(u'a' + i))}, true);
  EXPECT_LE(history.MemoryUsed(), history.MemoryBudget());
  EXPECT_EQ(history.Count(), 3) << "the shared item is counted once";
  EXPECT_EQ((*history.ItemAt(0))->GetFormData(1)->GetData().front(), u'd');
  EXPECT_EQ((*history.Item())->GetFormData(0), shared);
  EXPECT_EQ(history.MemoryUsed(), sharedSize + 3 * stepSize);

  // This record alone exceeds the budget. All earlier snapshots go, but the current one stays,
  // because the history must keep the state the window is in.
  history.Add({}, {item(u"C"_s, 100000)}, true);
  EXPECT_EQ(history.Count(), 1) << "a snapshot above the budget stays alone";
  EXPECT_FALSE(history.CanUndo());
}

}  // namespace
}  // namespace blankor::shell::testing_support
