// Per-form print setups: under each print profile and page mode one stored
// text per form says how its sheets are placed (rotation, size rule, scale,
// positions and corrections, the field-correction set) and which pages it
// prints. All documents of a form share it. Loading re-bases the stored
// positions on the definition's current default placements so that a page
// keeps its printed place when a newer definition moves its default.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "print/objects/engine_components.h"
#include "print/profiles/data_transfer.h"
#include "print/setup/pages_setup.h"

namespace blankor::print {

// Profile ID "#" form symbol, or profile ID "#DM#" form symbol in two-page
// mode.
QString PrintSetupKey(const QString& ProfileID, const QString& FormSymbol, bool DualPagesMode);

struct TPrintSetupsRun {
  const TGorv2VCLFormuls& Formuls;
  QString ProfileID;
  bool DualPagesMode = false;
  const TDataTransfer& Transfer;
};

// Loads the stored setups into the sheets of Setup not loaded yet; with
// NoDataLoad nothing is read from the store. A damaged stored sheet keeps
// its settings; the answer names each form whose text was damaged.
QStringList LoadPrintSetups(TPagesSetup& Setup, const TPrintSetupsRun& Run, bool NoDataLoad);
// Stores the setups of forms with a changed sheet, and always that of the
// document at SelectedIndex (-1: none selected, all documents looked at).
void SavePrintSetups(TPagesSetup& Setup, const TPrintSetupsRun& Run, int32_t SelectedIndex);
// Deletes the stored setup of the document at SelectedIndex (-1: of every
// document) and clears its definition's pages text for the mode.
void DeletePrintSetups(const TPrintSetupsRun& Run, int32_t SelectedIndex);

}  // namespace blankor::print
