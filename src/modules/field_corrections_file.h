// The field-position corrections file of a form module: an INI file beside
// the module (its name with ".KOR") whose titled sets give some fields new
// places, written as correction blocks of the form definition.
#pragma once

#include <QString>

#include "platform/string_list.h"

namespace blankor::modules {

// The corrections file of the module library `libFileName`.
QString FieldsCorrectionsFileName(const QString& libFileName);

// Appends one FIELDSCORRECT block per set of `formSymbol` in the file;
// nothing when there is no such file.
void AddFieldsCorrections(const QString& fileName, const QString& formSymbol,
                          platform::TStringList& S);

}  // namespace blankor::modules
