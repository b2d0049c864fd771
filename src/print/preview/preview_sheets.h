// The sheets of a set of forms as the print preview numbers them: the sheets
// of every document one after another, the pages each sheet holds, and the
// basic page setups built from the definitions' default placements, from
// which the setup of the sheets to print is taken.
#pragma once

#include <cstdint>
#include <memory>

#include <QList>
#include <QString>

#include "print/objects/engine_components.h"
#include "print/setup/pages_setup.h"

namespace blankor::formdef {
class TGorv2FormulDefinition;
class TGorv2PageDefinition;
}  // namespace blankor::formdef

namespace blankor::print {

struct TSheetFormulPage {
  // 0 for an empty half of a two-page sheet.
  int32_t PageID = 0;
  // Two-page mode: 1 or 2 for the half; single-page mode: the number given.
  int32_t Number = 0;
  // None when the definition has no page of that ID.
  formdef::TGorv2PageDefinition* PageDef = nullptr;
};

// What one sheet shows; no pages when no document holds that sheet.
struct TSheetFormulList {
  // The sheet's place within its document, from 1.
  int32_t PlaceInDocument = 0;
  QString FormulDataID;
  formdef::TGorv2FormulDefinition* Definition = nullptr;
  QList<TSheetFormulPage> Pages;
};

// The number of sheets: of the document at FormulDataIndex, or of all
// documents with a definition for -1; 0 without a set.
int32_t GetMaxPageNum(const TGorv2VCLFormuls* Formuls, bool DualPagesMode, int32_t FormulDataIndex);

// Sheet SheetNumber (from 1 over the documents counted). In single-page
// mode the page carries SinglePageNumber.
TSheetFormulList GetFormulList(const TGorv2VCLFormuls* Formuls, int32_t SheetNumber,
                               bool DualPagesMode, int32_t FormulDataIndex,
                               int32_t SinglePageNumber);

// Completes Basic with a sheet setup for every sheet of every document
// (documents of one form share the setups of the first), drops the entries
// of documents that are gone, and answers a new setup of the given sheets
// (numbered from 1 within the document at FormulDataIndex, or over all for
// -1) sharing Basic's sheets. None without a set or when a sheet number is
// not resolved.
std::unique_ptr<TPagesSetup> CreateOrgPagesSetup(TPagesSetup& Basic,
                                                 const TGorv2VCLFormuls* Formuls,
                                                 bool DualPagesMode, int32_t FormulDataIndex,
                                                 const QList<int32_t>& SheetNumbers);

}  // namespace blankor::print
