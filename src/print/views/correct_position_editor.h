// The field-position correction editor: the document editor turned into a
// tool for making a correction set. The chosen field is marked by a
// blinking rectangle, lime and green at its defined place, aqua and blue
// once corrected, and every corrected field shows an aqua outline on the
// pages. The outlines are elements of the design that are never saved.
#pragma once

#include <QTimer>

#include "formdef/corrections/field_corrections.h"
#include "formdef/engine/counted_ref.h"
#include "formdef/shapes/field_rectangle.h"
#include "print/views/document_editor.h"

namespace blankor::print {

// The outline of a corrected field.
class TGorv2CorrectFieldRectangle : public formdef::TGorv2FieldRectangle {
 public:
  using TGorv2FieldRectangle::TGorv2FieldRectangle;

  void Paint(const formdef::TPaintParams& APaintParams) override;

 protected:
  formdef::TGorv2BasicGraph* NewInstance(formdef::TGorv2FormulDesign* ADesigner) const override;
};

class TGorv2VCLCustomFieldsCorrectPositionEditor : public TGorv2VCLCustomDocumentsEditor {
 public:
  explicit TGorv2VCLCustomFieldsCorrectPositionEditor(QWidget* AOwner = nullptr);
  ~TGorv2VCLCustomFieldsCorrectPositionEditor() override;

  formdef::TGorv2FieldDefinition* EditField() const { return FEditField; }
  TGorv2VCLCustomPagePanel* EditPanel() const { return FEditPanel.data(); }
  formdef::TGorv2CustomFieldsCorrect* FieldsCorrect() const { return FFieldsCorrect.get(); }
  // Holds one reference on it.
  void SetFieldsCorrect(formdef::TGorv2CustomFieldsCorrect* Value) { FFieldsCorrect.Reset(Value); }

  // The set's correction of the edited field, made when asked to create;
  // none without a set or a field.
  formdef::TGorv2CustomFieldCorrect* GetFieldCorrect(bool ACreate);
  // Brings the outlines on every page in line with the set.
  void UpdateFieldsCorrect();
  // The marker's colour now, for the blinking.
  QColor MarkerColor() const;

  bool OpenEdit(TGorv2VCLCustomPagePanel* APanel, formdef::TGorv2FieldDefinition* AField,
                bool AByMouse) override;
  bool CloseEdit() override;
  void UpdateEditorPosition(TGorv2VCLCustomPagePanel* APanel) override;
  void UpdatePanels() override;

 private:
  void SetMarkerColor(const QColor& AColor);
  void Blink();
  void UpdateOutlines(formdef::TGorv2FormulDesign& ADesign,
                      formdef::TGorv2FieldDefinition& AField) const;

  QTimer FBlinkTimer;
  formdef::TGorv2FieldDefinition* FEditField = nullptr;
  QPointer<TGorv2VCLCustomPagePanel> FEditPanel;
  formdef::TCountedRef<formdef::TGorv2CustomFieldsCorrect> FFieldsCorrect;
};

class TGorv2VCLFieldsCorrectPositionEditor : public TGorv2VCLCustomFieldsCorrectPositionEditor {
 public:
  using TGorv2VCLCustomFieldsCorrectPositionEditor::TGorv2VCLCustomFieldsCorrectPositionEditor;
};

}  // namespace blankor::print
