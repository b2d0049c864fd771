#include "docview/services/shell_services.h"

#include "docview/services/catalogue_services.h"
#include "docview/services/store_services.h"

namespace blankor::docview {

TFormsManagerProc FormsManagerProc = nullptr;
TGetDBManagerProc GetDBManager = nullptr;

IntfPtr<IPelvor_DBManager> CurrentDBManager() {
  IntfPtr<IPelvor_DBManager> manager;
  if (GetDBManager != nullptr)
    GetDBManager(manager);
  return manager;
}

TGlobalnaListaUkrytychBledow::TGlobalnaListaUkrytychBledow() {
  FIDs.SetCaseSensitive(true);
  FIDs.SetSorted(true);
  FIDs.SetDuplicates(platform::TDuplicates::dupIgnore);
}

void TGlobalnaListaUkrytychBledow::Add(const QString& ErrorID) {
  FIDs.Add(ErrorID);
}

bool TGlobalnaListaUkrytychBledow::Remove(const QString& ErrorID) {
  qsizetype index = 0;
  if (!FIDs.Find(ErrorID, index))
    return false;
  FIDs.Delete(index);
  return true;
}

bool TGlobalnaListaUkrytychBledow::IsID(const QString& ErrorID) const {
  qsizetype index = 0;
  return FIDs.Find(ErrorID, index);
}

QString TGlobalnaListaUkrytychBledow::GetAsText() const {
  return FIDs.Text();
}

TGlobalnaListaUkrytychBledow& GetGlobalnaListaUkrytychBledow() {
  static TGlobalnaListaUkrytychBledow list;
  return list;
}

TEditingFormatSettings& EditingFormatSettings() {
  static TEditingFormatSettings settings;
  return settings;
}

}  // namespace blankor::docview
