/*
 * Turns the text left by an in-place editor into a stored field value. StoreTypedText first
 * matches the classes of the definition and the value, then sends numbers through expression
 * evaluation and dates through the date analyser. Both paths store the value first and then let
 * KeepFormula decide whether the typed text stays as the formula. A pairing that is neither number
 * nor date stores the text unchanged.
 */
#include "print/views/typed_values.h"

#include <QVariant>

#include "core/text/analysers.h"
#include "core/text/date_pictures.h"
#include "formdef/data/field_data.h"
#include "formdef/data/field_values.h"
#include "formdef/fields/data_field_definitions.h"
#include "platform/date_time.h"
#include "print/views/number_text.h"

namespace blankor::print {
namespace {

using formdef::TDataState;

// Dropping the flag along with the value keeps an emptied field from still being marked as holding
// a formula.
void ClearValue(formdef::TGorv2CustomFieldData& AData) {
  AData.SetValue(0, QVariant());
  AData.SetState(AData.State().setFlag(TDataState::ds_SetFormula, false));
}

QString AsBlanks(QString AText) {
  return AText.replace(QChar(0xA0), u' ');
}

// The typed text is the formula unless it reads as the formatted value.
void KeepFormula(formdef::TGorv2CustomFieldData& AData, const QString& AText, bool AAlways) {
  // The value must already be stored, because the visible text compared here is formatted from it.
  // If "2+3" stores 5 and the field shows "5", the texts differ and "2+3" is kept; typing "5"
  // clears the flag instead.
  const QString typed = AText.trimmed();
  if (!AAlways && AsBlanks(typed) == AsBlanks(AData.GetValueVisible(0)))
    AData.SetState(AData.State().setFlag(TDataState::ds_SetFormula, false));
  else
    AData.SetFormula(0, typed);
}

QChar DecimalSeparator(const formdef::TGorv2FieldDefinition& ADefinition,
                       const TTypingSettings& ASettings) {
  if (ASettings.EditingSystemSettings)
    return ASettings.SystemDecimalSeparator;
  const auto* real = dynamic_cast<const formdef::TGorv2RealFieldDefinition*>(&ADefinition);
  return real == nullptr || real->DecimalChar().isEmpty() ? QChar() : real->DecimalChar()[0];
}

void StoreNumber(const formdef::TGorv2NumericFieldDefinition& ADefinition,
                 formdef::TGorv2CustomFieldData& AData, const QString& AText,
                 const TTypingSettings& ASettings) {
  const bool ordinal = dynamic_cast<const formdef::TGorv2OrdinalFieldDefinition*>(&ADefinition);
  // Ordinal fields pass a null separator, so no decimal character is offered for them.
  const QString normal =
      NormalisedNumberText(AText, ADefinition.ThousandChar(),
                           ordinal ? QChar() : DecimalSeparator(ADefinition, ASettings));
  const std::optional<platform::Extended> value = ExpressionValue(normal);
  // An unreadable expression is stored as 0 and leaves its normalised text in the error.
  AData.SetValue(0, double(value.value_or(0)));
  if (!value)
    AData.AddErr(QStringLiteral("Nieprawidłowy tekst: ") + normal + u'.');
  KeepFormula(AData, AText, ASettings.StdEdit);
}

void StoreDate(formdef::TGorv2DateTimeData& AData, const QString& AText) {
  core::TDateAnalyze reader;
  reader.SetDateFormat(AData.GetDateFormat());
  reader.SetDateSeparator(AData.GetDateChar());
  reader.SetDateText(AText);
  const platform::TDateTime date = reader.ResultValue();
  AData.SetValue(0, QVariant(platform::DateTimeToQDateTime(date)));
  if (reader.Err() == 1)
    AData.AddErr(QStringLiteral("Program nie potrafi rozpoznać wprowadzonej daty. Datę należy "
                                "wprowadzić jako: ") +
                 core::DateFormatToWords(AData.GetDateFormat(), AData.GetDateChar()) + u'.');
  KeepFormula(AData, AText, false);
}

}  // namespace

void StoreTypedText(formdef::TGorv2FieldDefinition& ADefinition,
                    formdef::TGorv2CustomFieldData& AData, const QString& AText,
                    const TTypingSettings& ASettings) {
  const auto* real = dynamic_cast<const formdef::TGorv2RealFieldDefinition*>(&ADefinition);
  const auto* ordinal = dynamic_cast<const formdef::TGorv2OrdinalFieldDefinition*>(&ADefinition);
  // Definition and value must agree: a real definition over ordinal data counts as no number and
  // falls through to plain text.
  const bool number = (real != nullptr && dynamic_cast<formdef::TGorv2FloatData*>(&AData)) ||
                      (ordinal != nullptr && dynamic_cast<formdef::TGorv2OrdinalData*>(&AData));
  auto* date = dynamic_cast<formdef::TGorv2DateTimeData*>(&AData);
  const bool isDate =
      dynamic_cast<const formdef::TGorv2DateFieldDefinition*>(&ADefinition) && date != nullptr;
  if ((number || isDate) && AText.isEmpty())
    ClearValue(AData);
  else if (number)
    StoreNumber(*static_cast<const formdef::TGorv2NumericFieldDefinition*>(&ADefinition), AData,
                AText, ASettings);
  else if (isDate)
    StoreDate(*date, AText);
  else
    AData.SetValue(0, AText);
}

}  // namespace blankor::print
