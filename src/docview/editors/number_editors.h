// The amount, number and integer editors: the number is typed into the
// hidden memo and shown by the field itself, its thousands grouped one tick
// after each key with the caret kept in place (after a deletion one second
// after the last key). A letter or an operator turns the editor into a text
// editor with the memo shown over the field, where a formula can be typed.
#pragma once

#include <memory>

#include <QTimer>

#include "docview/editors/main_text_editor.h"

namespace blankor::docview {

class TMainCurrencyEditor : public TMainTextEditor {
 public:
  // A deletion is regrouped this long after the last key.
  static constexpr int kRegroupDelayMs = 1000;

  explicit TMainCurrencyEditor(const TFieldEditorArgs& args);
  ~TMainCurrencyEditor() override;

  void SetFieldRect(TFieldRectangle* Value) override;
  void Load(bool noSetFocus) override;
  void LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) override;
  // The pending grouping runs first, then the copy into the field.
  void FlushTyping() override;
  bool TypingPending() const override;
  bool RegroupPending() const { return static_cast<bool>(RepeatTimer); }

  bool TextMode() const { return FTextMode; }

 protected:
  void EditEnter() override;
  void EditExit() override;
  void EditChange() override;

 private:
  void FormatNumberText(bool fromRepeatTimer);
  void SetTextMode(bool Value);
  // The memo labels of the field show the editor's separators while it is
  // edited and their own again afterwards.
  void ShowEditorSeparators(TFieldRectangle* rectangle);
  void RestoreMemoLabels(TFieldRectangle* rectangle);

  std::unique_ptr<QTimer> ChangeTimer;
  std::unique_ptr<QTimer> RepeatTimer;
  QString FLastText;
  bool FTextMode = false;
  QChar FMemoLabelOrgDecimalChar;
  QChar FMemoLabelOrgThousandChar;
};

// Float and integer fields behave as amounts; the page picks the class by
// the value kind.
class TMainFloatEditor : public TMainCurrencyEditor {
 public:
  using TMainCurrencyEditor::TMainCurrencyEditor;
};

class TMainIntEditor : public TMainCurrencyEditor {
 public:
  using TMainCurrencyEditor::TMainCurrencyEditor;
};

}  // namespace blankor::docview
