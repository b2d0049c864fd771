/*
 * Wraps the correction frame in a dialog which it fills to the edges, and leaves loading and Init
 * to whoever opens it.
 */
#include "print/frame/fields_correct_position_form.h"

#include <QVBoxLayout>

#include "print/frame/fields_correct_frame.h"

namespace blankor::print {

namespace {

constexpr int kWidth = 702;
constexpr int kHeight = 478;

}  // namespace

TFieldsCorrectPositionForm::TFieldsCorrectPositionForm(QWidget* AOwner)
    : QDialog(AOwner), FieldsCorrectFrame(new TGorv2VCLCustomFieldsCorrectFrame(this)) {
  setObjectName(QStringLiteral("FieldsCorrectPositionForm"));
  setWindowTitle(QStringLiteral("Korekcja pozycji pól formularza"));
  // Closing deletes the form and the frame in it, so FieldsCorrectFrame must not be used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FieldsCorrectFrame);
  resize(kWidth, kHeight);
}

}  // namespace blankor::print
