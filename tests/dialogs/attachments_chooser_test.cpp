/*
 * Drives the window for choosing how many attachments of each kind go with each parent document. A
 * stub supplies a kind's maximum, groups and parents, Kind puts it in a record, and TChooser gives
 * the lists of records to the form, which makes a frame for each list that is not empty and a row
 * for each record. Clicks on the boxes or the spin edit are then read back from FToAppendCount in
 * those same lists. That number is the change against the count already used, so it can be
 * negative. Some tests need the window shown and active, and one runs it as a modal dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "core/objects/interfaced_object.h"
#include "dialogs/attachments_form.h"
#include "window_grab.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

// A kind of attachment given by plain values. The alias serves as caption and symbol too, so texts
// on the screen can be traced to one argument.
class TChildSpec : public core::Implements<core::TKemoLibInterfacedObject, calc::IChildDocSpec> {
 public:
  TChildSpec(QString alias, int32_t maxCount, QStringList groups = {}, QStringList parents = {})
      : FAlias(std::move(alias)),
        FMax(maxCount),
        FGroups(std::move(groups)),
        FParents(std::move(parents)) {}

  QString GetAliasMatrix() override { return FAlias; }
  QString GetCaption() override { return FAlias; }
  int32_t GetMaxCount() override { return FMax; }
  QString GetSymbol() override { return FAlias; }
  int32_t ChoiceGroupCount() override { return int32_t(FGroups.size()); }
  // value() answers an empty string for an index outside the list instead of failing.
  QString GetChoiceGroups(int32_t index) override { return FGroups.value(index); }
  int32_t ParentsAliasesCount() override { return int32_t(FParents.size()); }
  QString GetParentsAliases(int32_t index) override { return FParents.value(index); }

 private:
  QString FAlias;
  int32_t FMax;
  QStringList FGroups;
  QStringList FParents;
};

// The record starts with `used` attachments already present, which is the point the change is
// counted from.
TRListaDokumentowDoZalaczenia Kind(IntfPtr<calc::IChildDocSpec> spec, int32_t used = 0,
                                   QString opis = {}) {
  TRListaDokumentowDoZalaczenia record;
  record.ChildDocSpec = std::move(spec);
  record.UsedCount = used;
  // The alias is read through the record, because `spec` was moved from two lines above and is
  // empty by now.
  record.Opis = opis.isEmpty() ? record.ChildDocSpec->GetAliasMatrix() : opis;
  return record;
}

IntfPtr<calc::IChildDocSpec> ChildSpec(QString alias, int32_t maxCount, QStringList groups = {},
                                       QStringList parents = {}) {
  return core::New<TChildSpec>(std::move(alias), maxCount, std::move(groups), std::move(parents));
}

// The chooser over the lists, one caption a list.
struct TChooser {
  explicit TChooser(std::vector<TListaDokumentowDoZalaczenia> initial, QStringList accepted = {})
      : lists(std::move(initial)) {
    // The text before the comma becomes the frame's caption and the rest the label over its rows.
    QStringList captions;
    for (std::size_t index = 0; index < lists.size(); ++index)
      captions.append(u"\"Zeznanie %1\",jako:"_s.arg(index + 1));
    // The form works on the member `lists`, not on the argument, so the tests can read its results
    // there.
    form.SetListaZalacznikow(lists, false, accepted, captions);
  }
  // Frames are counted without the empty lists, so a frame has the index of its list only while no
  // list before it is empty.
  TMainPanel* Row(int frame, int row) const { return form.Frames().at(frame)->GetPanels(row); }
  QCheckBox* Box(int frame, int row, int box) const {
    return Row(frame, row)->PanelIlosci()->Boxes().at(box);
  }
  // Declared before the form and so destroyed after it: the form writes into these lists for as
  // long as it lives.
  std::vector<TListaDokumentowDoZalaczenia> lists;
  TWyborZalacznikow_Form form;
};

TEST(AttachmentsChooser, TheCountPanelHasOneBoxUpToEightAndSixWithASpinEditAbove) {
  // Up to eight the boxes alone are enough, and a maximum of 0 still shows one. From nine on there
  // are six boxes, and the spin edit covers the numbers beyond them.
  const struct {
    int32_t maximum;
    int boxes;
    bool spin;
  } cases[] = {{0, 1, false}, {1, 1, false}, {8, 8, false}, {9, 6, true}};
  for (const auto& c : cases) {
    TChooser chooser({{Kind(ChildSpec(u"ZAL"_s, c.maximum))}});
    const TPanelIlosci* panel = chooser.Row(0, 0)->PanelIlosci();
    EXPECT_EQ(panel->Boxes().size(), c.boxes) << c.maximum;
    ASSERT_EQ(panel->SpinEdit() != nullptr, c.spin) << c.maximum;
    if (c.spin) {
      EXPECT_EQ(panel->SpinEdit()->maximum(), 9);
    }
  }
}

TEST(AttachmentsChooser, TickingAndUntickingKeepTheTickedRunFromTheFirstBox) {
  TChooser chooser({{Kind(ChildSpec(u"PIT/O"_s, 4), 2)}});
  EXPECT_TRUE(chooser.Box(0, 0, 0)->isChecked());
  EXPECT_TRUE(chooser.Box(0, 0, 1)->isChecked());
  EXPECT_FALSE(chooser.Box(0, 0, 2)->isChecked());

  // Ticking the fourth box makes the total 4; two were used already, so the change is 2.
  chooser.Box(0, 0, 3)->click();
  EXPECT_TRUE(chooser.Box(0, 0, 2)->isChecked()) << "boxes before a ticked one are ticked";
  EXPECT_EQ(chooser.lists[0][0].FToAppendCount, 2);

  // The total falls to 0, which against the two used ones is -2: both are to be taken away.
  chooser.Box(0, 0, 0)->click();
  for (QCheckBox* box : chooser.Row(0, 0)->PanelIlosci()->Boxes())
    EXPECT_FALSE(box->isChecked()) << "unticking the first unticks all";
  EXPECT_EQ(chooser.lists[0][0].FToAppendCount, -2);
}

TEST(AttachmentsChooser, TheSpinEditAndTheBoxesFollowOneAnother) {
  TChooser chooser({{Kind(ChildSpec(u"PIT/B"_s, 12))}});
  TPanelIlosci* panel = chooser.Row(0, 0)->PanelIlosci();
  // Ten is more than the six boxes can show, so all of them are ticked and only the spin edit
  // tells the exact number.
  panel->SpinEdit()->setValue(10);
  EXPECT_EQ(chooser.lists[0][0].FToAppendCount, 10);
  for (QCheckBox* box : panel->Boxes())
    EXPECT_TRUE(box->isChecked());
  // The third box was ticked, so the click unticks it and those after it, which leaves two.
  chooser.Box(0, 0, 2)->click();
  EXPECT_EQ(panel->SpinEdit()->value(), 2) << "the spin edit takes the last ticked box";
  EXPECT_EQ(chooser.lists[0][0].FToAppendCount, 2);
}

TEST(AttachmentsChooser, AKindOfAChoiceGroupClearsTheOthersOfItsGroupInTheFrame) {
  TChooser chooser(
      {{Kind(ChildSpec(u"A"_s, 2, {u"g1"_s})), Kind(ChildSpec(u"B"_s, 2, {u"g2"_s, u"g1"_s})),
        Kind(ChildSpec(u"C"_s, 2, {u"g3"_s}))}});
  chooser.Box(0, 1, 0)->click();
  chooser.Box(0, 2, 0)->click();
  // A belongs to g1 and so does B, by the second of its groups: one group in common is enough to
  // clear B. C shares none and keeps its count.
  chooser.Box(0, 0, 1)->click();
  EXPECT_EQ(chooser.lists[0][0].FToAppendCount, 2);
  EXPECT_EQ(chooser.lists[0][1].FToAppendCount, 0) << "same group";
  EXPECT_EQ(chooser.lists[0][2].FToAppendCount, 1) << "another group";
}

TEST(AttachmentsChooser, AChildKindWaitsForItsParentKindAndStandsIndented) {
  TChooser chooser(
      {{Kind(ChildSpec(u"PIT/ZG %N"_s, 3)), Kind(ChildSpec(u"ZG-1"_s, 2, {}, {u"PIT/ZG 1"_s}))}});
  TMainPanel* child = chooser.Row(0, 1);
  // No attachment of the parent kind is chosen yet, so the child's row cannot be used.
  EXPECT_FALSE(child->isEnabled());
  const int childBoxX = child->PanelIlosci()->Boxes().at(0)->parentWidget()->x();

  chooser.Box(0, 0, 0)->click();
  EXPECT_TRUE(child->isEnabled());
  chooser.Box(0, 1, 1)->click();
  EXPECT_EQ(chooser.lists[0][1].FToAppendCount, 2);
  const int parentBoxX = chooser.Box(0, 0, 0)->parentWidget()->x();
  EXPECT_EQ(childBoxX - parentBoxX, 10);

  // Unticking the parent's only attachment takes the child's two with it, so no child is left
  // without its parent.
  chooser.Box(0, 0, 0)->click();
  EXPECT_FALSE(child->isEnabled());
  EXPECT_EQ(chooser.lists[0][1].FToAppendCount, 0) << "a disabled child gets 0";
}

TEST(AttachmentsChooser, ConditionalGroupsRestoreAcrossFramesOrOtherFramesOnly) {
  auto first = Kind(ChildSpec(u"A"_s, 2));
  first.ConditionalId = u"c"_s;
  auto second = Kind(ChildSpec(u"B"_s, 2));
  second.ConditionalId = u"c"_s;
  auto third = Kind(ChildSpec(u"C"_s, 2));
  third.ConditionalId2 = u"d"_s;
  auto fourth = Kind(ChildSpec(u"D"_s, 2));
  fourth.ConditionalId2 = u"d"_s;
  // Each frame gets copies of the records, so only the identifiers tie the rows together: B and
  // the A of the second frame by "c", the D and both C rows by "d".
  TChooser chooser({{second, third, fourth}, {first, third}});

  chooser.Box(0, 0, 0)->click();
  // Choosing A in the second frame takes back the B chosen in the first.
  chooser.Box(1, 0, 0)->click();
  EXPECT_EQ(chooser.lists[0][0].FToAppendCount, 0) << "ConditionalId: every frame";
  EXPECT_EQ(chooser.lists[1][0].FToAppendCount, 1);

  // This is D in the first frame; C in the second frame then takes it back.
  chooser.Box(0, 2, 0)->click();
  chooser.Box(1, 1, 0)->click();
  EXPECT_EQ(chooser.lists[0][2].FToAppendCount, 0) << "ConditionalId2: the other frame";
  chooser.Box(0, 1, 0)->click();
  EXPECT_EQ(chooser.lists[1][1].FToAppendCount, 0);
  // D and C stand in the same frame here, so both keep their count although they share
  // ConditionalId2.
  chooser.Box(0, 2, 0)->click();
  EXPECT_EQ(chooser.lists[0][1].FToAppendCount, 1) << "but not its own frame";
}

TEST(AttachmentsChooser, AKindOverItsMaximumAcrossFramesIsRestored) {
  const auto spec = ChildSpec(u"PIT/D"_s, 1);
  auto record = Kind(spec);
  record.ConditionalId = u"d"_s;
  // Both frames offer the same kind with a maximum of 1, so the limit has to be counted over the
  // frames together.
  TChooser chooser({{record}, {record}});
  chooser.Box(0, 0, 0)->click();
  chooser.Box(1, 0, 0)->click();
  // The sum is checked and not the single counts, so the test does not say which of the two frames
  // keeps its attachment.
  EXPECT_EQ(chooser.lists[0][0].FToAppendCount + chooser.lists[1][0].FToAppendCount, 1);
}

TEST(AttachmentsChooser, RowsOfKindsNotAcceptedAreDisabled) {
  // Without names in the second argument, as in the other tests, rows are not disabled for this
  // reason; here one name leaves the rest out.
  TChooser chooser({{Kind(ChildSpec(u"PIT/O"_s, 1)), Kind(ChildSpec(u"PIT/D %N"_s, 2))}},
                   {u"PIT/D 2"_s});
  EXPECT_FALSE(chooser.Row(0, 0)->isEnabled());
  EXPECT_TRUE(chooser.Row(0, 1)->isEnabled()) << "matches the template";
}

TEST(AttachmentsChooser, CaptionsAndLabels) {
  TChooser chooser({{Kind(ChildSpec(u"ZAL"_s, 1), 0, u" Załącznik nr %N & co "_s)}, {}});
  ASSERT_EQ(chooser.form.Frames().size(), 1u) << "an empty list makes no frame";
  const TWyborZalacznikow_Frame* frame = chooser.form.Frames()[0];
  EXPECT_EQ(frame->ParentDocCaption()->text(), u"Zeznanie 1"_s);
  EXPECT_EQ(frame->AttachmentsLabel()->text(), u"jako:"_s);
  // Blanks at the ends are cut, and %N shows as 0 for a kind with nothing used.
  EXPECT_EQ(chooser.Row(0, 0)->Label()->text(), u"Załącznik nr 0 & co"_s);

  TWyborZalacznikow_Frame plain;
  // Without a comma there is no text for the label, so it gets its default.
  plain.SetCaption(u"\"Bez przecinka\""_s);
  EXPECT_EQ(plain.AttachmentsLabel()->text(), u"załączniki:"_s);
}

TEST(AttachmentsChooser, TheSecondLabelShowsWhatTheTitleAddsToTheRow) {
  // The short title is taken off the front of the title whatever its case, then the words the row
  // already shows. What remains follows " - ", so "PIT/O Ulgi odliczane" beside a row "Ulgi"
  // leaves " - odliczane". A bare 2026 comes without the dash, while (2026) has it, and nothing
  // remaining gives an empty text.
  const struct {
    const char16_t* title;
    const char16_t* shortTitle;
    const char16_t* row;
    const char16_t* shown;
  } cases[] = {
      {u"PIT/O Ulgi odliczane", u"PIT/O", u"", u" - Ulgi odliczane"},
      {u"PIT/O Ulgi odliczane", u"pit/o", u"Ulgi", u" - odliczane"},
      {u"PIT-37 (2026)", u"PIT-37", u"", u" - (2026)"},
      {u"PIT-37 2026", u"PIT-37", u"", u"2026"},
      {u"Informacja", u"", u"Informacja", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AttachmentTitleTail(QString::fromUtf16(c.title), QString::fromUtf16(c.shortTitle),
                                  QString::fromUtf16(c.row)),
              QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.title).toStdString();
}

TEST(AttachmentsChooser, ChooseAttachmentsAnswersTheLoadingOptionOnOK) {
  std::vector<TListaDokumentowDoZalaczenia> lists{{Kind(ChildSpec(u"ZAL"_s, 3))}};
  TWybZal_LoadingDaneStale loading = TWybZal_LoadingDaneStale::lds_unchecked;
  // ChooseAttachments blocks until the window closes, so the clicks are queued first; the timer
  // fires once the dialog's own event loop runs.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A failed ASSERT here leaves only the lambda: the window would stay open and the call below
    // would not return.
    ASSERT_NE(form, nullptr);
    auto* chooser = static_cast<TWyborZalacznikow_Form*>(form);
    chooser->Frames()[0]->GetPanels(0)->PanelIlosci()->Boxes().at(1)->click();
    // The option starts unchecked, so one click gives lds_checked, which is what OK hands back.
    chooser->c_LoadDaneStale->click();
    chooser->BitBtn1->click();
  });
  EXPECT_TRUE(ChooseAttachments(nullptr, lists, false, {}, {u"PIT-37"_s}, loading));
  EXPECT_EQ(loading, TWybZal_LoadingDaneStale::lds_checked);
  EXPECT_EQ(lists[0][0].FToAppendCount, 2);

  loading = TWybZal_LoadingDaneStale::lds_none;
  QTimer::singleShot(0, [] {
    auto* chooser = static_cast<TWyborZalacznikow_Form*>(QApplication::activeModalWidget());
    chooser->Frames()[0]->GetPanels(0)->PanelIlosci()->Boxes().at(2)->click();
    chooser->BitBtn2->click();
  });
  EXPECT_FALSE(ChooseAttachments(nullptr, lists, false, {}, {u"PIT-37"_s}, loading));
  // On cancel the loading option is left as the caller set it.
  EXPECT_EQ(loading, TWybZal_LoadingDaneStale::lds_none);
  // The counts change in the caller's lists while the window is open, so a caller has to go by the
  // answer before using them.
  EXPECT_EQ(lists[0][0].FToAppendCount, 3) << "written on Anuluj too";
}

// The boxes of a row act as one tab stop: the focus comes in on the first
// unticked box and leaves from beyond the ticked run.
TEST(AttachmentsChooser, TheTabKeyEntersAtTheFirstUntickedBoxAndLeavesTheGroup) {
  TChooser chooser({{Kind(ChildSpec(u"PIT/O"_s, 4), 1)}});
  chooser.form.show();
  QApplication::setActiveWindow(&chooser.form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser.form));
  // Starting from the cancel button, the next Tab goes round to the boxes of the first row.
  chooser.form.BitBtn2->setFocus(Qt::OtherFocusReason);

  // One attachment is used, so box 0 is ticked and the focus enters at box 1.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), chooser.Box(0, 0, 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), chooser.Box(0, 0, 2)) << "after a ticked box";
  // Box 2 comes after an unticked box, so Tab leaves the group from here and passes over box 3.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), chooser.form.BitBtn1) << "beyond the ticked run";
  // Going backwards enters at the first unticked box as well, not at the last one.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), chooser.Box(0, 0, 1));
}

TEST(AttachmentsChooser, TheWindowShowsEveryParentWithItsKinds) {
  TChooser chooser(
      {{Kind(ChildSpec(u"PIT/O"_s, 1), 0, u"PIT/O - ulgi"_s),
        Kind(ChildSpec(u"PIT/D"_s, 12), 3, u"PIT/D - darowizny"_s),
        Kind(ChildSpec(u"PIT/ZG %N"_s, 4), 1, u"PIT/ZG nr %N - dochody z zagranicy"_s)},
       {Kind(ChildSpec(u"PIT/B"_s, 2), 0, u"PIT/B - działalność"_s)}});
  chooser.form.SetLoadingDaneStale(TWybZal_LoadingDaneStale::lds_checked);
  // isVisible() is true only in a window that has been shown, so the checks below depend on this
  // call.
  testing_support::GrabAndCheckCaptions(chooser.form, u"attachments_chooser"_s);
  // Each parent under its caption, each of its kinds in a row of its own.
  const std::vector<QStringList> kinds{{u"PIT/O - ulgi"_s, u"PIT/D - darowizny"_s, u"PIT/ZG"_s},
                                       {u"PIT/B - działalność"_s}};
  // Sizes are asserted before the loops, since a missing frame or row would otherwise be read past
  // the end.
  ASSERT_EQ(chooser.form.Frames().size(), kinds.size());
  for (std::size_t frame = 0; frame < kinds.size(); ++frame) {
    const TWyborZalacznikow_Frame& shown = *chooser.form.Frames()[frame];
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(shown.ParentDocCaption()->text().contains(u"Zeznanie %1"_s.arg(frame + 1)))
        << shown.ParentDocCaption()->text().toStdString();
    ASSERT_EQ(shown.PanelCount(), kinds[frame].size());
    for (int row = 0; row < shown.PanelCount(); ++row) {
      const TMainPanel& panel = *shown.GetPanels(row);
      EXPECT_TRUE(panel.isVisible()) << frame << "/" << row;
      // A row may divide its text between two labels, so finding the caption in either is enough.
      EXPECT_TRUE(panel.Label()->text().contains(kinds[frame][row]) ||
                  panel.Label2()->text().contains(kinds[frame][row]))
          << panel.Label()->text().toStdString() << " | " << panel.Label2()->text().toStdString();
    }
  }
}

}  // namespace
}  // namespace blankor::dialogs
