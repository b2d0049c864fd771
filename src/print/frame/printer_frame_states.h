// What the printer frame's refresh derives from its state rather than
// keeps: whether the pages list is in one of the standard orders (the odd
// first, even reversed and stop boxes) and the state icon of a document
// tab (settings changed and not stored, or stored).
#pragma once

#include <QString>
#include <Qt>

#include "print/setup/pages_setup.h"
#include "print/setup/pages_to_print.h"

namespace blankor::print {

struct TOrderBoxes {
  Qt::CheckState OddFirst = Qt::Unchecked;
  Qt::CheckState EvenReversed = Qt::Unchecked;
};

// The list compared with the default list of the current selection in the
// odd-first, odd-first-even-reversed and plain orders; a list in none of
// them, or two-page mode, grays both boxes.
TOrderBoxes OrderBoxesOf(TPrinterFramePages& Pages, const TPagesToPrint& List);
// Ticked when every entry stops, cleared when none does; otherwise the
// first standard arrangement whose text the list has decides, grayed when
// none.
Qt::CheckState StopBoxOf(const TPrinterFramePages& Pages, const TPagesToPrint& List);

enum class TTabIcon { None = -1, Changed = 0, Stored = 1 };

// Over the sheets of Basic of that form (every sheet for an empty symbol,
// the "Wszystkie" tab). PagesTextChanged: the form's pages text differs
// from the one last stored.
TTabIcon TabIconOf(const TPagesSetup& Basic, const QString& FormSymbol, bool PagesTextChanged);

}  // namespace blankor::print
