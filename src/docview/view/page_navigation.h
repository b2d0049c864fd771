// Moving the editor of a page from field to field in the order of the
// document's data fields (Tab and Shift+Tab), and finding the field
// overlays that show a field.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"

namespace blankor::docview {

class TFieldRectangle;
class TFMRysownik;

// Not barred from editing, a tab stop, and typed in rather than calculated
// (a field with sub-fields counts even when calculated).
bool IsEditableForNavigation(calc::IPelvor_DataField& field);

// The part of a symbol before its first "~": the symbol of the field that
// several overlays may show.
QString BaseSymbol(const QString& symbol);

// The outermost page that holds the overlay, nested drawings looked through.
TFMRysownik* OuterPage(TFieldRectangle& rectangle);

// One step of Tab (Shift+Tab with Previous) on the page: from the current
// overlay (the edited one when null) to the next editable field the page
// shows, whose editor it starts. Fields that cannot be edited are passed
// over unless they carry an error of the low range or above. Found is the
// field to look for elsewhere: the next editable (or erroneous) field in the
// document's order.
bool GoToNextFieldOnPage(TFMRysownik& page, TFieldRectangle* current, bool Previous,
                         IntfPtr<calc::IPelvor_DataField>& Found);

// The first overlay after `current` (from the start when null) that shows a
// field of the same base symbol; overlays of nested drawings count in their
// place. Previous searches backwards.
TFieldRectangle* NextFieldRectangleByDataField(TFMRysownik& page, TFieldRectangle* current,
                                               calc::IPelvor_DataField* field, bool Previous);

// The same over a run of `count` pages, `pageAt` giving each by index: pages
// before the one that holds `current` are passed over, then each is searched
// from its start (backwards from its end with Previous).
TFieldRectangle* NextFieldRectangleOnPages(int32_t count,
                                           const std::function<TFMRysownik*(int32_t)>& pageAt,
                                           TFieldRectangle* current, calc::IPelvor_DataField* field,
                                           bool Previous);

}  // namespace blankor::docview
