// The window in which the user corrects field positions: it holds the
// field-corrections frame that the printer frame asks its host for, is
// shown modally and frees itself when closed.
#pragma once

#include <QDialog>

namespace blankor::print {

class TGorv2VCLCustomFieldsCorrectFrame;

class TFieldsCorrectPositionForm : public QDialog {
 public:
  explicit TFieldsCorrectPositionForm(QWidget* AOwner);

  TGorv2VCLCustomFieldsCorrectFrame* FieldsCorrectFrame = nullptr;
};

}  // namespace blankor::print
