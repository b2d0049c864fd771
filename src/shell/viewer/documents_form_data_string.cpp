// The window's document data string, which a derived window may replace.
#include "shell/viewer/document_data_string.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

// Passes the window's reading and writing of a document's data string on to TDocumentDataString,
// keeping no state of its own.
void TDocumentsForm::SaveToDataString(docview::IGorv5DaneDokumentu* ADaneDokumentu,
                                      QString& DataString) {
  DataString = TDocumentDataString::Write(ADaneDokumentu);
}

// The date switch and the three section and name lists travel together as one options value, in
// the order given here, so a change to that type's members must be matched in this call.
void TDocumentsForm::LoadFromDataString(docview::IGorv5DaneDokumentu* ADaneDokumentu,
                                        const QString& Data, bool OnlyDates,
                                        const QStringList& OnlyDataLinkSections,
                                        const QStringList& ExcludeDataLinkSections,
                                        const QStringList& ExcludeExtDataNames) {
  TDocumentDataString::Read(
      ADaneDokumentu, Data,
      {OnlyDates, OnlyDataLinkSections, ExcludeDataLinkSections, ExcludeExtDataNames});
}

}  // namespace blankor::shell
