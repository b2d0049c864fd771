// The lines, frames, boxes, curves and pictures of a form page: elements
// whose geometry is one list of points in logical units, each recording its
// attributes and one drawing record when painted.
#pragma once

#include <cstdint>

#include <QByteArray>

#include "formdef/drawing/colors.h"
#include "formdef/engine/engine_types.h"
#include "formdef/graphics/graphic_element.h"

namespace blankor::formdef {

class TGorv2SimpleElement : public TGorv2GraphicElement {
 public:
  using TGorv2GraphicElement::TGorv2GraphicElement;

  // Reports the parameters it does not know and too few points.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // The point key of the class (XY or RECT) replaces the points, read in
  // pairs; an unpaired last value is ignored.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // A text marks the element hidden, the empty text shows it again.
  void SetText(const QString& Value) override;
  // An element with ID 0 is its own duplicate unless a copy is asked for.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  void MovePosition(TPoint DXY) override;
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;

  const TPoints& XY() const { return FXY; }
  void SetXY(const TPoints& Value);
  void AddXY(const TPoints& Value) { SetXY(Value); }

 protected:
  // The key code of the point list, and the fewest points the shape needs.
  static constexpr int32_t kPointsKey = 1;
  virtual qsizetype MinimumPoints() const { return 2; }
  // The key code of a parameter of the element's class; 0 for none.
  int32_t KeyCode(const QString& KeyName) const;
  // Answers GetParamValues for the key with that code.
  bool Answer(int32_t KeyCode, TVariants AValues, bool AIsNull, QString& ASymbol, TVariants& Values,
              bool& IsNull) const;
  void RequireDisplayList(const TPaintParams& APaintParams) const;
  // Asserts a display list; false when the paint check refuses.
  bool BeginPaint(const TPaintParams& APaintParams);

 private:
  TPoints FXY;
};

// A shape whose element bound to a field takes the field's colour.
class TGorv2SimpleGraphElement : public TGorv2SimpleElement {
 public:
  using TGorv2SimpleElement::TGorv2SimpleElement;

  void UpdateTextAndParam(const TPaintParams& APaintParams) override;

  // 0 without a pen or brush. Setting a colour gives the element a private
  // attribute, so the shared one stays as it was.
  TColor PenColor() const;
  void SetPenColor(TColor Value);
  TColor BrushColor() const;
  void SetBrushColor(TColor Value);
};

class TGorv2PolyLine : public TGorv2SimpleGraphElement {
 public:
  using TGorv2SimpleGraphElement::TGorv2SimpleGraphElement;
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  void Paint(const TPaintParams& APaintParams) override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

class TGorv2Polygon : public TGorv2SimpleGraphElement {
 public:
  using TGorv2SimpleGraphElement::TGorv2SimpleGraphElement;
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  void Paint(const TPaintParams& APaintParams) override;

 protected:
  qsizetype MinimumPoints() const override { return 3; }
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

class TGorv2PolyPolygon : public TGorv2SimpleGraphElement {
 public:
  using TGorv2SimpleGraphElement::TGorv2SimpleGraphElement;
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  void Paint(const TPaintParams& APaintParams) override;

  const TIntegerDynArray& PolygonsPointCount() const { return FPolygonsPointCount; }

 protected:
  qsizetype MinimumPoints() const override { return 3; }
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  TIntegerDynArray FPolygonsPointCount;
};

class TGorv2PolyBezier : public TGorv2SimpleGraphElement {
 public:
  using TGorv2SimpleGraphElement::TGorv2SimpleGraphElement;
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  // STYLE: the word FILL, or a member's ordinal (0 is fill).
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  void Paint(const TPaintParams& APaintParams) override;

  TGorv2PolyBezierStyles Style() const { return FStyle; }

 protected:
  qsizetype MinimumPoints() const override { return 4; }
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  TGorv2PolyBezierStyles FStyle;
};

// Two points, the corners, or once rotated five: its closed outline.
class TGorv2RectCustom : public TGorv2SimpleGraphElement {
 public:
  using TGorv2SimpleGraphElement::TGorv2SimpleGraphElement;
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  // The corners widened by the pen's width, so the hit area covers the line.
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
};

class TGorv2Rectangle : public TGorv2RectCustom {
 public:
  using TGorv2RectCustom::TGorv2RectCustom;
  void Paint(const TPaintParams& APaintParams) override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

class TGorv2RoundRect : public TGorv2RectCustom {
 public:
  using TGorv2RectCustom::TGorv2RectCustom;
  // RADIUS: corner width and height; a single value gives both.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  void Paint(const TPaintParams& APaintParams) override;

  TPoint Radius() const { return FRadius; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  TPoint FRadius;
};

class TGorv2Ellipse : public TGorv2RectCustom {
 public:
  using TGorv2RectCustom::TGorv2RectCustom;
  void Paint(const TPaintParams& APaintParams) override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

// An element with an ID that was duplicated without copying paints the
// picture of the element it was duplicated from.
class TGorv2Bitmap : public TGorv2RectCustom {
 public:
  using TGorv2RectCustom::TGorv2RectCustom;
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  // BMP: hexadecimal chunks appended in order, blanks inside ignored.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  void Paint(const TPaintParams& APaintParams) override;

  const QByteArray& BMP() const { return FBMP; }
  int32_t IB() const { return FIB; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  const QByteArray* Picture() const;

  QByteArray FBMP;
  int32_t FIB = 0;
};

void RegisterSimpleElementClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
