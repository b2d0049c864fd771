// The single-byte view of a document's settings object
// (IRObjectPolaFormulA) for modules that exchange Windows-1250 texts: texts
// pass through the code page, the short ones cut to 255 characters; every
// other property and every write's effect is the settings' own. It shares
// their count.
#pragma once

#include <QByteArray>

#include <blankor/robject.h>

#include "calc/doc/module_settings_properties.h"

namespace blankor::calc {

class TRObjectPolaFormul_Implement;

class TRObjectPolaFormulA_view : public IRObjectPolaFormulA {
 public:
  explicit TRObjectPolaFormulA_view(TRObjectPolaFormul_Implement& wide) : FWide(wide) {}
  TRObjectPolaFormulA_view(const TRObjectPolaFormulA_view&) = delete;
  TRObjectPolaFormulA_view& operator=(const TRObjectPolaFormulA_view&) = delete;

  TRObjectPolaFormul_Implement& Wide() const { return FWide; }

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override;
  int32_t _Release() noexcept override;

#define BLANKOR_MODULE_SETTINGS_A_ACCESSORS(Type, Name) \
  Type Get_##Name() noexcept override;                  \
  void Set_##Name(Type Value) noexcept override;
  BLANKOR_MODULE_SETTINGS_PLAIN_PROPERTIES(BLANKOR_MODULE_SETTINGS_A_ACCESSORS)
  BLANKOR_MODULE_SETTINGS_TEXTLESS_PROPERTIES(BLANKOR_MODULE_SETTINGS_A_ACCESSORS)
#undef BLANKOR_MODULE_SETTINGS_A_ACCESSORS

  // Valid until the next single-byte read of the same property.
  const char* Get_alias() noexcept override;
  void Set_alias(const char* Value) noexcept override;
  const char* Get_bufTx() noexcept override;
  void Set_bufTx(const char* Value) noexcept override;
  TShortString Get_formatDaty() noexcept override;
  void Set_formatDaty(const TShortString& Value) noexcept override;
  TShortString Get_formatDatyFormul() noexcept override;
  void Set_formatDatyFormul(const TShortString& Value) noexcept override;
  char Get_separatorDaty() noexcept override;
  void Set_separatorDaty(char Value) noexcept override;
  TShortString Get_znakDziesietny() noexcept override;
  void Set_znakDziesietny(const TShortString& Value) noexcept override;
  TShortString Get_znakTysiecy() noexcept override;
  void Set_znakTysiecy(const TShortString& Value) noexcept override;

 private:
  TRObjectPolaFormul_Implement& FWide;
  QByteArray FAlias;
  QByteArray FBufTx;
};

}  // namespace blankor::calc
