// IBase: the numbered error lines that objects of the print module's object
// model share with their parents.
#pragma once

#include <blankor/interface.h>

namespace blankor {

class IBase : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{1EF4779A-00E4-4E10-8CD3-5B48ECE7445D}");

  // Lines of this object and all its ancestors.
  virtual int32_t ErrorCount() noexcept = 0;
  // Clears this object's lines and those of all its ancestors.
  virtual HRESULT ErrorsClear() noexcept = 0;
  // The error number at `index` of the combined sequence, or 0.
  virtual HRESULT Get_Errors(int32_t index, int32_t* result) noexcept = 0;

 protected:
  ~IBase() = default;
};

}  // namespace blankor
