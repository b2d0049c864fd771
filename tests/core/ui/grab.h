// Grabs a widget into a PNG for looking at, when BLANKOR_GRAB_DIR names a folder.
#pragma once

#include <QDir>
#include <QWidget>

namespace blankor::core {

inline void SaveGrab(QWidget& widget, const char* name) {
  const QString folder = qEnvironmentVariable("BLANKOR_GRAB_DIR");
  if (folder.isEmpty())
    return;
  QDir().mkpath(folder);
  widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace blankor::core
