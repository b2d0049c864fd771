// The root objects of the print module's object model: the register of form
// definitions a host fills, the footer, the host's call-backs and the sets of
// forms made from it; one root class per version of the root interface.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/print_module.h>

#include "core/objects/main_object.h"
#include "platform/format_settings.h"
#include "print/objects/forms_register.h"

namespace blankor::print {

class TMain_ver1_0;
class TSetForms_ver1_0;

enum class TObjectVersion : uint8_t { v1_0, v1_1, v1_2 };

class TFormsFooter
    : public core::Implements<core::TKemoMainObjectNOCOM, core::AutomationStubs<IFormsFooter>> {
 public:
  // Holds no root and shares no error lines with it: the root holds the
  // footer, and a host may keep the footer after the root has gone.
  TFormsFooter() : Implements(nullptr) {}

  HRESULT Get_Text(BSTR* Value) noexcept override;
  HRESULT Set_Text(const char16_t* Value) noexcept override;

  const QString& Text() const { return FText; }

 private:
  QString FText;
};

// The entries of the first root interface.
class TMainEntries_ver1_0 : public core::AutomationStubs<IMain_ver1_0> {
 public:
  ISetForms_ver1_0* NewSetForms() override;
  int32_t RegisterFormsDefinitionsFromFile(const char16_t* FileName) override;
  int32_t RegisterFormsDefinitionsFromData(const char16_t* Data) override;
  int32_t FormDefinitionCount() override;
  HRESULT Get_FormDefinitionSymbols(int32_t Index, const char16_t** Value) noexcept override;
  HRESULT Get_ApplicationHandle(uintptr_t* Value) noexcept override;
  HRESULT Set_ApplicationHandle(uintptr_t Value) noexcept override;
  HRESULT Get_FormsFooter(IFormsFooter** Value) noexcept override;

 private:
  TMain_ver1_0& Main();
};

// The entries of the later root interfaces. Every root carries them, so that
// a first-version root can hand its host a Main whose slot 9 registers; only
// the later roots are asked for them.
class TMainEntries_ver1_2 : public core::AutomationStubs<IMain_ver1_2> {
 public:
  ISetForms_ver1_1* NewSetForms() override;
  int32_t RegisterFormsDefinitionsFromFile(const char16_t* FileName) override;
  int32_t RegisterFormsDefinitionsFromData(const char16_t* Data) override;
  int32_t FormDefinitionCount() override;
  HRESULT Get_FormDefinitionSymbols(int32_t Index, const char16_t** Value) noexcept override;
  HRESULT Get_ApplicationHandle(uintptr_t* Value) noexcept override;
  HRESULT Set_ApplicationHandle(uintptr_t Value) noexcept override;
  HRESULT Get_FormsFooter(IFormsFooter** Value) noexcept override;
  HRESULT Get_Events(IMainEvents_v1_1** Value) noexcept override;
  HRESULT Set_Events(IMainEvents_v1_1* Value) noexcept override;
  ISetForms_ver1_2* NewSetForms_ver1_2() override;

 private:
  TMain_ver1_0& Main();
};

class TMain_ver1_0 : public core::Implements<core::TKemoMainObjectNOCOM, TMainEntries_ver1_0,
                                             TMainEntries_ver1_2> {
 public:
  TMain_ver1_0();
  ~TMain_ver1_0() override;

  // A new set of that version, owned by this root.
  TSetForms_ver1_0* NewSet(TObjectVersion Version);
  int32_t RegisterFromData(const QString& Data);
  const TFormsRegister& FormDefs() const { return FFormDefs; }
  // Kept until the next call of the same getter.
  const char16_t* FormDefinitionSymbols(int32_t Index);
  const char16_t* FormDefinitionVersions(int32_t Index);

  uintptr_t ApplicationHandle() const;
  void SetApplicationHandle(uintptr_t Value);
  // Before any print dialog: a window of the module's own when the host
  // gave none.
  void EnsureApplicationHandle();

  TFormsFooter* FormsFooter();
  bool HasFormsFooter() const { return static_cast<bool>(FFormsFooter); }

  IFeedBack* FeedBackIntf() const { return FEvents.get(); }
  IMainEvents_v1_1* MainEvents() const { return FMainEvents.get(); }
  void SetEvents(IFeedBack* Value);
  void SetMainEvents(IMainEvents_v1_1* Value);
  // What the host gets as Main when it is asked to register a form.
  IMain_ver1_1* MainForHost() { return static_cast<TMainEntries_ver1_2*>(this); }

  // Day-month-year with "-", times with ":".
  const platform::TFormatSettings& FS() const { return FS_; }

 private:
  const char16_t* Keep(QString& kept, const QString& text);

  bool FAppHandleCreated = false;
  TFormsRegister FFormDefs;
  IntfPtr<TFormsFooter> FFormsFooter;
  platform::TFormatSettings FS_;
  QString FLastDefinitionSymbol;
  QString FLastDefinitionVersion;
  IntfPtr<IFeedBack> FEvents;
  IntfPtr<IMainEvents_v1_1> FMainEvents;
};

class TMain_ver1_1 : public TMain_ver1_0 {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
};

// Answers no more than the 1.1 root: its own interface has no identifier.
class TMain_ver1_2 : public TMain_ver1_1 {};

}  // namespace blankor::print
