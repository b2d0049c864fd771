// Paints one page of a form design: records the page once into a display
// list, with the texts of one document and the position corrections of the
// chosen correction set, and replays the list on any canvas at the
// painter's scale, rotation and offset; answers the page's rectangle and
// builds clip regions for chosen elements.
#pragma once

#include <cstdint>
#include <memory>

#include <QPaintDevice>
#include <QRegion>
#include <QString>

#include "formdef/drawing/geometry.h"
#include "formdef/engine/counted_ref.h"
#include "formdef/engine/engine_component.h"
#include "formdef/engine/id_basic_list.h"

namespace blankor::formdef {

class TGorv2BasicGraphList;
class TGorv2CustomCanvas;
class TGorv2FormulDesign;
class TGorv2MetaGraphic;
class TGorv2PageDefinition;
class TGorv2Scaler;

struct TRGorv2PagePainter {
  int32_t FRotateAngle = 0;
  // The centre about which the rectangle computations turn the page.
  TPoint FRotatePoint;
  // Per cent per axis.
  TScaleXY FScale{100, 100};
  // Device units.
  TPoint FDXY;
};

class TGorv2PagePainter : public TGorv2BasicComponent {
 public:
  // Both must be given; the painter holds a reference on the page and hears
  // when the design goes.
  TGorv2PagePainter(TGorv2FormulDesign* ADesigner, TGorv2PageDefinition* APageDefinition);
  ~TGorv2PagePainter() override;

  void Notification(TGorv2BasicComponent* AComponent, TOperation Operation) override;

  // Changing any of these drops the recording.
  TPoint DXY() const { return R.FDXY; }
  void SetDXY(TPoint Value);
  TPoint RotatePoint() const { return R.FRotatePoint; }
  void SetRotatePoint(TPoint Value);
  int32_t RotateAngle() const { return R.FRotateAngle; }
  void SetRotateAngle(int32_t Value);
  TScaleXY Scale() const { return R.FScale; }
  void SetScale(TScaleXY Value);
  // Empty for none.
  const QString& FieldsCorrectID() const { return FFieldsCorrectID; }
  void SetFieldsCorrectID(const QString& Value);
  // Keeps the recording: callers Update when the page changed.
  TGorv2PageDefinition* PageDefinition() const { return FPageDefinition.get(); }
  void SetPageDefinition(TGorv2PageDefinition* Value);
  TGorv2FormulDesign* Designer() const { return FDesigner; }

  // Drops the recording and the position corrections.
  void Update();
  // The position corrections of the chosen set, unless there are some.
  void UpdateFieldsCorrect();
  std::unique_ptr<TGorv2Scaler> CreateScaler(const QPaintDevice* ACanvas) const;

  // Records the page unless a recording exists (whatever the document), sets
  // the active layers from the comma text and rewinds the recording.
  void CreateMetaFile(TGorv2CustomCanvas& ACanvas, const QString& ALayersSymbols,
                      const QString& AFormulDataID);
  // Replays from where the last CreateMetaFile rewound; a region limits
  // the replay to what it touches.
  void Paint(TGorv2CustomCanvas& ACanvas, const QString& ALayersSymbols,
             const QRegion* ARGPaint = nullptr);
  // The page's device bounds at that scale, turned by the painter's angle.
  TRect GetRect(const QPaintDevice* ACanvas, TScaleXY AScale);
  TRect GetRectLog(bool ATransform);
  // The device area of the graphic elements, corrected, turned and offset
  // as the replay draws them; empty for none.
  QRegion CreateRegionByElements(TGorv2CustomCanvas& ACanvas, const QString& ALayersSymbols,
                                 const TGorv2BasicGraphList* AElements);

  TGorv2MetaGraphic* MetaGraphic() const { return FMetaGraphic.get(); }
  const TGorv2IDBasicList& CorrectPositionElementsList() const {
    return FCorrectPositionElementsList;
  }

 private:
  TPoints PageOutline(bool ATransform);

  TGorv2IDBasicList FCorrectPositionElementsList;
  TGorv2FormulDesign* FDesigner;
  QString FFieldsCorrectID;
  std::unique_ptr<TGorv2MetaGraphic> FMetaGraphic;
  TCountedRef<TGorv2PageDefinition> FPageDefinition;
  TRGorv2PagePainter R;
};

}  // namespace blankor::formdef
