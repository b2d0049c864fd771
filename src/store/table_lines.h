// The lines of a text as the store's tables take them, and the comparison
// that tells whether a section would change.
#pragma once

#include <QString>

#include "platform/string_list.h"

namespace blankor::store {

// Split at CR, LF or CR LF.
platform::TStringList LinesOf(const QString& text);
// Letter case counts.
bool SameLines(const platform::TStringList& a, const platform::TStringList& b);

}  // namespace blankor::store
