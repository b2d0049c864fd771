// The area of one data field on a page: never drawn on paper; on screen a
// yellow highlight with a dashed frame while the print module's editor marks
// it as under the mouse. The editor also finds fields by hit-testing these
// areas.
#pragma once

#include <cstdint>

#include <QString>

#include "formdef/shapes/simple_elements.h"

namespace blankor::formdef {

class TGorv2FieldRectangle : public TGorv2SimpleElement {
 public:
  using TGorv2SimpleElement::TGorv2SimpleElement;

  // The temporary text the editor stores for an element under the mouse.
  static constexpr QStringView kMouseFrameMark = u"mf";

  // Layers only: the element makes its pen and brush itself.
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  // XY replaces the outline; RECT too, two points becoming the four corners
  // of their rectangle; FIELDSYMBOL names the field.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  // XY and FIELDSYMBOL, the symbol even when empty; RECT never.
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // The copy keeps the field it belongs to.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // The mark, not the hidden state of the other shapes.
  void SetText(const QString& Value) override;
  // With AOnlyRect the outline pushed outward by the pen's width, so that the
  // hit area covers the frame.
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  // Without a visible frame nothing at all; otherwise the outline twice in the
  // mask-pen-not mode, which leaves the brush and pen colours ANDed with the
  // page, so the field's text stays readable under the highlight.
  void Paint(const TPaintParams& APaintParams) override;
  // Gives the element its pen and brush; while the mouse frame shows, a yellow
  // brush and a black dashed pen two device pixels wide.
  bool Transform(const TPaintParams& APaintParams) override;
  // The mark the editor stored for this element, document and panel; none
  // clears it.
  void UpdateTextAndParam(const TPaintParams& APaintParams) override;

  const QString& FieldSymbol() const { return FFieldSymbol; }
  void SetFieldSymbol(const QString& Value) { FFieldSymbol = Value; }
  bool VisibleCalcFrame() const { return false; }
  bool VisibleDataRequiredFrame() const { return false; }
  bool VisibleMouseFrame() const { return FText == kMouseFrameMark; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  bool AnyFrameVisible() const;
  // The element's attribute of class T, made and added when it has none.
  template <class T>
  T& OwnAttribute();

  QString FFieldSymbol;
  QString FText;
};

void RegisterFieldRectangleClass(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
