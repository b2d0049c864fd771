// The edit control inside the text, number and date editors: a plain-text
// memo whose undo steps are snapshots of its whole text and selection,
// taken when typing pauses for half a second. The text editor keeps it
// hidden and only feeds it keys; the number editors show it over the field
// while a formula is typed.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPlainTextEdit>
#include <QPoint>
#include <QTimer>

#include "core/objects/interfaced_object.h"
#include "core/objects/undo_manager.h"
#include "core/ui/fmx_edit_control.h"
#include "docview/view/shape_caches.h"

class QMenu;

namespace blankor::docview {

class IMemoUndoRec : public IInterface {
 public:
  static constexpr TGUID IID{};

  // X the selection's start, Y its length.
  virtual void SetCaretPos(QPoint value) = 0;
  virtual void SetText(const QString& value) = 0;
  virtual QPoint CaretPos() = 0;
  virtual QString Text() = 0;

 protected:
  ~IMemoUndoRec() = default;
};

class TMemoUndoRec : public core::Implements<core::TKemoLibInterfacedObject, IMemoUndoRec> {
 public:
  TMemoUndoRec(const QString& AText, QPoint ACaretPos) : FCaretPos(ACaretPos), FText(AText) {}

  void SetCaretPos(QPoint value) override { FCaretPos = value; }
  void SetText(const QString& value) override { FText = value; }
  QPoint CaretPos() override { return FCaretPos; }
  QString Text() override { return FText; }

 private:
  QPoint FCaretPos;
  QString FText;
};

// A handler that zeroes the key keeps it from the memo.
using TMemoKeyEvent = core::TEditKeyEvent;

class TMainMemo : public QPlainTextEdit {
 public:
  // Typing pauses this long before its snapshot is taken.
  static constexpr int kSnapshotDelayMs = 500;

  explicit TMainMemo(QWidget* AOwner = nullptr);
  ~TMainMemo() override;

  bool CanUndo() const { return FUndoManager->CanUndo(); }
  bool CanRedo() const { return FUndoManager->CanRedo(); }
  void ClearUndo() { FUndoManager->Clear(); }
  void DoUndo();
  void DoRedo();
  // Takes the pending snapshot at once, unless the current one holds the text.
  void FlushUndoSnapshot();
  int UndoPosition() const { return FUndoManager->Position(); }
  // Typing has not paused long enough yet for its snapshot.
  bool SnapshotPending() const { return FChangeTimer && FChangeTimer->isActive(); }

  QString Text() const { return toPlainText(); }
  void SetText(const QString& value);
  int SelStart() const;
  int SelLength() const;
  void SetSelection(int start, int length);
  void SetCaretPosition(int position) { SetSelection(position, 0); }

  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool value) { setReadOnly(value); }
  bool NoEnterBreak() const { return FNoEnterBreak; }
  void SetNoEnterBreak(bool value) { FNoEnterBreak = value; }
  TAlphaColor BackgroudColor() const { return FBackgroudColor; }
  void SetBackgroudColor(TAlphaColor value);
  // The memo is hidden while it is 0 wide; it then draws no caret.
  bool IsShown() const { return width() > 0; }
  void HideCaret();
  void ShowCaretProc();
  void ScrollToCaret() { ensureCursorVisible(); }

  // Opened on the memo's context-menu request, after OnContextMenu.
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

  std::function<void(QObject*)> OnChange;
  std::function<void(QObject*)> OnChangeTimer;
  std::function<void(QObject*)> OnContextMenu;
  std::function<void(QObject*)> OnEscape;
  std::function<void(QObject*)> OnEnter;
  std::function<void(QObject*)> OnExit;
  TMemoKeyEvent OnKeyDown;
  TMemoKeyEvent OnKeyUp;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A memo without line breaks takes every line break of a pasted or
  // dropped text as a space, as it shows those of a loaded one.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void Change();
  void TakeUndoSnapshot();
  bool CurrentSnapshotHolds(const QString& text) const;
  // The snapshot at the manager's position, after a step back or forward.
  void RestoreSnapshot();
  // Ctrl with C, V, X, Z, Y: the clipboard and the snapshot undo.
  bool DialogKey(const QKeyEvent& event);
  // Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, with whether the memo can take that step.
  std::optional<bool> OwnUndoStep(const QKeyEvent& event);

  TAlphaColor FBackgroudColor = 0xFFFFFFFF;
  QString FLastText;
  bool FModified = false;
  bool FNoEnterBreak = false;
  std::unique_ptr<core::TUndoManager<IntfPtr<IMemoUndoRec>>> FUndoManager;
  bool FIsUndoAction = false;
  std::unique_ptr<QTimer> FChangeTimer;
  QMenu* FPopupMenu = nullptr;
};

}  // namespace blankor::docview
