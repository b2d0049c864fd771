// New documents from the forms chooser: the ticked form opens in the window
// with the chosen date remembered, in a new window for another context, and
// with the attachments it can take offered.
#include <gtest/gtest.h>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "core/ui/elided_label.h"
#include "dialogs/attachment_count_panel.h"
#include "dialogs/attachment_row.h"
#include "dialogs/attachments_form.h"
#include "main_docs_fixture.h"

namespace blankor::shell::testing_support {
namespace {

class NewDocumentsTest : public MainDocsTest {
 protected:
  // The sample declaration can take a statement "PIT-Z", so every new one
  // is offered attachments: the window is answered as `attachments_` says.
  struct TAttachmentsAnswer {
    bool add = false;
    bool ok = true;
    QStringList captions;
  };
  NewDocumentsTest() {
    attachmentsPoll_.setInterval(5);
    QObject::connect(&attachmentsPoll_, &QTimer::timeout, [this] { AnswerAttachments(); });
    attachmentsPoll_.start();
  }
  void AnswerAttachments() {
    auto* form = dynamic_cast<dialogs::TWyborZalacznikow_Form*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible())
      return;
    for (dialogs::TWyborZalacznikow_Frame* frame : form->Frames())
      attachments_.captions << frame->ParentDocCaption()->text();
    if (attachments_.add)
      form->Frames()[0]->GetPanels(0)->PanelIlosci()->Boxes()[0]->click();
    (attachments_.ok ? form->BitBtn1 : form->BitBtn2)->click();
  }
  // The user ticks the sample form, sets the document date, the context
  // when one is given, and presses OK.
  static void ChooseSampleForm(TMainWindow& window, QDate date,
                               std::optional<QString> context = {}) {
    QTimer::singleShot(0, [&window, date, context] {
      dialogs::TWyborFormularzyForm* chooser = window.WyborFormularzyForm();
      ASSERT_TRUE(chooser && chooser->isVisible());
      if (context)
        chooser->SetDataArea(*context);
      window.TickForm(u"PIT-PROBNY"_s);
      chooser->c_DataDok->setChecked(true);
      chooser->e_DataDok->setDate(date);
      chooser->OKButton->click();
    });
    window.NewForms({});
  }

  TAttachmentsAnswer attachments_;
  QTimer attachmentsPoll_;
};

TEST_F(NewDocumentsTest, TheTickedFormOpensWithItsDateRemembered) {
  TMainWindow& window = NewMainWindow();
  const QDate date(2026, 3, 31);
  ChooseSampleForm(window, date);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.MojeDokumentyCount() == 1; }, 2000));
  EXPECT_EQ(window.GetMojeDokumenty(0)->GetDefFormul()->GetSymbol(), u"PIT-PROBNY"_s);
  EXPECT_TRUE(window.ChosenDocumentDateTaken());
  EXPECT_EQ(platform::DateTimeToQDate(window.ChosenDocumentDate()), date);
  EXPECT_FALSE(window.WyborFormularzyForm()->isVisible());

  // The next showing starts with nothing ticked and the date kept.
  QTimer::singleShot(0, [&window, date] {
    dialogs::TWyborFormularzyForm* chooser = window.WyborFormularzyForm();
    EXPECT_EQ(chooser->e_DataDok->date(), date);
    chooser->CancelButton->click();
  });
  window.NewForms({});
  EXPECT_FALSE(window.TimerNewFormsTimer_().isActive()) << "nothing left to open later";
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
}

// Without a card file only "no context" may have new documents, so the
// window's documents are of a context and the chooser's is none.
TEST_F(NewDocumentsTest, AnotherContextGetsANewWindowAnEmptyWindowTakesItItself) {
  TMainWindow& window = NewMainWindow();
  Open(window, u"FIRMA"_s);
  window.UstawCurrentDataArea();
  ASSERT_EQ(window.CurrentDataArea(), u"FIRMA"_s);
  const int windowsBefore = DocumentsFormsCount();
  ChooseSampleForm(window, QDate(2026, 1, 15), QString());
  ASSERT_EQ(DocumentsFormsCount(), windowsBefore + 1);
  TDocumentsForm& other = LastDocumentsForm();
  EXPECT_TRUE(other.FormInitialized());
  EXPECT_TRUE(other.isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return other.MojeDokumentyCount() == 1; }, 2000));
  EXPECT_TRUE(other.CurrentDataArea().isEmpty());
  EXPECT_EQ(window.MojeDokumentyCount(), 1) << "this window keeps its own document";
  EXPECT_FALSE(window.WyborFormularzyForm()->isVisible());
  other.close();

  TMainWindow& empty = NewMainWindow();
  empty.SetCurrentDataArea(u"FIRMA"_s);
  ChooseSampleForm(empty, QDate(2026, 1, 15), QString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return empty.MojeDokumentyCount() == 1; }, 2000));
  EXPECT_EQ(&LastDocumentsForm(), &empty) << "an empty window takes the context itself";
  EXPECT_TRUE(empty.CurrentDataArea().isEmpty());
}

TEST_F(NewDocumentsTest, ChosenStatementsAreAttachedToTheNewDocument) {
  QFile::copy(QString::fromUtf8(SAMPLE_PIT_Z), FormsFolder() + u"/PITZ.KXF"_s);
  catalogue_->real->Reload(modules::TUpdateType::ut_now, true, modules::TUpdateType::ut_none,
                           nullptr, dir_.filePath(u"temp"_s), u"ID1"_s);
  TMainWindow& window = NewMainWindow();
  attachments_.add = true;
  ChooseSampleForm(window, QDate(2026, 3, 31));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.MojeDokumentyCount() == 2; }, 2000));
  const IntfPtr<calc::IPelvor_Doc> parent =
      window.GetMojeDokumenty(0)->GetDaneDokumentu()->GetPelvor_Doc();
  ASSERT_EQ(parent->ChildDocCount(), 1);
  EXPECT_EQ(parent->GetChildDoc(0)->GetAlias(), u"PITZ"_s);
  ASSERT_EQ(attachments_.captions.size(), 1);
  EXPECT_EQ(attachments_.captions[0], window.GetMojeDokumenty(0)->GetUserCaption());
}

TEST_F(NewDocumentsTest, CancellingTheAttachmentsTakesTheNewDocumentsOff) {
  TMainWindow& window = NewMainWindow();
  attachments_.ok = false;
  ChooseSampleForm(window, QDate(2026, 3, 31));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !attachments_.captions.isEmpty(); }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.MojeDokumentyCount() == 0; }))
      << window.MojeDokumentyCount();
}

// Each showing, the first one included, has the section tree with its
// first group chosen, and that group lists each form once.
TEST_F(NewDocumentsTest, EveryShowingOfTheChooserHasItsSectionTree) {
  AddEntry(u"PIT-A"_s, modules::TModuleVersionActual::mva_aktualny);
  AddEntry(u"PIT-B"_s, modules::TModuleVersionActual::mva_aktualny);
  TMainWindow& window = NewMainWindow();
  for (int showing = 0; showing < 2; ++showing) {
    QTimer::singleShot(0, [&window, showing] {
      dialogs::TWyborFormularzyForm* chooser = window.WyborFormularzyForm();
      EXPECT_GT(chooser->TreeView->topLevelItemCount(), 0) << "showing " << showing;
      EXPECT_EQ(chooser->l_Node->FullText(), u"Wszystkie"_s);
      QStringList shown;
      for (int row = 0; row < chooser->FormsListBox->count(); ++row)
        shown << chooser->FormsListBox->item(row)->text();
      EXPECT_EQ(shown, (QStringList{u"PIT-A - tytuł"_s, u"PIT-B - tytuł"_s}));
      chooser->CancelButton->click();
    });
    window.NewForms({});
  }
}

}  // namespace
}  // namespace blankor::shell::testing_support
