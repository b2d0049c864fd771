// The error box: which entries it keeps, how it orders, shortens, hides
// and counts them down, and the texts its filling routines give.
#include "docview/panels/error_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/xml/simple_xml.h"
#include "docview/catalogue_stand_ins.h"
#include "docview/definition_loading.h"
#include "docview/model/form_definition.h"
#include "docview/panels/error_box_fill.h"
#include "docview/panels/resource_form.h"
#include "platform/date_time.h"
#include "platform/date_time_text.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using calc::TPelvor_ErrorRange;

// Drives a real box widget and, further down, the routines that fill it from a form definition.
// Entries go in through AddError or a filling routine and can be read by index in the order they
// were added, while an arrangement turns them into labels sorted by seriousness, so an index of
// one order does not fit the other. Adding only schedules the arrangement: a test calls Arrange
// itself, through Shown, or lets the event loop run before it looks at labels.
class ErrorBox : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(400, 100);
    box.show();
  }
  // The entry texts in the order the labels show them.
  QStringList Shown() {
    // Arranging at once spares the caller the wait for the pending arrangement.
    box.Arrange();
    QStringList texts;
    for (const auto* label : box.Labels())
      texts << label->Text();
    return texts;
  }
  TFMErrorBox box;
};

// Six calls leave three entries. The second "a" is dropped although its text differs, and the
// first text stays. Without an ID the same text, extended text and link count as a repeat, so only
// the change from d#1 to d#2 adds an entry. An empty text is not kept even with an ID of its own.
TEST_F(ErrorBox, KeepsOneEntryPerIdOrPerTextExtendedTextAndLink) {
  box.AddError(u"a"_s, u"pierwszy"_s, TPelvor_ErrorRange::er_High);
  box.AddError(u"a"_s, u"drugi"_s, TPelvor_ErrorRange::er_High);
  box.AddError({}, u"bez ID"_s, TPelvor_ErrorRange::er_Low, u"więcej"_s, u"d#1"_s);
  box.AddError({}, u"bez ID"_s, TPelvor_ErrorRange::er_Low, u"więcej"_s, u"d#1"_s);
  box.AddError({}, u"bez ID"_s, TPelvor_ErrorRange::er_Low, u"więcej"_s, u"d#2"_s);
  box.AddError(u"b"_s, QString(), TPelvor_ErrorRange::er_High);
  ASSERT_EQ(box.Count(), 3);
  EXPECT_EQ(box.GetErrRec(0).Text, u"pierwszy"_s);
  EXPECT_EQ(box.GetErrRec(1).ID, u"bez ID"_s) << "the text stands in for a missing ID";
  EXPECT_EQ(box.GetErrRec(2).Link, u"d#2"_s);
  EXPECT_EQ(box.GetErrRec(7).ID, QString()) << "out of range gives an empty record";
}

TEST_F(ErrorBox, ShowsTheMostSeriousFirstAndAnArrangementWaitsForABurst) {
  box.AddError(u"i"_s, u"informacja"_s, TPelvor_ErrorRange::er_info);
  box.AddError(u"h"_s, u"błąd"_s, TPelvor_ErrorRange::er_High);
  box.AddError(u"m"_s, u"ostrzeżenie"_s, TPelvor_ErrorRange::er_Mid);
  // Three additions leave one arrangement pending and no labels yet; the wait below runs the event
  // loop, which then makes the three labels together.
  EXPECT_TRUE(box.ArrangePending());
  EXPECT_TRUE(box.Labels().empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.Labels().size() == size_t{3}; }));
  EXPECT_EQ(Shown(), (QStringList{u"błąd"_s, u"ostrzeżenie"_s, u"informacja"_s}));
  // The line on top separates an entry from the one above it, so the first label has none.
  EXPECT_FALSE(box.Labels()[0]->TopLine());
  EXPECT_TRUE(box.Labels()[1]->TopLine());
  EXPECT_EQ(box.ErrorRange(), TPelvor_ErrorRange::er_High);
  EXPECT_EQ(box.ErrorCount(true, {TPelvor_ErrorRange::er_info, TPelvor_ErrorRange::er_Mid}), 2);
}

// The ticks are called directly, so no real seconds pass. With 3 seconds the entry survives ticks
// 1, 2 and 3 and goes on tick 4; the entry added without a time is not counted down.
TEST_F(ErrorBox, AnEntryWithThreeSecondsGoesOnTheFourthTick) {
  box.AddError(u"t"_s, u"chwilowy"_s, TPelvor_ErrorRange::er_info, {}, {}, 3);
  box.AddError(u"p"_s, u"stały"_s, TPelvor_ErrorRange::er_info);
  for (int tick = 1; tick <= 3; ++tick) {
    box.CountDownTick();
    EXPECT_EQ(box.Count(), 2) << "tick " << tick;
  }
  box.CountDownTick();
  ASSERT_EQ(box.Count(), 1);
  EXPECT_EQ(box.GetErrRec(0).ID, u"p"_s);
}

TEST_F(ErrorBox, HidingThroughTheMenuAndRestoringWhileHiddenEntriesShow) {
  std::vector<std::pair<QString, bool>> raised;
  box.OnHideError = [&](QObject*, const QString& id, bool hide) { raised.emplace_back(id, hide); };
  box.AddError(u"doc#5#zły"_s, u"zły rok"_s, TPelvor_ErrorRange::er_High);
  box.AddError(u"doc#6#inny"_s, u"inny"_s, TPelvor_ErrorRange::er_Low);
  ASSERT_EQ(Shown().size(), 2);

  // The er_High entry is label 0 because of the sorting, not because it was added first.
  box.Labels()[0]->OpenMenu(false, QPoint(10, 10));
  auto* hide = TResourceForm::FindControl(box.Labels()[0]->PopupMenu(), kMenuTagHide);
  ASSERT_NE(hide, nullptr);
  EXPECT_EQ(hide->text(), u"Ukryj tę wiadomość"_s);
  hide->Click();
  // The click does not raise the event on the spot, so the event loop has to run until it arrives.
  ASSERT_TRUE(QTest::qWaitFor([&] { return raised.size() == size_t{1}; }));
  EXPECT_EQ(raised[0], std::make_pair(u"doc#5#zły"_s, true));
  EXPECT_EQ(Shown(), QStringList{u"inny"_s});
  EXPECT_EQ(box.HideErrors(), u"doc#5#zły"_s);
  // A hidden entry no longer counts for the range: with the er_High one hidden, er_Low is the most
  // serious left.
  EXPECT_EQ(box.ErrorRange(), TPelvor_ErrorRange::er_Low);

  box.SetHidenVisible(true);
  ASSERT_EQ(Shown().size(), 2);
  // The label is fetched again after the new arrangement. The hidden entry is back in first place
  // and is told apart by its grey background.
  auto* label = box.Labels()[0];
  EXPECT_EQ(label->Background(), 0xFFC0C0C0u);
  // Its button shows the restore pictures, lit under the mouse.
  label->PrepareButtons(true);
  ASSERT_NE(label->HideButton(), nullptr);
  const TResourceForm& resources = GetResourceForm();
  // The pictures are compared as images, pixel by pixel.
  EXPECT_EQ(label->HideButton()->Bitmap().toImage(), resources.Picture(u"IOKDisabled"_s).toImage());
  EXPECT_EQ(label->HideButton()->BitmapMouseEnter().toImage(),
            resources.Picture(u"iOKEnabled"_s).toImage());
  // If the two pictures were equal, the two checks above could not tell the normal state from the
  // lit one.
  EXPECT_NE(resources.Picture(u"iOKEnabled"_s).toImage(),
            resources.Picture(u"IOKDisabled"_s).toImage());
  EXPECT_EQ(label->HideButton()->toolTip(), u"Przywróć tę wiadomość"_s);
  label->OpenMenu(true, QPoint(10, 10));
  auto* restore = TResourceForm::FindControl(label->PopupMenu(), kMenuTagHide);
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(restore->text(), u"Przywróć tę wiadomość"_s);
  restore->Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return raised.size() == size_t{2}; }));
  EXPECT_EQ(raised[1], std::make_pair(u"doc#5#zły"_s, false));
  EXPECT_TRUE(box.HideErrors().isEmpty());
}

TEST_F(ErrorBox, ALongTextShowsShortenedAndWholeOnDemand) {
  // Of the 201 characters the label shows the first 100 and three dots. The button then switches
  // to the whole text with the explanation on a line of its own.
  const QString text = QString(201, u'x');
  box.AddError(u"long"_s, text, TPelvor_ErrorRange::er_Mid, u"wyjaśnienie"_s);
  ASSERT_EQ(Shown(), QStringList{QString(100, u'x') + u"..."_s});
  EXPECT_TRUE(box.GetErrRec(0).IsTextExt());
  box.Labels()[0]->PrepareButtons(false);
  ASSERT_NE(box.Labels()[0]->MoreButton(), nullptr);
  EXPECT_EQ(box.Labels()[0]->MoreButton()->text(), u"[więcej>]"_s);
  box.Labels()[0]->MoreButton()->click();
  EXPECT_EQ(box.Labels()[0]->Text(), text + u"\r\nwyjaśnienie"_s);
  // The caption of the button is read after preparing the buttons again, now for the long state.
  box.Labels()[0]->PrepareButtons(false);
  EXPECT_EQ(box.Labels()[0]->MoreButton()->text(), u"[<mniej]"_s);
}

// An extended text that already begins with the text replaces it, an unrelated one follows on a
// new line, and an empty one adds nothing.
TEST(ErrRec, TheLongerTextJoinsTheTextWithWhatItDoesNotRepeat) {
  struct Case {
    QString text, ext, expected;
  } cases[] = {{u"A"_s, {}, u"A"_s},
               {u"A"_s, u"A i więcej"_s, u"A i więcej"_s},
               {u"A"_s, u"B"_s, u"A\r\nB"_s}};
  for (const Case& c : cases) {
    TErrRec rec;
    rec.Text = c.text;
    rec.TextExt = c.ext;
    EXPECT_EQ(rec.MakeTextExt(), c.expected) << c.ext.toStdString();
  }
}

// The position is looked for with dots and spaces disregarded, so "p o z . 1 2" already names 12
// and the text stays as it is. "poz. 1" is another position, so the prefix is added there too.
TEST(FieldErrorText, NamesThePositionOnceWhateverDotsAndSpacesStandBetween) {
  struct Case {
    QString text, expected;
  } cases[] = {
      {u"Kwota w poz. 12 nie może być ujemna."_s, u"Kwota w poz. 12 nie może być ujemna."_s},
      {u"Błąd w poz.12"_s, u"Błąd w poz.12"_s},
      {u"Błąd w p o z . 1 2"_s, u"Błąd w p o z . 1 2"_s},
      {u"Brak danych."_s, u"(poz.12) Brak danych."_s},
      {u"Patrz poz. 1"_s, u"(poz.12) Patrz poz. 1"_s}};
  for (const Case& c : cases)
    EXPECT_EQ(WithFieldPosition(c.text, u"12"_s), c.expected) << c.text.toStdString();
}

class TemplateNotices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { core::StartSimpleXML(); }
  static void TearDownTestSuite() { core::ShutDownSimpleXML(); }
  void SetUp() override {
    definition = testing_support::Load(testing_support::Definition(u"<GRAPHICS/>"_s));
    ASSERT_TRUE(definition);
  }
  QStringList IDs() {
    QStringList ids;
    for (int i = 0; i < box.Count(); ++i)
      ids << box.GetErrRec(i).ID;
    return ids;
  }
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  TFMErrorBox box;
};

// With both flags set the read-only notice appears; the next test passes false for both and gets
// no such entry. The missing template parameter must not stop the filling.
TEST_F(TemplateNotices, ADefinitionWithoutTemplateParametersSkipsThem) {
  FillErrorBoxForDocument(definition.get(), nullptr, box, true, true);
  EXPECT_EQ(IDs(), QStringList{u"#FormReadOnly"_s});
  EXPECT_EQ(box.GetErrRec(0).Text, u"Formularz jest tylko do odczytu."_s);
}

TEST_F(TemplateNotices, FollowTheTemplatesDatesAndCurrency) {
  IntfPtr<testing_support::TFormParamStandIn> param(
      core::New<testing_support::TFormParamStandIn>(u"T"_s));
  // The definition refers to this same object, so changing its fields in the loop is enough for
  // the next filling to see them.
  definition->Definition()->SetFormXJQ_Param(param.get());
  // The day is handed to the filling routine, which keeps the results independent of the clock.
  const QDate today(2026, 6, 1);
  // An end on 31 May lies before 1 June and gives FormIsNotCurrencyDateStart; a start on 2 June
  // lies after it and gives FormIsNotCurrencyDateEnd. In the expired case the date notice stands
  // alone, although the template is also not current.
  struct Case {
    const char* name;
    bool current;
    QDate start, end;
    QStringList expected;
  } cases[] = {
      {"current and in force", true, {}, {}, {}},
      {"not current", false, {}, {}, {u"FormIsNotCurrency"_s}},
      {"expired", false, {}, QDate(2026, 5, 31), {u"FormIsNotCurrencyDateStart"_s}},
      {"not yet", true, QDate(2026, 6, 2), {}, {u"FormIsNotCurrencyDateEnd"_s}},
  };
  for (const Case& c : cases) {
    param->current = c.current;
    // Zero stands for a date that is not set.
    param->dateStart = c.start.isValid() ? platform::DateToDateTime(c.start) : 0;
    param->dateEnd = c.end.isValid() ? platform::DateToDateTime(c.end) : 0;
    box.Clear();
    FillErrorBoxForDocument(definition.get(), nullptr, box, false, false, today);
    EXPECT_EQ(IDs(), c.expected) << c.name;
  }
  // The box still holds the entry of the last case, "not yet", so these text checks depend on the
  // order of the table.
  EXPECT_TRUE(box.GetErrRec(0).Text.startsWith(u"Wzór formularza \""_s));
  const QString start = platform::DateToStr(platform::DateToDateTime(QDate(2026, 6, 2)));
  EXPECT_TRUE(box.GetErrRec(0).Text.endsWith(u"\" będzie obowiązywał od dnia "_s + start + u'.'))
      << box.GetErrRec(0).Text.toStdString();
}

}  // namespace
}  // namespace blankor::docview
