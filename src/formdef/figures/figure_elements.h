// The elements that give figures and pages their form in the text and reuse
// figures on a page: the figure and page definitions of the vocabulary, the
// repeat that paints elements or figures at a list of offsets, and the draw
// element that places one figure or element into a rectangle, scaled and
// turned, shown only for chosen texts of its field.
#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "formdef/engine/counted_ref.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/graphics/text_filter.h"
#include "formdef/shapes/simple_elements.h"

namespace blankor::formdef {

class TGorv2FigureDef : public TGorv2FigureDefinition {
 public:
  using TGorv2FigureDefinition::TGorv2FigureDefinition;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

class TGorv2PageDef : public TGorv2PageDefinition {
 public:
  using TGorv2PageDefinition::TGorv2PageDefinition;
  ~TGorv2PageDef() override;

  // MARGINS and MARGINSDUALMODE take as many of left, top, right, bottom as
  // are given; RECT replaces the page rectangle.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // Takes the margins and the angles along.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // Both make the page the current page.
  void Paint(const TPaintParams& APaintParams) override;
  bool Transform(const TPaintParams& APaintParams) override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

// The page being painted or transformed; none once it is destroyed.
TGorv2PageDef* CurrentPage();

// Shown for the texts of its visible filter (letter case ignored), or always
// without one.
class TVisibleFilter : public TTextFilter {
 public:
  // Whether the text hides the element.
  bool Hides(const QString& text) const { return HasEntries() && !Contains(text); }
};

class TGorv2Repeat : public TGorv2GraphicElement {
 public:
  using TGorv2GraphicElement::TGorv2GraphicElement;

  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // Refuses every attribute.
  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TIntegerDynArray GetIDUsedFigures() const override;
  void Clear() override;
  TGorv2BasicGraph* GetElements(int32_t Index) const override;
  void SetText(const QString& Value) override;
  TGorv2BasicGraph* ElementByID(int32_t AID) const override;
  // The number of IDs, found or not.
  int32_t ElementCount() const override;
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  // Moves the offsets; the repeated elements keep their places.
  void MovePosition(TPoint DXY) override;
  bool PtIn(const TPaintParams& APaintParams, TPoint APoint) override;
  void Paint(const TPaintParams& APaintParams) override;
  // Both work on private duplicates of the repeated elements.
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;
  bool Transform(const TPaintParams& APaintParams) override;

  // Lets go of the repeated figures, which may hold this repeat themselves.
  void ReleaseResolved() { FDrawElements.Clear(); }

  const QString& FilterName() const { return FFilterName; }
  void SetFilterName(const QString& Value) { FFilterName = Value; }
  QString VisibleFilter() const { return FVisibleFilters.CommaText(); }
  void SetVisibleFilter(const QString& Value) { FVisibleFilters.SetCommaText(Value); }
  const TIntegerDynArray& DrawElementsID() const { return FDrawElementsID; }
  const TPoints& Offsets() const { return FXY; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  void Resolve(bool ADuplicates) const;
  bool IsHidden() const { return State().testFlag(TGorv2BasicGraphState::bgs_hide); }

  mutable TGorv2BasicGraphList FDrawElements;
  TIntegerDynArray FDrawElementsID;
  mutable bool FDupElem = false;
  mutable bool FResolving = false;
  QString FFilterName;
  TVisibleFilter FVisibleFilters;
  TPoints FXY;
};

class TGorv2Draw : public TGorv2SimpleGraphElement {
 public:
  using TGorv2SimpleGraphElement::TGorv2SimpleGraphElement;

  bool AddAttribute(TGorv2GraphicAttribute* AAttribute) override;
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TIntegerDynArray GetIDUsedFigures() const override;
  void SetText(const QString& Value) override;
  // A new element that places its own copy.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // The target rectangle's corners, turned about the first one.
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  void Paint(const TPaintParams& APaintParams) override;
  // Places a copy of the element scaled into the target rectangle, once.
  bool Transform(const TPaintParams& APaintParams) override;
  // The field's text chooses whether the element shows; its colour becomes
  // that of the placed element's shapes.
  void UpdateTextAndParam(const TPaintParams& APaintParams) override;

  void ReleaseResolved();

  int32_t Angle() const { return FAngle; }
  int32_t ElementID() const { return FElementID; }
  TGorv2BasicGraph* PlacedCopy() const { return FDupElement.get(); }
  const QString& FilterName() const { return FFilterName; }
  void SetFilterName(const QString& Value) { FFilterName = Value; }
  QString VisibleFilter() const { return FVisibleFilters.CommaText(); }
  void SetVisibleFilter(const QString& Value);

 protected:
  static constexpr int32_t kRectKey = 2;
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  void Resolve();
  void Recolor(TColor color);
  TRect TargetRect() const;
  bool IsHidden() const { return State().testFlag(TGorv2BasicGraphState::bgs_hide); }

  int32_t FAngle = 0;
  TCountedRef<TGorv2BasicGraph> FDupElement;
  TCountedRef<TGorv2BasicGraph> FElement;
  int32_t FElementID = 0;
  QString FFilterName;
  // The field's last text, which the visible filter is applied to.
  QString FText;
  TVisibleFilter FVisibleFilters;
};

void RegisterFigureElementClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
