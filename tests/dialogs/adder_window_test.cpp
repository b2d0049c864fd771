// The adder window over a real amount field of a calculation document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "../calc/document_fixture.h"
#include "calc/fields/amount_fields.h"
#include "calc/values/engine_types.h"
#include "dialogs/adder_form.h"
#include "window_grab.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

using calc::TKwotaField;
using calc::testing_support::TestDocument;
using testing_support::GrabAndCheckCaptions;
using testing_support::OnModal;

constexpr QChar kComma = u',';
constexpr QChar kSpace = u' ';

// The engine's marks where the test writes '.' and '_'.
QString Engine(QString text) {
  // Texts are built from the engine's constants, so the tests hold whatever characters those are:
  // "1_200.5" is twelve hundred and a half.
  return text.replace(u'.', calc::EngineDecimalSeparator)
      .replace(u'_', calc::EngineThousandSeparator);
}

// A document with one amount field, whose adder the window edits. Each test gets a new document,
// so no rows carry over.
struct AdderFixture : testing::Test {
  TestDocument d;
  IntfPtr<TKwotaField> amount = d.Add<TKwotaField>(10);

  // The line break in the caption is there so that the window's heading has something to join: it
  // shows "10 - Przychód z najmu".
  void SetUp() override { amount->SetOpisPola(u"10. Przychód\r\nz najmu"_s); }

  // Taken from the field at each call, so a check after the window has closed sees what the field
  // holds then.
  IntfPtr<calc::IPelvor_DataFieldAdder> Adder() { return amount->GetAdder(); }

  // The field and both separators are set before LoadItems, which fills the rows from the one and
  // writes the amounts with the others.
  void Load(TAdderForm& form) {
    form.SetDataField(amount.get());
    form.SetDecimalSeparator(kComma);
    form.SetThousandSeparator(kSpace);
    form.LoadItems();
  }

  // Types into a cell through its editor, left open.
  static void TypeInto(TAdderForm& form, int row, int column, const QString& text) {
    form.activateWindow();
    // Without an active window there is no focus widget to type into. A failed ASSERT leaves only
    // this helper, so the test itself goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.grid->setCurrentCell(row, column);
    form.grid->editItem(form.grid->item(row, column));
    QWidget* editor = QApplication::focusWidget();
    // Guards against typing into some other widget when the cell did not open its editor.
    ASSERT_TRUE(editor && form.grid->isAncestorOf(editor));
    QTest::keyClicks(editor, text);
  }

  static void Commit(TAdderForm& form) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor may close only once events are handled, hence the wait before the cells are read.
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.CellEditorOpen(); }));
  }
};

TEST(AdderFieldLine, TheCaptionLosesItsLeadingSymbolAndStaysOnOneLine) {
  // The symbol is trimmed and cut only from the front of the caption, with the point and blank
  // after it. A 10 at the end stays, as does the point in "zł.", and a line break becomes one
  // blank.
  const struct {
    const char16_t* symbol;
    const char16_t* caption;
    const char16_t* line;
  } cases[] = {
      {u"10", u"10. Przychód", u"10 - Przychód"},
      {u"10", u"10 Przychód w zł. netto", u"10 - Przychód w zł. netto"},
      {u" 10 ", u"Przychód 10.", u"10 - Przychód 10."},
      {u"10", u"Przychód\r\nz najmu", u"10 - Przychód z najmu"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AdderFieldLine(QString::fromUtf16(c.symbol), QString::fromUtf16(c.caption)),
              QString::fromUtf16(c.line));
}

TEST(AdderWindowPosition, BelowTheControlButInsideItsForm) {
  const QRect form(100, 100, 800, 600);
  const QSize window(300, 395);
  // The window goes 3 below the control: 150 + 20.5 is 170.5, rounded to 170, and 170 + 3 = 173.
  EXPECT_EQ(AdderWindowPosition(QRectF(200, 150, 80, 20.5), form, window), QPoint(200, 173))
      << "halves to even: 170.5 gives 170";
  // Below the control it would start at 623 and end at 1018; the form ends at 700, so it starts at
  // 700 - 395 = 305.
  EXPECT_EQ(AdderWindowPosition(QRectF(200, 600, 80, 20), form, window), QPoint(200, 305))
      << "pushed up to the form's bottom edge";
  EXPECT_EQ(AdderWindowPosition(QRectF(750, 150, 80, 20), form, window), QPoint(600, 173))
      << "pushed left to the form's right edge";
  // The form is lower than the window: its bottom edge would ask for 400 - 395 = 5, which is above
  // the form, so the top edge wins.
  EXPECT_EQ(AdderWindowPosition(QRectF(50, 300, 80, 20), QRect(100, 100, 800, 300), window),
            QPoint(100, 100))
      << "never above or left of the form";
}

TEST_F(AdderFixture, RowsOpenWithTheDocumentsSeparatorsAndTheirTotal) {
  Adder()->Add(u"czynsz"_s, Engine(u"1_200.5"_s));
  Adder()->Add(u"media"_s, u"300"_s);
  TAdderForm form;
  Load(form);
  EXPECT_EQ(form.windowTitle(), u"Sumator do pola:"_s);
  EXPECT_EQ(form.lTop->text(), u"10 - Przychód z najmu"_s);
  // Two items still give 99 rows, the least the grid shows; the next test goes beyond that.
  ASSERT_EQ(form.grid->rowCount(), 99);
  EXPECT_EQ(form.grid->item(0, 0)->text(), u"1."_s);
  EXPECT_EQ(form.grid->item(98, 0)->text(), u"99."_s);
  EXPECT_FALSE(form.grid->item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(form.grid->item(0, 1)->text(), u"czynsz"_s);
  EXPECT_EQ(form.grid->item(0, 2)->text(), u"1 200,5"_s);
  EXPECT_EQ(form.grid->item(2, 1)->text(), QString());
  EXPECT_EQ(form.Label1->text(), u"Razem: 1 500,5"_s);
  GrabAndCheckCaptions(form, u"adder"_s);
}

TEST_F(AdderFixture, ManyItemsGetAsManyRows) {
  for (int i = 0; i < 120; ++i)
    Adder()->Add(u"poz. "_s + QString::number(i), u"1"_s);
  TAdderForm form;
  Load(form);
  ASSERT_EQ(form.grid->rowCount(), 120);
  EXPECT_EQ(form.grid->item(119, 0)->text(), u"120."_s);
  EXPECT_EQ(form.Label1->text(), u"Razem: 120"_s);
}

TEST_F(AdderFixture, EditingUpdatesTheAdderLiveAndAcceptKeepsOnlyFilledRows) {
  // The handler is set up before the window is opened, because ShowAdderForField returns only
  // after the window has closed.
  OnModal<TAdderForm>([](TAdderForm& form) {
    TypeInto(form, 0, 1, u"czynsz"_s);
    Commit(form);
    // Typed without a thousand separator; storing the cell puts it in.
    TypeInto(form, 0, 2, u"1234,5"_s);
    Commit(form);
    EXPECT_EQ(form.grid->item(0, 2)->text(), u"1 234,5"_s) << "thousands grouped";
    EXPECT_EQ(form.Label1->text(), u"Razem: 1 234,5"_s);
    // Row 1 is left empty on purpose, to show that accepting closes the gap.
    TypeInto(form, 2, 1, u"bez kwoty"_s);
    // "Akceptuj" during an edit stores the cell and keeps the window open.
    QTest::mouseClick(form.bOK, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.grid->item(2, 1)->text(), u"bez kwoty"_s);
    EXPECT_EQ(form.DataField()->GetAdder()->Count(), 99) << "the live rows, empty ones included";
    // No cell is being edited now, so this press accepts and closes.
    form.bOK->click();
  });
  ASSERT_TRUE(ShowAdderForField(u"Sumator"_s, nullptr, amount.get(), kComma, kSpace, false));
  const IntfPtr<calc::IPelvor_DataFieldAdder> adder = Adder();
  ASSERT_EQ(adder->Count(), 2);
  EXPECT_EQ(adder->GetItems(0)->GetFormula(), Engine(u"1_234.5"_s));
  // The third row has moved up to index 1. A text without an amount is enough to keep a row.
  EXPECT_EQ(adder->GetItems(1)->GetText(), u"bez kwoty"_s);
  EXPECT_EQ(adder->GetItems(1)->GetFormula(), QString());
  EXPECT_EQ(adder->GetSum(), 1234.5L);
}

TEST_F(AdderFixture, CancelRestoresTheAdderAsItWasAndEraseEmptiesIt) {
  Adder()->Add(u"a"_s, Engine(u"2.5"_s));
  // The whole content is compared as one string, so a leftover row would show as well as a changed
  // amount.
  const QString before = Adder()->GetAsString();
  OnModal<TAdderForm>([](TAdderForm& form) {
    TypeInto(form, 1, 2, u"7"_s);
    Commit(form);
    // The total is 2.5 + 7 while the window is open: edits go to the adder at once, so cancelling
    // has to put the old rows back.
    EXPECT_EQ(form.Label1->text(), u"Razem: 9,5"_s);
    form.Button1->click();
  });
  EXPECT_FALSE(ShowAdderForField(u"Sumator"_s, nullptr, amount.get(), kComma, kSpace, false));
  EXPECT_EQ(Adder()->GetAsString(), before);

  // Erasing also closes the window as accepted; no other button is pressed here.
  OnModal<TAdderForm>([](TAdderForm& form) { form.MenuItem1->trigger(); });
  EXPECT_TRUE(ShowAdderForField(u"Sumator"_s, nullptr, amount.get(), kComma, kSpace, false));
  EXPECT_EQ(Adder()->Count(), 0);
}

TEST_F(AdderFixture, ReadOnlyDisablesAcceptAndEraseAndTheGrid) {
  TAdderForm form;
  Load(form);
  form.SetEditingReadOnly(true);
  EXPECT_FALSE(form.bOK->isEnabled());
  EXPECT_FALSE(form.bErase->isEnabled());
  form.show();
  form.grid->setCurrentCell(0, 1);
  // F2 and plain typing are the usual ways to open a cell's editor from the keyboard, and neither
  // may work here.
  QTest::keyClick(form.grid, Qt::Key_F2);
  QTest::keyClicks(form.grid, u"5"_s);
  EXPECT_FALSE(form.CellEditorOpen());
  form.SetEditingReadOnly(false);
  EXPECT_TRUE(form.bOK->isEnabled());
}

}  // namespace
}  // namespace blankor::dialogs
