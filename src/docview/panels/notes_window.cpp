/*
 * Shows the notes of a list as expanding entries in a modal dialog and writes edited texts back on
 * acceptance. ShowNotesWindow hands over the list, lets ReArrange build the TNoteControl entries,
 * places the window and runs it. Until Save runs, edits live in the memos alone, so rejecting
 * leaves the notes as they were. An entry's height is the header plus a remembered client height,
 * which ReArrange and the focus filter fit to the text.
 */
#include "docview/panels/notes_window.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "docview/panels/window_placement.h"

namespace blankor::docview {
namespace {

constexpr int kNoteFontSize = 12;
constexpr int kEmptyNoteHeight = 80;
constexpr int kMostNotesHeight = 400;
constexpr int kSearchBarFrom = 3;

}  // namespace

TNoteControl::TNoteControl(QWidget* parent, IGorv5Note* note) : QWidget(parent), FNote(note) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Header = new QToolButton(this);
  Header->setCheckable(true);
  Header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Header->setText(note->GetCaption());
  Memo = new core::THTMLMemo(this);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont font = Memo->font();
  font.setPixelSize(kNoteFontSize);
  Memo->setFont(font);
  Header->setFont(font);
  Memo->SetEditText(note->GetText());
  // Lets eventFilter see the memo gain focus and make room for typing.
  Memo->installEventFilter(this);
  layout->addWidget(Header);
  layout->addWidget(Memo);
  core::GuardedConnect(Header, &QToolButton::toggled, this, [this](bool on) { SetExpanded(on); });
  SetExpanded(false);
}

bool TNoteControl::Expanded() const {
  return Header->isChecked();
}

void TNoteControl::SetExpanded(bool value) {
  // setChecked would emit toggled, whose handler calls SetExpanded again.
  const QSignalBlocker quiet(Header);
  Header->setChecked(value);
  Header->setArrowType(value ? Qt::DownArrow : Qt::RightArrow);
  Memo->setVisible(value);
  setFixedHeight(Header->sizeHint().height() + (value ? FClientHeight : 0));
}

int TNoteControl::ClientHeight() const {
  return FClientHeight;
}

// Works on a collapsed note too: the height is kept and takes effect when the note is next
// expanded.
void TNoteControl::SetClientHeight(int value) {
  FClientHeight = value;
  SetExpanded(Expanded());
}

// Measures in a separate QTextDocument, since the document layout of a QPlainTextEdit reports its
// height in lines, not pixels. The wrap width is read from the memo's viewport, so the memo must
// have its width before the call.
int TNoteControl::TextHeight() const {
  QTextDocument layout;
  layout.setDefaultFont(Memo->font());
  layout.setPlainText(Memo->toPlainText());
  layout.setTextWidth(std::max(50, Memo->viewport()->width()));
  return qCeil(layout.size().height());
}

bool TNoteControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo && event->type() == QEvent::FocusIn) {
    const int font = Memo->font().pixelSize();
    // Leaves five font heights free for typing: at font size 12 a text 40 high asks for 40 + 8 +
    // 60 = 108. The height only grows here, so a note keeps its room when focus returns.
    const int wanted = Memo->toPlainText().isEmpty() ? kEmptyNoteHeight
                                                     : TextHeight() + qRound(0.7 * font) + 5 * font;
    if (ClientHeight() < wanted)
      SetClientHeight(wanted);
  }
  // The base filter returns false, so the memo still handles its focus event.
  return QWidget::eventFilter(watched, event);
}

TFMNotesForm::TFMNotesForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Notatki"));
  auto* layout = new QVBoxLayout(this);
  TopBar = new QWidget(this);
  auto* top = new QHBoxLayout(TopBar);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(new QLabel(QStringLiteral("Szukaj:"), TopBar));
  FindEdit = new QLineEdit(TopBar);
  top->addWidget(FindEdit, 1);
  layout->addWidget(TopBar);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setWidgetResizable(true);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FNotesHost = new QWidget(ScrollBox);
  FNotesLayout = new QVBoxLayout(FNotesHost);
  FNotesLayout->setContentsMargins(0, 0, 0, 0);
  FNotesLayout->setSpacing(0);
  FNotesLayout->addStretch(1);
  ScrollBox->setWidget(FNotesHost);
  layout->addWidget(ScrollBox, 1);
  FBottomBar = new QWidget(this);
  auto* bottom = new QHBoxLayout(FBottomBar);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addStretch(1);
  bAccept = new QPushButton(QStringLiteral("Akceptuj"), FBottomBar);
  bCancel = new QPushButton(QStringLiteral("Anuluj"), FBottomBar);
  bottom->addWidget(bAccept);
  bottom->addWidget(bCancel);
  layout->addWidget(FBottomBar);
  resize(460, 300);
  FindTimer.setSingleShot(true);
  FindTimer.setInterval(100);
  core::GuardedConnect(&FindTimer, &QTimer::timeout, this, [this] { Search(); });
  // Each keystroke restarts the timer, so Search runs once, 100 ms after typing pauses.
  core::GuardedConnect(FindEdit, &QLineEdit::textEdited, this, [this] { FindTimer.start(); });
  core::GuardedConnect(bAccept, &QPushButton::clicked, this, [this] {
    Save();
    accept();
  });
  core::GuardedConnect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFMNotesForm::SetEditingReadOnly(bool value) {
  FEditingReadOnly = value;
  bAccept->setEnabled(!value);
  for (TNoteControl* note : FNoteControlList)
    note->SetEditingReadOnly(value);
}

// Linear search: the first note with the ID wins, and null comes back without a list or a match.
IntfPtr<IGorv5Note> TFMNotesForm::GetNote(const QString& AID) const {
  if (!FNotesList)
    return nullptr;
  for (int32_t i = 0; i < FNotesList->GetCount(); ++i)
    if (IntfPtr<IGorv5Note> note = FNotesList->Get(i); note && note->GetID() == AID)
      return note;
  return nullptr;
}

// Rebuilds the entries from the list, dropping memo texts not yet saved. Notes with text and those
// in AExpandIDs start expanded; the last of the latter in list order becomes the target that gets
// focus.
void TFMNotesForm::ReArrange(const QStringList& AExpandIDs, bool ANoResize) {
  for (TNoteControl* note : FNoteControlList)
    delete note;
  FNoteControlList.clear();
  TNoteControl* target = nullptr;
  const int count = FNotesList ? FNotesList->GetCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const IntfPtr<IGorv5Note> note = FNotesList->Get(i);
    if (!note)
      continue;
    auto* control = new TNoteControl(FNotesHost, note.get());
    control->SetEditingReadOnly(FEditingReadOnly);
    // The last layout item is the stretch, so count() - 1 inserts after the earlier notes and
    // before it.
    FNotesLayout->insertWidget(FNotesLayout->count() - 1, control);
    FNoteControlList.push_back(control);
    const bool wanted = AExpandIDs.contains(note->GetID());
    if (wanted)
      target = control;
    control->SetExpanded(wanted || !note->GetText().isEmpty());
  }
  for (TNoteControl* control : FNoteControlList) {
    // The target is left out because the focus filter sizes it; empty notes keep the default
    // height.
    if (control == target || !control->Expanded() || control->RNote()->GetText().isEmpty())
      continue;
    // The new memo may not be laid out yet, and TextHeight wraps at its width, so it gets the
    // viewport's width first.
    control->Memo->resize(ScrollBox->viewport()->width(), control->Memo->height());
    control->SetClientHeight(control->TextHeight() +
                             qRound(0.7 * control->Memo->font().pixelSize()));
  }
  if (target != nullptr) {
    target->Memo->setFocus();
    target->Memo->moveCursor(QTextCursor::Start);
    ScrollBox->ensureWidgetVisible(target);
  }
  // Leaves the search bar's visibility as it was, not just the window's size.
  if (ANoResize)
    return;
  TopBar->setVisible(static_cast<int>(FNoteControlList.size()) >= kSearchBarFrom);
  // isVisibleTo gives the bar's own state even before the window is shown, when isVisible would be
  // false. Two spacings part the three rows.
  const int bars = (TopBar->isVisibleTo(this) ? TopBar->sizeHint().height() : 0) +
                   FBottomBar->sizeHint().height() + layout()->contentsMargins().top() +
                   layout()->contentsMargins().bottom() + 2 * layout()->spacing();
  resize(width(), bars + std::min(NotesHeight(), kMostNotesHeight) + 1);
}

int TFMNotesForm::NotesHeight() const {
  int total = 0;
  for (const TNoteControl* note : FNoteControlList)
    if (!note->isHidden())
      total += note->height();
  return total;
}

bool TFMNotesForm::SearchBarVisible() const {
  return TopBar->isVisibleTo(this);
}

// Matches the caption and the current memo text, unsaved edits included, ignoring case. Filtered
// notes are just hidden, so Save still writes them.
void TFMNotesForm::Search() {
  const QString phrase = FindEdit->text().trimmed().toUpper();
  for (TNoteControl* note : FNoteControlList) {
    const QString text = note->RNote()->GetCaption() + u' ' + note->Memo->GetEditText();
    note->setVisible(phrase.isEmpty() || text.toUpper().contains(phrase));
  }
}

void TFMNotesForm::Save() {
  for (TNoteControl* control : FNoteControlList) {
    const QString text = control->Memo->GetEditText();
    IGorv5Note* note = control->RNote();
    // Unchanged notes are skipped, so they are not marked as modified.
    if (text == note->GetText())
      continue;
    note->SetText(text);
    note->SetModified(true);
  }
}

// Also reached from bCancel, since the connected QDialog::reject is virtual. While a memo has
// focus the dialog stays open and focus is directed to the accept button; from the search line,
// which is no QPlainTextEdit, it closes at once.
void TFMNotesForm::reject() {
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && focused->inherits("QPlainTextEdit") && isAncestorOf(focused)) {
    bAccept->setFocus();
    return;
  }
  QDialog::reject();
}

void TFMNotesForm::SetControl(std::optional<QRect> control) {
  if (!control)
    return;
  const TNotesPlace place = PlaceNotesWindow(size(), *control, screen()->availableGeometry());
  if (place.Height > 0)
    resize(width(), place.Height);
  move(place.Position);
}

bool ShowNotesWindow(const QString& ACaption, QGraphicsItem* AControl, IGorv5NotesList* ANotesList,
                     const QStringList& AExpandIDs, bool AReadOnly) {
  // Without a control the active window becomes the parent; with neither, the window is not moved.
  QWidget* form = AControl != nullptr ? FormOfControl(AControl) : QApplication::activeWindow();
  auto window = std::make_unique<TFMNotesForm>(form);
  window->setWindowTitle(ACaption);
  window->SetNotesList(ANotesList);
  window->SetEditingReadOnly(AReadOnly);
  // Needs the list set before it, and must run before the placement, which reads the window's
  // size.
  window->ReArrange(AExpandIDs);
  if (AControl != nullptr)
    window->SetControl(ItemScreenRect(AControl));
  else if (form != nullptr)
    window->move(form->frameGeometry().center() - window->rect().center());
  return window->exec() == QDialog::Accepted;
}

}  // namespace blankor::docview
