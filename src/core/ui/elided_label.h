// A one-line label that never widens its window: a text longer than the
// room it has is cut with "…", and the whole text is its tool tip.
#pragma once

#include <QLabel>

namespace blankor::core {

class TElidedLabel : public QLabel {
 public:
  explicit TElidedLabel(QWidget* parent = nullptr);

  // The whole text; shown on one line.
  void SetFullText(const QString& text);
  const QString& FullText() const { return FFullText; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Elide();

  QString FFullText;
};

}  // namespace blankor::core
