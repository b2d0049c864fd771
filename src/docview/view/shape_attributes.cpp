#include "docview/view/shape_attributes.h"

namespace blankor::docview {

void TStroke::SetColor(TAlphaColor value) {
  FColor = value;
  FMainBrush = nullptr;
}

void TStroke::SetKind(TBrushKind value) {
  FKind = value;
  FMainBrush = nullptr;
}

const QBrush& TStroke::Brush() {
  if (!FMainBrush)
    FMainBrush = SharedBrush(FKind, FColor);
  return FMainBrush->Brush();
}

void TFill::SetColor(TAlphaColor value) {
  FColor = value;
  FMainBrush = nullptr;
}

void TFill::SetKind(TBrushKind value) {
  FKind = value;
  FMainBrush = nullptr;
}

const QBrush& TFill::Brush() {
  if (!FMainBrush)
    FMainBrush = SharedBrush(FKind, FColor);
  return FMainBrush->Brush();
}

void TFont_::SetFamily(const QString& value) {
  if (FFamily == value)
    return;
  FFamily = value;
  FMainFont = nullptr;
}

void TFont_::SetSize(float value) {
  if (FSize == value)
    return;
  FSize = value;
  FMainFont = nullptr;
}

void TFont_::SetStyle(TFontStyles value) {
  if (FStyle == value)
    return;
  FStyle = value;
  FMainFont = nullptr;
}

const QFont& TFont_::Font() {
  if (!FMainFont)
    FMainFont = SharedFont(FFamily, FSize, FStyle);
  return FMainFont->Font();
}

}  // namespace blankor::docview
