// The services object of one document, as far as the field set and its
// fields use it: the field list with its lookups, the errors that
// calculations leave, the data streams, the modified flag and the switches
// of the current formatting. The module's view of it (the services
// interfaces) is built on this object.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/module_settings.h"
#include "calc/doc/pelvor_interfaces.h"
#include "calc/values/engine_types.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TFormul3Field;
class TFormul3Fields;

// An error that a calculation left on a field.
struct TModuleError {
  uint16_t nrPola = 0;
  TRodzajBledu kind = TRodzajBledu::rb_brak;
  QString text;
};

class TPolaFormul_implement : public core::TKemoLibInterfacedObject {
 public:
  TPolaFormul_implement();

  TFormul3Fields* Formul3Fields() const { return FFormul3Fields; }
  void SetFormul3Fields(TFormul3Fields* owner) { FFormul3Fields = owner; }
  TModuleSettings& RObject() const { return *FRObject; }

  // The fields in build order; the list holds them.
  const std::vector<IntfPtr<TFormul3Field>>& Fields() const { return FFields; }
  void AddField(TFormul3Field* field);
  void ClearFields();
  void RemoveField(const QString& symbol);
  TFormul3Field* FieldBySymbol(const QString& symbol) const;
  // The first field of the number; number 0 is the document's own field.
  TFormul3Field* FieldByNumber(uint16_t nrPola) const;
  // The next listed field with the same number, or none.
  TFormul3Field* NextOfSameNumber(const TFormul3Field* field) const;

  std::vector<TModuleError>& Errors() { return FErrors; }
  std::vector<IntfPtr<IPelvor_DataStream>>& DataStreams() { return FDataStreams; }

  bool GetIsModified() const { return FIsModified; }
  void SetIsModified(bool value) { FIsModified = value; }
  // Set while the module formats the shown texts.
  bool CzyTrwaFormatowanieTekstowWyswietlanych = false;
  // Mismatches of results are not reported as errors.
  bool NieDajBleduNiezgodnosci = false;
  // The module reads value texts instead of shown texts.
  bool OrgValue = false;

 private:
  TFormul3Fields* FFormul3Fields = nullptr;
  IntfPtr<TModuleSettings> FRObject;
  std::vector<IntfPtr<TFormul3Field>> FFields;
  std::vector<TModuleError> FErrors;
  std::vector<IntfPtr<IPelvor_DataStream>> FDataStreams;
  bool FIsModified = false;
};

}  // namespace blankor::calc
