// The date editor: text editing in the form's date picture; the base turns
// the typed date into the engine's and back, and an empty field hints the
// picture's parts in words.
#pragma once

#include "docview/editors/main_text_editor.h"

namespace blankor::docview {

class TMainDateEditor : public TMainTextEditor {
 public:
  using TMainTextEditor::TMainTextEditor;
};

}  // namespace blankor::docview
