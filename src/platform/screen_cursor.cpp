/*
 * Keeps one program-wide cursor value and mirrors it onto Qt's stack of override cursors,
 * replacing the top entry rather than stacking another.
 */
#include "platform/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace blankor::platform {
namespace {

TCursor current = crDefault;

Qt::CursorShape ShapeOf(TCursor cursor) {
  switch (cursor) {
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crNo:
      return Qt::ForbiddenCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    // crArrow lands here, as does any identifier without a case.
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

TCursor ScreenCursor() {
  return current;
}

void SetScreenCursor(TCursor cursor) {
  // Without a GUI application there is no screen; the value is still kept.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (cursor == crDefault) {
      // Empties the whole stack, so overrides pushed elsewhere in the program go too.
      while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
    } else if (current == crDefault) {
      QGuiApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
    } else {
      QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(cursor)));
    }
  }
  // Stored last, since the branches above need the previous value: crDefault to crHourGlass pushes
  // an entry, crHourGlass to crNo then changes it.
  current = cursor;
}

}  // namespace blankor::platform
