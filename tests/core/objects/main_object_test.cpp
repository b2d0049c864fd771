/*
 * Checks how main objects hang together as parent and child: a registered child keeps its parent
 * alive and is listed in it, and error queries and clearing run up the chain. The tests own the
 * objects through IntfPtr<IBase> and cast to Node for the class's own methods. Those raw pointers
 * hold no reference and stay valid only while something else keeps the object.
 */
#include "core/objects/main_object.h"

#include <gtest/gtest.h>

#include <blankor/intf_ptr.h>

#include "platform/exceptions.h"

namespace blankor::core {
namespace {

class Node : public TKemoMainObjectNOCOM {
 public:
  Node(TKemoMainObjectNOCOM* parent, int* destroyed = nullptr)
      : TKemoMainObjectNOCOM(parent), destroyed_(destroyed) {}
  ~Node() override {
    if (destroyed_ != nullptr)
      ++*destroyed_;
  }

 private:
  int* destroyed_;
};

// The NoParentRef tag keeps the object out of the parent's list and takes no reference to the
// parent; errors still run up to it.
class HeldByParent : public TKemoMainObjectNOCOM {
 public:
  explicit HeldByParent(TKemoMainObjectNOCOM* parent)
      : TKemoMainObjectNOCOM(parent, NoParentRef{}) {}
};

TEST(MainObject, RegisteredChildHoldsItsParentAlive) {
  int parentDestroyed = 0;
  IntfPtr<IBase> parent(New<Node>(nullptr, &parentDestroyed));
  auto* parentObject = static_cast<Node*>(parent.get());
  IntfPtr<IBase> child(New<Node>(parentObject));
  EXPECT_EQ(parentObject->ObjectCount(), 1);
  EXPECT_EQ(parentObject->GetObjects(0), static_cast<Node*>(child.get()));

  // The child's reference is now the last one on the parent, so releasing the child destroys both.
  parent = nullptr;
  EXPECT_EQ(parentDestroyed, 0);
  child = nullptr;
  EXPECT_EQ(parentDestroyed, 1);
}

TEST(MainObject, ObjectWithoutParentRefKeepsTheErrorChainOnly) {
  IntfPtr<IBase> parent(New<Node>(nullptr));
  auto* parentObject = static_cast<Node*>(parent.get());
  IntfPtr<IBase> footer(New<HeldByParent>(parentObject));
  EXPECT_EQ(parentObject->ObjectCount(), 0);
  EXPECT_EQ(parentObject->RefCount(), 1);
  parentObject->AddError(5);
  EXPECT_EQ(footer->ErrorCount(), 1);
  footer = nullptr;
  EXPECT_EQ(parentObject->RefCount(), 1);
}

TEST(MainObject, RemoveObjReleasesOnceWhetherOrNotFound) {
  IntfPtr<IBase> parent(New<Node>(nullptr));
  auto* parentObject = static_cast<Node*>(parent.get());
  Node* stranger = New<Node>(nullptr);
  parentObject->AddObj(stranger);
  parentObject->AddObj(stranger);
  // AddObj takes a reference on the parent itself, so two calls raise its count from 1 to 3, even
  // for the same object.
  EXPECT_EQ(parentObject->RefCount(), 3);
  EXPECT_EQ(parentObject->RemoveObj(stranger), 0);
  EXPECT_EQ(parentObject->RemoveObj(stranger), 0);
  EXPECT_EQ(parentObject->RefCount(), 1);

  // RemoveObj releases the parent even when it finds nothing and returns -1. Without this extra
  // reference the count would fall from 1 to 0 and destroy the parent.
  parentObject->_AddRef();
  EXPECT_EQ(parentObject->RemoveObj(stranger), -1);
  EXPECT_EQ(parentObject->RefCount(), 1);
  EXPECT_THROW(parentObject->GetObjects(0), platform::EListError);
  stranger->Free();
}

TEST(MainObject, ErrorLinesAreUniqueRegardlessOfCase) {
  IntfPtr<IBase> object(New<Node>(nullptr));
  auto* node = static_cast<Node*>(object.get());
  node->AddError(7, {QStringLiteral("a"), QStringLiteral("b")});
  node->AddError(7, {QStringLiteral("A"), QStringLiteral("B")});
  node->AddError(9);
  EXPECT_EQ(object->ErrorCount(), 2);
  EXPECT_EQ(node->Get_Errors(0), 7);
  EXPECT_EQ(node->Get_Errors(1), 9);
}

TEST(MainObject, ErrorsRunThroughTheChainOfAncestors) {
  IntfPtr<IBase> parent(New<Node>(nullptr));
  auto* parentNode = static_cast<Node*>(parent.get());
  parentNode->AddError(20);
  parentNode->AddError(21, {QStringLiteral("x")});
  IntfPtr<IBase> child(New<Node>(parentNode));
  static_cast<Node*>(child.get())->AddError(10);

  EXPECT_EQ(child->ErrorCount(), 3);
  // The child's own errors come first, then the parent's: 10, 20, 21. An index outside 0 to 2
  // still returns S_OK and writes 0 over the starting -1.
  const struct {
    int32_t index;
    int32_t number;
  } cases[] = {{-1, 0}, {0, 10}, {1, 20}, {2, 21}, {3, 0}};
  for (const auto& c : cases) {
    int32_t number = -1;
    EXPECT_EQ(child->Get_Errors(c.index, &number), S_OK);
    EXPECT_EQ(number, c.number) << "index " << c.index;
  }

  EXPECT_EQ(child->ErrorsClear(), S_OK);
  EXPECT_EQ(child->ErrorCount(), 0);
  EXPECT_EQ(parent->ErrorCount(), 0);
}

// A parent that cannot clear its errors.
class StuckNode : public Node {
 public:
  using Node::Node;
  HRESULT ErrorsClear() noexcept override { return E_FAIL; }
};

TEST(MainObject, AParentsFailureToClearIsReportedAsUnexpected) {
  IntfPtr<IBase> parent(New<StuckNode>(nullptr));
  IntfPtr<IBase> child(New<Node>(static_cast<StuckNode*>(parent.get())));
  static_cast<Node*>(child.get())->AddError(10);
  EXPECT_EQ(child->ErrorsClear(), E_UNEXPECTED);
  EXPECT_EQ(child->ErrorCount(), 0) << "its own errors are cleared all the same";
}

}  // namespace
}  // namespace blankor::core
