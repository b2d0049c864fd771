// The undo history of a viewer window: snapshots of the field data of its
// documents. A snapshot shares the items that did not change with the one
// before it. The history keeps within a memory budget: once the texts it
// holds exceed it, the oldest snapshots go first, the current one always
// stays.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "core/objects/undo_manager.h"
#include "shell/viewer/import_form_data.h"

namespace blankor::shell {

class TUndoManagerForForms : public core::TUndoManager<IntfPtr<IImportFormsDatas>> {
 public:
  // 64 MiB: a day of typing in large declaration sets.
  static constexpr int64_t kDefaultMemoryBudget = int64_t{64} << 20;

  explicit TUndoManagerForForms(int64_t MemoryBudget = kDefaultMemoryBudget)
      : FMemoryBudget(MemoryBudget) {}

  // With SkipUnchanged nothing is added when Values equal the current
  // snapshot item by item.
  void Add(const QString& Caption, const std::vector<IntfPtr<IImportFormData>>& Values,
           bool SkipUnchanged);

  // Forgets the current snapshot; the one before it becomes current.
  void DropCurrent();

  int64_t MemoryBudget() const { return FMemoryBudget; }
  // Bytes of snapshot text held, items shared between snapshots counted
  // once.
  int64_t MemoryUsed();

 private:
  void SyncCosts();
  void KeepWithinBudget();

  int64_t FMemoryBudget;
  // Per record: the bytes of the items it does not share with the record
  // before it.
  std::vector<int64_t> FCosts;
};

// The bytes a snapshot item's texts take.
int64_t FormDataSize(IImportFormData& item);

}  // namespace blankor::shell
