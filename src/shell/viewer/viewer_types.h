// The small types the viewer window shares with the main window, the
// choosers and the save question.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

namespace blankor::shell {

class IMojDokument;

// One stored document: the symbol of its form and its identifier in the
// store (empty for a new document).
struct TRFormSymbolAndDataID {
  QString FormSymbol;
  QString DataID;

  friend bool operator==(const TRFormSymbolAndDataID&, const TRFormSymbolAndDataID&) = default;
};

// The documents of a window as they are handed between windows, choosers
// and questions.
using TMojeDokumenty = std::vector<IntfPtr<IMojDokument>>;

// nfe_ModuleFailed: the module or the stored data failed while the document
// was made.
enum class TNewFormulError : uint8_t {
  nfe_ModuleNotExist,
  nfe_ModuleVersion,
  nfe_AppVersion,
  nfe_ModuleFailed
};

// What the save question is asked to do.
enum class TSaveQueryFormMode : uint8_t {
  sqfm_saveModified,
  sqfm_save,
  sqfm_saveAs,
  sqfm_rename,
  sqfm_SaveToFile,
  sqfm_saveBeforeSend,
};

// A document waiting for the fixed data of its context.
struct TMojDokumentForLoadDaneStale {
  IntfPtr<IMojDokument> MojDok;
  QString DataArea;
  bool LoadingDaneStaleOnlyDates = false;
};
using TMojeDokumentyForLoadDaneStale = std::vector<TMojDokumentForLoadDaneStale>;

// What closing the window does with it.
// What the print window does by default; its number is the window's.
enum class TPrintType : uint8_t { pt_ToPrinter, pt_ToPDF, pt_ToPDFViaEmail };

enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

}  // namespace blankor::shell
