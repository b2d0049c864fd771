// Our own HTML viewer in place of the outside viewer module: a text browser
// that runs no script, follows no link by itself and loads nothing from
// outside. A resource the page names (a style sheet, say) is asked of the
// window that shows it.
#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QTextBrowser>

namespace blankor::dialogs {

class THTMLView : public QTextBrowser {
 public:
  // The bytes of a named resource, or none when the window has none.
  using TStreamRequest = std::function<std::optional<QByteArray>(const QString& name)>;

  THTMLView(TStreamRequest streamRequest, QWidget* parent);

  void ShowHTML(const QString& text);
  // Only the window's resources, by a relative name.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  TStreamRequest FStreamRequest;
};

// Makes the view of an HTML window; null when there is no viewer. Tests
// replace it to see the windows without one.
using THTMLViewFactory =
    std::function<THTMLView*(THTMLView::TStreamRequest streamRequest, QWidget* parent)>;
THTMLViewFactory& HTMLViewFactory();

}  // namespace blankor::dialogs
