// What the document model needs of the forms catalogue: an entry of one form
// module and the catalogue's list of them. The catalogue implements these;
// the shell hands the catalogue out through FormsManagerProc.
#pragma once

#include <cstdint>

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"

namespace blankor::docview {

class IFormParam_ver1_0 : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetSymbol() = 0;
  virtual int32_t DataStreamDefaultCount() = 0;
  // Null outside the list.
  virtual IntfPtr<calc::IPelvor_DataStream> Get_DataStream(int32_t index) = 0;

 protected:
  ~IFormParam_ver1_0() = default;
};

class IMainFormXJQMan_ver1_0 : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual int32_t GetFormCount() = 0;
  virtual IntfPtr<IFormParam_ver1_0> Get_Forms(int32_t index) = 0;

 protected:
  ~IMainFormXJQMan_ver1_0() = default;
};

// Filled by the shell; may stay empty, and then answers nothing.
using TFormsManagerProc = void (*)(IntfPtr<IMainFormXJQMan_ver1_0>& manager);
extern TFormsManagerProc FormsManagerProc;

}  // namespace blankor::docview
