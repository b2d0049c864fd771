// How the design's writer writes an object's parameters: one child element
// per parameter, named by its symbol upper-cased, holding its values as a
// comma text.
#pragma once

#include <QXmlStreamWriter>

#include "formdef/engine/engine_basic.h"

namespace blankor::formdef {

// Asks GetParamValues from index 1 on until it answers false and writes
// every answer that is not null. Leading blank values are dropped; values
// with commas, blanks or quotes are quoted, so the reader gets them back.
void WriteParams(QXmlStreamWriter& AWriter, const TGorv2Basic& AObject);

}  // namespace blankor::formdef
