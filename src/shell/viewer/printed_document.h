// A viewer document handed to the print module: a document of the set with
// each visible field's printed text and the edit font.
#pragma once

#include <blankor/intf_ptr.h>
#include <blankor/print_window.h>

namespace blankor::docview {
class TFMDokument;
}

namespace blankor::shell {

// The set's document of the viewer document; none when the print module
// does not know its form.
IntfPtr<IForm_ver1_1> AddPrintedDocument(ISetForms_ver1_2& set, docview::TFMDokument& document);

}  // namespace blankor::shell
