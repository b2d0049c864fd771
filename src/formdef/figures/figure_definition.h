// Figures and pages of a form design: a figure is a group of graphic
// elements drawn as a unit, a page a figure that is printed, with its print
// margins and rotation; a clone page shows the elements of another page.
#pragma once

#include <array>
#include <cstdint>

#include "formdef/engine/counted_ref.h"
#include "formdef/graphics/graphic_lists.h"
#include "formdef/graphics/graphic_object.h"

namespace blankor::formdef {

class TCorrectPositionElement;

class TGorv2FigureDefinition : public TGorv2BasicGraph {
 public:
  using TGorv2BasicGraph::TGorv2BasicGraph;

  // Also clears each element.
  void Clear() override;
  // Elements stay here; figures nested in the text go to the design's
  // figure list and attributes to its attribute list. The answer is true.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  void SetElements(int32_t Index, TGorv2BasicGraph* Value) override;
  TGorv2BasicGraph* GetElements(int32_t Index) const override;
  bool CheckPaint(const TPaintParams& APaintParams) override;
  // Searches the children of the elements too.
  TGorv2BasicGraph* ElementByID(int32_t AID) const override;
  int32_t ElementCount() const override;
  bool ElementRemove(TGorv2BasicGraph* AElement) override;
  // The copy holds copies of the elements.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  // The union of the elements' rectangles that are not empty.
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  int32_t IndexOfElement(const TGorv2BasicGraph* AElement) const override;
  void MovePosition(TPoint DXY) override;
  // Elements with a position correction are painted as moved and scaled
  // copies; the elements themselves stay as they are.
  void Paint(const TPaintParams& APaintParams) override;
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;

  // The element's position.
  virtual int32_t AddElement(TGorv2BasicGraph* AElement);
  // Adds to AElements the elements under the point and, below each, its
  // children under it (figures searched the same way).
  void GetElementsByPoint(const TPaintParams& APaintParams, TPoint APoint,
                          TGorv2BasicGraphList& AElements, bool ElementsWithIdOnly);

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  void LoadChild(TGorv2XMLParser& XMLParser, TGorv2XMLNode child);
  void CollectByPoint(const TPaintParams& APaintParams, TPoint APoint,
                      TGorv2BasicGraphList& AElements, bool ElementsWithIdOnly, int depth);
  void PaintCorrected(TGorv2BasicGraph& AElement, const TCorrectPositionElement& ACorrection,
                      const TPaintParams& APaintParams);

  TGorv2BasicGraphList FElements;
};

class TGorv2PageDefinition : public TGorv2FigureDefinition {
 public:
  using TGorv2FigureDefinition::TGorv2FigureDefinition;

  // Always a new page; without ACopy it shares the element objects.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // Both are computed once and kept: a page's geometry is fixed once loaded.
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;

  // 0 no clones, a positive number at most that many, negative no limit.
  int32_t CloneMax() const { return FCloneMax; }
  void SetCloneMax(int32_t Value) { FCloneMax = Value; }
  // Left, top, right, bottom in logical units, for one page per sheet and
  // for two pages per sheet.
  const TRect& DefaultPrintMargins() const { return FDefaultPrintMargins; }
  void SetDefaultPrintMargins(const TRect& Value) { FDefaultPrintMargins = Value; }
  const TRect& DefaultPrintMarginsForDualMode() const { return FDefaultPrintMarginsForDualMode; }
  void SetDefaultPrintMarginsForDualMode(const TRect& Value) {
    FDefaultPrintMarginsForDualMode = Value;
  }
  int32_t DefaultPrintRotateAngle() const { return FDefaultPrintRotateAngle; }
  void SetDefaultPrintRotateAngle(int32_t Value) { FDefaultPrintRotateAngle = Value; }
  int32_t DefaultPrintRotateAngleForDualMode() const { return FDefaultPrintRotateAngleForDualMode; }
  void SetDefaultPrintRotateAngleForDualMode(int32_t Value) {
    FDefaultPrintRotateAngleForDualMode = Value;
  }
  // The two corners of the page, given or computed.
  const TPoints& PageRect() const { return FRectBuffer; }
  void SetPageRect(const TPoints& Value) { FRectBuffer = Value; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  int32_t FCloneMax = 0;
  TRect FDefaultPrintMargins;
  TRect FDefaultPrintMarginsForDualMode;
  int32_t FDefaultPrintRotateAngle = 0;
  int32_t FDefaultPrintRotateAngleForDualMode = 0;
  // Full outline, corner outline.
  std::array<TPoints, 2> FPointsBuffer;
  TPoints FRectBuffer;
};

// Answers with its source's elements; its own element list stays empty.
class TGorv2ClonePageDefinition : public TGorv2PageDefinition {
 public:
  using TGorv2PageDefinition::TGorv2PageDefinition;

  // Clears the source page.
  void Clear() override;
  TGorv2BasicGraph* GetElements(int32_t Index) const override;
  TGorv2BasicGraph* ElementByID(int32_t AID) const override;
  int32_t ElementCount() const override;
  // The source's duplicate becomes the new clone's source.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  int32_t AddElement(TGorv2BasicGraph* AElement) override;

  TGorv2PageDefinition* SourcePageDefinition() const { return FSourcePageDefinition.get(); }
  // A clone given as the source stands for its own source.
  void SetSourcePageDefinition(TGorv2PageDefinition* Value);

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  TCountedRef<TGorv2PageDefinition> FSourcePageDefinition;
};

}  // namespace blankor::formdef
