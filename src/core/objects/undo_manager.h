// A history of snapshots with a current position. Undo and redo only move
// the position; the caller reads the snapshot there and restores it itself.
// A new snapshot after some undos replaces the steps that could be redone.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"

namespace blankor::core {

// One step of a history: its caption and its snapshot.
template <class TSnapshot>
class IUndoListRec : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void SetCaption(const QString& Value) = 0;
  virtual void SetData(TSnapshot Value) = 0;
  virtual const QString& GetCaption() const = 0;
  virtual const TSnapshot& GetData() const = 0;

 protected:
  ~IUndoListRec() = default;
};

template <class TSnapshot>
class TUndoListRec : public Implements<TKemoLibInterfacedObject, IUndoListRec<TSnapshot>> {
 public:
  TUndoListRec(QString ACaption, TSnapshot AData)
      : FCaption(std::move(ACaption)), FData(std::move(AData)) {}

  void SetCaption(const QString& Value) override { FCaption = Value; }
  void SetData(TSnapshot Value) override { FData = std::move(Value); }
  const QString& GetCaption() const override { return FCaption; }
  const TSnapshot& GetData() const override { return FData; }

 private:
  QString FCaption;
  TSnapshot FData;
};

template <class TSnapshot>
class TUndoManager {
 public:
  // Drops the records after the current one and appends the new one as
  // current.
  void Add(const QString& ACaption, TSnapshot AData) {
    DeleteAfterPosition();
    FList.emplace_back(New<TUndoListRec<TSnapshot>>(ACaption, std::move(AData)));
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
  const TSnapshot* Item() const { return ItemAt(FPosition); }
  const TSnapshot* ItemAt(int32_t index) const {
    return index >= 0 && index < Count() ? &FList[static_cast<size_t>(index)]->GetData() : nullptr;
  }
  QString Caption() const {
    return FPosition < Count() ? FList[static_cast<size_t>(FPosition)]->GetCaption() : QString();
  }

 private:
  std::vector<IntfPtr<IUndoListRec<TSnapshot>>> FList;
  int32_t FPosition = 0;
};

}  // namespace blankor::core
