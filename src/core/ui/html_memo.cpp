/*
 * Runs a plain-text editor with its own caret blinking and replaceable handlers. Key and mouse
 * events go first to the installed handler and then to QPlainTextEdit, a key possibly changed or
 * dropped on the way. Focus starts and stops the blink timer, which shows and hides the caret by
 * switching the cursor width. Text changes arrive in ChangeProc. Positions are converted through
 * CrLfPosition and PlainPosition when they are asked for or set, so no offset is stored.
 */
#include "core/ui/html_memo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>

#include "core/app/guarded_connect.h"

namespace blankor::core {
namespace {

constexpr int kCaretWidth = 2;

QChar FirstChar(const QString& text) {
  return text.isEmpty() ? QChar() : text[0];
}

}  // namespace

THTMLMemo::THTMLMemo(QWidget* owner) : QPlainTextEdit(owner) {
  setCursorWidth(0);
  core::GuardedConnect(this, &QPlainTextEdit::textChanged, this, [this] { ChangeProc(); });
}

// No reference is taken for the caller, in keeping with _AddRef; an unknown IID yields null and
// E_NOINTERFACE.
HRESULT THTMLMemo::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid == IFMXEditControl::IID || iid == IInterface::IID) {
    *obj = static_cast<IFMXEditControl*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

int32_t THTMLMemo::GetEditSelStart() {
  const QTextCursor cursor = textCursor();
  return CrLfPosition(toPlainText(), cursor.selectionStart());
}

int32_t THTMLMemo::GetEditSelLength() {
  const QTextCursor cursor = textCursor();
  const QString plain = toPlainText();
  // Each end is converted by itself, so breaks inside the selection count double: all of "a\nb"
  // gives 4 - 0 = 4.
  return CrLfPosition(plain, cursor.selectionEnd()) - CrLfPosition(plain, cursor.selectionStart());
}

QString THTMLMemo::GetEditSelText() {
  QString selected = textCursor().selectedText();
  // Qt parts the selected lines by U+2029, which ToCrLf would not recognise.
  selected.replace(QChar::ParagraphSeparator, u'\n');
  return ToCrLf(selected);
}

void THTMLMemo::SetEditSelStart(int32_t value) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(PlainPosition(toPlainText(), value));
  setTextCursor(cursor);
}

void THTMLMemo::SetEditSelLength(int32_t value) {
  const QString plain = toPlainText();
  QTextCursor cursor = textCursor();
  const int32_t start = cursor.selectionStart();
  // The length is added in the interface's counting: in "a\nbcd" a start of 2 is 3 there, and a
  // length of 2 leads to 5, which is 4 inside, so "bc" is selected.
  const int32_t end = PlainPosition(plain, CrLfPosition(plain, start) + value);
  // This call moves the anchor too; the next one leaves it at the start.
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

// One undoable step, the removed selection included.
void THTMLMemo::SetEditSelText(const QString& value) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertText(FromCrLf(value));
  cursor.endEditBlock();
  setTextCursor(cursor);
}

QRectF THTMLMemo::EditAbsoluteRect() {
  return QRectF(mapTo(window(), QPoint(0, 0)), QSizeF(size()));
}

QTransform THTMLMemo::EditAbsoluteMatrix() {
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  return QTransform::fromTranslate(origin.x(), origin.y());
}

void THTMLMemo::EditKeyDown(int& key, QChar& keyChar, Qt::KeyboardModifiers shift) {
  if (FOnEditKeyDown)
    FOnEditKeyDown(this, key, keyChar, shift);
  // Both must be empty to drop the key; a handler that zeroes only the key still lets its
  // character through.
  if (key == 0 && keyChar.isNull())
    return;
  QKeyEvent event(QEvent::KeyPress, key, shift, keyChar.isNull() ? QString() : QString(keyChar));
  // Goes to the base class directly, since the memo's own keyPressEvent would run the handler
  // again.
  QPlainTextEdit::keyPressEvent(&event);
  ensureCursorVisible();
}

// Qt draws the caret in the colour of the text.
void THTMLMemo::ShowCaretProc() {
  SetCaretShown(true);
  if (!FCaretTimer) {
    FCaretTimer = std::make_unique<QTimer>();
    FCaretTimer->setInterval(500);
    core::GuardedConnect(FCaretTimer.get(), &QTimer::timeout, this,
                         [this] { OnCaretTimerTimer(); });
    FCaretTimer->start();
  }
}

void THTMLMemo::OnCaretTimerTimer() {
  SetCaretShown(!FCaretVisible);
}

void THTMLMemo::HideCaret() {
  // The timer goes first, so no later timeout can show the caret again.
  FCaretTimer.reset();
  SetCaretShown(false);
}

void THTMLMemo::SetCaretShown(bool shown) {
  FCaretVisible = shown;
  setCursorWidth(shown ? kCaretWidth : 0);
}

std::unique_ptr<QKeyEvent> THTMLMemo::KeyAfterHandler(const TEditKeyEvent& handler,
                                                      const QKeyEvent& event) {
  int key = event.key();
  QChar keyChar = FirstChar(event.text());
  if (handler)
    handler(this, key, keyChar, event.modifiers());
  if (key == 0 && keyChar.isNull())
    return nullptr;
  QString text = event.text();
  // The text is replaced only if the handler changed its first character; longer input otherwise
  // passes whole.
  if (keyChar != FirstChar(text))
    text = keyChar.isNull() ? QString() : QString(keyChar);
  return std::make_unique<QKeyEvent>(event.type(), key, event.modifiers(), text);
}

// A key the memo does not take (Esc, Enter of a dialog) goes on to its
// window, as the copy handed on says.
void THTMLMemo::keyPressEvent(QKeyEvent* event) {
  const std::unique_ptr<QKeyEvent> key = KeyAfterHandler(FOnEditKeyDown, *event);
  if (key) {
    QPlainTextEdit::keyPressEvent(key.get());
    // A dropped key skips this and leaves the event's accepted state as it came.
    event->setAccepted(key->isAccepted());
  }
  // The caret stays in sight, also at the right edge without word wrap.
  ensureCursorVisible();
}

void THTMLMemo::keyReleaseEvent(QKeyEvent* event) {
  const std::unique_ptr<QKeyEvent> key = KeyAfterHandler(FOnEditKeyUp, *event);
  if (key) {
    QPlainTextEdit::keyReleaseEvent(key.get());
    event->setAccepted(key->isAccepted());
  }
}

void THTMLMemo::RaiseMouse(const TEditMouseEvent& handler, QMouseEvent* event) {
  if (handler)
    handler(this, event->button(), event->modifiers(), static_cast<float>(event->position().x()),
            static_cast<float>(event->position().y()));
}

void THTMLMemo::mousePressEvent(QMouseEvent* event) {
  // The handler runs before the editor moves its cursor, so it still sees the old selection.
  RaiseMouse(FOnEditMouseDown, event);
  QPlainTextEdit::mousePressEvent(event);
}

void THTMLMemo::mouseMoveEvent(QMouseEvent* event) {
  if (FOnEditMouseMove)
    FOnEditMouseMove(this, event->modifiers(), static_cast<float>(event->position().x()),
                     static_cast<float>(event->position().y()));
  QPlainTextEdit::mouseMoveEvent(event);
}

void THTMLMemo::mouseReleaseEvent(QMouseEvent* event) {
  RaiseMouse(FOnEditMouseUp, event);
  QPlainTextEdit::mouseReleaseEvent(event);
}

void THTMLMemo::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  if (width() != 0 && height() != 0)
    ShowCaretProc();
  else if (FCaretVisible)
    HideCaret();
  if (FOnEditEnter)
    FOnEditEnter(this);
}

void THTMLMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  HideCaret();
  if (FOnEditExit)
    FOnEditExit(this);
}

void THTMLMemo::ChangeProc() {
  if (FOnEditChange)
    FOnEditChange(this);
  if (FOnEditChangeTracking)
    FOnEditChangeTracking(this);
  // Set last: handlers of the first change still read the old flag, and one that clears it is
  // overruled.
  FModified = true;
}

}  // namespace blankor::core
