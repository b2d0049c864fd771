/*
 * Resolves the measuring canvas anew at each call, so a later SetCanvas takes effect immediately.
 */
#include "formdef/graphics/paint_params.h"

#include "formdef/drawing/display_list.h"

namespace blankor::formdef {

TGorv2CustomCanvas* TPaintParams::Canvas() const {
  if (FCanvas != nullptr)
    return FCanvas;
  return MetaGraphic != nullptr ? MetaGraphic->Canvas() : nullptr;
}

}  // namespace blankor::formdef
