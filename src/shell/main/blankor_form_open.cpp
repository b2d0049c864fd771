// Saved documents chosen from the store, document files, deleting stored
// documents and the exchange files.
#include "shell/main/blankor_form.h"

namespace blankor::shell {

void TBlankorForm::OpenForms() {}

void TBlankorForm::OpenFormsFromFile() {}

void TBlankorForm::LoadFormsFromFiles(const QString& /*AFileNames*/, QStringList& /*IDsLoaded*/) {}

void TBlankorForm::SaveFormsToFile() {}

void TBlankorForm::mImportFerlinClick() {}

void TBlankorForm::WyborDanychUserAction(dialogs::TWyborDanychForm* /*Sender*/,
                                         dialogs::TWyborDanychForm::TUserAction /*Action*/) {
  CloseForms();
}

void TBlankorForm::LoadDaneStale() {}

void TBlankorForm::PagesViewerLoadDaneStale() {
  LoadDaneStale();
}

}  // namespace blankor::shell
