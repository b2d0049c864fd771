// The import of exchange files into a document store: every form becomes a
// stored document of its form's data file, child forms child documents,
// each reported on a progress line and in the report. A form tree that
// cannot be stored whole leaves the store as it was before the tree.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "store/exchange_file.h"
#include "store/pelvor_db_intf.h"
#include "store/progress_events.h"

namespace blankor::store {

struct TExchangeImportResult {
  bool AllWentWell = false;
  // Sorted.
  QStringList ImportedIDs;
};

// With ReplaceAllways a stored document is replaced even when it was
// changed after the form was made.
TExchangeImportResult ImportDataFormsToStore(const std::vector<TDataFormReadWrite*>& Files,
                                             IPelvor_DBManager* DBManager, const QString& UserID,
                                             bool ReplaceAllways, const TProgressEvent& Progress,
                                             const TRaportEvent& Raport);

// A form's fields as the document data text.
QString ExchangeFormDataText(const TDataFormRW& Form);

}  // namespace blankor::store
