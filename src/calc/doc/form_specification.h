// The form specification XML of a document for programs outside: the form,
// its fields with their texts, the attachments it accepts and, within it,
// its attached documents.
#pragma once

#include <QString>

namespace blankor::calc {

class TFormul3Fields;

// Raises EAssertionFailed when no XML parser has been installed.
QString FormSpecificationXML(TFormul3Fields& doc);

}  // namespace blankor::calc
