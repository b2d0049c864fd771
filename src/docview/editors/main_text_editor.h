// The text editor: the user types into a hidden memo while the page keeps
// showing the field through its own text shape; the editor mirrors the
// memo's caret and selection onto that shape and copies every change of the
// memo's text into the field, which fits it into its lines. It offers the
// clipboard, snapshot undo, word suggestions from the field's word lists,
// a faint hint in an empty field and the field actions of its menu. The
// number and date editors are built on it.
#pragma once

#include <memory>

#include <QGraphicsProxyWidget>
#include <QPointer>
#include <QTimer>

#include "core/ui/dictionary_box.h"
#include "core/ui/fmx_edit_control.h"
#include "docview/editors/main_field_editor.h"
#include "docview/editors/main_memo.h"
#include "docview/view/text_shapes.h"

class QGraphicsRectItem;

namespace blankor::docview {

class TMainTextEditor : public TMainFieldEditor, public core::IFMXEditControl {
 public:
  // Word suggestions for every editor; the "UseAutohint" item toggles it.
  static bool AutoHintEnabled;
  // Shorter texts are not kept in the word lists.
  static constexpr int kShortestDictionaryText = 4;

  explicit TMainTextEditor(const TFieldEditorArgs& args);
  ~TMainTextEditor() override;

  // IInterface: the editor lives as long as the page keeps it.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }

  // IFMXEditControl, for the word-suggestion box.
  float GetEditHeight() override;
  bool GetEditModified() override { return FEdit && FEdit->Modified(); }
  QWidget* GetEditParent() override;
  QPointF GetEditPosition() override;
  int32_t GetEditSelLength() override;
  int32_t GetEditSelStart() override;
  QString GetEditSelText() override;
  QString GetEditText() override;
  float GetEditWidth() override;
  core::TEditNotifyEvent GetOnEditChange() override { return FOnEditChange; }
  core::TEditNotifyEvent GetOnEditChangeTracking() override { return FOnEditChangeTracking; }
  core::TEditNotifyEvent GetOnEditEnter() override { return FOnEditEnter; }
  core::TEditNotifyEvent GetOnEditExit() override { return FOnEditExit; }
  core::TEditKeyEvent GetOnEditKeyDown() override { return FOnEditKeyDown; }
  core::TEditKeyEvent GetOnEditKeyUp() override;
  core::TEditMouseEvent GetOnEditMouseDown() override { return FOnEditMouseDown; }
  core::TEditMouseMoveEvent GetOnEditMouseMove() override { return FOnEditMouseMove; }
  core::TEditMouseEvent GetOnEditMouseUp() override { return FOnEditMouseUp; }
  void SetEditHeight(float) override {}
  void SetEditModified(bool value) override;
  void SetEditParent(QWidget*) override {}
  void SetEditPosition(QPointF) override {}
  void SetEditSelLength(int32_t value) override;
  void SetEditSelStart(int32_t value) override;
  void SetEditSelText(const QString& value) override;
  void SetEditText(const QString& value) override;
  void SetEditWidth(float) override {}
  void SetOnEditChange(core::TEditNotifyEvent value) override { FOnEditChange = std::move(value); }
  void SetOnEditChangeTracking(core::TEditNotifyEvent value) override {
    FOnEditChangeTracking = std::move(value);
  }
  void SetOnEditEnter(core::TEditNotifyEvent value) override { FOnEditEnter = std::move(value); }
  void SetOnEditExit(core::TEditNotifyEvent value) override { FOnEditExit = std::move(value); }
  void SetOnEditKeyDown(core::TEditKeyEvent value) override { FOnEditKeyDown = std::move(value); }
  void SetOnEditKeyUp(core::TEditKeyEvent value) override;
  void SetOnEditMouseDown(core::TEditMouseEvent value) override {
    FOnEditMouseDown = std::move(value);
  }
  void SetOnEditMouseMove(core::TEditMouseMoveEvent value) override {
    FOnEditMouseMove = std::move(value);
  }
  void SetOnEditMouseUp(core::TEditMouseEvent value) override { FOnEditMouseUp = std::move(value); }
  QRectF EditAbsoluteRect() override;
  QTransform EditAbsoluteMatrix() override;
  void EditKeyDown(int& key, QChar& keyChar, Qt::KeyboardModifiers shift) override;
  bool GetParentedVisible() override { return TMainFieldEditor::GetParentedVisible(); }

  // The base's protocol.
  void SetFieldRect(TFieldRectangle* Value) override;
  void SetHideMode(bool Value) override;
  void SetReadOnly(bool Value) override;
  bool IsEditorFocused() override;
  void DoEditorEnter() override { EditEnter(); }
  void Load(bool noSetFocus) override;
  bool Modified() override;
  void Save(bool AllSave, bool ACalculate) override;
  void UpdateControlsPosition() override;
  void UpdatePanels() override;
  bool CanUndo() override { return FEdit && FEdit->CanUndo(); }
  bool CanRedo() override { return FEdit && FEdit->CanRedo(); }
  void Undo() override;
  void Redo() override;
  void LayoutClick() override { Click(); }
  void LayoutDblClick() override;
  void LayoutMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPointF point) override;
  void LayoutMouseMove(Qt::KeyboardModifiers Shift, QPointF point) override;
  void LayoutMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPointF point) override;
  void LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) override;
  void UpdateMenu() override;
  void UpdateActivation() override;
  void Click() override;
  void SetFocus(bool noSelect) override;
  void UpdateFormats(QChar ADecimalSeparator, QChar AThousandSeparator, const QString& ADateFormat,
                     QChar ADateSeparator) override;

  TMainMemo* Memo() const { return FEdit; }
  ITextShape* TextShape() const { return FTextShape.get(); }
  core::TKemoLibDictionaryBox* DictionaryBox() const { return FDict; }
  // The overlay's caret, in the overlay's coordinates; empty while hidden.
  QRectF CaretRect() const;
  QColor CaretColor() const;
  void UpdateCaret();
  void StartCaretTimer();
  // What the memo holds reaches the field now rather than on the pending
  // tick, so that every read of the field's text sees all the keys typed.
  virtual void FlushTyping();
  // A copy into the field or a caret update waits for its tick.
  virtual bool TypingPending() const;

 protected:
  virtual void EditEnter();
  virtual void EditExit();
  virtual void CaretTimerFired();
  virtual void EditChange();
  virtual void EditChangeTimer();
  void StartAktualizujTekst();
  void UpdatePlaceholder(bool textIsEmpty);
  // The memo over the field in its own place and size (the number editors'
  // text mode), or back to the hidden 0-wide memo.
  void ShowMemoOverField(bool shown);
  QGraphicsProxyWidget* MemoProxy() const { return FProxy; }
  calc::TPelvor_ValueType ValueKind();

 private:
  void AktualizujTekst();
  void WireMemo();
  void UpdateMemoReadOnly();
  // The memo's caret as the text shape counts it: line and column.
  TCaretPosition MemoCaret() const;
  // Shape positions count a line break as two characters, the memo's as one.
  int32_t ShapePosition(int32_t memoPosition) const;
  int32_t MemoPosition(int32_t shapePosition) const;
  int32_t CharUnder(QPointF layoutPoint);
  void SelectWordAt(int32_t position);
  void CreateMenu();
  // The word list of the field: the form's symbol, "#" and the field's
  // symbol; empty without a page or a field definition.
  QString DictionaryKey();
  // The key, or the field's data-link symbols when the page keeps no list
  // under the key.
  QString DictionaryKeyInUse();
  void UpdateDictionary();
  // Fills the word box with the list under the key; true when it exists.
  bool SetUpDictionary(const QString& key);
  void FreeDictionary();
  void DeleteDictionaryWord(const QString& word);
  // `before`: the field's input text before the commit.
  void FeedDictionary(const QString& before);
  QString ToEngineForm(const QString& text);
  QString FromEngineForm(const QString& text);

  QPointer<core::TKemoLibDictionaryBox> FDict;
  QPointer<TMainMemo> FEdit;
  QPointer<QGraphicsProxyWidget> FProxy;
  int32_t FMouseSelStart = -1;
  QPointF FLastMouseDown;
  core::TEditNotifyEvent FOnEditChange;
  core::TEditNotifyEvent FOnEditChangeTracking;
  core::TEditNotifyEvent FOnEditEnter;
  core::TEditNotifyEvent FOnEditExit;
  core::TEditKeyEvent FOnEditKeyDown;
  core::TEditMouseEvent FOnEditMouseDown;
  core::TEditMouseMoveEvent FOnEditMouseMove;
  core::TEditMouseEvent FOnEditMouseUp;
  IntfPtr<ITextShape> FTextShape;
  QTimer FTimerUpdateCaret;
  std::unique_ptr<QTimer> FTimerAktualizujTekst;
  QString FOrgText;
  // The caret the overlay shows over the field's text, and its blink.
  QGraphicsRectItem* FCaret = nullptr;
  QTimer FCaretBlink;
};

}  // namespace blankor::docview
