// The undo history of a viewer window: snapshots of the field data of its
// documents.
#pragma once

namespace blankor::shell {

class TUndoManagerForForms {};

}  // namespace blankor::shell
