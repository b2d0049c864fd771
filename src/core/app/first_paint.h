// Work that a window's first look must not wait for: it runs once the
// window has been painted and that paint has reached the screen.
#pragma once

#include <functional>

class QWidget;

namespace blankor::core {

// Runs `action` in the turn of the message loop after the first paint of
// `window`, the actions in the order they were given; after a hide that
// comes before any paint, likewise. Given once that has happened, it runs
// in the next turn. Nothing runs once the window is gone.
void AfterFirstPaint(QWidget& window, std::function<void()> action);

}  // namespace blankor::core
