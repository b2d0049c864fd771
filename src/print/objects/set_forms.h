// A set of forms printed together: one engine manager holding every
// definition and document of the set, the documents a host adds by form
// symbol, and the definitions asked of the root's register (or of the host)
// while the documents load.
#pragma once

#include <memory>

#include <blankor/intf_ptr.h>
#include <blankor/print_module.h>

#include "core/objects/main_object.h"
#include "print/objects/engine_components.h"
#include "print/objects/form_objects.h"
#include "print/objects/main_objects.h"

namespace blankor::print {

class TSetFormsEntries_ver1_0 : public core::AutomationStubs<ISetForms_ver1_0> {
 public:
  IForm_ver1_0* NewForm(const char16_t* AFormSymbol) override;
  IPrintWindow_ver1_0* NewPrintWindow() override;

 private:
  TSetForms_ver1_0& Set();
};

// Carried by every set; asked for only in the later sets.
class TSetFormsEntries_ver1_2 : public core::AutomationStubs<ISetForms_ver1_2> {
 public:
  IForm_ver1_1* NewForm(const char16_t* AFormSymbol) override;
  IPrintWindow_ver1_1* NewPrintWindow() override;
  IPrintWindow_ver1_2* NewPrintWindow_ver1_2() override;
  IPrintWindow_ver1_3* NewPrintWindow_ver1_3() override;

 private:
  TSetForms_ver1_0& Set();
};

class TSetForms_ver1_0 : public core::Implements<core::TKemoMainObjectNOCOM,
                                                 TSetFormsEntries_ver1_0, TSetFormsEntries_ver1_2> {
 public:
  TSetForms_ver1_0(TMain_ver1_0* AMain, TObjectVersion AVersion);
  ~TSetForms_ver1_0() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;

  // A document of the form, or none when no definition of it can be had;
  // raises when the host refuses to register one.
  IntfPtr<TForm_ver1_0> NewForm(const QString& AFormSymbol);

  TMain_ver1_0* Main() const { return FMain; }
  TObjectVersion Version() const { return FVersion; }
  TGorv2VCLFormuls& VCLFormuls() { return *FVCLFormuls; }

 private:
  qsizetype FindDefinitionEntry(const QString& AFormSymbol);
  formdef::TGorv2FormulDefinition* DoGetFormulDefinition(const QString& DefFormulSymbol,
                                                         const QString& DefFormulVersion);
  formdef::TGorv2FormulDefinition* FindRegisteredDefinition(const QString& DefFormulSymbol,
                                                            const QString& DefFormulVersion,
                                                            bool& found);
  void AskHostToRegister(const QString& AFormSymbol);

  TMain_ver1_0* FMain;
  TObjectVersion FVersion;
  std::unique_ptr<TGorv2VCLFormuls> FVCLFormuls;
};

}  // namespace blankor::print
