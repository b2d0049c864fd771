// A widget that shows one page of one filled-in document: the page painter
// records the page once as a display list and replays it at the panel's
// scale and angle. It fits the scale to its size or sizes itself to the
// page, converts between device pixels and the page's logical units (0.01
// mm), finds the elements and fields under a point and where a field's
// editor belongs, and repaints only changed elements.
#pragma once

#include <cstdint>
#include <memory>

#include <QPointer>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "formdef/drawing/geometry.h"
#include "formdef/graphics/graphic_lists.h"
#include "print/objects/engine_components.h"

namespace blankor::formdef {
class TGorv2CustomCanvas;
class TGorv2DataFieldsDefinitions;
class TGorv2FigureDefinition;
class TGorv2FieldDefinition;
class TGorv2FormulDefinition;
class TGorv2PageDefinition;
class TGorv2PagePainter;
class TGorv2Scaler;
}  // namespace blankor::formdef

namespace blankor::print {

class TGorv2VCLCustomPagePanel : public QWidget {
 public:
  explicit TGorv2VCLCustomPagePanel(QWidget* AOwner = nullptr);
  ~TGorv2VCLCustomPagePanel() override;

  bool AdjustHorz() const { return FAdjustHorz; }
  void SetAdjustHorz(bool Value);
  bool AdjustVert() const { return FAdjustVert; }
  void SetAdjustVert(bool Value);
  bool AdjustProp() const { return FAdjustProp; }
  void SetAdjustProp(bool Value);
  // Sizing to the page is AdjustPanelSize's alone; off by default.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  // The bevels and border between the widget's edge and its client area.
  int FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(int Value);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& Value);

  formdef::TPoint DXY() const { return FDXY; }
  const QString& FieldsCorrectID() const { return FFieldsCorrectID; }
  void SetFieldsCorrectID(const QString& Value);
  const QString& FormulDataID() const { return FFormulDataID; }
  void SetFormulDataID(const QString& Value) { FFormulDataID = Value; }
  const QString& FormulDefSymbol() const { return FFormulDefName; }
  void SetFormulDefSymbol(const QString& Value);
  const QString& FormulDefVersion() const { return FFormulDefVersion; }
  void SetFormulDefVersion(const QString& Value) { FFormulDefVersion = Value; }
  int MarginX() const { return FMarginX; }
  void SetMarginX(int Value) { FMarginX = Value; }
  int MarginY() const { return FMarginY; }
  void SetMarginY(int Value) { FMarginY = Value; }
  bool NoPaintTransformOnly() const { return FNoPaintTransformOnly; }
  void SetNoPaintTransformOnly(bool Value) { FNoPaintTransformOnly = Value; }
  virtual int32_t PageDefID() const { return FPageDefID; }
  void SetPageDefID(int32_t Value);
  int32_t PageNum() const { return FPageNum; }
  void SetPageNum(int32_t Value);
  int32_t RotateAngle() const { return FRotateAngle; }
  // Takes effect at the next UpdatePagePainter.
  void SetRotateAngle(int32_t Value) { FRotateAngle = Value; }
  double ScaleX() const { return FScaleX; }
  virtual void SetScaleX(double Value);
  double ScaleY() const { return FScaleY; }
  virtual void SetScaleY(double Value);
  virtual QString Text() const { return {}; }
  virtual void SetText(const QString&) {}
  bool ToPrinter() const { return FToPrinter; }
  void SetToPrinter(bool Value) { FToPrinter = Value; }
  TGorv2VCLFormuls* VCLFormuls() const { return FVCLFormuls.data(); }
  void SetVCLFormuls(TGorv2VCLFormuls* Value);
  const QString& VisibleLayersSymbols() const { return FVisibleLayersSymbols; }
  void SetVisibleLayersSymbols(const QString& Value) { FVisibleLayersSymbols = Value; }

  virtual formdef::TGorv2FormulDefinition* FormulDef() const;
  virtual formdef::TGorv2FormulDesign* GraphicsDefs() const;
  formdef::TGorv2DataFieldsDefinitions* DataFieldsDefinitions() const;
  virtual formdef::TGorv2PageDefinition* PageDefinition();
  formdef::TGorv2PageDefinition* PageDefById(int32_t APageID) const;
  formdef::TGorv2PagePainter* PagePainter() const;
  TGorv2VCLPagePainter* PagePainterVCL() const { return FPagePainterVCL; }
  virtual void UpdatePagePainter();

  virtual void AdjustPage();
  // True when it changed the bounds.
  virtual bool AdjustPanelSize();
  // Device rectangle of the page at that scale; empty without a painter.
  formdef::TRect GetRect(formdef::TScaleXY AScale);
  // Origin (0,0): the page, twice the margins and the frame.
  formdef::TRect GetWindowRect(formdef::TScaleXY AScale);
  formdef::TSize SizeOrgLog();
  formdef::TSize SizeOrg();
  // Neither applies the rotation.
  formdef::TPoint DPToLP(formdef::TPoint APoint);
  formdef::TRect DPToLP(const formdef::TRect& ARect);
  formdef::TPoint LPToDP(formdef::TPoint APoint);
  formdef::TPoints LPToDP(const formdef::TPoints& APoints);
  formdef::TRect LPToDP(const formdef::TRect& ARect);
  formdef::TPoint CalcCursorPos() const;

  void GetElementsByPoint(formdef::TPoint APoint, formdef::TGorv2BasicGraphList& AElements,
                          bool ElementsWithIdOnly);
  // Hidden fields are left out.
  void GetFieldsByPoint(formdef::TPoint APoint, QList<formdef::TGorv2FieldDefinition*>& AFields);
  bool FindEditorRect(formdef::TGorv2FieldDefinition* AField, formdef::TRect& ARect,
                      bool& AFieldRectExists);
  bool FindPointsForDataField(formdef::TGorv2FieldDefinition* AField, formdef::TPoints& APoints,
                              bool AOnlyFieldRect, bool& AFieldRectExists);
  // Temporary field rectangles, never saved, for the fields without one.
  virtual void AppendFieldsRectangle();
  // Appends "symbol=caption" per layer of the page not listed yet.
  void GetLayers(QStringList* ALayers);
  // Repaints those elements only; with ATransform their geometry is made
  // again.
  void RepaintElements(const formdef::TGorv2BasicGraphList& AElements, bool ATransform);
  void RepaintElements(const QList<int32_t>& AElementIDs, bool ATransform);
  void UpdateScaler();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The widget's rectangle less the frame.
  formdef::TRect ClientRect() const;
  formdef::TGorv2Scaler& Scaler();
  // After the panel painted the page, on the same painter.
  virtual void PaintOver(QPainter&) {}
  void DropPagePainter();

 private:
  void PaintPage(QPainter& APainter, const QRegion& ARegion);
  // The painter's outline points of the field's elements on this page, in
  // the field's order; a field rectangle's stops the walk when asked.
  template <class Visit>
  void ForEachFieldElement(formdef::TGorv2FieldDefinition& AField, Visit visit);

  int DisableAdjustPage = 0;
  bool FAdjustHorz = false;
  bool FAdjustProp = true;
  bool FAdjustVert = false;
  bool FAutoSize = false;
  QColor FColor = Qt::white;
  formdef::TPoint FDXY;
  QString FFieldsCorrectID;
  QString FFormulDataID;
  QString FFormulDefName;
  QString FFormulDefVersion;
  int FFrameWidth = 0;
  int FMarginX = 0;
  int FMarginY = 0;
  bool FNoPaintTransformOnly = false;
  int32_t FPageDefID = 0;
  int32_t FPageNum = 0;
  TGorv2VCLPagePainter* FPagePainterVCL = nullptr;
  int32_t FRotateAngle = 0;
  std::unique_ptr<formdef::TGorv2Scaler> FScaler;
  double FScaleX = 100;
  double FScaleY = 100;
  QPointer<TGorv2VCLFormuls> FVCLFormuls;
  QString FVisibleLayersSymbols;
  bool FToPrinter = false;
};

using TGorv2VCLPagePanel = TGorv2VCLCustomPagePanel;

// Appends "symbol=caption" for each layer of the page's top elements that
// the list does not hold yet.
void AppendPageLayers(formdef::TGorv2FigureDefinition& APage, QStringList& ALayers);

// A placeholder that takes a neighbouring page's size in a two-page layout:
// it reports page 0 and measures and draws the page it was given.
class TGorv2VCLSimulatingPagePanel : public TGorv2VCLCustomPagePanel {
 public:
  using TGorv2VCLCustomPagePanel::TGorv2VCLCustomPagePanel;
  int32_t PageDefID() const override { return 0; }
};

}  // namespace blankor::print
