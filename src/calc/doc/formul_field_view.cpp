// The field view a module is lent; each operation reaches the field and
// answers a neutral value when the field fails.
#include "calc/doc/formul_field_view.h"

#include "calc/doc/services_support.h"
#include "calc/fields/formul3_field.h"

namespace blankor::calc {

IFormulField* TFormulFieldView::Lend(TFormul3Field* field) {
  IntfPtr<TFormulFieldView> view(core::New<TFormulFieldView>(field));
  // The local smart pointer drops its own reference on return, so this extra one is what keeps the
  // view alive for the module, which must release it. Without it the view would be destroyed
  // before the caller could use the pointer.
  view->_AddRef();
  return view.get();
}

// The conversion to BSTR runs inside the lambda, so a failure there is handled by ForModule just
// like one in the field. The result type is spelled out because a bare nullptr does not name it;
// by COM convention a null BSTR reads as an empty text.
BSTR TFormulFieldView::Caption() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->Caption()); });
}

// With no result there is no neutral value to give, so the module gets no sign of a failure.
void TFormulFieldView::Clear() noexcept {
  ForModule([&] { FField->Clear(); });
}

// Zero stands both for a field without errors and for one that could not answer.
int32_t TFormulFieldView::ErrorCount() noexcept {
  return ForModule(0, [&] { return FField->ErrorCount(); });
}

BSTR TFormulFieldView::GetAsString() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->GetAsString()); });
}

// A field that fails is reported as not locked.
bool TFormulFieldView::GetCalcLock() noexcept {
  return ForModule(false, [&] { return FField->GetCalcLock(); });
}

BSTR TFormulFieldView::GetHelpURL() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->GetHelpURL()); });
}

BSTR TFormulFieldView::GetInputText() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->GetInputText()); });
}

BSTR TFormulFieldView::GetOutputText() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->GetOutputText()); });
}

// The neutral answer is false, so a failing field counts as filled; its texts then still come back
// as null.
bool TFormulFieldView::GetIsEmpty() noexcept {
  return ForModule(false, [&] { return FField->GetIsEmpty(); });
}

BSTR TFormulFieldView::GetNotes() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->GetNotes()); });
}

bool TFormulFieldView::HelpExists() noexcept {
  return ForModule(false, [&] { return FField->HelpExists(); });
}

bool TFormulFieldView::IsAdder() noexcept {
  return ForModule(false, [&] { return FField->IsAdder(); });
}

bool TFormulFieldView::IsResultingField() noexcept {
  return ForModule(false, [&] { return FField->IsResultingField(); });
}

// The parameter text is converted inside the lambda, which keeps a failed conversion within
// ForModule too.
bool TFormulFieldView::ListOfTextsToChooseExists(const char16_t* parameters) noexcept {
  return ForModule(
      false, [&] { return FField->ListOfTextsToChooseExists(platform::FromWide(parameters)); });
}

// Zero is also what a field with index 0 answers, so the number alone does not show a failure.
int32_t TFormulFieldView::OrderIndex() noexcept {
  return ForModule(0, [&] { return FField->OrderIndex(); });
}

// The wide text is turned into a QString before the field sees it, and both steps run under
// ForModule because nothing may be thrown out of a noexcept method.
void TFormulFieldView::SetAsString(const char16_t* Value) noexcept {
  ForModule([&] { FField->SetAsString(platform::FromWide(Value)); });
}

void TFormulFieldView::SetCalcLock(bool Value) noexcept {
  ForModule([&] { FField->SetCalcLock(Value); });
}

void TFormulFieldView::SetHelpURL(const char16_t* Value) noexcept {
  ForModule([&] { FField->SetHelpURL(platform::FromWide(Value)); });
}

void TFormulFieldView::SetInputText(const char16_t* Value) noexcept {
  ForModule([&] { FField->SetInputText(platform::FromWide(Value)); });
}

void TFormulFieldView::SetOutputText(const char16_t* Value) noexcept {
  ForModule([&] { FField->SetOutputText(platform::FromWide(Value)); });
}

void TFormulFieldView::SetIsEmpty(bool Value) noexcept {
  ForModule([&] { FField->SetIsEmpty(Value); });
}

void TFormulFieldView::SetNotes(const char16_t* Value) noexcept {
  ForModule([&] { FField->SetNotes(platform::FromWide(Value)); });
}

// The protocol passes the window handle unsigned and the field takes it signed; the cast changes
// only the type, both being pointer-sized. False also covers a function that failed while running.
bool TFormulFieldView::SpecFunctionExecute(uintptr_t ParentWindowHandle) noexcept {
  return ForModule(false, [&] {
    return FField->SpecFunctionExecute(static_cast<intptr_t>(ParentWindowHandle));
  });
}

bool TFormulFieldView::SpecFunctionExists() noexcept {
  return ForModule(false, [&] { return FField->SpecFunctionExists(); });
}

// On failure the count is zero, so a loop over the sub-fields simply runs no times.
int32_t TFormulFieldView::SubFieldCount() noexcept {
  return ForModule(0, [&] { return FField->SubFieldCount(); });
}

BSTR TFormulFieldView::Symbol() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->Symbol()); });
}

BSTR TFormulFieldView::SymbolAbsolute() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->SymbolAbsolute()); });
}

bool TFormulFieldView::DoTabStop() noexcept {
  return ForModule(false, [&] { return FField->DoTabStop(); });
}

bool TFormulFieldView::DoNoEdit() noexcept {
  return ForModule(false, [&] { return FField->DoNoEdit(); });
}

// A field that fails is reported as hidden.
bool TFormulFieldView::Visible() noexcept {
  return ForModule(false, [&] { return FField->Visible(); });
}

BSTR TFormulFieldView::UserSymbol() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->UserSymbol()); });
}

BSTR TFormulFieldView::GetValueAsText() noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(FField->GetValueAsText()); });
}

void TFormulFieldView::SetValueAsText(const char16_t* Value) noexcept {
  ForModule([&] { FField->SetValueAsText(platform::FromWide(Value)); });
}

// False is the answer for an unchanged field and for a failing one.
bool TFormulFieldView::GetModified() noexcept {
  return ForModule(false, [&] { return FField->GetModified(); });
}

void TFormulFieldView::SetModified(bool Value) noexcept {
  ForModule([&] { FField->SetModified(Value); });
}

}  // namespace blankor::calc
