/*
 * Writes each shape as one line with its points in the order they were added; their number is not
 * checked, so the code that fills a shape must add as many as its class calls for.
 */
#include "modules/elements/graph_shapes.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

void TFormul3Polyline::SaveToStrings(platform::TStringList& S) const {
  S.Add(MakeKey(u"PL"_s) + u"<XY>"_s + PointsText() + u"</XY></PL>"_s);
}

void TFormul3Polygon::SaveToStrings(platform::TStringList& S) const {
  S.Add(MakeKey(u"PG"_s) + u"<XY>"_s + PointsText() + u"</XY></PG>"_s);
}

void TFormul3Ellipse::SaveToStrings(platform::TStringList& S) const {
  S.Add(MakeKey(u"EL"_s) + u"<XY>"_s + PointsText() + u"</XY></EL>"_s);
}

// Counts and points are written apart and must agree: counts 3,4 go with seven points.
void TFormul3PolyPolygon::SaveToStrings(platform::TStringList& S) const {
  S.Add(MakeKey(u"PPG"_s) + u"<PC>"_s + JoinNumbers(FPolygonPointsCount) + u"</PC><XY>"_s +
        PointsText() + u"</XY></PPG>"_s);
}

void TFormul3RoundRect::SaveToStrings(platform::TStringList& S) const {
  S.Add(MakeKey(u"RR"_s) + u"<R>"_s + PointsText() + u"</R><RA>"_s + QString::number(RadiusX) +
        u',' + QString::number(RadiusY) + u"</RA></RR>"_s);
}

void TFormul3Repeat::SaveToStrings(platform::TStringList& S) const {
  S.Add(u"<RT><E>"_s + QString::number(ParamInteger(0)) + u"</E><XY>"_s + PointsText() +
        u"</XY></RT>"_s);
}

}  // namespace blankor::modules
