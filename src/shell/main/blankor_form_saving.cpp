// The save question and saving documents to the store.
#include "shell/main/blankor_form.h"

namespace blankor::shell {

bool TBlankorForm::SaveQueryForm(TMojeDokumenty& /*MojeDokumentyDoZapisu*/,
                                 TSaveQueryFormMode /*SaveQueryFormMode*/) {
  return true;
}

void TBlankorForm::SaveDaneDokumentow(const TMojeDokumenty& /*MojeDokumentyDoZapisu*/,
                                      bool /*ToFile*/) {}

bool TBlankorForm::SaveDocument(IMojDokument& /*MojDokument*/, bool /*ToFile*/) {
  return false;
}

}  // namespace blankor::shell
