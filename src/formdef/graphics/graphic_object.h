// The graphic object: everything a form design places, draws or positions
// (figures and pages, graphic elements, pens, brushes, fonts and layers,
// field definitions and corrections). Geometry is in logical units of
// 0.01 mm, angles in tenths of a degree.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QFlags>
#include <QString>
#include <QVariant>

#include "formdef/drawing/geometry.h"
#include "formdef/engine/engine_basic.h"
#include "formdef/graphics/paint_params.h"

namespace blankor::formdef {

class TGorv2FormulDesign;
class TGorv2Scaler;
struct TRParamForFieldData;

enum class TGorv2BasicGraphState : uint8_t {
  // The prepared drawing records (pen, brush) are up to date.
  bgs_transform = 1 << 0,
  bgs_hide = 1 << 1,
  // The design writer skips the object.
  bgs_noSave = 1 << 2,
  // A lookup found no field text for the object; none is made again.
  bgs_NoTextChange = 1 << 3,
  bgs_modified = 1 << 4,
};
using TGorv2BasicGraphStates = QFlags<TGorv2BasicGraphState>;

// A parameter value as an integer; none for a null value or one that does
// not read as one.
std::optional<int32_t> ParamInteger(const QVariant& Value);
// A point list read in pairs: an unpaired last value is ignored, and a pair
// holding a value that is no number (which the reader reported) goes.
TPoints PointsFrom(const TVariants& values);
TVariants PointValues(const TPoints& points);

// The abstract operations are pure: a class that leaves one out cannot be
// made at all.
class TGorv2BasicGraph : public TGorv2IDBasic {
 public:
  explicit TGorv2BasicGraph(TGorv2FormulDesign* ADesigner = nullptr) : FFormulDesign(ADesigner) {}

  // Not owned and not counted.
  TGorv2FormulDesign* FormulDesign() const { return FFormulDesign; }
  // For the loaders that make objects by class name: set before loading, so
  // that the IDs read are registered with the design.
  void SetFormulDesign(TGorv2FormulDesign* ADesigner) { FFormulDesign = ADesigner; }
  TGorv2BasicGraphStates State() const { return FState; }
  void SetState(TGorv2BasicGraphStates Value) { FState = Value; }

  // Takes "ID" (exactly so written) and no other name; every call makes the
  // prepared records stale.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  void Clear() override;
  // Only index 0, the ID, and only when it is not 0.
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // Also registers the ID with the design, which never hands it out again.
  void SetID(int32_t Value) override;

  virtual void SetElements(int32_t Index, TGorv2BasicGraph* Value);
  virtual TGorv2BasicGraph* GetElements(int32_t Index) const;
  virtual QString Text() const;
  virtual void SetText(const QString& Value);
  // Whether the object is painted with these parameters.
  virtual bool CheckPaint(const TPaintParams& APaintParams) = 0;
  virtual TGorv2BasicGraph* ElementByID(int32_t AID) const;
  virtual int32_t ElementCount() const;
  virtual bool ElementRemove(TGorv2BasicGraph* AElement);
  // False: the object itself. True: a new object of the same class with the
  // same design, ID and state (less bgs_transform), and no references yet;
  // descendants copy their own data into it.
  virtual TGorv2BasicGraph* GetDuplicate(bool ACopy);
  // The first figure, else the first page, of the design that holds it.
  virtual TGorv2BasicGraph* GetParentElement() const;
  // The outline; with AOnlyRect the four corners of its bounds, with
  // AUseTransformate the object's own transformation applied.
  virtual TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                            bool AOnlyRect) = 0;
  virtual TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) = 0;
  virtual int32_t IndexOfElement(const TGorv2BasicGraph* AElement) const;
  virtual void MovePosition(TPoint DXY) = 0;
  // Records the object into the paint parameters' display list.
  virtual void Paint(const TPaintParams& APaintParams) = 0;
  // Inside the bounds (right and bottom edges excluded), then inside a
  // child or, for an object without children, inside its corner outline.
  virtual bool PtIn(const TPaintParams& APaintParams, TPoint APoint);
  // About a point, by tenths of a degree.
  virtual void Rotate(TPoint ARotatePoint, int32_t AAngle) = 0;
  virtual void ScaleSize(const TGorv2Scaler& AScaler) = 0;
  // Prepares device-dependent data before painting.
  virtual bool Transform(const TPaintParams& APaintParams);
  virtual void UpdateDefaultParams(const QString& FormulDataID);
  // Takes the text of the field bound to the object's ID from the design;
  // after a lookup that finds none, no further lookups are made.
  virtual void UpdateTextAndParam(const TPaintParams& APaintParams);

 protected:
  // The constructor with a design of the object's own class, which
  // duplicates are made by.
  virtual TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const = 0;
  // The text and parameters of the field bound to the object's ID; false
  // for ID 0 and once the design has known no field for it, after which it
  // is not asked again. The caller checks that there is a design.
  bool LookUpFieldText(const TPaintParams& APaintParams, QString& AText,
                       TRParamForFieldData& AParam);

 private:
  TGorv2FormulDesign* FFormulDesign;
  TGorv2BasicGraphStates FState;
};

// Harmless defaults for the abstract operations: never painted, no
// outline, no movement.
class TGorv2BasicGraphNoAbstract : public TGorv2BasicGraph {
 public:
  using TGorv2BasicGraph::TGorv2BasicGraph;

  bool CheckPaint(const TPaintParams& APaintParams) override;
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  void MovePosition(TPoint DXY) override;
  void Paint(const TPaintParams& APaintParams) override;
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

// The base of pens, brushes, fonts and layers: shared by the elements that
// draw with them, always painted, without geometry of their own.
class TGorv2GraphicAttribute : public TGorv2BasicGraph {
 public:
  using TGorv2BasicGraph::TGorv2BasicGraph;

  // Every child element is a parameter; false when one is refused, while
  // the others are still read. The ID attribute comes last.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  bool CheckPaint(const TPaintParams& APaintParams) override;
  TPoints GetPoints(const TPaintParams& APaintParams, bool AUseTransformate,
                    bool AOnlyRect) override;
  TRect GetRect(const TPaintParams& APaintParams, bool AUseTransformate) override;
  void MovePosition(TPoint DXY) override;
  void Rotate(TPoint ARotatePoint, int32_t AAngle) override;
  void ScaleSize(const TGorv2Scaler& AScaler) override;

 protected:
  // The code of a parameter key of the object's class in GraphicsRegister;
  // 0 for none.
  int32_t ParamKeyCode(const QString& KeyName) const;
  // The answers of GetParamValues: the key with that code under its
  // shortest name, and the answer for an index the class has no key for.
  bool AnswerParam(int32_t KeyCode, const TVariants& AValues, bool AIsNull, QString& ASymbol,
                   TVariants& Values, bool& IsNull) const;
  static bool NoParam(QString& ASymbol, TVariants& Values, bool& IsNull);
};

// The object that a child element of a definition names, made by the
// graphics register, given `design` and loaded, its messages handed on to
// `owner`; `loaded` tells whether its own load succeeded. Null where the
// element is a parameter that `owner` takes, or names nothing at all (reported
// to `owner`).
std::unique_ptr<TGorv2Basic> LoadChildObject(TGorv2Basic& owner, TGorv2FormulDesign* design,
                                             TGorv2XMLParser& XMLParser, TGorv2XMLNode child,
                                             bool& loaded);

}  // namespace blankor::formdef

Q_DECLARE_OPERATORS_FOR_FLAGS(blankor::formdef::TGorv2BasicGraphStates)
