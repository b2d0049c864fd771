// The address list a field offers through its card-file link when the
// module gives it no choice table: the address library is asked for the
// list of the field's address part, with the texts of the section's other
// address fields as the address chosen so far.
#pragma once

#include <blankor/intf_ptr.h>

#include "calc/doc/list_of_texts_to_choose.h"

namespace blankor::calc {

class TFormul3Fields;
class TFormul3Field_;

// Sets the document's waiting address fields to the field and its section's
// address fields; an empty list when the field has no address part or the
// form no groups.
IntfPtr<TListOfTextsToChoose> AddressChoiceList(TFormul3Fields& doc, TFormul3Field_& field);
// Whether such a list can be asked for, without loading the library.
bool AddressChoiceExists(TFormul3Fields& doc, TFormul3Field_& field);

}  // namespace blankor::calc
