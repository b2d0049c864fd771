// New documents from the forms chooser: the ticked form opens in the window
// with the chosen date remembered.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "main_docs_fixture.h"

namespace blankor::shell::testing_support {
namespace {

class NewDocumentsTest : public MainDocsTest {
 protected:
  // The user ticks the sample form, sets the document date and presses OK.
  static void ChooseSampleForm(TMainWindow& window, QDate date) {
    QTimer::singleShot(0, [&window, date] {
      dialogs::TWyborFormularzyForm* chooser = window.WyborFormularzyForm();
      ASSERT_TRUE(chooser && chooser->isVisible());
      window.TickForm(u"PIT-PROBNY"_s);
      chooser->c_DataDok->setChecked(true);
      chooser->e_DataDok->setDate(date);
      chooser->OKButton->click();
    });
    window.NewForms({});
  }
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
  QTest::qWait(50);
  EXPECT_EQ(window.MojeDokumentyCount(), 1);
}

}  // namespace
}  // namespace blankor::shell::testing_support
