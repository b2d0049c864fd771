// One stored document: the symbol of its form and its identifier in the
// store. Windows, choosers and the attachment lists exchange it.
#pragma once

#include <QString>

namespace blankor::shell {

struct TRFormSymbolAndDataID {
  QString FormSymbol;
  QString DataID;

  friend bool operator==(const TRFormSymbolAndDataID&, const TRFormSymbolAndDataID&) = default;
};

}  // namespace blankor::shell
