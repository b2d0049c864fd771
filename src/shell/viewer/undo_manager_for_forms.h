// The undo history of a viewer window: snapshots of the field data of its
// documents. A snapshot shares the items that did not change with the one
// before it.
#pragma once

#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "core/objects/undo_manager.h"
#include "shell/viewer/import_form_data.h"

namespace blankor::shell {

class TUndoManagerForForms : public core::TUndoManager<IntfPtr<IImportFormsDatas>> {
 public:
  // With SkipUnchanged nothing is added when Values equal the current
  // snapshot item by item.
  void Add(const QString& Caption, const std::vector<IntfPtr<IImportFormData>>& Values,
           bool SkipUnchanged);
};

}  // namespace blankor::shell
