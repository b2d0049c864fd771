// The field-position corrections file of a form module: an INI file beside
// the module (its name with ".KOR") whose titled sets give some fields new
// places, written as correction blocks of the form definition.
#pragma once

#include <QString>

#include "platform/string_list.h"

namespace blankor::modules {

// A corrections file holds a few sets of field places; a bigger file is no
// corrections file and is not read.
inline constexpr qint64 kMaxFieldsCorrectionsFileSize = qint64{1} << 20;

// The corrections file of the module library `libFileName`.
QString FieldsCorrectionsFileName(const QString& libFileName);

// Appends one FIELDSCORRECT block per set of `formSymbol` in the file;
// nothing when there is no such file or it is too big to be one.
void AddFieldsCorrections(const QString& fileName, const QString& formSymbol,
                          platform::TStringList& S);

}  // namespace blankor::modules
