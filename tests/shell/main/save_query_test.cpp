// The save question: its texts by mode and by the kinds of documents, the
// names edited in place, the context lines with their buttons and the
// permission rules, answered by script.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/save_query_form.h"
#include "shell/global_rec.h"
#include "shell/login_manager.h"
#include "shell/viewer/viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using dialogs::SaveQueryTexts;
using dialogs::TSaveQueryForm;
using Mode = TSaveQueryFormMode;

// Compares the texts of the save question with a table, then works the form itself over three open
// documents. The fixture makes the window, the documents and the form. A test hands the documents
// over, usually after choosing a mode, then edits or ticks the list items as a user would and
// presses the buttons. What the form would save is read back through the documents' own captions,
// so a name typed in the list has to have reached its document. Refusals are read from the caught
// message boxes.
TEST(SaveQueryTexts, NounsFollowTheCountAndTheKindsOfDocuments) {
  // count is the number of documents and sets says how many of them are sets of forms. So 3 with 1
  // is a mixture and the text names both kinds, 2 with 2 names sets only, and 2 with 0 names forms
  // only. With a count of 1 the noun is singular.
  const struct {
    Mode mode;
    int32_t count;
    int32_t sets;
    const char* caption;
    const char* title;
  } cases[] = {
      {Mode::sqfm_saveModified, 1, 0, "Czy zapisać?", "Dane w formularzu uległy modyfikacji."},
      {Mode::sqfm_saveModified, 1, 1, "Czy zapisać?",
       "Dane w zestawie formularzy uległy modyfikacji."},
      {Mode::sqfm_saveModified, 2, 2, "Czy zapisać?",
       "W następujących zestawach formularzy dane uległy modyfikacji - zaznaczone zostaną "
       "zapisane."},
      {Mode::sqfm_save, 3, 1, "Czy zapisać?",
       "Zweryfikuj nazwy zapisywanych zestawów i formularzy."},
      {Mode::sqfm_save, 2, 0, "Czy zapisać?", "Zweryfikuj nazwy zapisywanych formularzy."},
      {Mode::sqfm_saveAs, 1, 0, "Czy zapisać jako?", "Nadaj nową nazwę dla kopii formularza."},
      {Mode::sqfm_saveAs, 2, 1, "Czy zapisać jako?",
       "Nadaj nowe nazwy dla kopiowanych zestawów i formularzy."},
      {Mode::sqfm_rename, 1, 1, "Czy zmienić nazwy?", "Zmień nazwę zestawu formularzy."},
      {Mode::sqfm_rename, 3, 0, "Czy zmienić nazwy?", "Zmień nazwy formularzy."},
      {Mode::sqfm_saveBeforeSend, 2, 0, "Zapisywanie danych", "Zapisz dane przed wysłaniem."},
      {Mode::sqfm_SaveToFile, 1, 0, "", ""},
  };
  for (const auto& c : cases) {
    const auto texts = SaveQueryTexts(c.mode, c.count, c.sets);
    EXPECT_EQ(texts.Caption, QString::fromUtf8(c.caption)) << c.title;
    EXPECT_EQ(texts.Title, QString::fromUtf8(c.title)) << c.count << "/" << c.sets;
    // Checked for each row: the button that declines saving belongs to the question about modified
    // documents and to no other mode.
    EXPECT_EQ(texts.NoSaveVisible, c.mode == Mode::sqfm_saveModified) << c.title;
  }
  const auto rename = SaveQueryTexts(Mode::sqfm_rename, 1, 0);
  EXPECT_EQ(rename.SaveButton, u"Zmień"_s);
  EXPECT_EQ(rename.NoSaveButton, u"Nie zmieniaj"_s);
  const auto send = SaveQueryTexts(Mode::sqfm_saveBeforeSend, 1, 0);
  EXPECT_EQ(send.SaveButton, u"Zapisz"_s);
  EXPECT_EQ(send.CancelButton, u"Przerwij"_s);
  EXPECT_FALSE(send.CheckBoxes);
}

// Three documents of the sample form with known names, so that rows 0, 1 and 2 can be told apart
// by their captions.
class SaveQuery : public ViewerWindowTest {
 protected:
  SaveQuery() {
    window_ = &NewWindow();
    for (const char16_t* name : {u"Pierwszy", u"Drugi", u"Trzeci"}) {
      const IntfPtr<TMojDokument> document =
          window_->AddNewFormul({u"PIT-PROBNY"_s, QString()}, u""_s, {});
      // EXPECT and not ASSERT, as the fatal assertions of GoogleTest cannot be used in a
      // constructor.
      EXPECT_TRUE(document) << window_->LastErrorText().toStdString();
      document->SetUserCaption(QString::fromUtf16(name));
      documents_.push_back(IntfPtr<IMojDokument>(document.get()));
    }
    form_ = new TSaveQueryForm(window_);
  }
  // The form is deleted before the base fixture goes. If its window has already deleted it, the
  // QPointer is null and deleting null does nothing.
  ~SaveQuery() override { delete form_.data(); }

  // item() returns null outside the list, so the row must be 0 to 2, and only after the documents
  // were handed over.
  QListWidgetItem& Item(int row) const { return *form_->ListBox->item(row); }
  // Takes the names from the documents the form returns, not from the list items, so a name that
  // was typed but not carried over shows up as the old one.
  QStringList Returned() const {
    QStringList names;
    for (const IntfPtr<IMojDokument>& document : form_->MojeDokumentyDoZapisu())
      names << document->GetUserCaption();
    return names;
  }
  void Grab(const QString& name) {
    form_->show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    EXPECT_TRUE(form_->grab().save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s));
  }

  TTestWindow* window_ = nullptr;
  TMojeDokumenty documents_;
  QPointer<TSaveQueryForm> form_;
};

TEST_F(SaveQuery, ModifiedDocumentsAreCheckedAndRenamedInPlace) {
  // The mode decides the first ticks: every document is checked when modified ones are to be
  // saved, none when renaming.
  form_->SetMode(Mode::sqfm_saveModified);
  form_->SetMojeDokumentyDoZapisu(documents_);
  EXPECT_EQ(form_->windowTitle(), u"Czy zapisać?"_s);
  EXPECT_EQ(form_->TitleLabel->text(),
            u"W następujących formularzach dane uległy modyfikacji - zaznaczone zostaną "
            u"zapisane."_s);
  EXPECT_FALSE(form_->bNoSave->isHidden());
  Grab(u"save_query_modified"_s);

  Item(1).setCheckState(Qt::Unchecked);
  Item(2).setText(u"Zeznanie za luty"_s);
  EXPECT_TRUE(form_->bSave->isEnabled());
  // Row 1 was unticked and row 2 renamed, so two of the three documents come back, in list order,
  // the last under its new name.
  EXPECT_EQ(Returned(), (QStringList{u"Pierwszy"_s, u"Zeznanie za luty"_s}));
  EXPECT_EQ(documents_[2]->GetUserCaption(), u"Zeznanie za luty"_s);
  EXPECT_EQ(documents_[1]->GetUserCaption(), u"Drugi"_s) << "an unchecked name stays";

  // With no row ticked there is nothing to save, so the button has to go off.
  for (int row = 0; row < 3; ++row)
    Item(row).setCheckState(Qt::Unchecked);
  EXPECT_FALSE(form_->bSave->isEnabled());
}

// A name is one line: a typed or pasted line break becomes a space.
TEST_F(SaveQuery, ALineBreakInANameBecomesASpace) {
  for (const Mode mode : {Mode::sqfm_save, Mode::sqfm_rename}) {
    form_->SetMode(mode);
    form_->SetMojeDokumentyDoZapisu(documents_);
    // Four break characters but three breaks, since \r\n counts as one. The four words end up
    // joined by three single spaces, not by a double one after the first.
    Item(0).setText(u"Zeznanie\r\nza\nluty\rroku"_s);
    EXPECT_EQ(Item(0).text(), u"Zeznanie za luty roku"_s);
    // Needed in the second round. The first has already given the document this very name, so
    // typing it again changes nothing, and in the rename mode an unchanged name is not ticked.
    Item(0).setCheckState(Qt::Checked);
    EXPECT_EQ(Returned().value(0), u"Zeznanie za luty roku"_s);
  }
}

TEST_F(SaveQuery, NoSaveEndsWithOkAndNothingToSave) {
  form_->SetMode(Mode::sqfm_saveModified);
  form_->SetMojeDokumentyDoZapisu(documents_);
  form_->show();
  // Declining counts as an answer: the form ends as accepted, which sets it apart from a cancel,
  // and returns no document although no row was unticked.
  form_->bNoSave->click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  EXPECT_TRUE(form_->MojeDokumentyDoZapisu().empty());
}

TEST_F(SaveQuery, RenameChecksOnlyWhatWasRenamedAndRestoresAnEmptyName) {
  form_->SetMode(Mode::sqfm_rename);
  form_->SetMojeDokumentyDoZapisu(documents_);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(Item(row).checkState(), Qt::Unchecked) << row;
  EXPECT_EQ(form_->bSave->text(), u"Zmień"_s);
  EXPECT_TRUE(form_->bNoSave->isHidden());

  // The tick follows a comparison with the document's own name at each edit: "Drugi" to "Nowa
  // nazwa" sets it, and returning to "Drugi" clears it.
  Item(1).setText(u"Nowa nazwa"_s);
  EXPECT_EQ(Item(1).checkState(), Qt::Checked);
  Item(1).setText(QString());
  // The document's default caption, or the form's short one; it differs
  // from "Drugi", so the item stays checked.
  EXPECT_FALSE(Item(1).text().isEmpty());
  EXPECT_EQ(Item(1).checkState(), Qt::Checked);
  Item(1).setText(u"Drugi"_s);
  EXPECT_EQ(Item(1).checkState(), Qt::Unchecked) << "back to its own name";
}

TEST_F(SaveQuery, RenamingWithoutTheRightInTheDocumentsContextIsRefused) {
  // Only this document lies in a context; the rule below is tried on its row.
  documents_[0]->GetDaneDokumentu()->SetDataArea(u"FIRMA"_s);
  GlobalRec()->GetManagerLogowania().SetLogin(u"jan"_s);
  // The right to read and write is not enough to rename data in a context, as the refusal below
  // shows.
  GlobalRec()->GetManagerLogowania().SetPermission(TKartotekaUserPermission::kup_ReadWrite);
  form_->SetMode(Mode::sqfm_rename);
  form_->SetMojeDokumentyDoZapisu(documents_);
  // The right is checked as soon as the text changes. The old name is then put back and the row
  // stays unticked. There must be exactly one box, so putting the name back may not ask again.
  Item(0).setText(u"Inna"_s);
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].caption, u"Informacja"_s);
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Użytkownik \"jan\" nie ma uprawnień do zmiany nazwy danych w kontekstach.\""_s);
  EXPECT_EQ(Item(0).text(), u"Pierwszy"_s);
  EXPECT_EQ(Item(0).checkState(), Qt::Unchecked);
}

TEST_F(SaveQuery, SavingIntoAContextNeedsTheRightToWrite) {
  // Known by name but not logged in: no rights in a context.
  GlobalRec()->GetManagerLogowania().SetLogin(u"jan"_s);
  form_->SetMode(Mode::sqfm_save);
  form_->SetMojeDokumentyDoZapisu(documents_);
  form_->SetDataArea(u"FIRMA"_s);
  form_->show();
  // The refusal leaves the form open, so the same button can be pressed again once the context has
  // been changed.
  form_->bSave->click();
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Użytkownik \"jan\" nie ma uprawnień do zapisywania danych w kontekstach.\""_s);
  EXPECT_TRUE(form_->isVisible()) << "the window stays open";

  // Without a card file, no context needs no login.
  form_->SetDataArea(QString());
  form_->bSave->click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  EXPECT_EQ(form_->MojeDokumentyDoZapisu().size(), 3u);
}

TEST_F(SaveQuery, ContextLinesGiveOneButtonEachAndAnEmptyChoiceDropsALine) {
  form_->SetMojeDokumentyDoZapisu(documents_);
  form_->SetDataArea(u"FIRMA,DOM"_s);
  // The buttons are looked up at each call, since setting the area changes how many there are.
  // Only direct children count.
  auto buttons = [&] {
    return form_->l_konteksty->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
  };
  // The area is split at the comma. Two contexts give two lines numbered from 1; a single line, as
  // further down, carries no number.
  ASSERT_EQ(buttons().size(), 2);
  EXPECT_EQ(buttons()[0]->text(), u"w kontekście 1: FIRMA"_s);
  EXPECT_EQ(buttons()[1]->text(), u"w kontekście 2: DOM"_s);
  EXPECT_TRUE(buttons()[0]->font().bold());
  EXPECT_EQ(form_->DataArea(), u"FIRMA,DOM"_s);

  // "*" stands for differing contexts: the button shows words for it, while DataArea() still
  // returns the sign itself.
  form_->SetDataArea(u"*"_s);
  ASSERT_EQ(buttons().size(), 1);
  EXPECT_EQ(buttons()[0]->text(), u"w kontekście: różne konteksty"_s);
  EXPECT_EQ(form_->DataArea(), u"*"_s);

  form_->SetDataArea(QString());
  EXPECT_EQ(form_->DataArea(), QString());
  EXPECT_EQ(buttons().size(), 1) << "never without a line";
}

TEST_F(SaveQuery, BeforeSendingTheListShowsNoCheckBoxes) {
  form_->SetMode(Mode::sqfm_saveBeforeSend);
  form_->SetMojeDokumentyDoZapisu(documents_);
  EXPECT_EQ(form_->bSave->text(), u"Zapisz"_s);
  EXPECT_EQ(form_->Button2->text(), u"Przerwij"_s);
  // No check state at all is something other than Unchecked: Qt draws a box for each item whose
  // role holds a valid value, even an unticked one.
  EXPECT_FALSE(Item(0).data(Qt::CheckStateRole).isValid());
  EXPECT_TRUE(form_->bSave->isEnabled());
  EXPECT_EQ(form_->MojeDokumentyDoZapisu().size(), 3u) << "every document is saved";
  Grab(u"save_query_before_send"_s);
}

}  // namespace
}  // namespace blankor::shell::testing_support
