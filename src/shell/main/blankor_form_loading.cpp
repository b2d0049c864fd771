// Stored data, parents and attachments brought into the window.
#include "shell/main/blankor_form.h"

namespace blankor::shell {

void TBlankorForm::LoadDaneDokumentow(const TMojeDokumenty& /*MojeDokumentyDoOdczytu*/,
                                      const QStringList& /*OnlyDataLinkSections*/,
                                      const QStringList& /*ExcludeDataLinkSections*/,
                                      const QStringList& /*ExcludeExtDataNames*/) {}

}  // namespace blankor::shell
