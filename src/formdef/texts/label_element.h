// The one-line label of a form page (captions, the imprint line at the foot
// of a page): its font is widened or narrowed until the text fills the box,
// and the advances spread what is left over every character.
#pragma once

#include <cstdint>

#include <QString>

#include "formdef/texts/text_element.h"

namespace blankor::formdef {

class TGorv2LabelElement : public TGorv2TextElement {
 public:
  using TGorv2TextElement::TGorv2TextElement;

  QString Text() const override { return FText; }
  void SetText(const QString& Value) override;
  int32_t Angle() const override { return FAngle; }
  // Stores only: the layout stays until something else clears it.
  void SetAngle(int32_t Value) override { FAngle = Value; }
  TIntegerDynArray GetArrayPitch(int32_t indexLine) const override;
  TPoint GetLinePosition(int32_t indexLine) const override;

 protected:
  int32_t ParamKey(int32_t Index) const override;
  bool LayOut(const TPaintParams& APaintParams, TGorv2CustomCanvas& ACanvas) override;
  void PaintText(TGorv2MetaGraphic& AMetaGraphic) const override;
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  // The print module's footer in place of the imprint line; false when the
  // label has lost its text to it.
  bool PutFooterInPlace(const TPaintParams& APaintParams, TGorv2CustomCanvas& ACanvas,
                        LOGFONTW& ARecord);
  // Moves the right edge by AExtra, at most 135 mm from the left edge, and
  // shifts the box left where it would leave the page being painted.
  void WidenFor(const TPaintParams& APaintParams, int32_t AExtra);

  int32_t FAngle = 0;
  TIntegerDynArray FTabPitch;
  QString FText;
  TPoint PStart;
};

}  // namespace blankor::formdef
