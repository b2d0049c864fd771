#include "shell/start/deferred_bar_icons.h"

#include <optional>

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace blankor::shell {
namespace {

bool IsBarExtensionArrow(QStyle::StandardPixmap which) {
  return which == QStyle::SP_ToolBarHorizontalExtensionButton ||
         which == QStyle::SP_ToolBarVerticalExtensionButton;
}

// Asks the style for the real icon the first time anything about it is
// wanted, then answers with it. The option is kept as it was asked with,
// without the object it came from, which may be gone by then.
class TDeferredStandardIcon : public QIconEngine {
 public:
  TDeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which,
                        const QStyleOption* option, const QWidget* widget)
      : FStyle(style), FWidget(widget), FWhich(which) {
    if (option != nullptr) {
      FOption = *option;
      FOption->styleObject = nullptr;
    }
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Real().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real().availableSizes(mode, state);
  }
  // The styles' arrows are never empty: asking would read them.
  bool isNull() override { return FStyle.isNull() && FReal.isNull(); }
  QString key() const override { return QStringLiteral("TDeferredStandardIcon"); }
  QIconEngine* clone() const override { return new TDeferredStandardIcon(*this); }

 private:
  const QIcon& Real() {
    if (FReal.isNull() && FStyle)
      FReal = FStyle->standardIcon(FWhich, FOption ? &*FOption : nullptr, FWidget);
    return FReal;
  }

  QPointer<const QStyle> FStyle;
  QPointer<const QWidget> FWidget;
  QStyle::StandardPixmap FWhich;
  std::optional<QStyleOption> FOption;
  QIcon FReal;
};

}  // namespace

TDeferredBarIconsStyle::TDeferredBarIconsStyle(QStyle* base) : QProxyStyle(base) {}

QIcon TDeferredBarIconsStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                           const QWidget* widget) const {
  if (IsBarExtensionArrow(standardIcon))
    return QIcon(new TDeferredStandardIcon(baseStyle(), standardIcon, option, widget));
  return QProxyStyle::standardIcon(standardIcon, option, widget);
}

}  // namespace blankor::shell
