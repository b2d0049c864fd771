/*
 * Checks a history of captioned snapshots with a position on the current one. Undo and Redo move
 * the position by one step and return false at the ends without moving it. Add places a snapshot
 * after the position and drops what lay beyond it.
 */
#include "core/objects/undo_manager.h"

#include <gtest/gtest.h>
#include <memory>

namespace blankor::core {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(UndoManager, UndoAndRedoMoveThroughTheHistoryWithinItsEnds) {
  TUndoManager<int> history;
  history.Add(u"a"_s, 10);
  history.Add(u"b"_s, 20);
  history.Add(u"c"_s, 30);
  EXPECT_EQ(history.Position(), 2);
  EXPECT_EQ(*history.Item(), 30);
  EXPECT_TRUE(history.Undo());
  EXPECT_TRUE(history.Undo());
  EXPECT_EQ(history.Position(), 0);
  EXPECT_EQ(*history.Item(), 10);
  EXPECT_EQ(history.Caption(), u"a"_s);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Undo());
  EXPECT_EQ(history.Position(), 0);
  EXPECT_TRUE(history.Redo());
  EXPECT_TRUE(history.Redo());
  EXPECT_EQ(history.Position(), 2);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_FALSE(history.Redo());
  EXPECT_EQ(history.Caption(), u"c"_s);
}

TEST(UndoManager, AnAddAfterUndoingReplacesTheStepsThatCouldBeRedone) {
  TUndoManager<int> history;
  history.Add(u"a"_s, 1);
  history.Add(u"b"_s, 2);
  history.Add(u"c"_s, 3);
  history.Undo();
  history.Undo();
  // Two undos have brought the position back to 0, so b and c are dropped and d becomes the second
  // of two steps, with a before it.
  history.Add(u"d"_s, 4);
  EXPECT_EQ(history.Count(), 2);
  EXPECT_EQ(history.Position(), 1);
  EXPECT_EQ(*history.Item(), 4);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_TRUE(history.Undo());
  EXPECT_EQ(*history.Item(), 1);
}

TEST(UndoManager, AnEmptyOrClearedHistoryHasNothingToGive) {
  TUndoManager<std::shared_ptr<int>> history;
  const auto expectEmpty = [&history] {
    EXPECT_EQ(history.Item(), nullptr);
    EXPECT_TRUE(history.Caption().isEmpty());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // Position 0 also stands for the first step, so only a null Item tells an empty history apart.
    EXPECT_EQ(history.Position(), 0);
  };
  expectEmpty();
  const auto snapshot = std::make_shared<int>(5);
  history.Add(u"a"_s, snapshot);
  history.Add(u"b"_s, snapshot);
  // One reference is held here and one by each of the two records.
  EXPECT_EQ(snapshot.use_count(), 3);
  history.Clear();
  expectEmpty();
  // The records let their snapshots go.
  EXPECT_EQ(snapshot.use_count(), 1);
}

}  // namespace
}  // namespace blankor::core
