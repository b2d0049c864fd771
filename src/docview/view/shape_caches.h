// The platform brushes and fonts that the shapes of every page share. Each
// cache is a sorted list that holds no references: an entry lives while a
// stroke, fill or font holds it and leaves its cache when it goes.
#pragma once

#include <cstdint>

#include <QBrush>
#include <QFont>
#include <QString>

#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"

namespace blankor::docview {

// #AARRGGBB.
using TAlphaColor = uint32_t;

enum class TBrushKind : uint8_t { bkNone, bkSolid };

// Bold, italic, underline, strike-out as bits 0 to 3.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

class IMainBrush : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{6B1E6C02-3F7A-4C55-9C3B-2E51A0D7A101}");
  virtual const QBrush& Brush() = 0;

 protected:
  ~IMainBrush() = default;
};

class IMainFont : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{6B1E6C02-3F7A-4C55-9C3B-2E51A0D7A102}");
  virtual const QFont& Font() = 0;

 protected:
  ~IMainFont() = default;
};

class TMainBrush : public core::Implements<core::TKemoLibInterfacedObject, IMainBrush> {
 public:
  TMainBrush(TBrushKind AKind, TAlphaColor AColor) : FColor(AColor), FKind(AKind) {}
  ~TMainBrush() override;

  const QBrush& Brush() override;
  TAlphaColor Color() const { return FColor; }
  TBrushKind Kind() const { return FKind; }

 private:
  QBrush FBrush;
  bool FBrushMade = false;
  TAlphaColor FColor;
  TBrushKind FKind;
};

class TMainFont : public core::Implements<core::TKemoLibInterfacedObject, IMainFont> {
 public:
  TMainFont(const QString& AFamily, float ASize, TFontStyles AStyle)
      : FFamily(AFamily), FSize(ASize), FStyle(AStyle) {}
  ~TMainFont() override;

  // Sized kFontScale times the page size (see text_metrics.h).
  const QFont& Font() override;
  const QString& Family() const { return FFamily; }
  float Size() const { return FSize; }
  TFontStyles Style() const { return FStyle; }

 private:
  QString FFamily;
  QFont FFont;
  bool FFontMade = false;
  float FSize;
  TFontStyles FStyle;
};

// The cached entry equal to (kind, colour), made and entered when missing.
IntfPtr<IMainBrush> SharedBrush(TBrushKind AKind, TAlphaColor AColor);
IntfPtr<IMainFont> SharedFont(const QString& AFamily, float ASize, TFontStyles AStyle);
int32_t BrushCacheCount();
int32_t FontCacheCount();

// The platform colour of an ARGB value.
inline QColor ToQColor(TAlphaColor color) {
  return QColor::fromRgba(color);
}

}  // namespace blankor::docview
