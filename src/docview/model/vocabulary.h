// The fifth-generation form-definition vocabulary: every element with its
// long and short name, registered once in the program-wide XML structure.
#pragma once

namespace blankor::core {
class TKemoLibXMLStructure;
}

namespace blankor::docview {

// Registers the vocabulary unless it is registered already; the structure
// that holds it.
core::TKemoLibXMLStructure* RegisterGorv5Vocabulary();

}  // namespace blankor::docview
