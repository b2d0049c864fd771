/*
 * Writes a pen, brush or font as one line, taking its parameters by position. A style code without
 * a name of its own becomes SOLID, so a missing style, which reads as 0, still gives a complete
 * line.
 */
#include "modules/elements/graph_attributes.h"

#include "modules/elements/xml_escaping.h"

namespace blankor::modules {

namespace {

QString PenStyleName(int64_t style) {
  switch (style) {
    case 2:
      return QStringLiteral("DOT");
    case 5:
      return QStringLiteral("CLEAR");
    default:
      return QStringLiteral("SOLID");
  }
}

constexpr int64_t kItalicWeight = 0x8000;

}  // namespace

using namespace Qt::StringLiterals;

void TFormul3Pen::SaveToStrings(platform::TStringList& S) const {
  S.Add(QStringLiteral("<PEN><C>%1</C><W>%2</W><S>%3</S></PEN>")
            .arg(ParamInteger(0))
            .arg(ParamInteger(1))
            .arg(PenStyleName(ParamInteger(2))));
}

void TFormul3Brush::SaveToStrings(platform::TStringList& S) const {
  S.Add(QStringLiteral("<BRUSH><C>%1</C><S>%2</S></BRUSH>")
            .arg(ParamInteger(0))
            .arg(ParamInteger(1) == 1 ? QStringLiteral("CLEAR") : QStringLiteral("SOLID")));
}

void TFormul3Font::SaveToStrings(platform::TStringList& S) const {
  int64_t weight = ParamInteger(4);
  QString italic;
  // The italic flag moves the weight by 0x8000: 33468 is 700 + 32768 and gives italic with weight
  // 700, and so does -33468.
  if (weight < 0 || weight > 0x7FFF) {
    italic = QStringLiteral("<S>\"I\"</S>");
    weight = (weight < 0 ? -weight : weight) - kItalicWeight;
  }
  // A missing weight reads as 0 and becomes 100, as does whatever the subtraction above leaves
  // outside 1 to 900.
  if (weight < 1 || weight > 900)
    weight = 100;
  const int64_t charSet = ParamInteger(3);
  const QString charSetPart =
      charSet == 0 ? QString() : u"<CS>"_s + QString::number(charSet) + u"</CS>"_s;
  S.Add(u"<FONT><NAME>\""_s + EscapeXML(ParamText(0)) + u"\"</NAME><COLOR>"_s +
        QString::number(ParamInteger(2)) + u"</COLOR><WEIGHT>"_s + QString::number(weight) +
        u"</WEIGHT>"_s + italic + charSetPart + u"</FONT>"_s);
}

}  // namespace blankor::modules
