// What guards a stored document record: the check value over its dates and
// data, and the rule for form symbols that become part of a table's file
// name.
#pragma once

#include <QString>

namespace blankor::store {

// The reversed upper-case hexadecimal digits (no leading zeros) of the
// CRC-32 register, without final inversion, over the Windows-1250 bytes of
// the two date texts as stored followed by the data text.
QString DocumentCheckValue(QStringView dateCreateText, QStringView dateModifyText,
                           QStringView data);

// A symbol naming a table file holds no path separator, no ".." and no
// control character, so that it names no file outside the store's folder.
bool IsSafeFormSymbol(QStringView symbol);
// Raises Exception with a Polish message for a symbol that is not safe.
void CheckFormSymbol(const QString& symbol);

}  // namespace blankor::store
