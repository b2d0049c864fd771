// A field as a form module sees it (IFormul3Field): a small object made for
// each request, holding the field while the module keeps it.
#pragma once

#include <blankor/intf_ptr.h>
#include <blankor/pola_formul.h>

#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TFormul3Field;

// The engine's own view of a field for the form-module services: the
// protocol's field interface with nothing added, asked for by its IID.
class IFormul3Field : public IFormulField {
 protected:
  ~IFormul3Field() = default;
};

class TFormulFieldView : public core::Implements<core::TKemoLibInterfacedObject, IFormul3Field> {
 public:
  explicit TFormulFieldView(TFormul3Field* field) : FField(field) {}

  // A view of the field with one reference for the module.
  static IFormulField* Lend(TFormul3Field* field);

  BSTR Caption() noexcept override;
  void Clear() noexcept override;
  int32_t ErrorCount() noexcept override;
  BSTR GetAsString() noexcept override;
  bool GetCalcLock() noexcept override;
  BSTR GetHelpURL() noexcept override;
  BSTR GetInputText() noexcept override;
  BSTR GetOutputText() noexcept override;
  bool GetIsEmpty() noexcept override;
  BSTR GetNotes() noexcept override;
  bool HelpExists() noexcept override;
  bool IsAdder() noexcept override;
  bool IsResultingField() noexcept override;
  bool ListOfTextsToChooseExists(const char16_t* parameters) noexcept override;
  int32_t OrderIndex() noexcept override;
  void SetAsString(const char16_t* Value) noexcept override;
  void SetCalcLock(bool Value) noexcept override;
  void SetHelpURL(const char16_t* Value) noexcept override;
  void SetInputText(const char16_t* Value) noexcept override;
  void SetOutputText(const char16_t* Value) noexcept override;
  void SetIsEmpty(bool Value) noexcept override;
  void SetNotes(const char16_t* Value) noexcept override;
  bool SpecFunctionExecute(uintptr_t ParentWindowHandle) noexcept override;
  bool SpecFunctionExists() noexcept override;
  int32_t SubFieldCount() noexcept override;
  BSTR Symbol() noexcept override;
  BSTR SymbolAbsolute() noexcept override;
  bool DoTabStop() noexcept override;
  bool DoNoEdit() noexcept override;
  bool Visible() noexcept override;
  BSTR UserSymbol() noexcept override;
  BSTR GetValueAsText() noexcept override;
  void SetValueAsText(const char16_t* Value) noexcept override;
  bool GetModified() noexcept override;
  void SetModified(bool Value) noexcept override;

 private:
  IntfPtr<TFormul3Field> FField;
};

}  // namespace blankor::calc
