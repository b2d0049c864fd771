// Elements that place something on the page: a figure drawn into a
// rectangle, and the rectangle of a field.
#pragma once

#include "modules/elements/formul3_graph.h"

namespace blankor::modules {

// Parameters: figure identifier, left, top, right, bottom, visibility
// filter [, a further value that is not written].
class TFormul3Draw : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
};

// Parameters: left, top, right, bottom, field symbol.
class TFormul3FieldRect : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
};

}  // namespace blankor::modules
