// The pop-up menu that may move or cancel its pop-up, the menu item that runs
// its click once the menu has closed, and the menu bar with one font for all
// its items and keyboard access through Alt, F10 and Alt + a capital.
#pragma once

#include <functional>
#include <memory>

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

class QKeyEvent;

namespace blankor::core {

class TKemoLIBFMXMenuItem : public QAction {
 public:
  explicit TKemoLIBFMXMenuItem(const QString& text, QObject* owner = nullptr);

  // The first call only starts a one-tick timer; its tick calls Click again,
  // which runs OnClick.
  void Click();

  std::function<void(TKemoLIBFMXMenuItem* sender)> OnClick;

 private:
  std::unique_ptr<QTimer> FTimer;
};

class TKemoLIBFMXPopupMenu : public QMenu {
 public:
  using TBeforePopupEvent =
      std::function<void(TKemoLIBFMXPopupMenu* sender, float& X, float& Y, bool& handled)>;

  explicit TKemoLIBFMXPopupMenu(QWidget* owner = nullptr);

  // X and Y are screen coordinates.
  void Popup(float X, float Y);
  int ItemsCount() const;
  // Raises EListError outside the items and EConvertError for an entry
  // that is not a menu item.
  TKemoLIBFMXMenuItem* GetItems(int index) const;

  TBeforePopupEvent OnBeforePopup;
};

// Registered with Qt's meta types at start-up (StartCoreControls), so that
// a window built from a description can make it by its class name.
class TKemoLIBMenuBar : public QMenuBar {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit TKemoLIBMenuBar(QWidget* owner = nullptr);

  QFont Font() const { return FFont; }
  void SetFont(const QFont* font);

  // The bar's keys, asked before the window handles them; true when consumed.
  bool DialogKey(int key, Qt::KeyboardModifiers shift);

 protected:
  void actionEvent(QActionEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyFont(QAction* action);
  void ApplyFontToAll();
  bool WindowKey(const QKeyEvent& key);
  void OpenFirst(const std::function<bool(const QAction*)>& fits);

  QFont FFont;
  bool FFontSet = false;
  bool FAltPending = false;
  std::unique_ptr<QTimer> FTimer1;
};

}  // namespace blankor::core
