// The drawing of a field's sub-fields: a title, and for each sub-field its
// caption with a check box or a copy of the graphics of its kind of data,
// each in a box. It is built as a composite of the form's drawing, together
// with the field definitions of the sub-fields, and replaces the field's
// previous frame.
#pragma once

#include <blankor/intf_ptr.h>

#include "docview/model/graphic_element.h"

namespace blankor::calc {
class IPelvor_DataField;
}

namespace blankor::docview {

class IGorv5TempCanvas;
class TGorv5FieldRectangle;

// Null when the rectangle belongs to no definition, has no data-field
// definition, or the field is missing or has no sub-fields.
IntfPtr<TGorv5ElementGraficznyZlozony> BuildSubFieldFrame(TGorv5FieldRectangle& field,
                                                          calc::IPelvor_DataField* ADataField,
                                                          IGorv5TempCanvas& ACanvas);

}  // namespace blankor::docview
