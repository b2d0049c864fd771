// An engine canvas for measuring and recording outside a paint event, at
// the resolution of the widget it stands for, so that what it records
// replays on that widget unchanged.
#pragma once

#include <QImage>
#include <QPainter>

#include "formdef/drawing/canvas.h"

class QPaintDevice;

namespace blankor::print {

class TPanelCanvas {
 public:
  explicit TPanelCanvas(const QPaintDevice* AFor);
  TPanelCanvas(const TPanelCanvas&) = delete;
  TPanelCanvas& operator=(const TPanelCanvas&) = delete;

  formdef::TGorv2CustomCanvas& Canvas() { return FCanvas; }

 private:
  QImage FImage;
  QPainter FPainter;
  formdef::TGorv2CustomCanvas FCanvas;
};

}  // namespace blankor::print
