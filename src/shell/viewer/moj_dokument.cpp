/*
 * Joins a document's data with its form definition, either of which may be absent, and writes the
 * form specification when the document goes.
 */
#include "shell/viewer/moj_dokument.h"

#include "shell/viewer/form_specification_file.h"

namespace blankor::shell {

// Both documents then share the same data and definition objects; these are not duplicated.
void TMojDokument::Assign(const TMojDokument& Source) {
  FDaneDokumentu = Source.FDaneDokumentu;
  FDefFormul = Source.FDefFormul;
  FDeleted = Source.FDeleted;
  FTestOnly = Source.FTestOnly;
  FFormatOnly = Source.FFormatOnly;
}

QString TMojDokument::GetShortCaption() {
  return FDefFormul ? FDefFormul->GetShortCaption() : QString();
}

QString TMojDokument::GetUserCaption() {
  return FDaneDokumentu ? FDaneDokumentu->GetUserCaption() : QString();
}

void TMojDokument::SetUserCaption(const QString& Value) {
  if (FDaneDokumentu)
    FDaneDokumentu->SetUserCaption(Value);
}

// The data member is still alive in the destructor body, so its ID and specification can be read
// here.
TMojDokument::~TMojDokument() {
  if (FDaneDokumentu)
    WriteFormSpecificationOnce(FDaneDokumentu.get());
}

IntfPtr<TMojDokument> NewMojDokument(TDocumentsForm* AMainForm, docview::IGorv5DaneDokumentu* data,
                                     docview::IGorv5DefinicjaFormularza* definition) {
  IntfPtr<TMojDokument> document(core::New<TMojDokument>(AMainForm));
  document->SetDaneDokumentu(data);
  document->SetDefFormul(definition);
  return document;
}

}  // namespace blankor::shell
