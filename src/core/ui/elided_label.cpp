/*
 * Keeps the whole text apart from the shown one and cuts it anew whenever the text, the size or
 * the font changes.
 */
#include "core/ui/elided_label.h"

#include <algorithm>

#include <QResizeEvent>

#include "core/text/text_utils.h"

namespace blankor::core {
namespace {

// The width a label asks for at most: beyond it the text is cut.
constexpr int kMostAskedWidth = 400;

}  // namespace

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {
  // Plain text keeps markup characters literal, so a cut cannot fall inside a tag.
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void TElidedLabel::SetFullText(const QString& text) {
  FFullText = OnOneLine(text);
  Elide();
  updateGeometry();
}

QSize TElidedLabel::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

QSize TElidedLabel::sizeHint() const {
  // Measured on the whole text: the shown one may already be cut and would ask for too little
  // room.
  const int wanted = fontMetrics().horizontalAdvance(FFullText) + 2 * margin() + 2 * frameWidth();
  return {std::min(wanted, kMostAskedWidth), QLabel::sizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void TElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange)
    Elide();
}

void TElidedLabel::Elide() {
  const QString shown = fontMetrics().elidedText(FFullText, Qt::ElideRight, contentsRect().width());
  setText(shown);
  // A text that fits needs no tool tip, and an empty one removes the tip of an earlier cut.
  setToolTip(shown == FFullText ? QString() : FFullText);
}

}  // namespace blankor::core
