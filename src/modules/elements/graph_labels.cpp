/*
 * Writes each label as one line: a placed text, a row of cells given by their corners, or an edit
 * box with its alignment and margin. The labels hold an origin and a size, while the rectangles
 * written are corners. Texts and filters are escaped before they go between quotes, and an empty
 * filter leaves out its whole element.
 */
#include "modules/elements/graph_labels.h"

#include "modules/elements/xml_escaping.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

QString Number(int64_t value) {
  return QString::number(value);
}

QString FilterPart(const QString& tag, const QString& filter) {
  if (filter.isEmpty())
    return {};
  return u'<' + tag + u">\""_s + EscapeXML(filter) + u"\"</"_s + tag + u'>';
}

}  // namespace

void TFormul3StdLabel::SaveToStrings(platform::TStringList& S) const {
  // Right and bottom are origin plus size: 10, 20, 100, 15 gives the rectangle 10,20,110,35.
  const int64_t left = ParamInteger(0);
  const int64_t top = ParamInteger(1);
  S.Add(MakeKey(u"LL"_s) + u"<R>"_s + Number(left) + u',' + Number(top) + u',' +
        Number(left + ParamInteger(2)) + u',' + Number(top + ParamInteger(3)) + u"</R><TX>\""_s +
        EscapeXML(ParamText(4)) + u"\"</TX><AE>"_s + Number(ParamInteger(5)) + u"</AE></LL>"_s);
}

// Replaces the whole row; until the cells are set their count is 0 and only the cell size is
// written.
void TFormul3SquareLabel::AutoAdd(int32_t AX, int32_t AY, int32_t ACellWidth, int32_t ACellHeight,
                                  int32_t ACellCount) {
  CellOriginX = AX;
  CellOriginY = AY;
  CellWidth = ACellWidth;
  CellHeight = ACellHeight;
  CellCount = ACellCount;
}

void TFormul3SquareLabel::SaveToStrings(platform::TStringList& S) const {
  QString cells = Number(CellWidth) + u',' + Number(CellHeight);
  // The size comes first, then one corner for each cell: origin 5,7, size 12 by 20 and three cells
  // give 12,20,5,7,17,7,29,7. The 64-bit counter keeps i * CellWidth from overflowing 32 bits.
  for (int64_t i = 0; i < CellCount; ++i)
    cells += u',' + Number(CellOriginX + i * CellWidth) + u',' + Number(CellOriginY);
  // taComma has no case of its own here and is written as left.
  QString alignment = u"left"_s;
  if (TextAlignment == TTextAlignment::taRightJustify)
    alignment = u"right"_s;
  else if (TextAlignment == TTextAlignment::taCenter)
    alignment = u"center"_s;
  S.Add(u"<CL"_s + PositiveIdAttribute() + u"><XY>"_s + cells + u"</XY><AL>"_s + alignment +
        u"</AL>"_s + FilterPart(u"HF"_s, ParamText(0)) + FilterPart(u"VF"_s, ParamText(1)) +
        u"</CL>"_s);
}

void TFormul3EditLabel::SaveToStrings(platform::TStringList& S) const {
  const QPoint origin = PointsLog().empty() ? QPoint() : PointsLog()[0];
  const QPoint size = PointsLog().size() < 2 ? QPoint() : PointsLog()[1];
  // The far corner is the last unit inside the box, unlike that of a fixed label: origin 10,20 and
  // size 100,15 give 10,20,109,34. Widening to int64_t before the sum keeps large coordinates from
  // overflowing.
  QString line = u"<ML"_s + PositiveIdAttribute() + u"><R>"_s + Number(origin.x()) + u',' +
                 Number(origin.y()) + u',' + Number(int64_t{origin.x()} + size.x() - 1) + u',' +
                 Number(int64_t{origin.y()} + size.y() - 1) + u"</R>"_s;
  if (!Text.isEmpty())
    line += u"<TX>\""_s + EscapeXML(Text) + u"\"</TX>"_s;
  if (MaxLines > 0)
    line += u"<MXL>"_s + Number(MaxLines) + u"</MXL>"_s;
  if (LinesCount > 0)
    line += u"<LC>"_s + Number(LinesCount) + u"</LC>"_s;
  QString alignment;
  QString margin;
  // The margin belongs to the side the text is aligned to. taComma measures it from the right and
  // takes no account of MarginFixed; centred text has none.
  switch (TextAlignment) {
    case TTextAlignment::taLeftJustify:
      alignment = u"left"_s;
      margin = u"<MGL>"_s + Number(Margin) + u"</MGL>"_s;
      if (MarginFixed)
        margin += u"<MGLT>MFX</MGLT>"_s;
      break;
    case TTextAlignment::taRightJustify:
      alignment = u"right"_s;
      margin = u"<MGR>"_s + Number(Margin) + u"</MGR>"_s;
      if (MarginFixed)
        margin += u"<MGRT>MFX</MGRT>"_s;
      break;
    case TTextAlignment::taCenter:
      alignment = u"center"_s;
      break;
    case TTextAlignment::taComma:
      alignment = u"decimal"_s;
      margin = u"<MGR>"_s + Number(Margin) + u"</MGR>"_s;
      break;
  }
  S.Add(line + u"<AL>"_s + alignment + u"</AL>"_s + margin + FilterPart(u"HF"_s, ParamText(0)) +
        FilterPart(u"VF"_s, ParamText(1)) + u"</ML>"_s);
}

}  // namespace blankor::modules
