// The field-corrections frame: edits one set of field corrections. The user
// names the set, picks a field from the list or on the drawing, moves and
// resizes its rectangle in 0.1 mm and saves; the print module's host puts
// the frame into its correction window and the printer frame stores the set.
#pragma once

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include "print/objects/engine_components.h"
#include "print/views/correct_position_editor.h"

namespace blankor::print {

class TGorv2VCLCustomFieldsCorrectFrame : public QWidget {
 public:
  explicit TGorv2VCLCustomFieldsCorrectFrame(QWidget* AOwner = nullptr);
  ~TGorv2VCLCustomFieldsCorrectFrame() override;

  // The frame's own set of forms, which the editor shows.
  TGorv2VCLFormuls* Formuls() const { return FFormuls; }
  formdef::TGorv2CustomFieldsCorrect* FieldsCorrect() const;
  void SetFieldsCorrect(formdef::TGorv2CustomFieldsCorrect* Value);
  // After Formuls is loaded and the set given.
  void Init();
  // Whether the window may close: with unsaved changes the user is asked.
  void CloseQueryProc(bool& CanClose);

  std::function<void(TGorv2VCLCustomFieldsCorrectFrame* Sender)> OnSaveCorrect;
  bool IsUpdateFrame = false;
  bool Modified = false;

  TGorv2VCLFieldsCorrectPositionEditor* FieldsCorrectPositionEditor;
  QWidget* p_Right;
  QLabel* l_FormulName;
  QLineEdit* e_CorrectName;
  QComboBox* cb_FieldCaption;
  QSpinBox* e_LeftPosition;
  QSpinBox* e_TopPosition;
  QSpinBox* e_Width;
  QSpinBox* e_Height;
  QPushButton* b_FieldOK;
  QPushButton* b_Restore;
  QPushButton* b_ok;
  QPushButton* b_Cancel;
  QTimer Timer1;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildRightPanel();
  void FillFieldCaptions();
  void UpdateFieldControls();
  void EnableFieldControls(bool Enabled);
  void PositionChanged();
  void FieldChosen(int Index);
  void RestoreField();
  void Save();

  TGorv2VCLFormuls* FFormuls;
  QList<formdef::TGorv2FieldDefinition*> FFieldItems;
  QList<QWidget*> FFieldControls;
};

}  // namespace blankor::print
