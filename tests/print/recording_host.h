// The host as the print module sees it: it registers what it is asked for
// and keeps nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <blankor/print_module.h>

#include "core/objects/interfaced_object.h"
#include "platform/wide_text.h"

namespace blankor::print::testing {

// The result points into the string's own buffer, so it is valid only while that string lives
// unchanged; a temporary lasts just to the end of the calling expression.
inline const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

class THost : public core::Implements<core::TKemoLibInterfacedObject, IMainEvents_v1_1> {
 public:
  // The output string is left as the caller set it.
  void LoadData(const char16_t*, int32_t, BSTR*) override {}
  void SaveData(const char16_t*, int32_t, const char16_t*) override {}
  HRESULT DeleteData(const char16_t*, int32_t) noexcept override { return S_OK; }
  // Definitions in answer are registered during the call, before status is returned, so a test can
  // combine delivered forms with a failing status.
  HRESULT RegisterFormDefinition(IMain_ver1_1* Main, const char16_t* FormSymbol) noexcept override {
    asked.append(platform::FromWide(FormSymbol));
    if (!answer.isEmpty())
      Main->RegisterFormsDefinitionsFromData(W(answer));
    return status;
  }
  HRESULT PrintWindowCloseQuery(IInterface*, WordBool*) noexcept override { return S_OK; }
  HRESULT PrintWindowClose(IInterface*) noexcept override { return S_OK; }

  // The symbols asked for, in order, repeats included.
  QStringList asked;
  QString answer;
  HRESULT status = S_OK;
};

}  // namespace blankor::print::testing
