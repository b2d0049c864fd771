// The measuring service the definition model is given to lay out the
// drawing of a sub-field frame; the page view implements it.
#pragma once

#include <cstdint>

#include <QRect>
#include <QString>

#include <blankor/interface.h>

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

}  // namespace blankor::docview
