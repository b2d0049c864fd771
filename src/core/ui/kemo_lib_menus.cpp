/*
 * Puts menu clicks off by one timer tick, lets a handler move or replace a pop-up, and gives a
 * menu bar one font and Alt-style keys. The bar filters the events of the whole application: items
 * added to its menus and keys of its window arrive in eventFilter, the first going on to ApplyFont
 * and the second to WindowKey, DialogKey and OpenFirst. FFontSet keeps items untouched until
 * SetFont has been given a font.
 */
#include "core/ui/kemo_lib_menus.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QKeyEvent>

#include "core/app/guarded_connect.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

// Looks through submenus at any depth, so a menu two levels below the bar still counts as the
// bar's own.
bool HoldsMenu(const QList<QAction*>& items, const QMenu* menu) {
  for (const QAction* item : items)
    if (item->menu() != nullptr &&
        (item->menu() == menu || HoldsMenu(item->menu()->actions(), menu)))
      return true;
  return false;
}

}  // namespace

TKemoLIBFMXMenuItem::TKemoLIBFMXMenuItem(const QString& text, QObject* owner)
    : QAction(text, owner) {
  core::GuardedConnect(this, &QAction::triggered, this, [this] { Click(); });
}

// FTimer tells the two calls apart: empty means a fresh click, set means the tick has come. It is
// emptied before OnClick runs, so a click made inside the handler starts a new timer.
void TKemoLIBFMXMenuItem::Click() {
  if (!FTimer) {
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(1);
    core::GuardedConnect(FTimer.get(), &QTimer::timeout, this, [this] {
      FTimer->stop();
      Click();
    });
    FTimer->start();
    return;
  }
  // Freed after the tick has returned, since the tick is running from it.
  FTimer.release()->deleteLater();
  if (OnClick)
    OnClick(this);
}

TKemoLIBFMXPopupMenu::TKemoLIBFMXPopupMenu(QWidget* owner) : QMenu(owner) {}

void TKemoLIBFMXPopupMenu::Popup(float X, float Y) {
  bool handled = false;
  // The handler gets X and Y by reference, so changing them moves the menu; setting handled keeps
  // it from opening here.
  if (OnBeforePopup)
    OnBeforePopup(this, X, Y, handled);
  if (!handled)
    popup(QPoint(qRound(X), qRound(Y)));
}

int TKemoLIBFMXPopupMenu::ItemsCount() const {
  return static_cast<int>(actions().size());
}

TKemoLIBFMXMenuItem* TKemoLIBFMXPopupMenu::GetItems(int index) const {
  if (index < 0 || index >= ItemsCount())
    throw platform::EListError::IndexOutOfBounds(index);
  // Separators and other plain actions count in ItemsCount too, and they fail this cast.
  auto* item = dynamic_cast<TKemoLIBFMXMenuItem*>(actions()[index]);
  if (item == nullptr)
    throw platform::EConvertError(QStringLiteral("Nieprawidłowe rzutowanie typu"));
  return item;
}

TKemoLIBMenuBar::TKemoLIBMenuBar(QWidget* owner) : QMenuBar(owner) {
  FFont = font();
  // Needs the application object to exist already.
  QCoreApplication::instance()->installEventFilter(this);
}

void TKemoLIBMenuBar::SetFont(const QFont* newFont) {
  if (newFont == nullptr)
    return;
  FFont = *newFont;
  FFontSet = true;
  // A burst of changes is applied once, at the next tick.
  if (!FTimer1) {
    FTimer1 = std::make_unique<QTimer>();
    FTimer1->setInterval(1);
    core::GuardedConnect(FTimer1.get(), &QTimer::timeout, this, [this] {
      FTimer1->stop();
      ApplyFontToAll();
    });
  }
  FTimer1->start();
}

bool TKemoLIBMenuBar::DialogKey(int key, Qt::KeyboardModifiers shift) {
  const bool ctrl = shift.testFlag(Qt::ControlModifier);
  if ((key == Qt::Key_Alt || key == Qt::Key_F10) && !ctrl) {
    OpenFirst([](const QAction*) { return true; });
    return true;
  }
  // Ctrl + Alt is turned down, since AltGr arrives that way on Windows and must still type its
  // letter.
  if (!shift.testFlag(Qt::AltModifier) || ctrl || key == Qt::Key_Alt)
    return false;
  if (key < Qt::Key_A || key > Qt::Key_Z || activeAction() != nullptr)
    return false;
  // Key codes A to Z equal the character codes of the capitals, and the match minds case: Alt + P
  // finds "Plik" but not "Kopiuj".
  const QChar capital(key);
  OpenFirst([capital](const QAction* action) { return action->text().contains(capital); });
  return activeAction() != nullptr;
}

// Alt alone counts when it is let go with no other key in between, so that
// Alt + a letter reaches the bar with no item selected yet.
bool TKemoLIBMenuBar::WindowKey(const QKeyEvent& key) {
  if (key.isAutoRepeat())
    return false;
  if (key.type() == QEvent::KeyRelease) {
    const bool altAlone = key.key() == Qt::Key_Alt && FAltPending;
    FAltPending = false;
    return altAlone && DialogKey(Qt::Key_Alt, key.modifiers());
  }
  // Pressing Alt and then P sets the flag and clears it again, so letting go of Alt afterwards
  // does not open the first item.
  FAltPending = key.key() == Qt::Key_Alt;
  if (FAltPending)
    return false;
  return DialogKey(key.key(), key.modifiers());
}

void TKemoLIBMenuBar::OpenFirst(const std::function<bool(const QAction*)>& fits) {
  if (activeAction() != nullptr)
    return;
  for (QAction* action : actions())
    if (action->isVisible() && action->isEnabled() && !action->isSeparator() && fits(action)) {
      setActiveAction(action);
      return;
    }
}

void TKemoLIBMenuBar::actionEvent(QActionEvent* event) {
  QMenuBar::actionEvent(event);
  if (event->type() == QEvent::ActionAdded && FFontSet)
    ApplyFont(event->action());
}

// Menus of the bar report the items added to them later. Keys of the bar's
// window reach it before the focused widget, as dialog keys do.
bool TKemoLIBMenuBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ActionAdded) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (FFontSet && menu != nullptr && HoldsMenu(actions(), menu))
      ApplyFont(static_cast<QActionEvent*>(event)->action());
    return false;
  }
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  // Keys also pass through the native window object, which is no widget; the type test skips that
  // pass.
  if (key && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window() &&
      window() != this)
    return WindowKey(*static_cast<QKeyEvent*>(event));
  return QMenuBar::eventFilter(watched, event);
}

// Goes down into submenus, so a menu added whole gets the font at every level.
void TKemoLIBMenuBar::ApplyFont(QAction* action) {
  action->setFont(FFont);
  if (QMenu* menu = action->menu())
    for (QAction* item : menu->actions())
      ApplyFont(item);
}

void TKemoLIBMenuBar::ApplyFontToAll() {
  for (QAction* action : actions())
    ApplyFont(action);
  adjustSize();
  updateGeometry();
}

}  // namespace blankor::core
