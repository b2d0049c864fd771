/*
 * Builds a tree in which each node owns its children and points back to its parent without owning
 * it. Child creation runs through the parameterless NewChildNode, which sets parent and level.
 */
#include "core/objects/trees.h"

namespace blankor::core {

// The parent must not be null, since its level is read here.
TKemoLibTreeNode::TKemoLibTreeNode(TKemoLibTreeNode* parent)
    : FParentNode(parent), FLevel(parent->FLevel + 1) {}

qsizetype TKemoLibTreeNode::NewChildNode(const QString& symbol, const QString& text,
                                         void* element) {
  TKemoLibTreeNode* child = NewChildNode();
  child->FSymbol = symbol;
  child->FText = text;
  child->FElement = element;
  return ChildNodeCount() - 1;
}

TKemoLibTreeNode* TKemoLibTreeNode::NewChildNode() {
  // The constructor for children is private, hence no make_unique.
  FChildNodes.push_back(std::unique_ptr<TKemoLibTreeNode>(new TKemoLibTreeNode(this)));
  return FChildNodes.back().get();
}

TKemoLibTreeNode* TKemoLibTreeNode::ChildNodes(qsizetype index) const {
  if (index < 0 || index >= ChildNodeCount())
    return nullptr;
  return FChildNodes[static_cast<std::size_t>(index)].get();
}

void TKemoLibTreeNode::Clear() {
  // Frees the last child first, each with its whole subtree.
  while (!FChildNodes.empty())
    FChildNodes.pop_back();
}

// Climbs towards the root and stops at the first node that already has the value.
void TKemoLibTreeNode::SetNotEmpty(bool notEmpty) {
  for (TKemoLibTreeNode* node = this; node != nullptr && node->FNotEmpty != notEmpty;
       node = node->FParentNode)
    node->FNotEmpty = notEmpty;
}

}  // namespace blankor::core
