// The message-box routines every subsystem reports through.
#pragma once

#include <cstdint>

#include <QString>

namespace blankor::core {

// Shows `text` under `caption` with the Windows message-box flags and
// answers the identifier of the pressed button (0 when no box can be shown).
int32_t AppMessageBox(const QString& text, const QString& caption, int32_t flags);
// The caption follows the icon: "Informacja", "Uwaga !", "Błąd !", or none.
int32_t MessageBoxByIcon(const QString& text, int32_t flags);
QString CaptionForIcon(int32_t flags);
// An information box with a single OK under the program's title.
void InfoBox(const QString& text);

}  // namespace blankor::core
