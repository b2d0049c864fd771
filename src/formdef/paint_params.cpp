/*
 * Falls back to the canvas of MetaGraphic while FCanvas is null, else gives null.
 */
#include "formdef/paint_params.h"

#include "formdef/display_list.h"

namespace blankor::formdef {

TGorv2CustomCanvas* TPaintParams::Canvas() const {
  if (FCanvas != nullptr)
    return FCanvas;
  return MetaGraphic != nullptr ? MetaGraphic->Canvas() : nullptr;
}

}  // namespace blankor::formdef
