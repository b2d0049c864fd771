/*
 * Shows message boxes through the platform call, working out the caption from the icon bits of the
 * same flags where the caller gives none.
 */
#include "core/app/message_boxes.h"

#include <QGuiApplication>

#include "platform/message_box.h"

namespace blankor::core {

int32_t AppMessageBox(const QString& text, const QString& caption, int32_t flags) {
  return platform::ShowMessageBox(text, caption, flags);
}

QString CaptionForIcon(int32_t flags) {
  // Bit tests in this order: the warning icon (0x30) carries the question bit.
  if ((flags & 0x40) != 0)
    return QStringLiteral("Informacja");
  if ((flags & 0x20) != 0)
    return QStringLiteral("Uwaga !");
  // 0x30 has this bit too, so testing it earlier would caption a warning as an error.
  if ((flags & 0x10) != 0)
    return QStringLiteral("Błąd !");
  return {};
}

int32_t MessageBoxByIcon(const QString& text, int32_t flags) {
  return AppMessageBox(text, CaptionForIcon(flags), flags);
}

void InfoBox(const QString& text) {
  AppMessageBox(text, QGuiApplication::applicationDisplayName(), platform::MB_ICONINFORMATION);
}

}  // namespace blankor::core
