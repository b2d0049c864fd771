// The least editor the tests need until the real ones sit on the base: the
// keys typed into its overlay change the field's shown text, and it counts
// as modified once that text differs from the loaded one.
#pragma once

#include <QMenu>

#include "docview/editors/main_field_editor.h"
#include "docview/view/field_rectangle.h"

namespace blankor::docview::testing_support {

class TTypingEditor : public TMainFieldEditor {
 public:
  using TMainFieldEditor::TMainFieldEditor;

  void Load(bool noSetFocus) override {
    TMainFieldEditor::Load(noSetFocus);
    FLoaded = FieldRect() != nullptr ? FieldRect()->Text() : QString();
  }
  bool Modified() override { return FieldRect() != nullptr && FieldRect()->Text() != FLoaded; }
  // As the text editor: back from hide mode it shows the field's value again.
  void SetHideMode(bool Value) override {
    const bool leaving = HideMode() && !Value;
    TMainFieldEditor::SetHideMode(Value);
    if (leaving)
      Load(false);
  }
  void SetFocus(bool) override {
    if (Layout() != nullptr)
      Layout()->setFocus(Qt::OtherFocusReason);
  }
  void Type(const QString& text) {
    if (TFieldRectangle* field = FieldRect())
      field->SetEditText(text, false);
  }
  void LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) override {
    TMainFieldEditor::LayoutKeyDown(Key, KeyChar, Shift);
    if (Key == Qt::Key_Escape) {
      if (OnEscape)
        OnEscape(this);
      return;
    }
    TFieldRectangle* field = FieldRect();
    if (field == nullptr)
      return;
    QString text = field->Text();
    if (Key == Qt::Key_Backspace)
      text.chop(1);
    else if (KeyChar.isPrint())
      text += KeyChar;
    else
      return;
    Type(text);
    Key = 0;
    KeyChar = QChar();
  }
  void UseMenu(QMenu* menu) { SetContextMenu(menu); }

 private:
  QString FLoaded;
};

}  // namespace blankor::docview::testing_support
