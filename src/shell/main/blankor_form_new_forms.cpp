// New documents from the forms chosen in the catalogue.
#include "shell/main/blankor_form.h"

namespace blankor::shell {

void TBlankorForm::NewForms(const QString& /*ADataArea*/) {}

void TBlankorForm::WyborFormularzyUserAction(
    dialogs::TWyborFormularzyForm* /*Sender*/,
    dialogs::TWyborFormularzyForm::TUserAction /*Action*/) {
  CloseForms();
}

}  // namespace blankor::shell
