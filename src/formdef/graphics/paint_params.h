// What every paint call of the graphic objects carries: the display list
// being recorded, the scaler of the target canvas, the document data whose
// field texts are shown, the painter that paints, and the position
// corrections in force.
#pragma once

#include <cstdint>

#include <QString>

namespace blankor::formdef {

class TGorv2CustomCanvas;
class TGorv2IDBasicList;
class TGorv2MetaGraphic;
class TGorv2Scaler;

// Made and freed by whoever paints; it owns none of what it points to.
class TPaintParams {
 public:
  // The canvas to measure on: the one set here, else the one the display
  // list is attached to, else none.
  TGorv2CustomCanvas* Canvas() const;
  void SetCanvas(TGorv2CustomCanvas* Value) { FCanvas = Value; }

  // Field-position corrections by element ID; none when there are none.
  TGorv2IDBasicList* CorrectPositionsList = nullptr;
  QString FormulDataID;
  TGorv2MetaGraphic* MetaGraphic = nullptr;
  // The page painter's ID, a key of the temporary texts.
  int32_t PanelID = 0;
  TGorv2Scaler* Scaler = nullptr;

 private:
  TGorv2CustomCanvas* FCanvas = nullptr;
};

}  // namespace blankor::formdef
