// The measuring canvas the page view gives the definition model.
#pragma once

#include <cstdint>

#include <QFont>
#include <QRect>
#include <QString>

#include "core/objects/interfaced_object.h"
#include "docview/model/measuring_canvas.h"

namespace blankor::docview {

// Null font: no canvas, every text measures empty.
class TTempCanvas : public core::Implements<core::TKemoLibInterfacedObject, IGorv5TempCanvas> {
 public:
  explicit TTempCanvas(QFont* ACanvas) : FCanvas(ACanvas) {}

  // In (0, 0, 1000, 1000) from the top-left, without wrap; each edge
  // rounded to the nearest whole unit, halves to even.
  QRect GetTextRect(const QString& Text) override;
  void SetFontHeight(int32_t AFontHeight) override;
  void SetFontName(const QString& AFontName) override;

 private:
  QFont* FCanvas;
};

}  // namespace blankor::docview
