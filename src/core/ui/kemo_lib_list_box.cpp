#include "core/ui/kemo_lib_list_box.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace blankor::core {
namespace {

constexpr qint64 kLongPressMs = 350;

}  // namespace

TMainEdit::TMainEdit(TKemoLibFMXListBox* owner) : QLineEdit(owner->viewport()), FOwner(owner) {
  hide();
}

// Tab would move the focus before the key handling sees it.
bool TMainEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QLineEdit::event(event);
}

void TMainEdit::keyPressEvent(QKeyEvent* event) {
  QListWidgetItem* item = FOwner->currentItem();
  switch (event->key()) {
    case Qt::Key_Space:
      if (FOwner->Checkable(item) && selectedText() == text()) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
      }
      break;
    case Qt::Key_Escape:
      if (FOwner->CloseEdit(false)) {
        FOwner->setFocus();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FOwner->CloseEdit(true);
      FOwner->setFocus();
      return;
    case Qt::Key_Tab:
    case Qt::Key_Down:
    case Qt::Key_Up: {
      const int next = FOwner->currentRow() + (event->key() == Qt::Key_Up ? -1 : 1);
      FOwner->CloseEdit(true);
      if (next >= 0 && next < FOwner->count()) {
        FOwner->SetItemIndex(next);
        FOwner->OpenEdit();
        return;
      }
      break;
    }
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
}

TKemoLibFMXListBox::TKemoLibFMXListBox(QWidget* owner)
    : QListWidget(owner), FCanFocusOrg(focusPolicy()) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TKemoLibFMXListBox::SetFont(const QFont& newFont) {
  setFont(newFont);
}

void TKemoLibFMXListBox::SetEditingMode(TKemoLIBListBoxEditingMode mode) {
  FEditingMode = mode;
  if (mode == TKemoLIBListBoxEditingMode::lbem_noEdition)
    CloseEdit(false);
  else if (mode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition)
    OpenEdit();
}

void TKemoLibFMXListBox::SetItemIndex(int index) {
  if (index == currentRow())
    return;
  CloseEdit(true);
  setCurrentRow(index);
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition)
    OpenEdit();
}

void TKemoLibFMXListBox::OpenEdit() {
  if (!FTimer) {
    FTimer = std::make_unique<QTimer>();
    FTimer->setSingleShot(true);
    FTimer->setInterval(1);
    connect(FTimer.get(), &QTimer::timeout, this, [this] { OpenEdit(); });
    FTimer->start();
    return;
  }
  FTimer.release()->deleteLater();
  OpenEditNow();
}

bool TKemoLibFMXListBox::Checkable(const QListWidgetItem* item) const {
  return item != nullptr && item->data(Qt::CheckStateRole).isValid();
}

void TKemoLibFMXListBox::OpenEditNow() {
  QListWidgetItem* item = currentItem();
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_noEdition || item == nullptr)
    return;
  if (!FEdit)
    FEdit = std::make_unique<TMainEdit>(this);
  FEdit->setFont(font());
  QPalette colours = FEdit->palette();
  colours.setColor(QPalette::Text, item->foreground().color());
  FEdit->setPalette(colours);
  const int offset =
      Checkable(item) ? style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 3 : 0;
  const QRect rect = visualItemRect(item);
  FEdit->setGeometry(rect.x() + offset, rect.y(), rect.width() - offset, rect.height());
  disconnect(FEdit.get(), &QLineEdit::textEdited, this, nullptr);
  FEdit->setText(item->text());
  FEdit->show();
  FEdit->setFocus();
  FEdit->selectAll();
  connect(FEdit.get(), &QLineEdit::textEdited, this, [this] {
    if (OnChangeEdit)
      OnChangeEdit(this);
  });
  connect(FEdit.get(), &QLineEdit::editingFinished, this, [this] {
    if (!FEdit->hasFocus())
      CloseEdit(true);
  });
  setFocusPolicy(Qt::NoFocus);
}

bool TKemoLibFMXListBox::EditorOpen() const {
  return FEdit && FEdit->isVisible();
}

bool TKemoLibFMXListBox::CloseEdit(bool keep) {
  if (!EditorOpen()) {
    setFocusPolicy(FCanFocusOrg);
    return false;
  }
  QListWidgetItem* item = currentItem();
  if (keep && item != nullptr)
    item->setText(FEdit->text());
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition && item != nullptr &&
      FEdit->hasFocus())
    return false;
  FEdit->hide();
  setFocusPolicy(FCanFocusOrg);
  return true;
}

void TKemoLibFMXListBox::Clear() {
  FEdit.reset();
  clear();
}

void TKemoLibFMXListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  FStartMouseDownTime = QDateTime::currentDateTime();
}

void TKemoLibFMXListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (FStartMouseDownTime.msecsTo(QDateTime::currentDateTime()) > kLongPressMs)
    OpenEdit();
}

void TKemoLibFMXListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition && !EditorOpen())
    OpenEdit();
}

TKemoLIBFMXTreeView::TKemoLIBFMXTreeView(QWidget* owner) : QTreeWidget(owner) {
  setHeaderHidden(true);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TKemoLIBFMXTreeView::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (OnDialogKey)
    OnDialogKey(this, key, QChar(static_cast<char16_t>(key)), event->modifiers());
  if (key == 0)
    return;
  if (key == event->key()) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  QKeyEvent changed(event->type(), key, event->modifiers(), event->text());
  QTreeWidget::keyPressEvent(&changed);
}

}  // namespace blankor::core
