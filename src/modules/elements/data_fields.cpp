/*
 * Writes form data fields as XML elements, one string-list entry per field. A plain field takes
 * its element name from its type, gathers the parts that type needs and joins them in a fixed
 * order. A multi field writes its own symbols and just the IDs of the fields added to it, so these
 * must be added before saving. The order they are held in is the order of the IDs written, and the
 * bits variant picks it from a number in the symbol.
 */
#include "modules/elements/data_fields.h"

#include <algorithm>

#include "modules/elements/xml_escaping.h"
#include "platform/number_conversion.h"

namespace blankor::modules {

using namespace Qt::StringLiterals;

namespace {

QString FieldTag(TFormul3FieldType type) {
  switch (type) {
    case TFormul3FieldType::ft_string:
      return u"SF"_s;
    case TFormul3FieldType::ft_boolean:
      return u"BF"_s;
    case TFormul3FieldType::ft_currency:
      return u"CF"_s;
    case TFormul3FieldType::ft_percent:
    case TFormul3FieldType::ft_float:
      return u"FF"_s;
    case TFormul3FieldType::ft_num:
      return u"OF"_s;
    case TFormul3FieldType::ft_DateTime:
      return u"DF"_s;
    case TFormul3FieldType::ft_none:
    case TFormul3FieldType::ft_bits:
      break;
  }
  return {};
}

// Content goes in as it stands so that elements can nest; free text has to pass through EscapeXML
// first.
QString Element(const QString& tag, const QString& content) {
  return u'<' + tag + u'>' + content + u"</"_s + tag + u'>';
}

QString ElementWhenNotEmpty(const QString& tag, const QString& content) {
  return content.isEmpty() ? QString() : Element(tag, content);
}

// Ten significant digits with "." whatever the regional settings.
QString RoundingUnitText(platform::Extended value) {
  platform::TFormatSettings point;
  point.DecimalSeparator = u'.';
  return platform::FloatToStrFGeneral(value, 10, point);
}

}  // namespace

QString TFormul3DataField::ShownSymbolPart() const {
  QString shown = DisplaySymbol;
  // The leading minus is a flag that NoEditPart writes as NE, not part of the shown name. With
  // Symbol "A", "-B" gives SV "B", while "-A" and "-" give no SV.
  if (shown.startsWith(u'-'))
    shown.remove(0, 1);
  if (shown.isEmpty() || shown == Symbol)
    return {};
  return Element(u"SV"_s, EscapeXML(shown));
}

QString TFormul3DataField::NoEditPart() const {
  return DisplaySymbol.startsWith(u'-') ? u"<NE>1</NE>"_s : QString();
}

void TFormul3DataField::SaveToStrings(platform::TStringList& S) const {
  const QString tag = FieldTag(FieldType);
  // A type without a tag adds no line.
  if (tag.isEmpty())
    return;
  QString typePart;
  QString valuePart;
  QString bitsPart;
  switch (FieldType) {
    case TFormul3FieldType::ft_boolean:
      if (Group != 0)
        typePart = Element(u"G"_s, QString::number(Group));
      valuePart = ElementWhenNotEmpty(u"V"_s, EscapeXML(Value));
      if (BitsID != 0)
        bitsPart = Element(u"BI"_s, QString::number(BitsID));
      break;
    case TFormul3FieldType::ft_currency:
    case TFormul3FieldType::ft_percent:
    case TFormul3FieldType::ft_float:
      typePart =
          Element(u"D"_s, QString::number(Decimal)) + Element(u"R"_s, RoundingUnitText(ToRound));
      break;
    case TFormul3FieldType::ft_DateTime:
      typePart = Element(u"F"_s, u'"' + EscapeXML(DateFormat) + u'"');
      break;
    default:
      break;
  }
  QString links;
  // The link symbols are written in this mode alone, and each only when it has text.
  if (mode() == TMode::f3m_Gorv5) {
    links = ElementWhenNotEmpty(u"LS"_s, EscapeXML(DataLinkSymbols)) +
            ElementWhenNotEmpty(u"DS"_s, EscapeXML(DataSectionSymbol));
  }
  S.Add(u'<' + tag + IdAttribute() + u'>' + Element(u"S"_s, EscapeXML(Symbol)) + ShownSymbolPart() +
        ElementWhenNotEmpty(u"GID"_s, JoinNumbers(IDElements)) + typePart + valuePart + bitsPart +
        NoEditPart() + links + u"</"_s + tag + u'>');
}

void TFormul3MultiDataField::SaveToStrings(platform::TStringList& S) const {
  std::vector<int32_t> ids;
  ids.reserve(FDataFields.size());
  for (const TFormul3DataField* field : FDataFields)
    ids.push_back(field->ID());
  S.Add(u"<BIF"_s + IdAttribute() + u'>' + Element(u"S"_s, EscapeXML(Symbol)) +
        Element(u"BI"_s, JoinNumbers(ids)) + ShownSymbolPart() + NoEditPart() + u"</BIF>"_s);
}

// Keeps the bare pointer, which SaveToStrings later reads, so the field must not be null and must
// outlive that use.
void TFormul3MultiDataField::AddDataField(TFormul3DataField* DataField) {
  FDataFields.push_back(DataField);
}

// Entries that are not bit fields are passed over.
bool TFormul3MultiDataField::RamkaExists(int32_t nrRamki) const {
  return std::any_of(FDataFields.begin(), FDataFields.end(), [&](const TFormul3DataField* field) {
    const auto* bit = dynamic_cast<const TFormul3BitDataField*>(field);
    return bit != nullptr && bit->nrRamki == nrRamki;
  });
}

// The number after the first underscore is a 1-based place: symbols x_3, x_1, x_2 added in turn
// end as x_1, x_2, x_3. Non-boolean fields and symbols without a readable number go last.
void TFormul3BitsDataField::AddDataField(TFormul3DataField* DataField) {
  const qsizetype separator = DataField->Symbol.indexOf(u'_');
  int32_t frame = 0;
  if (DataField->FieldType == TFormul3FieldType::ft_boolean && separator >= 0 &&
      platform::TryStrToInt(QStringView(DataField->Symbol).mid(separator + 1), frame)) {
    // A frame number below 1 has no place of its own and goes last.
    const int64_t position = int64_t{frame} - 1;
    // Inserting past the end would be undefined, so a place beyond the current size falls through
    // to the append.
    if (position >= 0 && position < static_cast<int64_t>(FDataFields.size())) {
      FDataFields.insert(FDataFields.begin() + position, DataField);
      return;
    }
  }
  TFormul3MultiDataField::AddDataField(DataField);
}

}  // namespace blankor::modules
