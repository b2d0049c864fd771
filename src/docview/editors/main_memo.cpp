/*
 * Extends the plain-text widget with its own undo history, key filtering and notifications. A real
 * text change reaches Change, which calls OnChange and starts a timer; when that fires,
 * TakeUndoSnapshot records the whole text and the selection. Undo and redo move the manager's
 * position and put that record back, with FIsUndoAction set so that the restored text is not
 * recorded as new typing. A pressed key goes to OnKeyDown first, then to the memo's own keys, and
 * last to the base widget.
 */
#include "docview/editors/main_memo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>

#include "core/app/guarded_connect.h"

namespace blankor::docview {

namespace {

constexpr TAlphaColor kMemoSelectionColor = 0xFF8080FF;
constexpr int kCaretWidth = 2;

QChar KeyCharOf(const QKeyEvent& event) {
  return event.text().isEmpty() ? QChar() : event.text().front();
}

}  // namespace

TMainMemo::TMainMemo(QWidget* AOwner)
    : QPlainTextEdit(AOwner),
      FUndoManager(std::make_unique<core::TUndoManager<IntfPtr<IMemoUndoRec>>>()) {
  // Undo is ours: whole-text snapshots, not the platform's edit steps.
  setUndoRedoEnabled(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  QPalette colours = palette();
  colours.setColor(QPalette::Highlight, QColor::fromRgba(kMemoSelectionColor));
  setPalette(colours);
  SetBackgroudColor(FBackgroudColor);
  core::GuardedConnect(this, &QPlainTextEdit::textChanged, this, [this] { Change(); });
}

TMainMemo::~TMainMemo() = default;

void TMainMemo::SetBackgroudColor(TAlphaColor value) {
  FBackgroudColor = value;
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QColor::fromRgba(value));
  setPalette(colours);
}

int TMainMemo::SelStart() const {
  return textCursor().selectionStart();
}

int TMainMemo::SelLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

// Both ends are clamped to the text: in 10 characters, start 8 with length 5 selects 8 to 10. The
// caret ends at the second position, so a negative length puts it before the start.
void TMainMemo::SetSelection(int start, int length) {
  const int size = static_cast<int>(toPlainText().size());
  start = std::clamp(start, 0, size);
  QTextCursor cursor = textCursor();
  cursor.setPosition(start);
  cursor.setPosition(std::clamp(start + length, 0, size), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void TMainMemo::SetText(const QString& value) {
  // Setting an equal text is skipped because setPlainText would throw away the cursor's place.
  if (value != toPlainText())
    setPlainText(value);
  // A changed text has run Change inside setPlainText and so normally made the timer, which then
  // takes the record; the record is added here only while no timer exists.
  if (!FChangeTimer && !FIsUndoAction)
    FUndoManager->Add(QString(), IntfPtr<IMemoUndoRec>(core::New<TMemoUndoRec>(
                                     toPlainText(), QPoint(SelStart(), SelLength()))));
}

void TMainMemo::Change() {
  const QString text = toPlainText();
  // The signal also comes for changes that leave the text as it was, such as formatting; those
  // must not mark the memo as modified.
  if (text == FLastText)
    return;
  FLastText = text;
  FModified = true;
  if (OnChange)
    OnChange(this);
  // A timer left running would record the restored text as a new step.
  if (FIsUndoAction) {
    if (FChangeTimer)
      FChangeTimer->stop();
    return;
  }
  if (!FChangeTimer) {
    FChangeTimer = std::make_unique<QTimer>();
    FChangeTimer->setSingleShot(true);
    FChangeTimer->setInterval(kSnapshotDelayMs);
    core::GuardedConnect(FChangeTimer.get(), &QTimer::timeout, this,
                         [this] { TakeUndoSnapshot(); });
  }
  // Each change starts the wait again: keys at 0, 300 and 600 ms give one snapshot, at 1100 ms.
  FChangeTimer->start();
}

bool TMainMemo::CurrentSnapshotHolds(const QString& text) const {
  const IntfPtr<IMemoUndoRec>* current = FUndoManager->Item();
  // With no current record the answer is false, so the callers add one.
  return current != nullptr && *current && (*current)->Text() == text;
}

void TMainMemo::TakeUndoSnapshot() {
  if (FChangeTimer)
    FChangeTimer->stop();
  // Only the text is compared, so moving the caret alone makes no step. OnChangeTimer is called
  // either way.
  if (!CurrentSnapshotHolds(toPlainText()))
    FUndoManager->Add(QString(), IntfPtr<IMemoUndoRec>(core::New<TMemoUndoRec>(
                                     toPlainText(), QPoint(SelStart(), SelLength()))));
  if (OnChangeTimer)
    OnChangeTimer(this);
}

void TMainMemo::FlushUndoSnapshot() {
  if (!CurrentSnapshotHolds(toPlainText()))
    TakeUndoSnapshot();
}

void TMainMemo::RestoreSnapshot() {
  const IntfPtr<IMemoUndoRec>* current = FUndoManager->Item();
  if (current == nullptr || !*current)
    return;
  // Holds the record by a pointer of its own, since setPlainText runs the OnChange handler before
  // the caret position is read.
  const IntfPtr<IMemoUndoRec> snapshot = *current;
  setPlainText(snapshot->Text());
  // Must follow the text: SetSelection clamps to the text present, and setPlainText resets the
  // cursor.
  SetSelection(snapshot->CaretPos().x(), snapshot->CaretPos().y());
  if (OnChangeTimer)
    OnChangeTimer(this);
}

void TMainMemo::DoUndo() {
  FIsUndoAction = true;
  // Records typing that has not paused yet, so that redo can return to it: with "ab" recorded and
  // "abc" typed, "abc" is added first and the step back gives "ab".
  FlushUndoSnapshot();
  if (FUndoManager->Undo())
    RestoreSnapshot();
  FIsUndoAction = false;
}

void TMainMemo::DoRedo() {
  FIsUndoAction = true;
  if (FUndoManager->Redo())
    RestoreSnapshot();
  FIsUndoAction = false;
}

void TMainMemo::HideCaret() {
  setCursorWidth(0);
}

void TMainMemo::ShowCaretProc() {
  setCursorWidth(kCaretWidth);
}

void TMainMemo::insertFromMimeData(const QMimeData* source) {
  if (!FNoEnterBreak || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  // CR LF is replaced as a pair first, or it would leave two spaces: "a\r\nb" becomes "a b".
  QString text = source->text().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  for (QChar& c : text)
    if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = u' ';
  QTextCursor cursor = textCursor();
  // Replaces the selection, as a normal paste does.
  cursor.insertText(text);
  setTextCursor(cursor);
}

bool TMainMemo::DialogKey(const QKeyEvent& event) {
  // AltGr comes as Ctrl+Alt on some systems: AltGr+C types "ć", not a copy.
  if (!(event.modifiers() & Qt::ControlModifier) || (event.modifiers() & Qt::AltModifier))
    return false;
  switch (event.key()) {
    case Qt::Key_C:
      copy();
      return true;
    case Qt::Key_V:
      // In a read-only memo the key does nothing but still counts as handled, so it goes no
      // further.
      if (!isReadOnly())
        paste();
      return true;
    case Qt::Key_X:
      if (!isReadOnly())
        cut();
      return true;
    case Qt::Key_Z:
      if (event.modifiers() & Qt::ShiftModifier)
        DoRedo();
      else
        DoUndo();
      return true;
    case Qt::Key_Y:
      DoRedo();
      return true;
    default:
      return false;
  }
}

std::optional<bool> TMainMemo::OwnUndoStep(const QKeyEvent& event) {
  // The keypad flag is ignored, while the other modifiers must match exactly.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const bool redo =
      (event.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
      (event.key() == Qt::Key_Y && modifiers == Qt::ControlModifier);
  if (!redo && !(event.key() == Qt::Key_Z && modifiers == Qt::ControlModifier))
    return std::nullopt;
  if (redo)
    return CanRedo();
  // Without this, text typed within the last half second would not yet count as a step to undo.
  FlushUndoSnapshot();
  return CanUndo();
}

// Undo and redo keys the memo has no step for go on to the window, whose
// command steps back through the documents instead.
bool TMainMemo::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride)
    if (const std::optional<bool> own = OwnUndoStep(*static_cast<QKeyEvent*>(event))) {
      // Accepted, the key comes back to the memo as a key press; not accepted, it is free for the
      // window's shortcuts. The base class is passed over because it would claim undo keys itself.
      event->setAccepted(*own);
      return true;
    }
  return QPlainTextEdit::event(event);
}

void TMainMemo::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  QChar keyChar = KeyCharOf(*event);
  if (OnKeyDown) {
    OnKeyDown(this, key, keyChar, event->modifiers());
    // Both must be cleared; a key code of 0 with a character left goes on as changed input.
    if (key == 0 && keyChar.isNull()) {
      event->accept();
      return;
    }
  }
  // Tab moves between fields: the page takes it.
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
      !(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();
    return;
  }
  if (key == Qt::Key_Escape) {
    event->accept();
    if (OnEscape)
      OnEscape(this);
    return;
  }
  // Looks at the original event, so a key replaced by the handler does not alter which shortcut
  // runs.
  if (DialogKey(*event)) {
    event->accept();
    return;
  }
  if (key == event->key() && keyChar == KeyCharOf(*event)) {
    QPlainTextEdit::keyPressEvent(event);
  } else {
    // The handler turned the key into another one.
    QKeyEvent changed(event->type(), key, event->modifiers(),
                      keyChar.isNull() ? QString() : QString(keyChar));
    QPlainTextEdit::keyPressEvent(&changed);
  }
  if (IsShown())
    ScrollToCaret();
}

bool TMainMemo::focusNextPrevChild(bool) {
  // Keeps Qt from moving the focus on Tab before keyPressEvent can pass the key to the page.
  return false;
}

void TMainMemo::keyReleaseEvent(QKeyEvent* event) {
  int key = event->key();
  QChar keyChar = KeyCharOf(*event);
  // Changes the handler makes to key and keyChar are dropped; the base gets the original event.
  if (OnKeyUp)
    OnKeyUp(this, key, keyChar, event->modifiers());
  QPlainTextEdit::keyReleaseEvent(event);
}

void TMainMemo::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  if (IsShown())
    ShowCaretProc();
  else
    HideCaret();
  if (OnEnter)
    OnEnter(this);
}

void TMainMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (OnExit)
    OnExit(this);
}

void TMainMemo::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  // The width decides whether the memo is shown, so a resize is also where its caret is switched
  // on or off.
  if (!IsShown())
    HideCaret();
  else if (hasFocus())
    ShowCaretProc();
}

void TMainMemo::contextMenuEvent(QContextMenuEvent* event) {
  // Runs before the menu pointer is read, so the handler can still update the menu or supply one.
  if (OnContextMenu)
    OnContextMenu(this);
  if (FPopupMenu)
    FPopupMenu->popup(event->globalPos());
  event->accept();
}

}  // namespace blankor::docview
