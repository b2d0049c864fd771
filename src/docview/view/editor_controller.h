// The editor controller that pages and the pages viewer are: it starts and
// stops the one in-place editor of a viewer. Requests go to the top-most
// controller, so at most one editor is open.
#pragma once

#include <utility>

#include <QPointF>
#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"
#include "docview/view/shape_caches.h"

namespace blankor::docview {

class TFieldRectangle;
class IMainFieldEditor;

// The handle under which a field rectangle is passed to the editor
// controller; it has no operations of its own.
class IFieldRectangle {
 protected:
  ~IFieldRectangle() = default;
};

// The field rectangle behind a handle, or null.
TFieldRectangle* AsFieldRectangle(IFieldRectangle* AFieldRectangle);

// The font of field values and editors.
class IUserFontForEditor : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual TAlphaColor GetColor() const = 0;
  virtual const QString& GetName() const = 0;
  virtual TFontStyles GetStyles() const = 0;
  virtual void SetColor(TAlphaColor Value) = 0;
  virtual void SetName(const QString& Value) = 0;
  virtual void SetStyles(TFontStyles Value) = 0;

 protected:
  ~IUserFontForEditor() = default;
};

class TUserFontForEditor
    : public core::Implements<core::TKemoLibInterfacedObject, IUserFontForEditor> {
 public:
  TUserFontForEditor(QString AName, TFontStyles AStyles, TAlphaColor AColor)
      : FName(std::move(AName)), FStyles(AStyles), FColor(AColor) {}

  TAlphaColor GetColor() const override { return FColor; }
  const QString& GetName() const override { return FName; }
  TFontStyles GetStyles() const override { return FStyles; }
  void SetColor(TAlphaColor Value) override { FColor = Value; }
  void SetName(const QString& Value) override { FName = Value; }
  void SetStyles(TFontStyles Value) override { FStyles = Value; }

 private:
  QString FName;
  TFontStyles FStyles;
  TAlphaColor FColor;
};

// A new font as the pages viewer starts with: Arial, no style, dark blue.
inline IntfPtr<IUserFontForEditor> DefaultFontForEditor() {
  return core::New<TUserFontForEditor>(QStringLiteral("Arial"), TFontStyles{0}, 0xFF000080);
}

class IFMEditorController {
 public:
  virtual IMainFieldEditor* GetFieldEditor() = 0;
  virtual IFMEditorController* GetTopEditorControler() = 0;
  virtual IFMEditorController* GetParentEditorControler() = 0;
  virtual bool GetPreciseFitText() = 0;
  // Tab (Previous: Shift+Tab) from the field to the next one; with Loop the
  // search starts again from the first field once the last was passed.
  // FoundNextDataField is the next field in the document's order when it
  // lies outside this controller.
  virtual bool GoToNextEdit(IFieldRectangle* CurrentFieldRect, bool Previous, bool Loop,
                            IntfPtr<calc::IPelvor_DataField>& FoundNextDataField) = 0;
  virtual bool DataFieldExists(calc::IPelvor_DataField* ADataField) = 0;
  virtual void SetPreciseFitText(bool Value) = 0;
  virtual bool IsEditing() = 0;
  // The open editor takes its field's value again, or stores what was typed
  // without closing.
  virtual void LoadEditor() = 0;
  virtual void SaveEditor() = 0;
  virtual void SetHideMode(bool Value) = 0;
  virtual bool StartEditor(IFieldRectangle* AFieldRectangle, bool StartByMouse,
                           bool OpenContextMenu) = 0;
  virtual bool StopEditor(bool always) = 0;
  // A press that began on a field continues on the controller's control,
  // at a point in scene coordinates.
  virtual void TakeOverMousePress(QPointF scenePoint) = 0;
  // The pages take the size of what stands out of them (a sub-field frame):
  // at once when fast. A page answers whether its size changed.
  virtual bool UpdateSizeWithPodrysownicy(bool fast) = 0;

 protected:
  ~IFMEditorController() = default;
};

}  // namespace blankor::docview
