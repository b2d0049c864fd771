// What guards a stored document record: the check value over its dates and
// data, and the store's rules for the names that its tables use as keys and
// section names: document IDs and form symbols. These are refused when they
// break a rule, never escaped; every other text of a record (names, aliases,
// data areas, titles) may hold anything and is stored escaped
// (core::EscapeIniValue), so that a line break stays inside its value.
#pragma once

#include <QString>

namespace blankor::store {

// The reversed upper-case hexadecimal digits (no leading zeros) of the
// CRC-32 register, without final inversion, over the Windows-1250 bytes of
// the two date texts as stored followed by the data text.
QString DocumentCheckValue(QStringView dateCreateText, QStringView dateModifyText,
                           QStringView data);

// The table of a data file's documents: "D_" + ID + ".dta"; the ID is the
// form symbol.
QString DataFileTableName(const QString& id);

// A symbol naming a table file holds no path separator, no ".." and no
// control character, so that it names no file outside the store's folder;
// as a key of the index it is a plain INI name (core::IsPlainIniName) or
// empty.
bool IsSafeFormSymbol(QStringView symbol);
// Raises Exception with a Polish message for a symbol that is not safe, or
// whose data file could not be named in the store's `folder` (none: names
// are full paths).
void CheckFormSymbol(const QString& symbol, const QString& folder);
// A form symbol as a message names it: a long one is cut with "…", so that
// what the message says after it stays in sight.
QString ShownFormSymbol(const QString& symbol);

// A document ID keys its [DocList] line and the index and names its
// sections: a plain INI name.
bool IsStorableDocumentID(QStringView id);
// Raises Exception with a Polish message for an ID that is not storable.
void CheckDocumentID(const QString& id);

}  // namespace blankor::store
