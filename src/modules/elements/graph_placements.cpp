/*
 * Writes a drawn figure or the rectangle of a field as one line, with numbers taken from the
 * parameters by position and the closing text left out when empty.
 */
#include "modules/elements/graph_placements.h"

#include "modules/elements/xml_escaping.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

void TFormul3Draw::SaveToStrings(platform::TStringList& S) const {
  // The corners start at parameter 1, after the figure's identifier; missing ones are written as
  // 0.
  QString line = u"<DRAW"_s + IdAttribute() + u"><E>"_s + QString::number(ParamInteger(0)) +
                 u"</E><RC>"_s + IntegerParamsText(1, 4) + u"</RC>"_s;
  const QString filter = ParamText(5);
  if (!filter.isEmpty())
    line += u"<VF>\""_s + EscapeXML(filter) + u"\"</VF>"_s;
  S.Add(line + u"</DRAW>"_s);
}

void TFormul3FieldRect::SaveToStrings(platform::TStringList& S) const {
  QString line = u"<FRC"_s + IdAttribute() + u"><R>"_s + IntegerParamsText(0, 4) + u"</R>"_s;
  const QString symbol = ParamText(4);
  if (!symbol.isEmpty())
    line += u"<FS>"_s + EscapeXML(symbol) + u"</FS>"_s;
  S.Add(line + u"</FRC>"_s);
}

}  // namespace blankor::modules
