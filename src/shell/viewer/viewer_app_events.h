// The application-events object a window hands to its documents, through
// which a form module calls back. The window clears the back reference as
// it goes, so a late call finds no window.
#pragma once

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::shell {

class TDocumentsForm;

class TAppEvents : public core::Implements<core::TKemoLibInterfacedObject, calc::IAppEvents> {
 public:
  explicit TAppEvents(TDocumentsForm* form) : FDocumentsForm(form) {}

  TDocumentsForm* DocumentsForm() const { return FDocumentsForm; }
  void ClearDocumentsForm() { FDocumentsForm = nullptr; }

 private:
  TDocumentsForm* FDocumentsForm;
};

}  // namespace blankor::shell
