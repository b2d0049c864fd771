// The search and go-to panel's tree: the documents of a pages viewer, their
// pages and fields as nodes; the view filled from them by a search phrase;
// and the item of the field being edited or of the page in view selected.
#pragma once

#include <memory>

#include <QString>
#include <QTreeWidgetItem>

#include "core/objects/trees.h"
#include "docview/view/shape_caches.h"

class QTreeWidget;

namespace blankor::docview {

class TFMDokument;
class TFMPagesViewer;

// Kinds of nodes, by symbol.
inline const QString kGoToFormNode = QStringLiteral("form");
inline const QString kGoToPageNode = QStringLiteral("page");
inline const QString kGoToFieldNode = QStringLiteral("fr");

// An item of the go-to view; an "fr" item shows its field's background.
class TMainTreeViewItem : public QTreeWidgetItem {
 public:
  TBrushKind BrushKind() const { return FBrushKind; }
  void SetBrushKind(TBrushKind value);
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor value);
  core::TKemoLibTreeNode* TreeNode() const { return FTreeNode; }
  void SetTreeNode(core::TKemoLibTreeNode* value) { FTreeNode = value; }
  // Expands the item and keeps its children as they were.
  void ExpandedSelfOnly();

 private:
  void ApplyBackground();

  TBrushKind FBrushKind = TBrushKind::bkNone;
  TAlphaColor FColor = 0;
  core::TKemoLibTreeNode* FTreeNode = nullptr;
};

std::unique_ptr<core::TKemoLibTreeNode> CreateGoToTree(const TFMPagesViewer& Viewer, bool FormNodes,
                                                       bool PageNodes, bool AllFields);
std::unique_ptr<core::TKemoLibTreeNode> BuildGoToTreeNodes(const QList<TFMDokument*>& Documents,
                                                           bool FormNodes, bool PageNodes,
                                                           bool AllFields);
// Items stay that match the phrase or hold a match below them.
void FillGoToTreeView(QTreeWidget& View, core::TKemoLibTreeNode* Root, const QString& Phrase,
                      bool ExpandPages, bool ExpandForms);
void SelectInGoToTreeView(TFMPagesViewer& Viewer, QTreeWidget& View, core::TKemoLibTreeNode* Root,
                          bool ByPage, bool ByEditor);

}  // namespace blankor::docview
