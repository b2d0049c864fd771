// The live overlay of one data field on a drawn page: it makes the field's
// shown text and pushes it into its text shapes, colours its fill rectangle
// by the field's state, draws the dashed hover frame, opens the panels
// beside the field after a short delay and hands clicks to the page.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QGraphicsObject>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "docview/view/editor_controller.h"
#include "docview/view/field_state.h"
#include "docview/view/graphic_shapes.h"
#include "docview/view/text_shapes.h"
#include "docview/view/view_seams.h"

namespace blankor::docview {

class TFMDokument;
class TFMRysownik;
class IGorv5FieldRectangle;
class TGorv5DefinicjaPolaDanych;
class TGorv5FieldRectangle;

inline constexpr TAlphaColor kFieldFrameColor = 0xFF808080;

class TFieldRectangle : public QGraphicsObject, public IFreeNotification, public IFieldRectangle {
 public:
  explicit TFieldRectangle(QGraphicsItem* parent = nullptr);
  ~TFieldRectangle() override;

  QRectF boundingRect() const override { return {0, 0, FWidth, FHeight}; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
  void SetSize(qreal width, qreal height);

  void AddGraphicElement(IElementGraficzny* AElement);
  const std::vector<IntfPtr<IElementGraficzny>>& GraphicElements() const { return FElements; }
  void FreeNotification(void* AObject) override;
  void SetFillRect(IRectangles* AFillRect) { FFillRect = AFillRect; }
  IRectangles* FillRect() const { return FFillRect.get(); }
  void SetGraphicSource(IGorv5FieldRectangle* value) { FGraphicSource = value; }
  IGorv5FieldRectangle* GraphicSource() const { return FGraphicSource; }
  // The element behind the source, or null.
  TGorv5FieldRectangle* SourceElement() const;
  calc::IPelvor_DataField* DataField() const { return FDataField.get(); }
  void SetDataField(calc::IPelvor_DataField* value);
  void SetUserFont(const IUserFontForEditor& font);

  bool Editing() const { return FEditing && !NoEdit(); }
  void SetEditing(bool value) { FEditing = value; }
  bool EditingReadOnly() const { return FEditingReadOnly; }
  void SetEditingReadOnly(bool value) { FEditingReadOnly = value; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool value);
  bool Hovered() const { return FHovered; }
  const QString& Text() const { return FText; }
  // The text as held, without passing it to the shapes.
  void SetStoredText(const QString& value) { FText = value; }
  QString FieldSymbol() const;
  TAlphaColor BackgroundColor() const;
  TBrushKind BackgroundKind() const;
  // The dashed hover frame is drawn.
  bool FrameShown() const { return FFrameShown; }

  void UpdateText(bool Force, bool ShowInputText);
  void SetEditText(const QString& Text, bool FitText);
  // Text comes back as the page could hold it.
  void SetEditTextAt(QString& Text, bool FitText, bool Whole, TCaretPosition CaretPos);
  void UpdateColors();
  void UpdateFieldPanels(bool Immediate);
  void UpdatePanelsPosition();
  void UpdateInfoPanel();
  void UpdateButtonsPanel();
  bool PanelsPending() const { return FTimer1 != nullptr; }
  IFieldPanel* InfoPanel() const { return FInfoPanel.get(); }
  IFieldPanel* ButtonsPanel() const { return FButtonsPanel.get(); }

  // Shown only when asked to and its source has a data-field definition;
  // the fill rectangle follows.
  void SetVisible(bool Value);

  bool NoEdit() const;
  void SetNoEdit(bool value) { FNoEdit = value; }
  bool CanShowButtons() const { return !NoEdit() && FDataField; }
  bool HasInfo();
  bool IsFocused();
  bool IsCellLabel() const;
  bool IsMultiLine() const;
  TGorv5DefinicjaPolaDanych* GetDefinicjaPolaDanych() const;

  // Actions of the buttons panel that need no window: the calculation lock
  // and the field's special function (run on the next turn of the loop).
  void LockClick();
  void SpecFunctionClick();

  TFMRysownik* Rysownik() const;
  TFMDokument* Dokument() const;
  IFMEditorController* EditorControler() const;
  // The field's area without the boxes of its texts, in
  // the rectangle's coordinates: the white under a frame drawn there leaves
  // every letter readable, the marks of capitals included.
  QPainterPath AreaOutsideTexts() const;

  std::function<void(TFieldRectangle*)> OnClick;

 protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  // The field's text as the page shows it, before it reaches the shapes.
  QString DisplayText(bool ShowInputText);
  // The text of a shown field: its output or input text, its numbers in the
  // field's own characters when the engine reports them faulty.
  QString ShownText(calc::IPelvor_DataField& field, bool ShowInputText);
  bool IsHidden(const QString& errorID);
  // A panel opens while the field is hovered or selected with the editor's
  // focus; the buttons panel also while simply hovered.
  bool PanelWanted(bool infoPanel);
  void UpdatePanel(std::unique_ptr<IFieldPanel>& panel, bool infoPanel);
  void RunSpecFunction();

  std::unique_ptr<IFieldPanel> FButtonsPanel;
  IntfPtr<calc::IPelvor_DataField> FDataField;
  bool FEditing = false;
  bool FEditingReadOnly = false;
  IntfPtr<IRectangles> FFillRect;
  IGorv5FieldRectangle* FGraphicSource = nullptr;
  std::unique_ptr<IFieldPanel> FInfoPanel;
  QPointF FMouseDownPoint;
  bool FPressed = false;
  bool FSelected = false;
  bool FHovered = false;
  bool FFrameShown = false;
  bool FDestroying = false;
  std::vector<IntfPtr<IElementGraficzny>> FElements;
  QString FText;
  std::unique_ptr<QTimer> FTimer1;
  std::unique_ptr<QTimer> Timer2;
  bool FNoEdit = false;
  qreal FWidth = 0;
  qreal FHeight = 0;
};

}  // namespace blankor::docview
