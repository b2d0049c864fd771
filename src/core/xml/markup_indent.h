// Lays XML or HTML text out one element per line for reading.
#pragma once

#include <QString>

namespace blankor::core {

// Two spaces per level, CR LF line ends. `expandEmpty` writes "<b/>" as
// "<b></b>"; `joinLines` first turns each CR LF into a space.
QString IndentMarkupText(const QString& text, bool expandEmpty, bool joinLines);

}  // namespace blankor::core
