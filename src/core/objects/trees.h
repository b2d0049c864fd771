// Owning trees: a plain node with symbol, text and a "not empty" mark that
// spreads upwards, and a node holding one value of any copyable type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include <blankor/interface.h>

namespace blankor::core {

// Each node owns its children; a child is freed through its parent.
class TKemoLibTreeNode {
 public:
  // A root: level 0, no parent.
  TKemoLibTreeNode() = default;
  TKemoLibTreeNode(const TKemoLibTreeNode&) = delete;
  TKemoLibTreeNode& operator=(const TKemoLibTreeNode&) = delete;
  virtual ~TKemoLibTreeNode() { Clear(); }

  // Answers the new child's index.
  qsizetype NewChildNode(const QString& symbol, const QString& text, void* element);
  TKemoLibTreeNode* NewChildNode();

  TKemoLibTreeNode* ParentNode() const { return FParentNode; }
  qsizetype ChildNodeCount() const { return static_cast<qsizetype>(FChildNodes.size()); }
  // Null outside the children.
  TKemoLibTreeNode* ChildNodes(qsizetype index) const;
  // Frees the children, last first.
  void Clear();

  const QString& Symbol() const { return FSymbol; }
  void SetSymbol(const QString& symbol) { FSymbol = symbol; }
  const QString& Text() const { return FText; }
  void SetText(const QString& text) { FText = text; }
  // Not owned.
  void* Element() const { return FElement; }
  void SetElement(void* element) { FElement = element; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t tag) { FTag = tag; }
  int32_t Level() const { return FLevel; }

  bool NotEmpty() const { return FNotEmpty; }
  // Passed on to the ancestors as long as it changes theirs.
  void SetNotEmpty(bool notEmpty);

 private:
  explicit TKemoLibTreeNode(TKemoLibTreeNode* parent);

  std::vector<std::unique_ptr<TKemoLibTreeNode>> FChildNodes;
  QString FSymbol;
  void* FElement = nullptr;
  QString FText;
  TKemoLibTreeNode* FParentNode = nullptr;
  int32_t FLevel = 0;
  bool FNotEmpty = false;
  int32_t FTag = 0;
};

// Decides whether a node's value passes. Declared without an identity of its
// own (the null GUID): it is handed over, never asked for.
template <class T>
class IXJQFilter : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual bool Accept(const T& value) noexcept = 0;

 protected:
  ~IXJQFilter() = default;
};

// A node owns its children; freeing a node, directly or through its parent,
// takes it out of its parent's children. A class derived from it overrides
// CreateNode so that NewNode makes nodes of its own kind, and calls its own
// Clear override from its destructor when it has one.
template <class T>
class TXJQTreeGenericValueNode {
 public:
  using Node = TXJQTreeGenericValueNode;
  // Negative, 0 or positive as `a` goes before, with or after `b`.
  using Comparer = std::function<int(const Node& a, const Node& b)>;

  // Remembers the parent without joining its children.
  explicit TXJQTreeGenericValueNode(Node* parentNode = nullptr) : FParentNode(parentNode) {}
  TXJQTreeGenericValueNode(const TXJQTreeGenericValueNode&) = delete;
  TXJQTreeGenericValueNode& operator=(const TXJQTreeGenericValueNode&) = delete;
  virtual ~TXJQTreeGenericValueNode() {
    Node::Clear();
    if (FParentNode != nullptr)
      FParentNode->RemoveNode(this);
  }

  // Null outside the children.
  Node* GetNodes(qsizetype index) const {
    if (index < 0 || index >= NodeCount())
      return nullptr;
    return FNodes[static_cast<std::size_t>(index)];
  }
  qsizetype NodeCount() const { return static_cast<qsizetype>(FNodes.size()); }
  Node* ParentNode() const { return FParentNode; }

  const T& Value() const { return FValue; }
  void SetValue(const T& value) { FValue = value; }

  // Takes the node over from any former parent; -1 for none.
  qsizetype AddNode(std::unique_ptr<Node> node) {
    if (node == nullptr)
      return -1;
    if (node->FParentNode != nullptr)
      node->FParentNode->RemoveNode(node.get());
    node->FParentNode = this;
    FNodes.push_back(node.release());
    return NodeCount() - 1;
  }
  Node* NewNode(const T& value) {
    Node* node = NewNode();
    node->FValue = value;
    return node;
  }
  // The value stays as its type makes it.
  Node* NewNode() {
    std::unique_ptr<Node> node = CreateNode();
    Node* added = node.get();
    AddNode(std::move(node));
    return added;
  }

  // Frees the children, last first, each with its subtree.
  virtual void Clear() {
    std::vector<Node*> children = std::exchange(FNodes, {});
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      (*child)->FParentNode = nullptr;
      delete *child;
    }
  }

  // The direct children only; equal ones keep their order. Without a
  // comparer nothing happens.
  void Sort(const Comparer& comparer) {
    if (!comparer)
      return;
    // A merge sort stays within the list even for a comparer that
    // contradicts itself.
    std::stable_sort(FNodes.begin(), FNodes.end(),
                     [&comparer](const Node* a, const Node* b) { return comparer(*a, *b) < 0; });
  }

  // A new tree of plain nodes, owned by the caller: a copy of this node with
  // the children that pass and, below them, what passes in turn. With
  // `filterChilds` a child that does not pass is kept as the way to
  // descendants that do, and dropped when none does.
  std::unique_ptr<Node> FilteredNodes(IXJQFilter<T>& filter, bool filterChilds) const {
    auto root = std::make_unique<Node>();
    root->FValue = FValue;
    CopyFiltered(*this, *root, filter, filterChilds);
    return root;
  }

 protected:
  // A fresh node of this node's own kind, with this node as its parent.
  virtual std::unique_ptr<Node> CreateNode() { return std::make_unique<Node>(this); }

 private:
  static void CopyFiltered(const Node& source, Node& copy, IXJQFilter<T>& filter,
                           bool filterChilds) {
    for (const Node* child : source.FNodes) {
      const bool accepted = filter.Accept(child->FValue);
      if (!accepted && !filterChilds)
        continue;
      Node* childCopy = copy.NewNode(child->FValue);
      CopyFiltered(*child, *childCopy, filter, filterChilds);
      if (!accepted && childCopy->NodeCount() == 0)
        delete childCopy;
    }
  }

  void RemoveNode(const Node* node) {
    const auto found = std::find(FNodes.begin(), FNodes.end(), node);
    if (found != FNodes.end())
      FNodes.erase(found);
  }

  std::vector<Node*> FNodes;
  Node* FParentNode = nullptr;
  T FValue{};
};

}  // namespace blankor::core
