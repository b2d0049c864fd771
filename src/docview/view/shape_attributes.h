// The outline, fill and font of a shape; each fetches its platform brush or
// font from the shared caches on first use and drops it when changed.
#pragma once

#include <cstdint>

#include <QString>

#include "docview/view/shape_caches.h"

namespace blankor::docview {

enum class TStrokeCap : uint8_t { scFlat, scRound };
enum class TStrokeJoin : uint8_t { sjMiter, sjRound, sjBevel };
// TShapeCanvas::SetStrokeShape uses these values as indexes into its table of Qt pen styles, so
// their order and the table's must change together.
enum class TStrokeDash : uint8_t { sdSolid, sdDash, sdDot, sdDashDot, sdDashDotDot };

// Only the colour and the kind pick the shared brush, since SharedBrush takes just those two. That
// is why the setters for cap, dash, join and thickness merely store their value, while a new
// colour or kind also concerns FMainBrush.
class TStroke {
 public:
  TStrokeCap Cap() const { return FCap; }
  TAlphaColor Color() const { return FColor; }
  TStrokeDash Dash() const { return FDash; }
  TStrokeJoin Join() const { return FJoin; }
  TBrushKind Kind() const { return FKind; }
  float Thickness() const { return FThickness; }
  void SetCap(TStrokeCap value) { FCap = value; }
  void SetColor(TAlphaColor value);
  void SetDash(TStrokeDash value) { FDash = value; }
  void SetJoin(TStrokeJoin value) { FJoin = value; }
  void SetKind(TBrushKind value);
  void SetThickness(float value) { FThickness = value; }
  const QBrush& Brush();

 private:
  TStrokeCap FCap = TStrokeCap::scFlat;
  TAlphaColor FColor = 0xFF000000;
  TStrokeDash FDash = TStrokeDash::sdSolid;
  TStrokeJoin FJoin = TStrokeJoin::sjMiter;
  TBrushKind FKind = TBrushKind::bkSolid;
  // Holding this reference keeps the brush in the shared cache; when the last holder lets go, the
  // entry is destroyed and takes itself out of the list.
  IntfPtr<IMainBrush> FMainBrush;
  float FThickness = 1;
};

class TFill {
 public:
  TAlphaColor Color() const { return FColor; }
  TBrushKind Kind() const { return FKind; }
  void SetColor(TAlphaColor value);
  void SetKind(TBrushKind value);
  const QBrush& Brush();

 private:
  // Opaque black: the top byte is the alpha.
  TAlphaColor FColor = 0xFF000000;
  TBrushKind FKind = TBrushKind::bkSolid;
  IntfPtr<IMainBrush> FMainBrush;
};

class TFont_ {
 public:
  const QString& Family() const { return FFamily; }
  float Size() const { return FSize; }
  TFontStyles Style() const { return FStyle; }
  void SetFamily(const QString& value);
  void SetSize(float value);
  void SetStyle(TFontStyles value);
  const QFont& Font();

 private:
  QString FFamily = QStringLiteral("Arial");
  IntfPtr<IMainFont> FMainFont;
  // In page units, which PageFont multiplies by kFontScale: 10 becomes a Qt font of 160 pixels.
  float FSize = 10;
  TFontStyles FStyle = 0;
};

}  // namespace blankor::docview
