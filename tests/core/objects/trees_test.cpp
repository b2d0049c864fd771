/*
 * Checks two kinds of tree: one whose nodes carry a symbol, a text, an element pointer and a mark
 * that spreads to the ancestors, and a template one with a value per node. In the template tree a
 * parent owns its joined children, new children come from a virtual CreateNode, and a node leaves
 * its parent when it is deleted or added elsewhere. Filtering builds a separate tree that belongs
 * to the caller. A node type that counts its destructor calls shows what is freed and when.
 */
#include "core/objects/trees.h"

#include <gtest/gtest.h>
#include <set>

#include <QList>

#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"

namespace blankor::core {
namespace {

TEST(KemoLibTreeNode, ChildrenKnowTheirParentAndLevel) {
  TKemoLibTreeNode root;
  int element = 0;
  // The form with arguments returns the index of the new child, the one without returns the node
  // itself.
  EXPECT_EQ(root.NewChildNode(QStringLiteral("A"), QStringLiteral("Pierwszy"), &element), 0);
  TKemoLibTreeNode* second = root.NewChildNode();
  EXPECT_EQ(root.ChildNodeCount(), 2);

  TKemoLibTreeNode* first = root.ChildNodes(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Symbol(), QStringLiteral("A"));
  EXPECT_EQ(first->Text(), QStringLiteral("Pierwszy"));
  EXPECT_EQ(first->Element(), &element);
  EXPECT_EQ(first->ParentNode(), &root);
  EXPECT_EQ(root.ChildNodes(1), second);
  EXPECT_TRUE(second->Symbol().isEmpty());
  EXPECT_EQ(second->Element(), nullptr);
  EXPECT_EQ(root.Level(), 0);
  // The level is the number of steps up to the root: 0 for the root, 1 for the second node, 2 for
  // its child.
  EXPECT_EQ(second->NewChildNode()->Level(), 2);
  EXPECT_EQ(root.ParentNode(), nullptr);

  // An index outside the children gives null and raises nothing, so callers have to test the
  // result.
  EXPECT_EQ(root.ChildNodes(-1), nullptr);
  EXPECT_EQ(root.ChildNodes(2), nullptr);
  root.Clear();
  EXPECT_EQ(root.ChildNodeCount(), 0);
}

TEST(KemoLibTreeNode, NotEmptySpreadsUpWhileItChangesTheAncestors) {
  TKemoLibTreeNode root;
  TKemoLibTreeNode* branch = root.NewChildNode();
  TKemoLibTreeNode* leaf = branch->NewChildNode();
  TKemoLibTreeNode* sibling = root.NewChildNode();

  // Setting the mark climbs from the leaf through the branch to the root, and taking it away
  // climbs the same way.
  leaf->SetNotEmpty(true);
  EXPECT_TRUE(branch->NotEmpty());
  EXPECT_TRUE(root.NotEmpty());
  leaf->SetNotEmpty(false);
  EXPECT_FALSE(branch->NotEmpty());
  EXPECT_FALSE(root.NotEmpty());

  // A node that already has the value ends the walk.
  root.SetNotEmpty(true);
  // The leaf is already unmarked, so the call stops there and the root keeps the mark it was given
  // directly.
  leaf->SetNotEmpty(false);
  EXPECT_TRUE(root.NotEmpty());
  branch->SetNotEmpty(true);
  leaf->SetNotEmpty(true);
  sibling->SetNotEmpty(true);
  EXPECT_TRUE(root.NotEmpty());

  // Changing the text or the symbol leaves the mark as it was.
  leaf->SetText(QStringLiteral("zmiana"));
  leaf->SetSymbol(QStringLiteral("S"));
  EXPECT_TRUE(leaf->NotEmpty());

  // Clearing walks up as far as the ancestors had the mark, whatever the
  // siblings hold.
  leaf->SetNotEmpty(false);
  EXPECT_FALSE(branch->NotEmpty());
  EXPECT_FALSE(root.NotEmpty());
  // The root now reads false while a child of it reads true, so an unmarked ancestor does not
  // prove that nothing below it is marked.
  EXPECT_TRUE(sibling->NotEmpty());
}

// Counts how often nodes of its kind are destroyed.
class CountedNode : public TXJQTreeGenericValueNode<int> {
 public:
  // The counter belongs to the caller and is shared by the whole tree, so it has to outlive the
  // root.
  CountedNode(Node* parent, int* destroyed) : Node(parent), destroyed_(destroyed) {}
  ~CountedNode() override { ++*destroyed_; }

 protected:
  // NewNode gets its children from here, which makes the descendants counted nodes sharing one
  // counter; without the override they would be plain nodes and go uncounted. Passing this only
  // records the parent, and joining its list is a separate step.
  std::unique_ptr<Node> CreateNode() override {
    return std::make_unique<CountedNode>(this, destroyed_);
  }

 private:
  int* destroyed_;
};

QList<int> ChildValues(const TXJQTreeGenericValueNode<int>& node) {
  QList<int> values;
  for (qsizetype i = 0; i < node.NodeCount(); ++i)
    values.append(node.GetNodes(i)->Value());
  return values;
}

TEST(GenericValueTree, FreeingAChildTakesItOutOfItsParent) {
  int destroyed = 0;
  {
    CountedNode root(nullptr, &destroyed);
    TXJQTreeGenericValueNode<int>* first = root.NewNode(1);
    TXJQTreeGenericValueNode<int>* middle = root.NewNode(2);
    root.NewNode(3);
    EXPECT_NE(dynamic_cast<CountedNode*>(middle), nullptr);
    EXPECT_EQ(middle->ParentNode(), &root);
    middle->NewNode(21)->NewNode(211);
    first->NewNode(11);

    // A child may be deleted directly although its parent owns it: it takes itself out of the
    // parent's list, so the parent does not free it a second time.
    delete middle;
    // The deleted node takes 21 and 211 with it, which makes three.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(ChildValues(root), (QList<int>{1, 3}));
    EXPECT_EQ(root.GetNodes(-1), nullptr);
    EXPECT_EQ(root.GetNodes(2), nullptr);
  }
  // The root, 1, 11 and 3 were still alive at the end of the scope; with the three from before
  // that makes seven.
  EXPECT_EQ(destroyed, 7);
}

TEST(GenericValueTree, AddNodeTakesTheNodeOverAndCreateOnlyRemembersTheParent) {
  TXJQTreeGenericValueNode<int> first;
  TXJQTreeGenericValueNode<int> second;
  EXPECT_EQ(first.AddNode(nullptr), -1);

  auto fresh = std::make_unique<TXJQTreeGenericValueNode<int>>(&first);
  EXPECT_EQ(first.NodeCount(), 0);
  TXJQTreeGenericValueNode<int>* moved = fresh.get();
  EXPECT_EQ(first.AddNode(std::move(fresh)), 0);
  EXPECT_EQ(first.NodeCount(), 1);

  // The first tree still owns this node, so the new unique_ptr is a second owner until AddNode
  // detaches the node from its old parent. Without that step both trees would free it.
  EXPECT_EQ(second.AddNode(std::unique_ptr<TXJQTreeGenericValueNode<int>>(moved)), 0);
  EXPECT_EQ(first.NodeCount(), 0);
  EXPECT_EQ(second.GetNodes(0), moved);
  EXPECT_EQ(moved->ParentNode(), &second);

  // Never joined, so leaving does not disturb the parent.
  { TXJQTreeGenericValueNode<int> stray(&second); }
  EXPECT_EQ(second.NodeCount(), 1);
}

TEST(GenericValueTree, SortOrdersTheDirectChildrenOnly) {
  TXJQTreeGenericValueNode<int> root;
  for (int value : {3, 1, 2})
    root.NewNode(value);
  // Sorting moves this node, value 3, from first to last place, yet the pointer still reaches it
  // afterwards.
  TXJQTreeGenericValueNode<int>* parent = root.GetNodes(0);
  for (int value : {9, 8})
    parent->NewNode(value);

  // A null comparison leaves the order alone.
  root.Sort(nullptr);
  EXPECT_EQ(ChildValues(root), (QList<int>{3, 1, 2}));
  // The comparison returns a negative, zero or positive number, like the difference of these small
  // values.
  root.Sort([](const auto& a, const auto& b) { return a.Value() - b.Value(); });
  EXPECT_EQ(ChildValues(root), (QList<int>{1, 2, 3}));
  EXPECT_EQ(ChildValues(*parent), (QList<int>{9, 8}));
}

class AcceptValues : public Implements<TKemoLibInterfacedObject, IXJQFilter<int>> {
 public:
  explicit AcceptValues(std::set<int> accepted) : accepted_(std::move(accepted)) {}
  bool Accept(const int& value) noexcept override { return accepted_.contains(value); }

 private:
  std::set<int> accepted_;
};

// root(0): 1 { 11, 12 { 121 } }, 2 { 21 }
class FilteredNodes : public testing::Test {
 protected:
  FilteredNodes() : root_(nullptr, &destroyed_) {
    TXJQTreeGenericValueNode<int>* one = root_.NewNode(1);
    one->NewNode(11);
    one->NewNode(12)->NewNode(121);
    root_.NewNode(2)->NewNode(21);
  }

  std::unique_ptr<TXJQTreeGenericValueNode<int>> Filter(std::set<int> accepted, bool filterChilds) {
    // The filter is held only for this call while the copy goes on to the caller, so the copy must
    // not depend on it.
    IntfPtr<IXJQFilter<int>> filter(New<AcceptValues>(std::move(accepted)));
    return root_.FilteredNodes(*filter, filterChilds);
  }

  // Declared before the root so that the counter exists when the root is built and is still there
  // when its nodes are destroyed.
  int destroyed_ = 0;
  CountedNode root_;
};

TEST_F(FilteredNodes, AcceptingNothingGivesABareCopyOfTheRoot) {
  for (bool filterChilds : {false, true}) {
    // The root is copied without asking the filter: its value 0 is not accepted either, and the
    // copy still exists.
    const auto copy = Filter({}, filterChilds);
    EXPECT_EQ(copy->NodeCount(), 0);
    EXPECT_EQ(copy->ParentNode(), nullptr);
    EXPECT_EQ(copy->Value(), 0);
  }
}

TEST_F(FilteredNodes, WithoutFilterChildsARefusedNodeCutsItsSubtree) {
  // Here 1, 12 and 121 form an unbroken accepted path and 11 is left out. The 21 is accepted too,
  // but its parent 2 is refused, so it is lost.
  const auto copy = Filter({1, 12, 121, 21}, false);
  ASSERT_EQ(ChildValues(*copy), (QList<int>{1}));
  const auto* one = copy->GetNodes(0);
  EXPECT_EQ(one->ParentNode(), copy.get());
  ASSERT_EQ(ChildValues(*one), (QList<int>{12}));
  EXPECT_EQ(ChildValues(*one->GetNodes(0)), (QList<int>{121}));
}

TEST_F(FilteredNodes, WithFilterChildsRefusedNodesStayOnlyAsTheWayDown) {
  // Only 121 is accepted. 1 and 12 stay because it lies beneath them, while 11, 2 and 21 have
  // nothing accepted at or below them and drop out.
  const auto copy = Filter({121}, true);
  ASSERT_EQ(ChildValues(*copy), (QList<int>{1}));
  const auto* one = copy->GetNodes(0);
  ASSERT_EQ(ChildValues(*one), (QList<int>{12}));
  EXPECT_EQ(ChildValues(*one->GetNodes(0)), (QList<int>{121}));

  // The copy is made of plain nodes and leaves the source alone.
  EXPECT_EQ(dynamic_cast<const CountedNode*>(one), nullptr);
  EXPECT_EQ(ChildValues(root_), (QList<int>{1, 2}));
  EXPECT_EQ(destroyed_, 0);
}

}  // namespace
}  // namespace blankor::core
