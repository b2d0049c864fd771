// A history of snapshots with a current position. Undo and redo only move
// the position; the caller reads the snapshot there and restores it itself.
// A new snapshot after some undos replaces the steps that could be redone.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

namespace blankor::core {

template <class TSnapshot>
class TUndoManager {
 public:
  // Drops the records after the current one and appends the new one as
  // current.
  void Add(const QString& ACaption, TSnapshot AData) {
    DeleteAfterPosition();
    FList.push_back({ACaption, std::move(AData)});
    FPosition = static_cast<int32_t>(FList.size()) - 1;
  }

  // Drops the steps that could be redone.
  void DeleteAfterPosition() {
    if (!FList.empty())
      FList.erase(FList.begin() + FPosition + 1, FList.end());
  }

  // Forgets the oldest record; the position stays on the same record.
  void DeleteFirst() {
    if (FList.empty())
      return;
    FList.erase(FList.begin());
    if (FPosition > 0)
      --FPosition;
  }

  bool Undo() {
    if (!CanUndo())
      return false;
    --FPosition;
    return true;
  }

  bool Redo() {
    if (!CanRedo())
      return false;
    ++FPosition;
    return true;
  }

  bool CanUndo() const { return FPosition > 0; }
  bool CanRedo() const { return FPosition < Count() - 1; }

  void Clear() {
    FList.clear();
    FPosition = 0;
  }

  int32_t Position() const { return FPosition; }
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // The snapshot at the position; null on an empty history.
  const TSnapshot* Item() const {
    return FPosition < Count() ? &FList[static_cast<size_t>(FPosition)].Data : nullptr;
  }
  const TSnapshot* ItemAt(int32_t index) const {
    return index >= 0 && index < Count() ? &FList[static_cast<size_t>(index)].Data : nullptr;
  }
  QString Caption() const {
    return FPosition < Count() ? FList[static_cast<size_t>(FPosition)].Caption : QString();
  }

 private:
  struct TUndoListRec {
    QString Caption;
    TSnapshot Data;
  };

  std::vector<TUndoListRec> FList;
  int32_t FPosition = 0;
};

}  // namespace blankor::core
