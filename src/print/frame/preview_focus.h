// Gives the keyboard focus back to the preview once the mouse has used a
// check or radio box and whenever a drop-down list closes, so that the
// keys and the wheel go on acting on the pages.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace blankor::print {

class TPreviewFocus : public QObject {
 public:
  TPreviewFocus(QWidget* Preview, QObject* Parent);

  // The check boxes, radio buttons and drop-down lists under Root.
  void Watch(QWidget* Root);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // After the event has done its work: a button that lost the focus
  // before its mouse-up would not be clicked.
  void GiveBackLater();

  QPointer<QWidget> FPreview;
  QSet<const QObject*> FDropDowns;
};

}  // namespace blankor::print
