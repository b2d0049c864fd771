// Attachments in a viewer window: the sample declaration takes one
// statement "PIT-Z" under the alias PITZ. The kinds offered, the parents an
// unlinked statement can go to, and adding, reusing and removing through
// the attachment list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "dialogs/attachments_form.h"
#include "dialogs/window_grab.h"
#include "docview/view/pages_viewer.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

// Adds the statement's module to the forms folder of the base fixture, so that here the attachment
// can really be opened. The test of the missing module uses the base fixture itself for that
// reason.
class Attachments : public ViewerWindowTest {
 protected:
  // The base class is constructed first, so its folder and catalogue exist by now. The copy has to
  // come before the reload, or the catalogue would read the folder without the statement.
  Attachments() {
    QFile::copy(QString::fromUtf8(SAMPLE_PIT_Z), FormsFolder() + u"/PITZ.KXF"_s);
    const QString temp = dir_.filePath(u"temp"_s);
    catalogue_->real->Reload(modules::TUpdateType::ut_now, true, modules::TUpdateType::ut_none,
                             nullptr, temp, u"ID1"_s);
  }

  // EXPECT and not ASSERT, since ASSERT can stand only in a function returning void. A failed
  // opening therefore comes back as a null pointer, and the caller has to check it before use.
  IntfPtr<TMojDokument> Open(TTestWindow& window, const QString& symbol) {
    IntfPtr<TMojDokument> document = window.AddNewFormul({symbol, QString()}, u""_s, {});
    EXPECT_TRUE(document) << window.LastErrorText().toStdString();
    return document;
  }
  // Returns a counted pointer. Where a caller takes get() of it inside a call's arguments, the
  // temporary lives until that call has returned.
  static IntfPtr<calc::IPelvor_Doc> Engine(IMojDokument& document) {
    return document.GetDaneDokumentu()->GetPelvor_Doc();
  }
};

// Without the statement's module in the forms folder its row says why and
// cannot be ticked, and nothing is tried.
TEST_F(ViewerWindowTest, AStatementWhoseModuleIsMissingIsShownUnavailableWithTheReason) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> parent = window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  ASSERT_TRUE(parent) << window.LastErrorText().toStdString();
  // Set by the handler and checked at the end: if the window did not open, the expectations inside
  // the handler would not run and nothing else would tell.
  bool shown = false;
  dialogs::testing_support::OnModal<dialogs::TWyborZalacznikow_Form>(
      [&shown](dialogs::TWyborZalacznikow_Form& form) {
        shown = true;
        ASSERT_EQ(form.Frames().size(), 1u);
        dialogs::TMainPanel& row = *form.Frames()[0]->GetPanels(0);
        EXPECT_FALSE(row.isEnabled());
        EXPECT_FALSE(row.PanelIlosci()->isEnabled());
        EXPECT_EQ(row.Label2()->text(),
                  u" - niedostępny: brak modułu formularza PIT-Z w folderze formularzy"_s);
        dialogs::testing_support::GrabAndCheckCaptions(form, u"attachment_unavailable"_s);
        // The window is confirmed, not cancelled, so the counts below show that even a confirmed
        // choice adds nothing for this row.
        form.BitBtn1->click();
      });
  window.OpenSelectChildFormsform({parent->GetDaneDokumentu()->GetPelvor_Doc().get()}, 1, {},
                                  false);
  EXPECT_TRUE(shown);
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  EXPECT_EQ(window.LastErrorText(), QString()) << "no opening was tried";
}

TEST_F(Attachments, AddingOpensTheStatementAndKeepsTheParentsModifiedState) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> parent = Open(window, SampleSymbol());
  ASSERT_TRUE(parent);
  // Opening may have left the mark set; it is cleared so that the check after the attaching speaks
  // of the attaching alone.
  parent->GetDaneDokumentu()->SetIsModified(false);
  dialogs::TListaDokumentowDoZalaczenia list =
      window.ListaDokumentowDoZalaczenia(Engine(*parent).get());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].ChildDocSpec->GetSymbol(), u"PIT-Z"_s);
  EXPECT_EQ(list[0].UsedCount, 0);
  EXPECT_EQ(list[0].Opis, u"Informacja o dochodach z zagranicy"_s);

  // The count is signed: 1 asks for one more statement of this kind, and -1 further down takes one
  // away.
  list[0].FToAppendCount = 1;
  TMojeDokumenty none;
  // The result names the statements newly opened by the call; a reused one is not among them, as
  // the next test shows.
  const TMojeDokumenty opened =
      window.ApplyAttachmentList(Engine(*parent).get(), list, none, false, true);
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(Engine(*parent)->ChildDocCount(), 1);
  EXPECT_EQ(Engine(*parent)->GetChildDoc(0), Engine(*opened[0]));
  EXPECT_EQ(Engine(*opened[0])->GetAlias(), u"PITZ"_s);
  EXPECT_EQ(opened[0]->GetUserCaption(), u"Informacja o dochodach z zagranicy"_s);
  EXPECT_FALSE(parent->GetDaneDokumentu()->GetIsModified());
  EXPECT_FALSE(opened[0]->GetDaneDokumentu()->GetIsModified());
  EXPECT_EQ(window.ListaDokumentowDoZalaczenia(Engine(*parent).get())[0].UsedCount, 1);

  // Fetched anew, because the counts in the old list were taken before the statement was attached.
  list = window.ListaDokumentowDoZalaczenia(Engine(*parent).get());
  list[0].FToAppendCount = -1;
  window.ApplyAttachmentList(Engine(*parent).get(), list, none, false, true);
  EXPECT_EQ(Engine(*parent)->ChildDocCount(), 0);
  // The pointer in the opened list still holds the statement, so this counts the window's
  // documents and not the living objects.
  EXPECT_EQ(window.MojeDokumentyCount(), 1) << "the detached statement is closed";
}

TEST_F(Attachments, AnOpenUnlinkedStatementIsReusedAndThenHasNoOtherParent) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> parent = Open(window, SampleSymbol());
  const IntfPtr<TMojDokument> statement = Open(window, u"PIT-Z"_s);
  ASSERT_TRUE(parent && statement);
  // The statement itself is open in the same window but is not offered as its own parent, which
  // leaves one entry.
  const TMojeDokumenty offered = window.PossibleParents(Engine(*statement).get());
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], parent);

  dialogs::TListaDokumentowDoZalaczenia list =
      window.ListaDokumentowDoZalaczenia(Engine(*parent).get());
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0].OpenedDocs.size(), 1u) << "the open statement is named";
  list[0].FToAppendCount = 1;
  // Passed as a list the call may change: the entry it takes is set to null in place, so the
  // caller can see which documents were used up.
  TMojeDokumenty reusable{statement};
  const TMojeDokumenty opened =
      window.ApplyAttachmentList(Engine(*parent).get(), list, reusable, false, true);
  // One statement was asked for and the open one filled the place, so no second one is opened and
  // the window stays at two documents.
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(reusable[0]) << "the entry taken is cleared";
  EXPECT_EQ(window.MojeDokumentyCount(), 2);
  ASSERT_EQ(Engine(*parent)->ChildDocCount(), 1);
  EXPECT_EQ(Engine(*parent)->GetChildDoc(0), Engine(*statement));

  EXPECT_TRUE(window.PossibleParents(Engine(*statement).get()).empty())
      << "an attachment has a parent already";
  // This one has no parent, so its empty list comes from the other side: the sample takes one
  // statement, and that place is filled.
  const IntfPtr<TMojDokument> second = Open(window, u"PIT-Z"_s);
  ASSERT_TRUE(second);
  EXPECT_TRUE(window.PossibleParents(Engine(*second).get()).empty())
      << "the parent's one place is taken";
}

}  // namespace
}  // namespace blankor::shell::testing_support

namespace blankor::shell::testing_support {
namespace {

// Confirms the attachments window as it stands once it is shown.
void ConfirmAttachmentsWindowUnchanged(bool& shown) {
  // A zero timer fires from the next event loop, which is the modal window's own. So this has to
  // be called before the window opens, and the flag has to outlive the timer, as it is held by
  // reference.
  QTimer::singleShot(0, [&shown] {
    // With another modal window, or none, the cast gives null; nothing is clicked and the flag
    // stays false.
    if (auto* form =
            dynamic_cast<dialogs::TWyborZalacznikow_Form*>(QApplication::activeModalWidget())) {
      shown = true;
      form->BitBtn1->click();
    }
  });
}

TEST_F(Attachments, DetachModeRemovesTheAttachmentThroughItsTopMostParent) {
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> parent = Open(window, SampleSymbol());
  ASSERT_TRUE(parent);
  dialogs::TListaDokumentowDoZalaczenia list =
      window.ListaDokumentowDoZalaczenia(Engine(*parent).get());
  ASSERT_EQ(list.size(), 1u);
  list[0].FToAppendCount = 1;
  TMojeDokumenty none;
  const TMojeDokumenty opened =
      window.ApplyAttachmentList(Engine(*parent).get(), list, none, false, true);
  ASSERT_EQ(opened.size(), 1u);
  // Cleared so that the modified mark found at the end can only come from the detaching.
  parent->GetDaneDokumentu()->SetIsModified(false);

  bool shown = false;
  ConfirmAttachmentsWindowUnchanged(shown);
  // The window is given the attachment and not its parent. The handler changes nothing before it
  // confirms, so the removal comes from the arguments alone: the count of -1, the alias and the
  // detach flag.
  window.OpenSelectChildFormsform({Engine(*opened[0]).get()}, -1, {u"PITZ"_s}, true);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Engine(*parent)->ChildDocCount(), 0);
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
  // The direct call in the adding test leaves the parent unmodified; detaching through the window
  // marks it.
  EXPECT_TRUE(parent->GetDaneDokumentu()->GetIsModified());
}

}  // namespace
}  // namespace blankor::shell::testing_support
