// The measuring service the definition model is given to lay out the
// drawing of a sub-field frame.
#pragma once

#include <cstdint>

#include <QFont>
#include <QRect>
#include <QString>

#include "core/objects/interfaced_object.h"

namespace blankor::docview {

class IGorv5TempCanvas : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{5D0A2C61-7E4B-4F3A-B1C8-2A9E4D6F7B21}");

  virtual QRect GetTextRect(const QString& Text) = 0;
  virtual void SetFontHeight(int32_t AFontHeight) = 0;
  virtual void SetFontName(const QString& AFontName) = 0;

 protected:
  ~IGorv5TempCanvas() = default;
};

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
