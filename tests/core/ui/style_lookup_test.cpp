#include "core/ui/style_lookup.h"

#include <gtest/gtest.h>

#include "core/ui/control_size_grip.h"
#include "core/ui/speed_button.h"

namespace blankor::core {
namespace {

// A style sheet rule selects a control by its style lookup and may set its
// properties, as a style of the original's style book did.
TEST(StyleLookup, RulesOfTheControlsLookupNamesReachThem) {
  QWidget window;
  window.setStyleSheet(QStringLiteral(
      "*[StyleLookup=\"SizeGripstyle\"] { qproperty-MinWidth: 10; }"
      "*[StyleLookup=\"SpeedButton\"] { qproperty-toolTip: \"Zamknij okno błędów\"; }"));
  auto* grip = new TControlSizeGrip(&window);
  auto* button = new TFMXSpeedButton(&window);
  window.ensurePolished();
  grip->ensurePolished();
  button->ensurePolished();
  EXPECT_EQ(StyleLookup(*grip), QStringLiteral("SizeGripstyle"));
  EXPECT_EQ(grip->MinWidth(), 10);
  EXPECT_EQ(grip->MinHeight(), 0);
  EXPECT_EQ(StyleLookup(*button), QStringLiteral("SpeedButton"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Zamknij okno błędów"));

  SetStyleLookup(*grip, QStringLiteral("InnyUchwyt"));
  grip->SetMinWidth(4);
  SetStyleLookup(*grip, QStringLiteral("SizeGripstyle"));
  EXPECT_EQ(grip->MinWidth(), 10) << "a new name applies at once to a polished control";
}

}  // namespace
}  // namespace blankor::core
