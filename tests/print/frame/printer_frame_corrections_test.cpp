/*
 * Exercises the print window's list of field correction sets and the commands around it: new,
 * duplicate, edit and delete. Documents of one or two forms are loaded into an object model, a
 * print window is opened over it, and the stored sets come from a fake store whose texts the tests
 * write and whose saves they count. A choice travels from the list or a menu action into the pages
 * setup, from there to the preview panels, and an accepted edit goes back to the store. The store
 * outlives a reopening of the window, which is how the tests prove that something was really
 * saved.
 */
#include "print/frame/printer_frame_corrections.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "../profiles/fake_store.h"
#include "../views/views_fixture.h"
#include "formdef/corrections/field_corrections.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "platform/message_box.h"
#include "print/frame/fields_correct_frame.h"
#include "print/frame/fields_correct_position_form.h"
#include "print/frame/print_form.h"
#include "print/frame/printer_frame.h"
#include "print/profiles/print_setups.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::FakeStore;

// The kind of data under which the sets are stored; together with a key for the form it addresses
// one text in the store.
constexpr auto kCorrects = TDataTransferType::dtt_FormulFieldsCorrect;
// The key belongs to the form and not to a document, so D1 and D2 share it. The sets of G lie
// under FieldsCorrects_G_1 instead.
const QString kCorrectsID = u"FieldsCorrects_PIT-PROBNY_FORMUL3"_s;
// Shown as the sole item when the form has no set at all; the entry for no correction is then left
// out too.
const QString kNoSets = u"Dla wybranego formularza brak dostępnych korekt pól."_s;
// Closes the list whenever there is a set to choose from. Choosing it gives the documents an empty
// set ID.
const QString kNoCorrection = u" - Bez korekty rozmieszczenia pól formularza - "_s;
// Takes the place of the sets while documents of different forms are in view, because a set
// belongs to one form.
const QString kAllShown = u"Zaznaczono \"Wszystkie\" - wskaż formularz do korekty."_s;

// A one-page form G beside the sample declaration, delivered with a set W
// of its own.
const QString kFormG =
    uR"(<FDEF SYMBOL="G" VERSION="1"><SC>"G-1"</SC><GRAPH><PD ID="1">
  <PG><XY>0,0,10000,0,10000,5000,0,5000</XY></PG></PD>
  <FSC ID="W" T="Wbudowana"></FSC></GRAPH></FDEF>)"_s;

// A filled-in sample declaration, or an empty document of G.
QString Document(const QString& id, const QString& form = u"PIT-PROBNY"_s) {
  // Only G gets the short document below; another form name ends in the filled-in sample.
  if (form != u"G"_s)
    return testing::SampleDocument(id);
  // FDS and FDV repeat the symbol and version that kFormG declares, which ties the document to
  // that form.
  return u"<DOCDATA ID=\"%1\"><FDS>G</FDS><FDV>1</FDV></DOCDATA>"_s.arg(id);
}

// The user's set K1 of the sample, moving field 2.
QByteArray StoredSetK1() {
  // The text is encoded as the store holds it, so loading takes the same path as for a set saved
  // by the window. The rectangle 100,200,300,400 is what the duplicate test later expects in the
  // copy.
  platform::TStringList lines;
  lines.Add(u"<FSC ID=\"K1\" T=\"Moja korekta\">"_s);
  lines.Add(u"<FC S=\"2\"><XY>100,200,300,400</XY></FC>"_s);
  lines.Add(u"</FSC>"_s);
  return LinesToHexText(lines);
}

// The tick is appended to the caption, so that one comparison of lists checks the order, the texts
// and the checked state together.
QStringList Captions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* item : menu.actions())
    captions.append(item->text() + (item->isChecked() ? u" ✓"_s : QString()));
  return captions;
}

// Writes a picture only if the environment variable names a folder for it; an ordinary run leaves
// no files.
void SaveGrab(QWidget& widget, const QString& name) {
  if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT"))
    widget.grab().save(QDir(qEnvironmentVariable("BLANKOR_RENDER_OUT")).filePath(name));
}

// Runs Act on the editor window once it shows modally; Act ends by closing it.
void WhenEditorShows(std::function<void(TFieldsCorrectPositionForm&)> Act) {
  // This has to be called before the command that opens the editor. The command blocks in the
  // modal window's own event loop, and the zero timer fires inside that loop, when the window is
  // already active.
  QTimer::singleShot(0, [Act] {
    // The cast gives null both when nothing is modal and when the modal window is of another type;
    // either case fails the test instead of running Act on the wrong object.
    auto* form = dynamic_cast<TFieldsCorrectPositionForm*>(QApplication::activeModalWidget());
    if (form == nullptr) {
      ADD_FAILURE() << "no editor window";
      return;
    }
    Act(*form);
  });
}

// Picks a field as a user would. Qt emits activated only for a choice made by hand, so after
// setCurrentIndex the signal is sent explicitly to make the editor load the field's position.
void ChooseField(TGorv2VCLCustomFieldsCorrectFrame& editor, const QString& caption) {
  const int item = editor.cb_FieldCaption->findText(caption);
  ASSERT_GE(item, 0);
  editor.cb_FieldCaption->setCurrentIndex(item);
  Q_EMIT editor.cb_FieldCaption->activated(item);
}

class PrinterFrameCorrectionsTest : public testing::ModelTest {
 protected:
  void TearDown() override {
    // The window goes first, because its frame was given a bare pointer to the object model that
    // is released next.
    form_.reset();
    formuls_.reset();
    ModelTest::TearDown();
  }

  // A new object model and print window over the same store.
  void Open(const QString& documents, int selected = -1) {
    // The old window is dropped before its object model is replaced. The store is kept, so a
    // second Open finds what the first one saved.
    form_.reset();
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    // Set before the documents are loaded, since loading asks for their forms by symbol. G gets
    // its own definition and other symbols the sample; the version asked for is not looked at.
    formuls_->OnGetFormulDefinition = [](TGorv2VCLFormuls*, const QString& symbol, const QString&,
                                         formdef::TGorv2FormulDefinition*& definition) {
      definition = new formdef::TGorv2FormulDefinition;
      definition->LoadFromStrings(
          testing::Lines(symbol == u"G"_s ? testing::Rooted(kFormG) : testing::SampleDefinition()));
    };
    ASSERT_TRUE(formuls_->LoadFromStrings(testing::Lines(testing::Rooted(documents))));
    form_ = std::make_unique<TPrintForm>();
    // The store is connected before the documents arrive, so that the sets and setups loaded on
    // their arrival come from it. With selected at -1 the frame stays on the tab of all documents;
    // 0 is the first document.
    Frame().OnDataTransfer = store_.Event();
    Frame().SetFormuls(formuls_.get());
    if (selected >= 0)
      Frame().SetFormulDataIndex(selected);
  }
  void Choose(const QString& documentID, const QString& setID) {
    // Writes the choice straight into the pages setup, past the list's signal. Nothing announces
    // that change, so UpdateFrame is needed for the list and the commands to follow it.
    Frame().BasicPagesSetup().SetFieldCorrectID(documentID, setID);
    Frame().UpdateFrame();
  }

  TGorv2VCLCustomPrinterFrame& Frame() { return *form_->PrinterFrame; }
  TPrinterFrameCorrections& Corrections() { return Frame().Corrections(); }
  QComboBox& List() { return *Corrections().cb_CorrectFieldList; }
  QStringList Items() {
    QStringList items;
    for (int i = 0; i < List().count(); ++i)
      items.append(List().itemText(i));
    return items;
  }
  QString Title() {
    // The title proposed for a new set, built from the short caption of the first document's form.
    // It fits only tests whose set belongs to that form.
    return formuls_->GetFormulData(0)->FormulDefinition()->ShortCaption() +
           u" - korekta użytkownika."_s;
  }

  // Declared before the window that uses it and never replaced by Open, so its texts and counters
  // span several windows within one test.
  FakeStore store_;
  std::unique_ptr<TGorv2VCLFormuls> formuls_;
  std::unique_ptr<TPrintForm> form_;
};

// Each case opens a fresh window and compares the list, its hint and both copies of the command
// menu with one row of the table.
TEST_F(PrinterFrameCorrectionsTest, TheListAndTheCommandsFollowTheFormInView) {
  // Whether each command is on; chooseForm: the form choice shows and the
  // list's own item is off.
  struct States {
    bool newOn, duplicateOn, editOn, chooseForm, deleteOn;
  };
  // Turns five flags into States in the order new, duplicate, edit, form choice, delete, which
  // keeps the table rows short.
  const auto On = [](bool newOn, bool duplicateOn, bool editOn, bool chooseForm, bool deleteOn) {
    return States{newOn, duplicateOn, editOn, chooseForm, deleteOn};
  };
  struct Case {
    const char* name;
    QString documents;
    int selected;
    bool storedSet;
    // The document given its form's first set.
    QString chosen;
    QStringList items;
    int current;
    // Whether the list carries the tool tip saying that no choice is possible on the tab of all
    // documents; otherwise the tip must be empty.
    bool hint;
    States on;
  };
  const QString one = Document(u"D1"_s);
  const QString twoOfOne = one + Document(u"D2"_s);
  const QString twoForms = one + Document(u"G1"_s, u"G"_s);
  const QStringList sets{u"Moja korekta"_s, kNoCorrection};
  const QStringList noSets{kNoSets};
  const QStringList allShown{kAllShown};
  const QStringList own{u"Wbudowana"_s, kNoCorrection};
  // The rows show the rules. New needs only a single form in view, duplicate needs a chosen set,
  // and edit needs a chosen set of the user's. Delete follows the stored user sets even with
  // nothing chosen. So G's built-in set, once chosen, can be duplicated but neither edited nor
  // deleted.
  const Case cases[] = {
      {"one form without sets",
       one,
       -1,
       false,
       {},
       noSets,
       0,
       false,
       On(true, false, false, false, false)},
      {"one form, all shown, nothing chosen",
       twoOfOne,
       -1,
       true,
       {},
       sets,
       -1,
       false,
       On(true, false, false, false, true)},
      {"one form, all shown, its set chosen", twoOfOne, -1, true, u"D1"_s, sets, 0, false,
       On(true, true, true, false, true)},
      {"two forms, all shown",
       twoForms,
       -1,
       true,
       {},
       allShown,
       0,
       true,
       On(false, false, false, true, true)},
      {"two forms, the one with a set of its own",
       twoForms,
       1,
       false,
       {},
       own,
       -1,
       false,
       On(true, false, false, false, false)},
      {"two forms, the set of its own chosen", twoForms, 1, false, u"G1"_s, own, 0, false,
       On(true, true, false, false, false)},
      {"two forms, the one with the user's set chosen", twoForms, 0, true, u"D1"_s, sets, 0, false,
       On(true, true, true, false, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A set stored for the previous case would otherwise turn up in this one.
    store_.texts.clear();
    if (c.storedSet)
      store_.Text(kCorrects, kCorrectsID) = StoredSetK1();
    Open(c.documents, c.selected);
    // The item data holds the set's ID, so a case names only the document and takes whichever set
    // stands first.
    if (!c.chosen.isEmpty())
      Choose(c.chosen, List().itemData(0).toString());
    // Taken after Open, because each Open builds a new window with new menus.
    TPrinterFrameCorrections& k = Corrections();
    EXPECT_EQ(Items(), c.items);
    EXPECT_EQ(List().currentIndex(), c.current);
    EXPECT_EQ(List().toolTip(),
              c.hint ? u"Wybór korekty nie jest możliwy w zakładce \"wszystkie\""_s : QString());
    EXPECT_EQ(k.m_FieldCorrectSelect->isEnabled(), !c.on.chooseForm);
    // The commands exist twice, with the prefixes m_ and m2_, and both copies must agree. Submenus
    // are judged through their menuAction, which carries the visibility and state of their entry
    // in the parent menu.
    const auto expectItems = [&](QMenu* info, QAction* add, QAction* duplicate, QAction* edit,
                                 QMenu* remove) {
      EXPECT_EQ(info->menuAction()->isVisible(), c.on.chooseForm);
      EXPECT_EQ(add->isEnabled(), c.on.newOn);
      EXPECT_EQ(duplicate->isEnabled(), c.on.duplicateOn);
      EXPECT_EQ(edit->isEnabled(), c.on.editOn);
      EXPECT_EQ(remove->menuAction()->isEnabled(), c.on.deleteOn);
    };
    expectItems(k.m_FieldCorrectInfo1, k.m_FieldCorrectNew, k.m_FieldCorrectDuplicate,
                k.m_FieldCorrectEdit, k.m_FieldCorrectDelete);
    expectItems(k.m2_FieldCorrectInfo1, k.m2_FieldCorrectNew, k.m2_FieldCorrectDuplicate,
                k.m2_FieldCorrectEdit, k.m2_FieldCorrectDelete);
  }
}

TEST_F(PrinterFrameCorrectionsTest, ADamagedStoredTextIsReportedByItsFormAndTheOthersLoad) {
  platform::TStringList damaged;
  // The text breaks off inside an attribute, so it decodes from hex but cannot be read as a set.
  damaged.Add(u"<FSC ID=\"K1\" T=\"Moja"_s);
  store_.Text(kCorrects, kCorrectsID) = LinesToHexText(damaged);
  platform::TStringList other;
  other.Add(u"<FSC ID=\"G-K\" T=\"Dla G\"></FSC>"_s);
  store_.Text(kCorrects, u"FieldsCorrects_G_1"_s) = LinesToHexText(other);
  // Installed before Open, because the damaged text is reported while the window loads its sets.
  platform::ScriptedMessageBoxes boxes;
  Open(Document(u"D1"_s) + Document(u"G1"_s, u"G"_s), 1);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].text.contains(u"PIT-PROBNY"_s));
  // Only the set of G was loaded; the broken text of the other form did not stop it.
  ASSERT_EQ(Corrections().LoadedUserFieldsCorrect().Loaded().Count(), 1);
  // The order of the list: the form's built-in set, then the user's sets, then no correction.
  EXPECT_EQ(Items(), (QStringList{u"Wbudowana"_s, u"Dla G"_s, kNoCorrection}));
}

TEST_F(PrinterFrameCorrectionsTest, AChosenSetGoesToEveryDocumentOfTheFormAndToThePreview) {
  store_.Text(kCorrects, kCorrectsID) = StoredSetK1();
  Open(Document(u"D1"_s) + Document(u"D2"_s), 0);
  form_->show();
  Frame().PrintDocumentViewer->SetVisibleLayersSymbols(u"dt"_s);
  // Sent by hand in place of a user's pick. The list's own index has not been moved here; the
  // check below shows that the handler brings it to the chosen set.
  Q_EMIT List().activated(0);
  EXPECT_EQ(Frame().BasicPagesSetup().GetFieldCorrectID(u"D1"_s), u"K1"_s);
  // Only D1 is in view, yet D2 gets the set as well, since both are of one form.
  EXPECT_EQ(Frame().BasicPagesSetup().GetFieldCorrectID(u"D2"_s), u"K1"_s);
  EXPECT_EQ(List().currentIndex(), 0);
  // The preview builds its panels from the event loop, so the first one has to be waited for
  // before it can be asked for its set.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().PrintDocumentViewer->PagePanelsCount() > 0; }));
  EXPECT_EQ(Frame().PrintDocumentViewer->PagePanels(0)->FieldsCorrectID(), u"K1"_s);
  SaveGrab(Frame(), u"printer_frame_corrections.png"_s);

  Q_EMIT List().activated(1);  // without a correction
  EXPECT_EQ(Frame().BasicPagesSetup().GetFieldCorrectID(u"D1"_s), QString());
  EXPECT_EQ(Frame().BasicPagesSetup().GetFieldCorrectID(u"D2"_s), QString());
  EXPECT_EQ(Frame().PrintDocumentViewer->PagePanels(0)->FieldsCorrectID(), QString());
}

TEST_F(PrinterFrameCorrectionsTest, WithSeveralFormsTheListLeadsToTheFormChoiceAndBack) {
  Open(Document(u"D1"_s) + Document(u"G1"_s, u"G"_s));
  form_->show();
  TPrinterFrameCorrections& k = Corrections();
  // The sole item here is the request to show a form. Picking it chooses nothing: the index is
  // cleared, the pending choice is remembered in MialBycWyborKorekty and the menu opens.
  Q_EMIT List().activated(0);
  EXPECT_EQ(List().currentIndex(), -1);
  EXPECT_TRUE(k.MialBycWyborKorekty);
  ASSERT_TRUE(QTest::qWaitFor([&] { return k.CorrectFieldListMenu->isVisible(); }));

  SaveGrab(*k.CorrectFieldListMenu, u"correct_field_list_menu.png"_s);
  // The submenu is filled when it is about to show, so the signal is sent before its actions are
  // counted.
  Q_EMIT k.m_FieldCorrectInfo1->aboutToShow();
  ASSERT_EQ(k.m_FieldCorrectInfo1->actions().size(), 2);  // the forms' tabs, not "Wszystkie"
  k.CorrectFieldListMenu->hide();
  // Action 1 is the tab of G1. It switches the document, ends the pending choice and drops down
  // the list, now holding the sets of G and marked yellow.
  k.m_FieldCorrectInfo1->actions()[1]->trigger();
  EXPECT_EQ(Frame().FormulData(), formuls_->GetFormulData(1));
  EXPECT_FALSE(k.MialBycWyborKorekty);
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().view()->isVisible(); }));
  EXPECT_EQ(List().palette().color(QPalette::Base), QColor(Qt::yellow));
  EXPECT_EQ(Items(), (QStringList{u"Wbudowana"_s, kNoCorrection}));
}

TEST_F(PrinterFrameCorrectionsTest, ANewSetIsSavedChosenAndFoundAgainByANewObjectModel) {
  Open(Document(u"D1"_s));
  QString title;
  // Prepared before the command is triggered, since trigger returns only after the editor has
  // closed.
  WhenEditorShows([&](TFieldsCorrectPositionForm& form) {
    EXPECT_EQ(form.windowTitle(), u"Korekcja pozycji pól formularza"_s);
    TGorv2VCLCustomFieldsCorrectFrame& editor = *form.FieldsCorrectFrame;
    // Copied out, because the editor and its edit are not to be used once the command has
    // returned.
    title = editor.e_CorrectName->text();
    ChooseField(editor, u"2"_s);
    // The edit and the stored rectangle use different units: 300 entered here is read back as 3000
    // in RectNew.
    editor.e_LeftPosition->setValue(300);
    TGorv2VCLFieldsCorrectPositionEditor& pages = *editor.FieldsCorrectPositionEditor;
    EXPECT_TRUE(QTest::qWaitFor([&] {  // fitted to the shown window's width
      return pages.PagePanels(0)->width() > pages.viewport()->width() / 2;
    }));
    SaveGrab(form, u"fields_correct_position_form.png"_s);
    editor.b_ok->click();
  });
  Corrections().m_FieldCorrectNew->trigger();
  EXPECT_EQ(title, Title());
  EXPECT_EQ(store_.Saves(kCorrects, kCorrectsID), 1);
  EXPECT_EQ(Items(), (QStringList{Title(), kNoCorrection}));
  EXPECT_EQ(List().currentIndex(), 0);
  EXPECT_TRUE(Corrections().m_FieldCorrectEdit->isEnabled());
  // The new set's ID is made by the program, so the test reads it from the setup and compares it
  // with the list and later with the reloaded set.
  const QString id = Frame().BasicPagesSetup().GetFieldCorrectID(u"D1"_s);
  EXPECT_EQ(List().itemData(0).toString(), id);

  // The second window shares nothing with the first but the store, so what it shows must have been
  // saved.
  Open(Document(u"D1"_s));
  const formdef::TGorv2FieldsCorrectList& loaded = Corrections().LoadedUserFieldsCorrect().Loaded();
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_EQ(loaded.FieldsCorrect(0)->IDText(), id);
  EXPECT_EQ(loaded.FieldsCorrect(0)->Title(), Title());
  const formdef::TGorv2CustomFieldCorrect* moved =
      loaded.FieldsCorrect(0)->FieldCorrectByFieldSymbol(u"2"_s);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->RectNew().Left, 3000);
  EXPECT_EQ(Items(), (QStringList{Title(), kNoCorrection}));
}

TEST_F(PrinterFrameCorrectionsTest, ANewSetFromTheChosenOneCopiesItAndCancellingStoresNothing) {
  store_.Text(kCorrects, kCorrectsID) = StoredSetK1();
  Open(Document(u"D1"_s));
  Choose(u"D1"_s, u"K1"_s);
  WhenEditorShows([&](TFieldsCorrectPositionForm& form) {
    const formdef::TGorv2CustomFieldsCorrect& copy = *form.FieldsCorrectFrame->FieldsCorrect();
    // A copy needs an ID of its own, or saving it would clash with the set it was made from.
    EXPECT_NE(copy.IDText(), u"K1"_s);
    EXPECT_EQ(copy.Title(), Title());
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.FieldCorrect(0)->RectNew(), (formdef::TRect{100, 200, 300, 400}));
    form.FieldsCorrectFrame->b_Cancel->click();
  });
  Corrections().m_FieldCorrectDuplicate->trigger();
  // Cancelling leaves three things as they were: no save was made, the list has no new entry and
  // K1 is still chosen.
  EXPECT_EQ(store_.Saves(kCorrects, kCorrectsID), 0);
  EXPECT_EQ(Items(), (QStringList{u"Moja korekta"_s, kNoCorrection}));
  EXPECT_EQ(Frame().BasicPagesSetup().GetFieldCorrectID(u"D1"_s), u"K1"_s);
}

TEST_F(PrinterFrameCorrectionsTest, EditingTheFormsOwnSetEditsAUserCopy) {
  Open(Document(u"D1"_s) + Document(u"G1"_s, u"G"_s), 1);
  Choose(u"G1"_s, u"W"_s);
  WhenEditorShows([&](TFieldsCorrectPositionForm& form) {
    const formdef::TGorv2CustomFieldsCorrect& copy = *form.FieldsCorrectFrame->FieldsCorrect();
    EXPECT_NE(copy.IDText(), u"W"_s);
    EXPECT_EQ(copy.Title(), u"G-1 - korekta użytkownika."_s);
    form.FieldsCorrectFrame->b_ok->click();
  });
  // Called directly, because the menu command is off for a set that comes with the form. The call
  // then makes a user copy and leaves W in the list.
  Corrections().EditCorrection();
  EXPECT_EQ(Items(), (QStringList{u"Wbudowana"_s, u"G-1 - korekta użytkownika."_s, kNoCorrection}));
  EXPECT_EQ(List().currentIndex(), 1);
  EXPECT_EQ(store_.Saves(kCorrects, u"FieldsCorrects_G_1"_s), 1);
}

TEST_F(PrinterFrameCorrectionsTest, DeletingTheChosenSetClearsTheChoiceAndStoresAnEmptyText) {
  store_.Text(kCorrects, kCorrectsID) = StoredSetK1();
  Open(Document(u"D1"_s));
  Choose(u"D1"_s, u"K1"_s);
  QMenu& remove = *Corrections().m_FieldCorrectDelete;
  // The delete menu is rebuilt each time it is about to show, with a tick at the chosen set.
  Q_EMIT remove.aboutToShow();
  ASSERT_EQ(Captions(remove), QStringList{u"Moja korekta ✓"_s});
  remove.actions()[0]->trigger();
  EXPECT_EQ(store_.Saves(kCorrects, kCorrectsID), 1);
  // Deleting the last set still makes a save, with an empty text that replaces the old one;
  // otherwise the set would come back at the next opening.
  EXPECT_TRUE(store_.Text(kCorrects, kCorrectsID).isEmpty());
  EXPECT_EQ(Frame().BasicPagesSetup().GetFieldCorrectID(u"D1"_s), QString());
  EXPECT_EQ(Items(), QStringList{kNoSets});
  EXPECT_FALSE(remove.menuAction()->isEnabled());
  // Rebuilding the menu with no sets left gives a placeholder entry rather than an empty menu.
  Q_EMIT remove.aboutToShow();
  EXPECT_EQ(Captions(remove), QStringList{u"- Brak korekt do usunięcia -"_s});
}

TEST_F(PrinterFrameCorrectionsTest, TheSheetsTakeTheirStoredSetupUnlessNothingIsToBeLoaded) {
  Open(Document(u"D1"_s));
  // Stored setups are kept for a profile and a form, so the key is asked for from the frame's
  // current profile.
  const QString key = PrintSetupKey(Frame().Profiles().ProfileID(), u"PIT-PROBNY"_s, false);
  TPagesSetup stored;
  stored.New();
  // The setup was stored for document X, which is not loaded here. The panel still gets K1 below,
  // so the stored set is carried over to the document now on the sheet.
  stored.SetFormulDataID(0, u"X"_s);
  // Angles are in tenths of a degree: 900 is a quarter turn.
  stored.SetLargePageAngle(0, 900);
  stored.SetLargePageScale(0, {100, 100});
  stored.SetFieldCorrectID(u"X"_s, u"K1"_s);
  platform::TStringList lines;
  // The first sheet has index 0 in the setup but the name 1 in the stored text.
  lines.Add(u"1="_s + stored.GetPagesSetupData(0));
  store_.Text(TDataTransferType::dtt_FormulPrintSetup, key) = LinesToHexText(lines);

  Frame().PrintDocumentViewer->SetVisibleLayersSymbols(u"dt"_s);
  // Both the preview's setup and the new one are emptied, so the call has to build the sheets
  // again and the flag decides whether it reads the store. The reference belongs to the frame and
  // is read before the next renewal.
  const auto renew = [this](bool noDataLoad) -> TPagesSetup& {
    Frame().PrintDocumentViewer->ClearBasicPagesSetup();
    Frame().NewPagesSetup().Clear();
    return Frame().NewPagesSetup(noDataLoad);
  };
  EXPECT_EQ(renew(false).GetLargePageAngle(0), 900);
  EXPECT_EQ(Frame().PrintDocumentViewer->PagePanels(0)->FieldsCorrectID(), u"K1"_s);

  // The counter is compared as well as the angle: with loading switched off the store is not even
  // asked.
  const int loads = store_.Loads(TDataTransferType::dtt_FormulPrintSetup, key);
  EXPECT_EQ(renew(true).GetLargePageAngle(0), 0);
  EXPECT_EQ(store_.Loads(TDataTransferType::dtt_FormulPrintSetup, key), loads);
}

TEST_F(PrinterFrameCorrectionsTest, ADamagedStoredSetupIsReportedOnceAndNotAtEveryRebuild) {
  // This first window serves only to learn the profile that goes into the key; the damaged text is
  // stored afterwards and met by the second Open.
  Open(Document(u"D1"_s) + Document(u"D2"_s));
  const QString key = PrintSetupKey(Frame().Profiles().ProfileID(), u"PIT-PROBNY"_s, false);
  TPagesSetup damaged;  // a sheet scaled to nothing
  damaged.New();
  platform::TStringList lines;
  lines.Add(u"1="_s + damaged.GetPagesSetupData(0));
  store_.Text(TDataTransferType::dtt_FormulPrintSetup, key) = LinesToHexText(lines);
  platform::ScriptedMessageBoxes boxes;
  Open(Document(u"D1"_s) + Document(u"D2"_s));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].text.contains(u"PIT-PROBNY"_s));
  // Changing the tab rebuilds the sheets, there and back, and the count of messages must stay at
  // one.
  Frame().SetFormulDataIndex(1);
  Frame().SetFormulDataIndex(-1);
  EXPECT_EQ(boxes.shown().size(), 1);
}

}  // namespace
}  // namespace blankor::print
