// The attributes an element is drawn with: pen, brush and font. A reader
// applies each one to the elements written after it.
#pragma once

#include "modules/elements/formul3_graph.h"

namespace blankor::modules {

class TFormul3Attributes : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
};

// Parameters: colour, width, style [, extra values].
class TFormul3Pen : public TFormul3Attributes {
 public:
  using TFormul3Attributes::TFormul3Attributes;
  void SaveToStrings(platform::TStringList& S) const override;
};

// Parameters: colour, style.
class TFormul3Brush : public TFormul3Attributes {
 public:
  using TFormul3Attributes::TFormul3Attributes;
  void SaveToStrings(platform::TStringList& S) const override;
};

// Parameters: name, 0, colour, character set, weight (with the italic flag:
// negative, or above 0x7FFF).
class TFormul3Font : public TFormul3Attributes {
 public:
  using TFormul3Attributes::TFormul3Attributes;
  void SaveToStrings(platform::TStringList& S) const override;
};

}  // namespace blankor::modules
