// The program's style: the platform's own, with the arrows of the menu and
// tool bars read only when one is first drawn.
#pragma once

#include <QProxyStyle>

namespace blankor::shell {

// Every menu bar and tool bar makes its extension button, with its arrow,
// when it is made. The first icon that Qt reads from a file makes it load
// every image format plugin of the system, so the first window would wait
// for them for an arrow shown only when the bar is too narrow. Here the
// arrows are read at their first use; every other part of the style is the
// base style's.
class TDeferredBarIconsStyle : public QProxyStyle {
 public:
  // Without a base, the application's default style.
  explicit TDeferredBarIconsStyle(QStyle* base = nullptr);

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace blankor::shell
