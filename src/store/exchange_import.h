// The import of exchange files into a document store: every form becomes a
// stored document of its form's data file, child forms child documents,
// each reported on a progress line and in the report. A form tree that
// cannot be stored whole leaves the store as it was before the tree; a form
// is reported imported once its table is saved. Trees are held in memory
// and their tables saved together in blocks that grow with the tables, so
// that a form costs the same however many documents its table holds.
#pragma once

#include <memory>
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

// One import run over top-level forms handed one tree at a time, as the
// reader of a large file gives them. With ReplaceAllways a stored document
// is replaced even when it was changed after the form was made; Total is
// the number of forms, children counted, for the progress lines.
class TExchangeImport {
 public:
  TExchangeImport(IPelvor_DBManager& DBManager, const QString& UserID, bool ReplaceAllways,
                  int32_t Total, const TProgressEvent& Progress, const TRaportEvent& Raport);
  ~TExchangeImport();
  TExchangeImport(const TExchangeImport&) = delete;
  TExchangeImport& operator=(const TExchangeImport&) = delete;

  // False when the rest of the file is to be passed over: a save failed or
  // the user asked to stop. A form the store refuses fails its tree alone.
  bool ImportTree(TDataFormRW& Form);
  void Report(const QString& Text, bool IsError);
  // Saves the trees still held and reports the count.
  TExchangeImportResult Finish();

 private:
  class TRun;
  std::unique_ptr<TRun> F;
};

// A form and its child forms, counted.
int32_t ExchangeFormCount(const TDataFormRW& Form);

TExchangeImportResult ImportDataFormsToStore(const std::vector<TDataFormReadWrite*>& Files,
                                             IPelvor_DBManager* DBManager, const QString& UserID,
                                             bool ReplaceAllways, const TProgressEvent& Progress,
                                             const TRaportEvent& Raport);

// A form's fields as the document data text.
QString ExchangeFormDataText(const TDataFormRW& Form);

}  // namespace blankor::store
