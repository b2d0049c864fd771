#include "formdef/drawing/colors.h"

#include <array>

#include <QGuiApplication>
#include <QPalette>

namespace blankor::formdef {
namespace {

struct TSystemColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;

// By system-colour index: the palette entry that plays the same part.
constexpr std::array<TSystemColor, 31> kSystemColors{{
    {kActive, QPalette::Mid},                         // scroll bar
    {kActive, QPalette::Dark},                        // desktop
    {kActive, QPalette::Highlight},                   // active caption
    {QPalette::Inactive, QPalette::Highlight},        // inactive caption
    {kActive, QPalette::Window},                      // menu
    {kActive, QPalette::Base},                        // window
    {kActive, QPalette::Shadow},                      // window frame
    {kActive, QPalette::WindowText},                  // menu text
    {kActive, QPalette::Text},                        // window text
    {kActive, QPalette::HighlightedText},             // caption text
    {kActive, QPalette::Window},                      // active border
    {kActive, QPalette::Window},                      // inactive border
    {kActive, QPalette::Mid},                         // application workspace
    {kActive, QPalette::Highlight},                   // highlight
    {kActive, QPalette::HighlightedText},             // highlighted text
    {kActive, QPalette::Button},                      // button face
    {kActive, QPalette::Dark},                        // button shadow
    {QPalette::Disabled, QPalette::Text},             // grey text
    {kActive, QPalette::ButtonText},                  // button text
    {QPalette::Inactive, QPalette::HighlightedText},  // inactive caption text
    {kActive, QPalette::Light},                       // button highlight
    {kActive, QPalette::Shadow},                      // 3D dark shadow
    {kActive, QPalette::Midlight},                    // 3D light
    {kActive, QPalette::ToolTipText},                 // info text
    {kActive, QPalette::ToolTipBase},                 // info background
    {kActive, QPalette::Window},                      // (unused index)
    {kActive, QPalette::Link},                        // hot light
    {kActive, QPalette::Highlight},                   // gradient active caption
    {QPalette::Inactive, QPalette::Highlight},        // gradient inactive caption
    {kActive, QPalette::Highlight},                   // menu highlight
    {kActive, QPalette::Window},                      // menu bar
}};

}  // namespace

COLORREF ColorToRGB(TColor Color) {
  if (Color >= 0)
    return static_cast<COLORREF>(Color);
  const std::size_t index = static_cast<uint32_t>(Color) & 0xFF;
  if (index >= kSystemColors.size())
    return 0;
  const TSystemColor& system = kSystemColors[index];
  const QColor color = QGuiApplication::palette().color(system.group, system.role);
  return RGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
             static_cast<uint8_t>(color.blue()));
}

}  // namespace blankor::formdef
