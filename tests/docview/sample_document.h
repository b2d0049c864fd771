// The sample declaration module and its documents, as the viewer window
// opens them.
#pragma once

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/formul3_fields.h"
#include "docview/catalogue_stand_ins.h"
#include "modules/formul3_dll.h"

namespace blankor::docview::testing_support {

inline IntfPtr<modules::TFormul3DLL> LoadSample() {
  IntfPtr<modules::TFormul3DLL> module(core::New<modules::TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(SAMPLE_DECLARATION_WIDE));
  module->SetActive(true);
  return module;
}

inline IntfPtr<calc::TFormul3Fields> NewDocument(modules::TFormul3DLL* module) {
  IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
  doc->SetFormul3DLL(module);
  doc->InitValues();
  return doc;
}

// The catalogue's entry of the sample module.
inline IntfPtr<TFormParamStandIn> SampleFormParam() {
  return IntfPtr<TFormParamStandIn>(core::New<TFormParamStandIn>(QStringLiteral("PIT-PROBNY")));
}

}  // namespace blankor::docview::testing_support
