// A tab of the viewer window: the pages viewer it shows.
#pragma once

#include <QString>

namespace blankor::docview {
class TFMPagesViewer;
}

namespace blankor::shell {

class TMainTabItem {
 public:
  TMainTabItem(QString text, docview::TFMPagesViewer* pagesViewer)
      : FText(std::move(text)), FPagesViewer(pagesViewer) {}

  const QString& Text() const { return FText; }
  void SetText(const QString& Value) { FText = Value; }
  docview::TFMPagesViewer* PagesViewer() const { return FPagesViewer; }
  void SetPagesViewer(docview::TFMPagesViewer* Value) { FPagesViewer = Value; }

 private:
  QString FText;
  // Not owned.
  docview::TFMPagesViewer* FPagesViewer;
};

}  // namespace blankor::shell
