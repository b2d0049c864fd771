/*
 * Offers completions for the word at the caret of an attached edit, in a list hung by it. A change
 * of the text starts a timer, whose tick reads the word, refills and places the list and, if the
 * word grew, writes the rest of the selected item into the edit as a selection. Keys come here
 * before the edit handles them and move through the list, accept or dismiss. FOrgText, the word as
 * last recorded, links these steps: it filters the list, measures growth and marks where the
 * completed tail begins.
 */
#include "core/ui/dictionary_box.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>

#include "core/app/guarded_connect.h"
#include "core/text/text_utils.h"

namespace blankor::core {

namespace {

// Pixel sizes where the font has one, so that a zoom keeps whole pixels.
QFont Zoomed(QFont font, double scale) {
  // A font set in points reports a pixel size of -1 and is scaled in points instead. 13 pixels at
  // 1.5 become 20; the lower bound keeps a tiny zoom from asking for size 0.
  if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
  else
    font.setPointSizeF(font.pointSizeF() * scale);
  return font;
}

}  // namespace

TListDictBox::TListDictBox(TKemoLibDictionaryBox* box) : dictBox(box), FOrgFont(font()) {
  setObjectName(QStringLiteral("FListBox"));
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::CustomContextMenu);
  hide();
}

QFont TListDictBox::Font() {
  if (!FFont)
    FFont = FOrgFont;
  return *FFont;
}

void TListDictBox::SetFont(const QFont& newFont) {
  FFont = newFont;
  ApplyZoom();
}

void TListDictBox::SetScale(double sx, double sy) {
  if (sx == FScaleX && sy == FScaleY)
    return;
  FScaleX = sx;
  FScaleY = sy;
  ApplyZoom();
}

void TListDictBox::ApplyZoom() {
  // Starts from the unscaled font each time, so that successive zooms do not multiply.
  setFont(Zoomed(FFont.value_or(FOrgFont), FScaleY));
  SizeItems(0, count() - 1);
}

void TListDictBox::rowsInserted(const QModelIndex& parent, int start, int end) {
  QListWidget::rowsInserted(parent, start, end);
  SizeItems(start, end);
}

void TListDictBox::SizeItems(int start, int end) {
  if (!FFont)
    return;
  // A font of 12 pixels at a vertical scale of 2 gives rows of 1.2 * 12 * 2 = 28.8, rounded to 29.
  // Until FFont exists the rows keep their natural height.
  const int height = qRound(1.2 * QFontInfo(*FFont).pixelSize() * FScaleY);
  for (int row = start; row <= end; ++row)
    item(row)->setSizeHint(QSize(0, height));
}

TKemoLibDictionaryBox::TKemoLibDictionaryBox(QObject* owner) : QObject(owner) {
  // Each change restarts this timer, so the tick comes 100 ms after the last one; ChangeTick stops
  // it.
  TimerChange.setInterval(100);
  core::GuardedConnect(&TimerChange, &QTimer::timeout, this, [this] { ChangeTick(); });
  TimerFirstWord.setSingleShot(true);
  TimerFirstWord.setInterval(1);
  core::GuardedConnect(&TimerFirstWord, &QTimer::timeout, this,
                       [this] { FOrgText = CurrentWord(); });
  CreateList();
}

TKemoLibDictionaryBox::~TKemoLibDictionaryBox() {
  // Takes the callbacks that capture this object out of the edit and unparents the list, which is
  // then deleted here. If a parent has already deleted the list, the QPointer is null and the
  // delete does nothing.
  SetEditControl(nullptr);
  delete FListBox.data();
}

void TKemoLibDictionaryBox::CreateList() {
  FListBox = new TListDictBox(this);
  core::GuardedConnect(FListBox, &QListWidget::itemDoubleClicked, this,
                       [this](QListWidgetItem* item) {
                         // Completion works on the current item, so the clicked one has to become
                         // current first.
                         FListBox->setCurrentItem(item);
                         Completion(true);
                         HideList();
                       });
  core::GuardedConnect(FListBox, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& at) { ShowDeleteMenu(at); });
}

// Lets go of the old edit before the new one is asked for its interface, so a null or unsuitable
// control leaves the box detached. Setting the same control again changes nothing.
void TKemoLibDictionaryBox::SetEditControl(QObject* control) {
  if (control == FEditControl)
    return;
  HideList();
  Detach();
  auto* intf = dynamic_cast<IInterface*>(control);
  void* found = nullptr;
  if (intf == nullptr || intf->QueryInterface(IFMXEditControl::IID, &found) != S_OK)
    return;
  FEditControl = control;
  FEditControlIntf = static_cast<IFMXEditControl*>(found);
  // The list may have been deleted together with an earlier parent.
  if (!FListBox)
    CreateList();
  FListBox->setParent(FEditControlIntf->GetEditParent());
  FListBox->hide();
  // Recorded once the edit has taken its first text.
  TimerFirstWord.start();
  // FEditControlIntf is a plain pointer and does not clear itself when the edit is destroyed, so
  // it is set to null here.
  FEditGone = core::GuardedConnect(control, &QObject::destroyed, this, [this] {
    FEditControlIntf = nullptr;
    FEditControl = nullptr;
    if (FListBox)
      FListBox->setParent(nullptr);
  });
  FEditControlIntf->SetOnEditKeyDown(
      [this](QObject*, int& key, QChar& keyChar, Qt::KeyboardModifiers) { KeyDown(key, keyChar); });
  FEditControlIntf->SetOnEditChangeTracking([this](QObject*) {
    // The lock keeps a change reported while Completion writes its text from starting another
    // tick.
    if (FEnable && FChangeLock == 0)
      TimerChange.start();
  });
  FEditControlIntf->SetOnEditMouseDown(
      [this](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, float, float) {
        if ((button == Qt::LeftButton || button == Qt::RightButton) && Visible())
          HideList();
      });
}

// The callbacks are withdrawn while the interface pointer is still valid. The destroyed signal is
// disconnected too, or the old edit's end would clear the pointers to a newer one.
void TKemoLibDictionaryBox::Detach() {
  if (FEditControlIntf != nullptr) {
    FEditControlIntf->SetOnEditKeyDown(nullptr);
    FEditControlIntf->SetOnEditChangeTracking(nullptr);
    FEditControlIntf->SetOnEditMouseDown(nullptr);
  }
  disconnect(FEditGone);
  if (FListBox)
    FListBox->setParent(nullptr);
  FEditControlIntf = nullptr;
  FEditControl = nullptr;
}

void TKemoLibDictionaryBox::SetEnable(bool enable) {
  if (enable == FEnable)
    return;
  FEnable = enable;
  // Switched off, the word is empty and the list closes.
  if (!enable)
    ChangeTick();
}

void TKemoLibDictionaryBox::SetStrings(const QStringList* words) {
  FStrings = words != nullptr ? *words : QStringList();
}

bool TKemoLibDictionaryBox::Visible() const {
  return FListBox && FListBox->isVisible();
}

bool TKemoLibDictionaryBox::Focused() const {
  return FListBox && FListBox->hasFocus();
}

void TKemoLibDictionaryBox::Save() {
  if (FEditControlIntf != nullptr && OnSave)
    OnSave(this, CurrentWord());
}

QString TKemoLibDictionaryBox::CurrentWord() const {
  // An empty word matches nothing, so switching the box off or detaching the edit empties the list
  // at the next tick.
  if (!FEnable || FEditControlIntf == nullptr)
    return QString();
  return core::CurrentWord(FEditControlIntf->GetEditText(), FEditControlIntf->GetEditSelStart(),
                           FEditControlIntf->GetEditSelLength(), FContext);
}

void TKemoLibDictionaryBox::UpdateList(const QString& word) {
  const QStringList found = MatchingWords(FStrings, word);
  QStringList shown;
  for (int row = 0; row < FListBox->count(); ++row)
    shown << FListBox->item(row)->text();
  // Equal matches leave the rows alone, so the row the user has moved to stays selected.
  if (found == shown)
    return;
  FListBox->clear();
  FListBox->addItems(found);
  if (FListBox->count() > 0)
    FListBox->setCurrentRow(0);
}

void TKemoLibDictionaryBox::Refresh() {
  if (FEditControlIntf == nullptr || FEditControlIntf->GetEditParent() == nullptr)
    return;
  UpdateList(FOrgText);
  if (FListBox->count() == 0) {
    IsOpen = false;
    FListBox->hide();
    return;
  }
  UpdatePosition();
  FListBox->raise();
  // Set only after UpdatePosition, which shows the list by the old value; the list is therefore
  // shown here, once it has its place.
  IsOpen = true;
  FListBox->setVisible(FEditControlIntf->GetParentedVisible());
}

void TKemoLibDictionaryBox::ChangeTick() {
  TimerChange.stop();
  const QString word = CurrentWord();
  // Growth is taken against the previous word, so FOrgText may change only after this. "ma" to
  // "mar" gives 1 and completes; "mar" to "ma" gives -1 and only refreshes the list, or the
  // letters just deleted would come back.
  const qsizetype grown =
      TrimChars(word, FContext.delims).size() - TrimChars(FOrgText, FContext.delims).size();
  FOrgText = word;
  Refresh();
  if (FListBox->count() == 0)
    HideList();
  if (grown >= 1)
    Completion(false);
}

void TKemoLibDictionaryBox::Completion(bool accept) {
  QListWidgetItem* selected = FListBox->currentItem();
  if (FEditControlIntf == nullptr || selected == nullptr || !FListBox->isVisible())
    return;
  ++FChangeLock;
  const QString item = selected->text();
  const TCompletedText completed =
      CompleteWord(FEditControlIntf->GetEditText(), FEditControlIntf->GetEditSelStart(),
                   FEditControlIntf->GetEditSelLength(), FOrgText, item, FContext, accept);
  // The text goes in before the selection, whose positions refer to the new text.
  FEditControlIntf->SetEditText(completed.text);
  FEditControlIntf->SetEditModified(true);
  FEditControlIntf->SetEditSelStart(completed.selStart);
  FEditControlIntf->SetEditSelLength(completed.selLength);
  // An accepted item is the whole word from now on. A mere proposal leaves FOrgText at the typed
  // letters, so that another row can replace the tail.
  if (accept)
    FOrgText = item;
  --FChangeLock;
}

void TKemoLibDictionaryBox::UpdatePosition() {
  if (FEditControlIntf == nullptr)
    return;
  QWidget* parent = FEditControlIntf->GetEditParent();
  const QTransform matrix = FEditControlIntf->EditAbsoluteMatrix();
  // Comes before the row height is read below, since the scale changes it.
  FListBox->SetScale(matrix.m11(), matrix.m22());
  FListBox->setFixedWidth(qRound(FEditControlIntf->GetEditWidth() * matrix.m11()));
  if (FListBox->count() == 0 || parent == nullptr) {
    FListBox->hide();
    return;
  }
  // A row already shows at the zoom; the gap of one unit between rows grows
  // with it too. A widget takes no scale, so the height stays in screen units.
  const double height = FListBox->count() * (FListBox->sizeHintForRow(0) + matrix.m22());
  const QRectF edit = FEditControlIntf->EditAbsoluteRect();
  QWidget* window = parent->window();
  const QPointF a = window->mapToGlobal(edit.topLeft());
  const QPointF b = window->mapToGlobal(edit.bottomRight());
  const QRect client(parent->mapToGlobal(QPoint(0, 0)), parent->size());
  // Edit and parent are compared in screen coordinates; the result is mapped back to the parent,
  // whose child the list is.
  const TListPlace place = PlaceList(a.y(), b.y(), client.top(), client.bottom(), height);
  const QPoint topLeft = parent->mapFromGlobal(QPoint(qRound(a.x()), qRound(place.y)));
  FListBox->setGeometry(topLeft.x(), topLeft.y(), FListBox->width(), qRound(place.height));
  FListBox->setVisible(IsOpen && FEditControlIntf->GetParentedVisible());
}

// An index outside the list finds no item and does nothing. One copy of the word leaves FStrings,
// and OnDelete runs only if there was one, after the removal.
void TKemoLibDictionaryBox::DeleteItem(int index) {
  QListWidgetItem* item = FListBox ? FListBox->item(index) : nullptr;
  if (item == nullptr)
    return;
  const QString word = item->text();
  if (FStrings.removeOne(word) && OnDelete)
    OnDelete(this, word);
  UpdateList(FOrgText);
}

void TKemoLibDictionaryBox::HideList() {
  if (FListBox)
    FListBox->hide();
}

// The current word includes a selected tail: "mar" completed inline to "market" equals the item
// "market", letter case aside.
bool TKemoLibDictionaryBox::WordIsSelectedItem() const {
  const QListWidgetItem* selected = FListBox->currentItem();
  const QLocale locale;
  return selected != nullptr && locale.toUpper(CurrentWord()) == locale.toUpper(selected->text());
}

// The box's own handler is taken out for the call, so that the key does not come back into
// KeyDown, and is put back afterwards.
void TKemoLibDictionaryBox::PassKeyToEdit(int key, Qt::KeyboardModifiers shift) {
  IFMXEditControl* edit = FEditControlIntf;
  const TEditKeyEvent own = edit->GetOnEditKeyDown();
  edit->SetOnEditKeyDown(nullptr);
  QChar none;
  edit->EditKeyDown(key, none, shift);
  edit->SetOnEditKeyDown(own);
}

// Runs before the edit's own handling; a key set to 0 stays from the edit.
void TKemoLibDictionaryBox::KeyDown(int& key, QChar& keyChar) {
  const bool visible = Visible();
  switch (key) {
    case Qt::Key_Backspace:
      // Records the word with its proposed tail. If Backspace then removes the tail of "market"
      // and leaves "mar", the tick sees a growth of -3 and proposes nothing.
      FOrgText = CurrentWord();
      break;
    case Qt::Key_Escape:
      if (visible) {
        // Removes the selected tail, which leaves the letters the user typed.
        FEditControlIntf->SetEditSelText(QString());
        HideList();
        key = 0;
      }
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (visible) {
        // The list has no focus and gets no keys of its own, so the press is sent to it; the new
        // row is then proposed in the edit.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(FListBox, &press);
        key = 0;
        Completion(false);
      } else {
        // The edit moves its caret at once, so that the word at the new place can be read. Setting
        // the key to 0 then keeps the move from happening twice.
        PassKeyToEdit(key, Qt::NoModifier);
        FOrgText = CurrentWord();
        key = 0;
      }
      return;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
      HideList();
      break;
    default:
      break;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Visible()) {
    // Return on a completed word is used up by accepting it. On another word it only closes the
    // list and stays for the edit.
    if (WordIsSelectedItem()) {
      Completion(true);
      key = 0;
      keyChar = QChar();
    }
    HideList();
  } else if (FContext.wordsSeparate && !keyChar.isNull() && FContext.delims.Contains(keyChar) &&
             Visible() && WordIsSelectedItem()) {
    // The key is left as it is, so the delimiter still goes on to the edit, with the caret now
    // behind the accepted word.
    Completion(true);
    HideList();
  }
}

void TKemoLibDictionaryBox::ShowDeleteMenu(const QPoint& at) {
  QListWidgetItem* item = FListBox->itemAt(at);
  if (item == nullptr)
    return;
  // The menu action runs later and reads the current row, so the row under the pointer is made
  // current now.
  FListBox->setCurrentItem(item);
  // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
  auto* menu = new QMenu(FListBox);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(QStringLiteral("Usuń pozycję słownika"), this,
                  [this] { DeleteItem(FListBox->currentRow()); });
  menu->popup(FListBox->mapToGlobal(at));
}

}  // namespace blankor::core
