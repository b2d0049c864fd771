/*
 * Shows HTML text in a text browser that leaves links to whoever listens for them and takes
 * resources only from the callback it was built with.
 */
#include "dialogs/html_view.h"

#include <QUrl>

namespace blankor::dialogs {

THTMLView::THTMLView(TStreamRequest streamRequest, QWidget* parent)
    : QTextBrowser(parent), FStreamRequest(std::move(streamRequest)) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
}

void THTMLView::ShowHTML(const QString& text) {
  setHtml(text);
}

QVariant THTMLView::loadResource(int, const QUrl& name) {
  // The base class's own loading, which reads files, is not called here; an empty variant leaves
  // the resource unloaded.
  if (!name.isRelative() || !FStreamRequest)
    return {};
  if (std::optional<QByteArray> bytes = FStreamRequest(name.toString()))
    return *bytes;
  return {};
}

THTMLViewFactory& HTMLViewFactory() {
  static THTMLViewFactory factory = [](THTMLView::TStreamRequest streamRequest, QWidget* parent) {
    return new THTMLView(std::move(streamRequest), parent);
  };
  return factory;
}

}  // namespace blankor::dialogs
