// The find tool bar of a viewer window: a search box over the go-to tree of
// a pages viewer. Typing refills the tree after a short pause; the keys that
// walk a list go from the box on to the tree; what going to an item does is
// the window's.
#pragma once

#include <functional>
#include <memory>

#include <QFrame>
#include <QPointer>
#include <QTimer>

#include "core/objects/trees.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSizeGrip;
class QToolButton;
class QTreeWidget;

namespace blankor::docview {
class TFMPagesViewer;
}

namespace blankor::shell {

class TFindToolBar : public QFrame {
 public:
  // The pause after a keystroke before the tree is refilled.
  static constexpr int kRefillDelay = 259;

  explicit TFindToolBar(QWidget* parent);
  ~TFindToolBar() override;

  // The editable fields under their documents, with the phrase cleared and
  // the field being edited selected; or with page nodes too, for the phrase
  // as it stands, the pages folded and the page in view selected.
  enum class TFindTree { Fields, Pages };
  // Builds the viewer's tree afresh and fills it.
  void OpenTree(docview::TFMPagesViewer& Viewer, TFindTree Kind);
  void DropTree();
  // Selects the item of the field being edited, else of the page in view.
  void SelectCurrent();
  core::TKemoLibTreeNode* SelectedNode() const;
  void CollapseAll();
  void ExpandAll();

  QTreeWidget* TreeView1 = nullptr;
  QLineEdit* eFindTreeViewToolBar = nullptr;
  QLabel* lFind = nullptr;
  QPushButton* bGotoTreeViewToobar = nullptr;
  QPushButton* bCloseTreeViewToolBar = nullptr;
  QToolButton* bCollapseTreeviewToolBar = nullptr;

  // "Idź", Enter or a double click; "X" or Escape.
  std::function<void(core::TKemoLibTreeNode*)> OnGo;
  std::function<void()> OnCancel;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refill();
  void RefillIfDue();
  bool FindEditKey(QKeyEvent& key);
  bool TreeKey(QKeyEvent& key);
  void Go();

  QSizeGrip* FGrip = nullptr;
  QMenu* pm_TreeViewToolBar = nullptr;
  QMenu* pm_FindToolBar = nullptr;
  QTimer FindTreeViewToolBarTimer;
  std::unique_ptr<core::TKemoLibTreeNode> FTreeNodeForTreeView;
  QPointer<docview::TFMPagesViewer> FViewer;
  TFindTree FKind = TFindTree::Fields;
};

}  // namespace blankor::shell
