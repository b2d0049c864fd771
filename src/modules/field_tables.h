// The field tables of a form module that the module object reads itself:
// the subfield text and the field descriptions gathered from its pages.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "platform/string_list.h"

namespace blankor::modules {

struct TFormul3SubFieldsRecord {
  uint16_t nrPola = 0;
  QString caption;
  uint8_t params = 0;
  QString userSymbol;
  bool UseSubfieldType = false;
  uint8_t SubfieldType = 0;
  uint8_t TypParam = 0;
  QString BitsCaptions;
};
using TFormul3SubFieldsArray = std::vector<TFormul3SubFieldsRecord>;

// "12" for field 12, "12_3" for its subfield 3.
QString MakeFieldSymbol(uint16_t nrPola, uint16_t nrPodpola);

// The subfields of one field from the lines of a subfield text; raises
// EConvertError for a p, f or d line that holds no number.
TFormul3SubFieldsArray ParseSubfields(const platform::TStringList& lines, uint16_t fieldNum);

// The description of a field or subfield from lines symbol=text: its lines
// joined with CR LF, the printed number put in front, repeats dropped.
QString FieldDescription(const platform::TStringList& descriptions, uint16_t nrPola,
                         uint16_t nrPodpola);

}  // namespace blankor::modules
