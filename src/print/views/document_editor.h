// The document viewer with in-place editing: a click on a field opens an
// editor exactly over it, closing the editor stores the typed text as the
// field's value (numbers read as expressions, dates by the field's picture,
// the typed expression kept as the formula) and repaints the changed
// fields; a frame marks the field under the pointer.
#pragma once

#include <functional>

#include <QHash>
#include <QPointer>

#include "formdef/engine/counted_ref.h"
#include "formdef/fields/field_definition.h"
#include "print/views/custom_edit.h"
#include "print/views/document_viewer.h"

namespace blankor::formdef {
class TGorv2CustomFieldData;
class TGorv2FormulDefinition;
class TGorv2Formuls;
}  // namespace blankor::formdef

namespace blankor::print {

class TGorv2VCLCustomDocumentsEditor;

using TCalcEvent =
    std::function<void(TGorv2VCLCustomDocumentsEditor* Sender,
                       formdef::TGorv2CustomFieldData* DataField, formdef::TGorv2Formuls* Formuls)>;
using TEditCloseEvent =
    std::function<void(TGorv2VCLCustomDocumentsEditor* Sender, TGorv2VCLCustomPagePanel* PagePanel,
                       formdef::TGorv2FieldDefinition* FieldData)>;
using TEditCloseQueryEvent =
    std::function<void(TGorv2VCLCustomDocumentsEditor* Sender, TGorv2VCLCustomPagePanel* PagePanel,
                       formdef::TGorv2FieldDefinition* FieldData, bool& CanClose)>;
using TEditOpenEvent = TEditCloseEvent;
using TEditOpenQueryEvent =
    std::function<void(TGorv2VCLCustomDocumentsEditor* Sender, TGorv2VCLCustomPagePanel* PagePanel,
                       formdef::TGorv2CustomFieldData* FieldData, bool& CanOpen)>;
using TElementsUpdateEvent = std::function<void(TGorv2VCLCustomDocumentsEditor* Sender,
                                                const formdef::TGorv2BasicGraphList& Elements)>;
using TGetControlEvent =
    std::function<void(TGorv2VCLCustomDocumentsEditor* Sender,
                       formdef::TGorv2CustomFieldData* DataField, QWidget*& AControl)>;
using TGetSubFieldFormulEvent = std::function<void(
    TGorv2VCLCustomDocumentsEditor* Sender, formdef::TGorv2CustomFieldData* ADataField,
    formdef::TGorv2FormulDefinition*& AFormul, int32_t& PageID)>;

class TGorv2VCLCustomDocumentsEditor : public TGorv2VCLCustomDocumentViewer {
 public:
  explicit TGorv2VCLCustomDocumentsEditor(QWidget* AOwner = nullptr);
  ~TGorv2VCLCustomDocumentsEditor() override;

  bool EditingSystemSettings() const { return FEditingSystemSettings; }
  void SetEditingSystemSettings(bool Value) { FEditingSystemSettings = Value; }
  TGorv2VCLCustomEdit* Editor() const { return FEditor.data(); }
  bool EditorEnable() const { return FEditorEnable; }
  // Off closes the open editor and keeps editing off.
  void SetEditorEnable(bool Value);

  // True when an editor is open afterwards; without a panel, the first
  // panel that shows the field.
  virtual bool OpenEdit(TGorv2VCLCustomPagePanel* APanel, formdef::TGorv2FieldDefinition* AField,
                        bool AByMouse);
  virtual bool CloseEdit();
  virtual bool CloseQueryEdit();
  virtual bool OpenEditQuery(TGorv2VCLCustomPagePanel* APanel,
                             formdef::TGorv2CustomFieldData* AData, bool AByMouse);
  virtual void UpdateEditorPosition(TGorv2VCLCustomPagePanel* APanel);
  virtual void UpdateEditorValue();
  virtual void UpdateControlForEdit();
  void RepaintModifiedElements() override;
  void UpdatePanels() override;
  void UpdatePanelsPosition() override;

  TCalcEvent OnCalculate;
  TEditCloseEvent OnEditClose;
  TEditCloseQueryEvent OnEditCloseQuery;
  TEditOpenEvent OnEditOpen;
  TEditOpenQueryEvent OnEditOpenQuery;
  TElementsUpdateEvent OnElementsUpdate;
  TGetControlEvent OnGetControl;
  TGetSubFieldFormulEvent OnGetSubfieldFormul;

 protected:
  void DoMouseClick(QPoint AClickPoint, bool& Used) override;
  void PlaceEditor(TGorv2VCLCustomPagePanel& APanel, const formdef::TRect& ARect, bool AAutoSize);
  // The panel that shows the page of one of the field's elements.
  TGorv2VCLCustomPagePanel* PanelOfField(formdef::TGorv2FieldDefinition& AField) const;
  void MouseMove(QPoint APoint, Qt::MouseButtons AButtons) override;
  void leaveEvent(QEvent* event) override;

 private:
  formdef::TGorv2CustomFieldData* FieldData(formdef::TGorv2FieldDefinition& AField,
                                            TGorv2VCLCustomPagePanel& APanel) const;
  void OpenCheckBox(TGorv2VCLCustomPagePanel& APanel, formdef::TGorv2CustomFieldData* AData,
                    bool AByMouse);
  void OpenTextEditor(TGorv2VCLCustomPagePanel& APanel, formdef::TGorv2CustomFieldData* AData,
                      bool AByMouse);
  void BindEditor(TGorv2VCLCustomEdit& AEditor);
  void StoreEditorValue();
  // Marks the field rectangles under the pointer on a panel and unmarks
  // the others there.
  void UpdatePointerFrames(TGorv2VCLCustomPagePanel& APanel, QPoint APoint);
  void ClearPointerFrames();
  void SetPointerFrame(TGorv2VCLCustomPagePanel& APanel, int32_t AElementID, bool AShown);

  QPointer<QWidget> FControlForEditor;
  bool FEditingSystemSettings = false;
  QPointer<TGorv2VCLCustomEdit> FEditor;
  bool FEditorEnable = true;
  formdef::TCountedRef<formdef::TGorv2FieldDefinition> FEditFieldDef;
  QPointer<TGorv2VCLCustomPagePanel> FEditPagePanel;
  // Where the click that opens an editor was, in viewport coordinates.
  QPoint FClickPoint;
  QHash<TGorv2VCLCustomPagePanel*, QList<int32_t>> FMarkedFrames;
};

}  // namespace blankor::print
