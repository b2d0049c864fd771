// How texts of a converted form are put into its definition text.
#pragma once

#include <QString>

namespace blankor::modules {

// "&", double quotes, "<" and ">" as character references, so that a text
// of the module never ends its element or its quotes; control characters
// other than tab and line ends, which XML cannot carry, are left out.
QString EscapeXML(const QString& text);
// A header text as the single-byte code page keeps it, with "&quot;" for
// every double quote and "&", "<", ">" as entities too, and without what
// XML cannot carry.
QString QuoteToXML(const QString& text);

}  // namespace blankor::modules
