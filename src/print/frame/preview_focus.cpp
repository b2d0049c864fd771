/*
 * Filters the events of the widgets found by Watch and hands the focus to the preview once the
 * event has run its course.
 */
#include "print/frame/preview_focus.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QRadioButton>
#include <QTimer>

#include "core/app/guarded_connect.h"

namespace blankor::print {

TPreviewFocus::TPreviewFocus(QWidget* Preview, QObject* Parent)
    : QObject(Parent), FPreview(Preview) {}

// Finds the widgets that exist at the time of the call; boxes added later are not watched.
void TPreviewFocus::Watch(QWidget* Root) {
  for (QCheckBox* box : Root->findChildren<QCheckBox*>())
    box->installEventFilter(this);
  for (QRadioButton* radio : Root->findChildren<QRadioButton*>())
    radio->installEventFilter(this);
  // The list's drop-down is the window around its view.
  for (QComboBox* list : Root->findChildren<QComboBox*>()) {
    QWidget* dropDown = list->view()->window();
    FDropDowns.insert(dropDown);
    dropDown->installEventFilter(this);
  }
}

bool TPreviewFocus::eventFilter(QObject* Watched, QEvent* Event) {
  // FDropDowns tells the two cases apart: a release inside an open list does not count, its hiding
  // does.
  const bool usedBox = Event->type() == QEvent::MouseButtonRelease && !FDropDowns.contains(Watched);
  const bool closed = Event->type() == QEvent::Hide && FDropDowns.contains(Watched);
  if (usedBox || closed)
    GiveBackLater();
  return QObject::eventFilter(Watched, Event);
}

void TPreviewFocus::GiveBackLater() {
  core::GuardedSingleShot(0, this, [this] {
    // The preview may be gone by the time the timer fires; QPointer is null then.
    if (FPreview != nullptr)
      FPreview->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace blankor::print
