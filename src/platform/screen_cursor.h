// The cursor shown over every window of the program, named by the cursor
// identifiers of the original (crDefault, crHourGlass, ...).
#pragma once

#include <cstdint>

namespace blankor::platform {

using TCursor = int16_t;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHandPoint = -21;

TCursor ScreenCursor();
// crDefault lets each window show its own cursor again.
void SetScreenCursor(TCursor cursor);

}  // namespace blankor::platform
