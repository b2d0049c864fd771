/*
 * Checks a dialog that offers a list of choices: OK is refused with a warning until one is picked,
 * and a long top text makes the window wider.
 */
#include "core/ui/decision_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/ui/grab.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

const QStringList kChoices{QStringLiteral("Zastąp istniejący plik"),
                           QStringLiteral("Dopisz dokumenty do pliku")};

TEST(KemoLIBDecisionForm, OKWithoutAChoiceWarnsAndStays) {
  TKemoLIBDecisionForm form(nullptr, kChoices);
  form.show();
  // Has to exist before the click, since it stands in for the real message box and records its
  // text and flags.
  platform::ScriptedMessageBoxes boxes;
  form.bOK->click();
  ASSERT_EQ(boxes.shown().size(), 1);
  // The trailing spaces are part of the message, and the comparison is exact.
  EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Nie dokonano wyboru.          "));
  EXPECT_EQ(boxes.shown()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
  EXPECT_TRUE(form.isVisible());
  form.SetItemIndex(1);
  EXPECT_EQ(form.ItemIndex(), 1);
  form.bOK->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(KemoLIBDecisionForm, LongTopTextWidensTheWindowAShortOneLeavesIt) {
  TKemoLIBDecisionForm form(nullptr, kChoices);
  form.SetTopText(QStringLiteral("Plik już istnieje. Co zrobić?"));
  // 403 is the width the form keeps when the text fits, and the baseline for the growth checked
  // below.
  EXPECT_EQ(form.width(), 403);
  form.SetTopText(
      QStringLiteral("Zeznanie_roczne_za_rok_podatkowy_2024_złożone_ponownie_przez_pełnomocnika"));
  EXPECT_GT(form.width(), 403);
  form.show();
  SaveGrab(form, "decision_form");
  EXPECT_LE(form.TopLabel->geometry().right(), form.width());
}

}  // namespace
}  // namespace blankor::core
