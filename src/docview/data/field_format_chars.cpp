/*
 * Works out the separators and date format for one field, and describes a field's adder as text.
 * Each of the four values is chosen on its own from the first source that has it, so one field may
 * take its decimal character from its own definition and its thousands character from the
 * document. The user's editing settings come last and can replace what was chosen.
 */
#include "docview/data/field_format_chars.h"

#include <QStringList>

#include "calc/doc/pelvor_interfaces.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/services/shell_services.h"
#include "platform/format_settings.h"

namespace blankor::docview {

namespace {

// The first character of a field's own text, or none.
std::optional<QChar> OwnChar(const QString* text) {
  if (text == nullptr || text->isEmpty())
    return std::nullopt;
  // Only the first character counts: a text of ", " gives ','.
  return (*text)[0];
}

// Returns a pointer into the definition, valid only while that lives. A null field is fine, since
// dynamic_cast of null gives null.
const QString* OwnDecimalText(const TGorv5DefinicjaPolaDanych* field) {
  if (auto* number = dynamic_cast<const TGorv5NumberFieldBase*>(field))
    return &number->FDecimalChar;
  return nullptr;
}

// Ordinal fields can group thousands too, but have no decimal character, so only this lookup tests
// for them.
const QString* OwnThousandText(const TGorv5DefinicjaPolaDanych* field) {
  if (auto* number = dynamic_cast<const TGorv5NumberFieldBase*>(field))
    return &number->FThousandChar;
  if (auto* ordinal = dynamic_cast<const TGorv5OrdinalField*>(field))
    return &ordinal->FThousandChar;
  return nullptr;
}

// Picture letters of the platform's settings (m for months) in Qt's (M).
QString QtDatePicture(const QString& picture) {
  QString result = picture;
  // replace works in place, hence the copy above. "dd-mm-yyyy" becomes "dd-MM-yyyy"; left as it
  // was, Qt would read mm as minutes.
  return result.replace(u'm', u'M');
}

// A source other than 1 keeps the characters already chosen.
void ApplyEditingSettings(TFieldFormatChars& chars) {
  const TEditingFormatSettings& editing = EditingFormatSettings();
  if (!editing.ProfileLoaded)
    return;
  const platform::TFormatSettings& system = platform::FormatSettings();
  if (editing.AmountSeparatorsSource == 1) {
    chars.DecimalChar = system.DecimalSeparator;
    chars.ThousandChar = system.ThousandSeparator;
  }
  if (editing.DateSource == 1) {
    chars.DateChar = system.DateSeparator;
    chars.DateFormat = QtDatePicture(system.ShortDateFormat);
  }
  // Has to follow the amounts block, which would otherwise put the system's thousands separator
  // back.
  if (!editing.UseThousandSeparator)
    chars.ThousandChar = QChar(0);
}

}  // namespace

TFieldFormatChars GetFieldFormatChars(IGorv5DefinicjaFormularza* ADefFormularza,
                                      IGorv5DaneDokumentu* ADaneDokumentu,
                                      calc::IPelvor_DataField& ADataField, bool AForEditing) {
  // Stays null without a definition or a matching field, and the lookups below then fall through
  // to the next source.
  const TGorv5DefinicjaPolaDanych* field = nullptr;
  // The typed conventions are read from the class behind the definition.
  if (ADefFormularza != nullptr && ADefFormularza->GetDefinicjaPolDanych() != nullptr)
    field = dynamic_cast<const TGorv5DefinicjaPolaDanych*>(
        ADefFormularza->GetDefinicjaPolDanych()->FindBySymbol(ADataField.Symbol()));
  const auto* date = dynamic_cast<const TGorv5DateField*>(field);

  TFieldFormatChars chars;
  if (const std::optional<QChar> own = OwnChar(OwnDecimalText(field)))
    chars.DecimalChar = *own;
  else if (ADaneDokumentu != nullptr)
    chars.DecimalChar = ADaneDokumentu->GetDecimalChar();
  else if (ADefFormularza != nullptr)
    chars.DecimalChar = ADefFormularza->GetDefaultDecimalChar();
  else
    chars.DecimalChar = u',';

  // A field's own character wins even when the document has grouping switched off, because
  // GetUseThousandChar is asked only in the next branch.
  if (const std::optional<QChar> own = OwnChar(OwnThousandText(field)))
    chars.ThousandChar = *own;
  else if (ADaneDokumentu != nullptr)
    chars.ThousandChar =
        ADaneDokumentu->GetUseThousandChar() ? ADaneDokumentu->GetThousadChar() : QChar(0);
  else if (ADefFormularza != nullptr)
    chars.ThousandChar = ADefFormularza->GetDefaultUseThousandChar()
                             ? ADefFormularza->GetDefaultThousadChar()
                             : QChar(0);
  else
    chars.ThousandChar = u'.';

  if (const std::optional<QChar> own = OwnChar(date ? &date->FDateChar : nullptr))
    chars.DateChar = *own;
  else if (ADaneDokumentu != nullptr)
    chars.DateChar = ADaneDokumentu->GetDateChar();
  else if (ADefFormularza != nullptr)
    chars.DateChar = ADefFormularza->GetDefaultDateChar();
  else
    chars.DateChar = u'-';

  if (date != nullptr && !date->FDateFormat.isEmpty())
    chars.DateFormat = date->FDateFormat;
  else if (ADaneDokumentu != nullptr)
    chars.DateFormat = ADaneDokumentu->GetDateFormat();
  else if (ADefFormularza != nullptr)
    chars.DateFormat = ADefFormularza->GetDefaultDateFormat();
  else
    chars.DateFormat = QStringLiteral("dd-MM-yyyy");

  // Runs after all four choices, so the profile overrides even the field's own characters.
  if (AForEditing)
    ApplyEditingSettings(chars);
  return chars;
}

bool IsAdderField(calc::IPelvor_DataField* ADataField) {
  return ADataField != nullptr && ADataField->IsAdder();
}

QString GetAdderText(calc::IPelvor_DataField* ADataField) {
  if (!IsAdderField(ADataField))
    return {};
  const IntfPtr<calc::IPelvor_DataFieldAdder> adder = ADataField->GetAdder();
  QStringList lines{QStringLiteral("Sumator:")};
  // With a null adder the loop does not run and the heading stands alone.
  for (int32_t i = 0; adder != nullptr && i < adder->Count(); ++i) {
    const IntfPtr<calc::IPelvor_DataFieldAdderItem> row = adder->GetItems(i);
    lines.append(row->GetText() + QStringLiteral(" : ") + row->GetFormula());
  }
  // CR LF goes between lines only, so the last line has none.
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace blankor::docview
