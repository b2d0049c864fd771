// The help paragraphs of the printer frame, each shown in a balloon over the
// pictures of the options it explains.
#pragma once

#include <cstdint>

#include <QString>

namespace blankor::print {

enum class TFrameHint : uint8_t {
  PageOrder,
  Layers,
  Position,
  Profile,
  Orientation,
  Pages,
  StopPages,
  Size
};

QString FrameHintText(TFrameHint Hint);

}  // namespace blankor::print
