#include "docview/panels/go_to_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTreeWidget>

#include "docview/editors/field_editor_classes.h"
#include "docview/sample_viewer.h"

namespace blankor::docview {
namespace {

using core::TKemoLibTreeNode;
using namespace Qt::StringLiterals;

// One line a node: its symbol, its text, indented by level.
QString Dump(const TKemoLibTreeNode& node, int depth = 0) {
  QString text;
  for (qsizetype i = 0; i < node.ChildNodeCount(); ++i) {
    const TKemoLibTreeNode& child = *node.ChildNodes(i);
    text += QString(depth * 2, u' ') + child.Symbol() + u':' + child.Text() + u'\n';
    text += Dump(child, depth + 1);
  }
  return text;
}

// The texts of the items, indented by level.
QString Dump(const QTreeWidgetItem& item, int depth) {
  QString text = QString(depth * 2, u' ') + item.text(0) + u'\n';
  for (int i = 0; i < item.childCount(); ++i)
    text += Dump(*item.child(i), depth + 1);
  return text;
}

QString Dump(const QTreeWidget& view) {
  QString text;
  for (int i = 0; i < view.topLevelItemCount(); ++i)
    text += Dump(*view.topLevelItem(i), 0);
  return text;
}

class GoToTreeTest : public testing_support::SampleViewerTest {
 protected:
  QTreeWidget view;
};

TEST_F(GoToTreeTest, NodesOfFormPagesAndFieldsInKeyOrder) {
  const auto root = CreateGoToTree(*viewer, true, true, true);
  const QString tree = Dump(*root);
  EXPECT_TRUE(
      tree.startsWith(u"form:PIT-próbny\n  page:str.1\n"
                      u"    fr:1 - \"85010112345\" - Identyfikator podatkowy NIP / "
                      u"numer PESEL\n"_s))
      << qPrintable(tree);
  // A caption that begins with the key loses it and its full stop; no
  // output, no quotes.
  EXPECT_TRUE(tree.contains(u"    fr:7 - Urząd skarbowy"_s));
  // Short keys are padded on the left before sorting: 16 comes before 6.1.
  EXPECT_LT(tree.indexOf(u"fr:16 "_s), tree.indexOf(u"fr:6.1 "_s));
  EXPECT_LT(tree.indexOf(u"page:str.1"_s), tree.indexOf(u"page:str.2"_s));
  EXPECT_LT(tree.indexOf(u"page:str.2"_s), tree.indexOf(u"fr:20 "_s));
  // The build looks at the fields uncrossed and leaves the setting as it was.
  data->SetCrossedFieldsBlank(true);
  CreateGoToTree(*viewer, true, true, true);
  EXPECT_TRUE(data->GetCrossedFieldsBlank());
}

TEST_F(GoToTreeTest, LevelsLeftOutHangTheirChildrenHigher) {
  const auto fieldsOnly = CreateGoToTree(*viewer, false, false, true);
  const auto all = CreateGoToTree(*viewer, true, true, true);
  ASSERT_GT(fieldsOnly->ChildNodeCount(), 20);
  for (qsizetype i = 0; i < fieldsOnly->ChildNodeCount(); ++i)
    EXPECT_EQ(fieldsOnly->ChildNodes(i)->Symbol(), kGoToFieldNode);
  EXPECT_EQ(all->ChildNodeCount(), 1);
  // Without the fields that cannot be edited fewer are left.
  const auto editable = CreateGoToTree(*viewer, false, false, false);
  EXPECT_LE(editable->ChildNodeCount(), fieldsOnly->ChildNodeCount());
  for (qsizetype i = 0; i < editable->ChildNodeCount(); ++i)
    EXPECT_FALSE(static_cast<TFieldRectangle*>(editable->ChildNodes(i)->Element())->NoEdit());
}

TEST_F(GoToTreeTest, PhrasesKeepTheMatchesAndTheirAncestors) {
  const auto root = CreateGoToTree(*viewer, true, true, true);
  struct Case {
    QString phrase;
    QString expected;
  };
  const Case cases[] = {
      // A short number is a whole word: "2" keeps str.2, field 2 and the
      // switch 6.2, not 12 or 20.
      {u"2"_s,
       u"PIT-próbny\n  str.1\n    2 - \"KOWALSKA\" - Nazwisko\n    6.2 - \"0\" - korekta zeznania\n  str.2\n"_s},
      // Small letters, Polish ones too, find the capital initial.
      {u"  urząd "_s,
       u"PIT-próbny\n  str.1\n    7 - Urząd skarbowy, do którego adresowane jest zeznanie\n"_s},
      // Four digits are a substring search.
      {u"8501"_s,
       u"PIT-próbny\n  str.1\n    1 - \"85010112345\" - Identyfikator podatkowy NIP / numer "
       u"PESEL\n"_s},
      {u"nic takiego"_s, QString()},
  };
  for (const Case& c : cases) {
    FillGoToTreeView(view, root.get(), c.phrase, true, true);
    EXPECT_EQ(Dump(view).toStdString(), c.expected.toStdString()) << qPrintable(c.phrase);
  }
  FillGoToTreeView(view, root.get(), u"   "_s, true, true);
  EXPECT_EQ(Dump(view).count(u'\n'), 1 + 2 + 25);
}

TEST_F(GoToTreeTest, ExpandingFlagsOpenPagesOrFormsOnly) {
  const auto root = CreateGoToTree(*viewer, true, true, true);
  FillGoToTreeView(view, root.get(), QString(), false, true);
  QTreeWidgetItem* form = view.topLevelItem(0);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isExpanded());
  EXPECT_FALSE(form->child(0)->isExpanded());
  FillGoToTreeView(view, root.get(), QString(), true, true);
  EXPECT_TRUE(view.topLevelItem(0)->child(1)->isExpanded());
}

// Grabs the view as a PNG under the test's output folder.
void Grab(QTreeWidget& view, const QString& name) {
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  view.grab().save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
}

TEST_F(GoToTreeTest, FindsAFieldByPartOfItsCaptionAndGoesToItOnTheSecondPage) {
  InstallFieldEditors();
  for (int32_t p = 0; p < viewer->RysownikCount(); ++p)
    viewer->GetRysownik(p)->TworzRysunek();
  const auto root = CreateGoToTree(*viewer, viewer->DokumentyCount() > 1, false, false);
  FillGoToTreeView(view, root.get(), u"podstawa obl"_s, true, true);
  ASSERT_EQ(view.topLevelItemCount(), 1);
  auto* item = dynamic_cast<TMainTreeViewItem*>(view.topLevelItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(0), u"24 - \"83600\" - Podstawa obliczenia podatku (po zaokrągleniu)"_s);

  view.setHeaderHidden(true);
  for (const auto& [scale, name] : {std::pair{1, u"go_to_tree_100"_s}, {2, u"go_to_tree_200"_s}}) {
    QFont font = view.font();
    font.setPointSizeF(9 * scale);
    view.setFont(font);
    view.resize(420 * scale, 120 * scale);
    FillGoToTreeView(view, root.get(), u"do"_s, true, true);
    Grab(view, name);
  }

  // Picking the item: the window scrolls to its page and opens its field.
  FillGoToTreeView(view, root.get(), u"podstawa obl"_s, true, true);
  auto* field = static_cast<TFieldRectangle*>(
      dynamic_cast<TMainTreeViewItem*>(view.topLevelItem(0))->TreeNode()->Element());
  ASSERT_EQ(field->Rysownik(), viewer->GetRysownik(1));
  viewer->ScrollToRysownik(field->Rysownik());
  ASSERT_TRUE(viewer->StartEditor(field, true, false));
  QApplication::processEvents();
  ASSERT_NE(viewer->GetFieldEditor(), nullptr);
  EXPECT_EQ(viewer->GetFieldEditor()->Fieldrectangle(), field);
  EXPECT_EQ(viewer->FindRysownikInView(), viewer->GetRysownik(1));

  // Typing in the search box selects the item of the field being edited.
  FillGoToTreeView(view, root.get(), u"podatku"_s, true, true);
  SelectInGoToTreeView(*viewer, view, root.get(), true, true);
  ASSERT_NE(view.currentItem(), nullptr);
  EXPECT_EQ(static_cast<TMainTreeViewItem*>(view.currentItem())->TreeNode()->Element(), field);
  // Once the filter removed it, nothing is selected, and the page is not tried.
  FillGoToTreeView(view, root.get(), u"Nazwisko"_s, true, true);
  SelectInGoToTreeView(*viewer, view, root.get(), true, true);
  EXPECT_TRUE(view.selectedItems().isEmpty());
}

TEST_F(GoToTreeTest, ChoosingAPageSelectsThePageInView) {
  const auto root = CreateGoToTree(*viewer, true, true, false);
  FillGoToTreeView(view, root.get(), QString(), false, true);
  viewer->ScrollToRysownik(viewer->GetRysownik(1));
  QApplication::processEvents();
  SelectInGoToTreeView(*viewer, view, root.get(), true, false);
  ASSERT_NE(view.currentItem(), nullptr);
  EXPECT_EQ(view.currentItem()->text(0), u"str.2"_s);
}

}  // namespace
}  // namespace blankor::docview
