// An import module offered by a library's entry list, loaded when it is
// first opened.
#pragma once

#include <blankor/driver_library.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "shell/driver_entries.h"
#include "shell/driver_library.h"

namespace blankor::shell {

class IImportManagerInt : public IImportManager_Intf {
 protected:
  ~IImportManagerInt() = default;
};

class TImportManagerInt
    : public core::Implements<core::TKemoLibInterfacedObject, IImportManagerInt> {
 public:
  TImportManagerInt(TRDLLsList entry, const TBuiltInEntries& builtIns);
  ~TImportManagerInt() override;

  // False when no manager could be made.
  WordBool OpenImport(uintptr_t ParentWindowHandle, uintptr_t ParentInstance,
                      const char16_t* Params) noexcept override;

 private:
  void Load();

  TRDLLsList FR;
  const TBuiltInEntries& FBuiltIns;
  TModuleLibrary lib;
  IntfPtr<IImportManager_Intf> FImportManager;
};

}  // namespace blankor::shell
