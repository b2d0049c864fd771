// An amount field of the sample form filled from its adder window, through
// the page view's field command, as the user does it.
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/adder_form.h"
#include "dialogs/window_grab.h"
#include "docview/panels/field_actions.h"
#include "docview/view/view_seams.h"
#include "viewer_window_fixture.h"

namespace blankor::shell::testing_support {
namespace {

using AdderField = ViewerWindowTest;

// Row and column count from 0. A failed ASSERT ends this helper alone, and the caller goes on with
// its next step.
void TypeInto(dialogs::TAdderForm& form, int row, int column, const QString& text) {
  // The keys go to the application's focus widget, which is null while no window of the program is
  // active.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.grid->setCurrentCell(row, column);
  form.grid->editItem(form.grid->item(row, column));
  QTest::keyClicks(QApplication::focusWidget(), text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Return ends the edit; the next call opens an editor of its own, so this one has to be closed
  // first.
  ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.CellEditorOpen(); }));
}

TEST_F(AdderField, TheAmountIsTheSumOfTheAddersRowsAndTheDocumentFollows) {
  const TBaseFieldEditors editors;
  dialogs::InstallAdderWindow();
  TTestWindow& window = NewWindow();
  const IntfPtr<TMojDokument> document =
      window.AddNewFormul({SampleSymbol(), QString()}, u""_s, {});
  ASSERT_TRUE(document) << window.LastErrorText().toStdString();
  docview::TFieldRectangle* income = ShownFieldOnFirstPage(window, u"10"_s);
  ASSERT_TRUE(income);
  // Set up before the click further down, because a modal window keeps that call from returning
  // until it is closed.
  dialogs::testing_support::OnModal<dialogs::TAdderForm>([](dialogs::TAdderForm& form) {
    TypeInto(form, 0, 1, u"czynsz"_s);
    TypeInto(form, 0, 2, u"1200,50"_s);
    TypeInto(form, 1, 1, u"media"_s);
    TypeInto(form, 1, 2, u"300"_s);
    // 1200,50 and 300 make 1500,5: the label drops the last zero, and the plain space is exchanged
    // for the separator the form uses.
    EXPECT_EQ(form.Label1->text(), u"Razem: 1 500,5"_s.replace(u' ', form.ThousandSeparator()));
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    form.grab().save(QStringLiteral(GRAB_DIR "/adder_on_field.png"));
    form.bOK->click();
  });
  docview::FieldAdderClick(*income);
  const IntfPtr<calc::IPelvor_DataField> field =
      document->GetDaneDokumentu()->DataFieldBySymbol(u"10"_s);
  EXPECT_TRUE(field->IsAdder());
  ASSERT_EQ(field->GetAdder()->Count(), 2);
  EXPECT_EQ(field->GetAdder()->GetSum(), 1500.5L);
  // The field shows two decimals where the label showed one; white space is taken out so that the
  // kind of thousand separator does not matter.
  EXPECT_EQ(QString(field->GetOutputText()).remove(QRegularExpression(u"\\s"_s)), u"1500,50"_s);
  docview::SetAdderWindow(nullptr);
}

}  // namespace
}  // namespace blankor::shell::testing_support
