// The shapes of a converted page: lines, polygons, ellipses, rounded
// rectangles and the repeat that places copies of one of them.
#pragma once

#include <cstdint>
#include <vector>

#include "modules/elements/formul3_graph.h"

namespace blankor::modules {

// Points: the vertices.
class TFormul3Polyline : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
};

class TFormul3Polygon : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
};

// Points: two corners of the bounding box.
class TFormul3Ellipse : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
};

// Points: the vertices of every polygon in turn; FPolygonPointsCount says
// how many belong to each.
class TFormul3PolyPolygon : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;

  std::vector<int32_t> FPolygonPointsCount;
};

// Points: two corners.
class TFormul3RoundRect : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;

  int32_t RadiusX = 0;
  int32_t RadiusY = 0;
};

// Parameter: the identifier of the repeated element. Points: the offsets of
// the copies.
class TFormul3Repeat : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
};

}  // namespace blankor::modules
