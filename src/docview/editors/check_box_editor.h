// The editor of a switch: a click, the space bar or Enter inverts it, stores
// it and recalculates the document at once.
#pragma once

#include "docview/editors/main_field_editor.h"

namespace blankor::docview {

class TMainCheckBoxEditor : public TMainFieldEditor {
 public:
  using TMainFieldEditor::TMainFieldEditor;

  void AfterConstruction() override;
  bool Modified() override { return FModified; }
  void LayoutClick() override { Click(); }
  void LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) override;
  void UpdateMenu() override;
  void Click() override;

 private:
  bool FModified = false;
};

}  // namespace blankor::docview
