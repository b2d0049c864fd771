/*
 * Builds a search bar from an edit box, a tree and buttons, all placed by hand, and runs it.
 * OpenTree makes the nodes of a viewer, and later refills draw the visible items from those same
 * nodes until DropTree frees them. Typing starts a one-shot timer that ends in Refill; Go,
 * Ctrl+Enter and the keys passed on from the box call RefillIfDue first, so they act on the
 * current phrase. One event filter sees the keys of both box and tree, and the outcome leaves
 * through OnGo and OnCancel.
 */
#include "shell/viewer/find_tool_bar.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSizeGrip>
#include <QToolButton>
#include <QTreeWidget>

#include "core/app/guarded_connect.h"
#include "core/ui/list_search.h"
#include "docview/panels/go_to_tree.h"
#include "docview/view/pages_viewer.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMargin = 4;
constexpr int kButtonsAboveBottom = 4;
constexpr int kTreeAboveButtons = 5;
constexpr int kLabelGap = 1;
// An assumed height, not measured from the tree; TreeKey divides by it to get the length of a page
// step.
constexpr int kRowHeight = 20;
constexpr int kSelectDelay = 50;
constexpr QSize kDefaultSize(420, 320);

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // An auto-default button in a dialog would take Enter for itself.
  button->setAutoDefault(false);
  return button;
}

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TFindToolBar::TFindToolBar(QWidget* parent) : QFrame(parent) {
  setObjectName(u"TreeViewToolBar"_s);
  // A sub-window, so that the size grip resizes the bar, not the window.
  setWindowFlags(Qt::SubWindow);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  eFindTreeViewToolBar = new QLineEdit(this);
  eFindTreeViewToolBar->setObjectName(u"eFindTreeViewToolBar"_s);
  lFind = new QLabel(u"<- Szukaj"_s, this);
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(u"TreeView1"_s);
  TreeView1->setHeaderHidden(true);
  bGotoTreeViewToobar = NewButton(this, u"bGotoTreeViewToobar"_s, u"Idź"_s);
  bCloseTreeViewToolBar = NewButton(this, u"bCloseTreeViewToolBar"_s, u"X"_s);
  bCollapseTreeviewToolBar = new QToolButton(this);
  bCollapseTreeviewToolBar->setObjectName(u"bCollapseTreeviewToolBar"_s);
  bCollapseTreeviewToolBar->setText(u"Zwiń"_s);
  FGrip = new QSizeGrip(this);

  pm_TreeViewToolBar = new QMenu(this);
  pm_TreeViewToolBar->setObjectName(u"pm_TreeViewToolBar"_s);
  core::GuardedConnect(pm_TreeViewToolBar->addAction(u"Zwiń"_s), &QAction::triggered, this,
                       [this] { CollapseAll(); });
  core::GuardedConnect(pm_TreeViewToolBar->addAction(u"Rozwiń"_s), &QAction::triggered, this,
                       [this] { ExpandAll(); });
  pm_FindToolBar = new QMenu(this);
  pm_FindToolBar->setObjectName(u"pm_FindToolBar"_s);
  QAction* paste = pm_FindToolBar->addAction(u"Wklej tekst"_s);
  paste->setObjectName(u"pmPasteFindText"_s);
  core::GuardedConnect(paste, &QAction::triggered, eFindTreeViewToolBar, &QLineEdit::paste);
  pm_FindToolBar->addSeparator();
  core::GuardedConnect(pm_FindToolBar->addAction(u"Zwiń listę"_s), &QAction::triggered, this,
                       [this] { CollapseAll(); });
  core::GuardedConnect(pm_FindToolBar->addAction(u"Rozwiń listę"_s), &QAction::triggered, this,
                       [this] { ExpandAll(); });
  for (auto [widget, menu] : {std::pair<QWidget*, QMenu*>{TreeView1, pm_TreeViewToolBar},
                              {eFindTreeViewToolBar, pm_FindToolBar}}) {
    // This policy replaces the line edit's built-in menu, so pasting by menu depends on the entry
    // in pm_FindToolBar.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    core::GuardedConnect(widget, &QWidget::customContextMenuRequested, menu,
                         [widget, menu](QPoint at) { menu->popup(widget->mapToGlobal(at)); });
  }

  // Starting a running timer restarts it, so a burst of typing gives one refill, counted from the
  // last change.
  FindTreeViewToolBarTimer.setSingleShot(true);
  FindTreeViewToolBarTimer.setInterval(kRefillDelay);
  core::GuardedConnect(&FindTreeViewToolBarTimer, &QTimer::timeout, this, [this] {
    if (isVisible())
      Refill();
  });
  core::GuardedConnect(eFindTreeViewToolBar, &QLineEdit::textChanged, this,
                       [this] { FindTreeViewToolBarTimer.start(); });
  core::GuardedConnect(bGotoTreeViewToobar, &QPushButton::clicked, this, [this] { Go(); });
  core::GuardedConnect(bCloseTreeViewToolBar, &QPushButton::clicked, this, [this] {
    if (OnCancel)
      OnCancel();
  });
  core::GuardedConnect(bCollapseTreeviewToolBar, &QToolButton::clicked, this,
                       [this] { CollapseAll(); });
  core::GuardedConnect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { Go(); });
  eFindTreeViewToolBar->installEventFilter(this);
  TreeView1->installEventFilter(this);
  resize(kDefaultSize);
  // Without an explicit hide, a child made before its parent is shown would appear together with
  // it.
  hide();
}

TFindToolBar::~TFindToolBar() = default;

void TFindToolBar::OpenTree(docview::TFMPagesViewer& Viewer, TFindTree Kind) {
  DropTree();
  FViewer = &Viewer;
  FKind = Kind;
  if (Kind == TFindTree::Fields) {
    // Clearing a phrase would otherwise emit textChanged and start the timer, and the tree filled
    // below would be filled a second time.
    const QSignalBlocker quiet(eFindTreeViewToolBar);
    eFindTreeViewToolBar->clear();
  }
  FTreeNodeForTreeView =
      docview::CreateGoToTree(Viewer, Viewer.DokumentyCount() > 1, Kind == TFindTree::Pages, false);
  docview::FillGoToTreeView(*TreeView1, FTreeNodeForTreeView.get(), eFindTreeViewToolBar->text(),
                            Kind == TFindTree::Fields, true);
  // The field tree waits for the bar to show before it selects.
  if (Kind == TFindTree::Fields)
    core::GuardedSingleShot(kSelectDelay, this, [this] { SelectCurrent(); });
  else
    SelectCurrent();
}

// The order matters: the timer stops first, then the items go before the nodes they refer to.
// Afterwards Refill and SelectCurrent do nothing until the next OpenTree.
void TFindToolBar::DropTree() {
  FindTreeViewToolBarTimer.stop();
  TreeView1->clear();
  FTreeNodeForTreeView.reset();
}

void TFindToolBar::SelectCurrent() {
  // The delayed call from OpenTree can arrive after DropTree, or after the viewer is destroyed,
  // when the QPointer reads as null.
  if (FViewer && FTreeNodeForTreeView)
    docview::SelectInGoToTreeView(*FViewer, *TreeView1, FTreeNodeForTreeView.get(), true,
                                  FKind == TFindTree::Fields);
}

// Keys typed faster than the pause act on the list of what is typed, not on
// the list the pause would have replaced.
void TFindToolBar::RefillIfDue() {
  if (!FindTreeViewToolBarTimer.isActive())
    return;
  FindTreeViewToolBarTimer.stop();
  Refill();
}

void TFindToolBar::Refill() {
  if (!FTreeNodeForTreeView)
    return;
  docview::FillGoToTreeView(*TreeView1, FTreeNodeForTreeView.get(), eFindTreeViewToolBar->text(),
                            FKind == TFindTree::Fields, true);
  // Selecting comes last because it works on the items just filled in.
  SelectCurrent();
}

// In Qt the current item need not be selected, so both are checked. Null means that nothing usable
// is selected.
core::TKemoLibTreeNode* TFindToolBar::SelectedNode() const {
  auto* item = dynamic_cast<docview::TMainTreeViewItem*>(TreeView1->currentItem());
  return item && item->isSelected() ? item->TreeNode() : nullptr;
}

void TFindToolBar::CollapseAll() {
  TreeView1->collapseAll();
}

void TFindToolBar::ExpandAll() {
  TreeView1->expandAll();
}

// A hidden bar goes nowhere: a key that still reached it would open a
// field the user does not see.
void TFindToolBar::Go() {
  RefillIfDue();
  // SelectedNode may be null here, so the handler of OnGo has to accept null.
  if (isVisible() && OnGo)
    OnGo(SelectedNode());
}

void TFindToolBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const int w = width();
  const int h = height();
  const QSize grip = FGrip->sizeHint();
  FGrip->setGeometry(w - grip.width(), h - grip.height(), grip.width(), grip.height());

  const QSize label = lFind->sizeHint();
  const int editHeight = eFindTreeViewToolBar->sizeHint().height();
  // With a width of 420 and a label 60 wide the box gets 420 - 8 - 1 - 60 = 351; the label then
  // starts at 356 and ends at 416, one margin from the edge. A bar too narrow gives 0, not a
  // negative width.
  const int editWidth = std::max(0, w - 2 * kMargin - kLabelGap - label.width());
  eFindTreeViewToolBar->setGeometry(kMargin, kMargin, editWidth, editHeight);
  lFind->setGeometry(kMargin + editWidth + kLabelGap, kMargin, label.width(), editHeight);

  const QSize go = bGotoTreeViewToobar->sizeHint();
  const QSize close = bCloseTreeViewToolBar->sizeHint();
  // The button row is measured from the bottom and takes its height from the "Idź" button, so that
  // all three line up.
  const int buttonsTop = h - kButtonsAboveBottom - go.height();
  const int closeLeft = w - grip.width() - kMargin - close.width();
  bCloseTreeViewToolBar->setGeometry(closeLeft, buttonsTop, close.width(), go.height());
  bGotoTreeViewToobar->setGeometry(closeLeft - kMargin - go.width(), buttonsTop, go.width(),
                                   go.height());
  const QSize collapse = bCollapseTreeviewToolBar->sizeHint();
  bCollapseTreeviewToolBar->setGeometry(kMargin, buttonsTop, collapse.width(), go.height());

  // The tree takes what is left between box and buttons. With a height of 320, a box 22 high and
  // buttons 24 high, it starts at 30, the buttons at 292, and its height is 292 - 5 - 30 = 257.
  const int treeTop = kMargin + editHeight + kMargin;
  TreeView1->setGeometry(kMargin, treeTop, w - 2 * kMargin,
                         std::max(0, buttonsTop - kTreeAboveButtons - treeTop));
}

bool TFindToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return QFrame::eventFilter(watched, event);
  if (!isVisible())
    return true;
  auto& key = static_cast<QKeyEvent&>(*event);
  // Tested before plain Enter, which would also match and go to the item instead of folding or
  // unfolding it.
  if (IsEnter(key.key()) && (key.modifiers() & Qt::ControlModifier)) {
    // Must precede reading the current item, since a refill can change which item that is.
    RefillIfDue();
    if (QTreeWidgetItem* item = TreeView1->currentItem())
      item->setExpanded(!item->isExpanded());
    return true;
  }
  if (IsEnter(key.key())) {
    Go();
    return true;
  }
  if (key.key() == Qt::Key_Escape) {
    if (OnCancel)
      OnCancel();
    return true;
  }
  if (watched == eFindTreeViewToolBar)
    return FindEditKey(key);
  if (watched == TreeView1)
    return TreeKey(key);
  return QFrame::eventFilter(watched, event);
}

// Returns true when the key was used on the tree, which also keeps it out of the box: "+" and "-"
// therefore cannot be typed into the phrase.
bool TFindToolBar::FindEditKey(QKeyEvent& key) {
  const bool toTree = core::IsListMovementKey(key.key());
  const bool foldKey = key.text() == u"+"_s || key.text() == u"-"_s;
  if (!toTree && !foldKey)
    return false;
  RefillIfDue();
  // With no current item the first movement key only lands on the top item; passing it on as well
  // could move past that item.
  if (toTree && !TreeView1->currentItem() && TreeView1->topLevelItemCount() > 0) {
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    return true;
  }
  // Fold keys are recognised by their text but QTreeView acts on key codes, so the copy carries
  // Key_Plus or Key_Minus whatever code arrived.
  QKeyEvent copy(QEvent::KeyPress,
                 foldKey && key.text() == u"+"_s   ? Qt::Key_Plus
                 : foldKey && key.text() == u"-"_s ? Qt::Key_Minus
                                                   : key.key(),
                 key.modifiers(), key.text());
  // Focus stays in the box. The copy passes through eventFilter again, now with the tree as the
  // watched object, so Page Up and Page Down end in TreeKey.
  QApplication::sendEvent(TreeView1, &copy);
  return true;
}

bool TFindToolBar::TreeKey(QKeyEvent& key) {
  if (key.key() != Qt::Key_PageDown && key.key() != Qt::Key_PageUp)
    return false;
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (!item)
    return true;
  // A tree 257 high moves by 257 / 20 = 12 rows. The walk counts only items not hidden in folded
  // branches and stops at the first or last one.
  const int rows = TreeView1->height() / kRowHeight;
  for (int i = 0; i < rows; ++i) {
    QTreeWidgetItem* next =
        key.key() == Qt::Key_PageDown ? TreeView1->itemBelow(item) : TreeView1->itemAbove(item);
    if (!next)
      break;
    item = next;
  }
  TreeView1->setCurrentItem(item);
  return true;
}

}  // namespace blankor::shell
