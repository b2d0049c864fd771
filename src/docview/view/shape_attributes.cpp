#include "docview/view/shape_attributes.h"

#include "formdef/drawing/logo_font.h"
#include "platform/exceptions.h"

namespace blankor::docview {
namespace {

// The program's logo face joins the fonts the first time a shape asks for
// it, once per run, so that no font of that name is made before it exists.
void LoadLogoFontFor(const QString& family) {
  static bool held = true;
  if (!held || family.compare(formdef::kLogoFontFaceName, Qt::CaseInsensitive) != 0)
    return;
  held = false;
  try {
    formdef::RegisterLogoFont();
  } catch (const platform::Exception&) {
    // Without its face the text shows in the default one.
  }
}

}  // namespace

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
  if (!FMainFont) {
    LoadLogoFontFor(FFamily);
    FMainFont = SharedFont(FFamily, FSize, FStyle);
  }
  return FMainFont->Font();
}

}  // namespace blankor::docview
