/*
 * Turns engine errors, notes, the read-only state and the template's validity dates into entries
 * of an error box. Both fill functions take the same path: convert the engine's separators into
 * the shown ones, build an ID, then hand text, range and link to AddError. The IDs are built from
 * the engine's raw text, so a change of shown separators does not change them. Entries are added
 * to what the box already holds, which lets the info panel gather a field and its sub-fields in
 * one box.
 */
#include "docview/panels/error_box_fill.h"

#include <QRegularExpression>

#include "calc/doc/pelvor_interfaces.h"
#include "core/text/date_pictures.h"
#include "core/text/number_texts.h"
#include "docview/data/document_data.h"
#include "docview/data/field_format_chars.h"
#include "docview/model/form_definition.h"
#include "docview/panels/error_box.h"
#include "docview/view/field_state.h"
#include "platform/date_time.h"
#include "platform/date_time_text.h"

namespace blankor::docview {
namespace {

using calc::TPelvor_ErrorRange;
using calc::TPelvor_ValueType;

constexpr int kNoteShownLength = 150;

// Guards DatesShown: a sentence that happens to contain the separator is not converted. all_of is
// true for an empty range, so emptiness is tested first.
bool DigitsAndTildesOnly(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c.isDigit() || c == calc::EngineDateSeparator;
  });
}

QString NumbersShown(const QString& text, QChar decimalChar, QChar thousandChar) {
  return core::ChangeNumberSeparators(text, calc::EngineDecimalSeparator,
                                      calc::EngineThousandSeparator, decimalChar, thousandChar);
}

// Swaps the separator but keeps the order of the parts; a text with any other character, even a
// blank, comes back unchanged.
QString DatesShown(const QString& text, QChar dateChar) {
  if (!DigitsAndTildesOnly(text))
    return text;
  return core::ReplaceCharInNumbers(text, calc::EngineDateSeparator, dateChar);
}

// A text that is one date in the engine's picture, blanks around it allowed.
bool IsOneEngineDate(const QString& text) {
  // Static, so the pattern is compiled once. 2024~5~7 matches; 2024~05 has no day and does not.
  static const QRegularExpression date(QStringLiteral("^\\s*\\d{4}~\\d{1,2}~\\d{1,2}\\s*$"));
  return date.match(text).hasMatch();
}

// The type of the field's value picks the conversion: number separators for numeric types, date
// handling for dates, nothing for the rest. A field without a value counts as text, so its message
// stays as the engine wrote it.
QString FieldErrorShown(const QString& text, calc::IPelvor_DataField& field,
                        const TFieldFormatChars& chars) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  const TPelvor_ValueType type = value ? value->ValueType() : TPelvor_ValueType::vt_Text;
  if (calc::IsNumericValueType(type))
    return NumbersShown(text, chars.DecimalChar, chars.ThousandChar);
  if (type != TPelvor_ValueType::vt_Date)
    return text;
  // A partial date such as 2024~05 cannot be put into the field's full picture, so it gets the
  // separator swap at most.
  if (!IsOneEngineDate(text))
    return DatesShown(text, chars.DateChar);
  // The replace comes after the reformatting and turns engine separators still left in the result
  // into the field's own.
  return core::ReformatDateText(text, calc::EngineDateFormat, chars.DateFormat, true, true, true)
      .replace(calc::EngineDateSeparator, chars.DateChar);
}

// Taken by value because remove() edits in place; the caller's string stays intact.
QString NoDotsOrSpaces(QString text) {
  return text.remove(u'.').remove(u' ');
}

QString ShortDate(platform::TDateTime date) {
  return platform::DateToStr(date);
}

// The document's ID opens the entry's ID, so the same notice on two documents has two IDs. Without
// a document the ID starts with the hash sign.
void AddReadOnly(const QString& docID, TFMErrorBox& box) {
  box.AddError(docID + QStringLiteral("#FormReadOnly"),
               QStringLiteral("Formularz jest tylko do odczytu."), TPelvor_ErrorRange::er_info);
}

// A start or end date of 0 means no limit on that side. These IDs carry no document ID, so they
// are the same for each document that uses a template.
void AddTemplateNotices(IGorv5DefinicjaFormularza& definition, TFMErrorBox& box, QDate today) {
  // Definitions made outside the catalogue have no template parameters.
  const IntfPtr<IFormParam_ver1_0> param = definition.FormXJQ_Param();
  if (!param)
    return;
  const QString caption = definition.GetShortCaption();
  const platform::TDateTime now = platform::DateToDateTime(today);
  const platform::TDateTime end = param->GetDateEnd();
  const platform::TDateTime start = param->GetDateStart();
  // The last day still counts as valid: with an end of 31 December, now > end is false on that day
  // and true on 1 January. An expired template gets this notice instead of the general one below,
  // not both.
  if (end != 0 && now > end)
    box.AddError(QStringLiteral("FormIsNotCurrencyDateStart"),
                 QStringLiteral("Wzór formularza \"%1\" obowiązywał do dnia %2.")
                     .arg(caption, ShortDate(end)),
                 TPelvor_ErrorRange::er_info);
  else if (!param->GetCurrent())
    box.AddError(QStringLiteral("FormIsNotCurrency"),
                 QStringLiteral("Wzór formularza \"%1\" nie jest aktualny.").arg(caption),
                 TPelvor_ErrorRange::er_info);
  // Tested apart from the end date, so a template marked as not current can also be reported as
  // not yet in force.
  if (start != 0 && now < start)
    box.AddError(QStringLiteral("FormIsNotCurrencyDateEnd"),
                 QStringLiteral("Wzór formularza \"%1\" będzie obowiązywał od dnia %2.")
                     .arg(caption, ShortDate(start)),
                 TPelvor_ErrorRange::er_info);
}

}  // namespace

// Both sides are compared without dots and spaces, so spelling variants of the position match. For
// symbol 12, a text with "poz. 12" is reduced to "poz12", is found and returned as it is; a text
// without it gets "(poz.12) " in front.
QString WithFieldPosition(const QString& text, const QString& userSymbol) {
  if (NoDotsOrSpaces(text).contains(NoDotsOrSpaces(QStringLiteral("poz.") + userSymbol)))
    return text;
  return QStringLiteral("(poz.") + userSymbol + QStringLiteral(") ") + text;
}

void FillErrorBoxForDocument(IGorv5DefinicjaFormularza* ADefFormul,
                             IGorv5DaneDokumentu* ADaneDokumentu, TFMErrorBox& AErrorBox,
                             bool AShowDocNote, bool AReadOnly, QDate today) {
  // Stays empty without document data; the read-only and template notices below are still added in
  // that case.
  const QString docID = ADaneDokumentu != nullptr ? ADaneDokumentu->GetID() : QString();
  if (ADaneDokumentu != nullptr) {
    // Without a form definition numbers show with a decimal comma and a blank between thousands,
    // and dates with a hyphen.
    const QChar decimalChar = ADefFormul != nullptr ? ADefFormul->GetDefaultDecimalChar() : u',';
    const QChar thousandChar = ADefFormul != nullptr ? ADefFormul->GetDefaultThousadChar() : u' ';
    const QChar dateChar = ADefFormul != nullptr ? ADefFormul->GetDefaultDateChar() : u'-';
    for (int32_t i = 0; i < ADaneDokumentu->ErrorCount(); ++i) {
      const IntfPtr<calc::IPelvor_Error> error = ADaneDokumentu->GetErrors(i);
      if (!error)
        continue;
      // A document error has no field value to tell its type, so both conversions run in turn. The
      // date step changes a text only when all of it is digits and date separators.
      const QString text =
          DatesShown(NumbersShown(error->Text(), decimalChar, thousandChar), dateChar);
      // An error without an ID is identified by its raw text, not by the converted one, so the ID
      // does not depend on the template's separators.
      const QString id = error->ID().isEmpty() ? error->Text() : error->ID();
      AErrorBox.AddError(docID + u'#' + id, text, error->Range(), error->Extended(), error->URL());
    }
    const QString note = ADaneDokumentu->GetNotes();
    if (AShowDocNote && !note.isEmpty())
      AErrorBox.AddError(docID + QStringLiteral("#Docnote"),
                         QStringLiteral("Notatka do dokumentu: ") + note,
                         TPelvor_ErrorRange::er_info);
  }
  if (AReadOnly)
    AddReadOnly(docID, AErrorBox);
  if (ADefFormul != nullptr)
    AddTemplateNotices(*ADefFormul, AErrorBox, today);
}

// Adds the test-version notice, the field's errors, its note and the read-only notice, in that
// order. With no field it adds nothing at all, not even the read-only notice.
void FillErrorBoxForField(IGorv5DefinicjaFormularza* ADefFormul,
                          IGorv5DaneDokumentu* ADaneDokumentu, TFMErrorBox& AErrorBox,
                          calc::IPelvor_DataField* ADataField, bool AWithLinks, bool AWithNote,
                          bool AReadOnly) {
  if (ADataField == nullptr)
    return;
  calc::IPelvor_DataField& field = *ADataField;
  const TFieldFormatChars chars = GetFieldFormatChars(ADefFormul, ADaneDokumentu, field, false);
  const QString docID = ADaneDokumentu != nullptr ? ADaneDokumentu->GetID() : QString();
  if (ADefFormul != nullptr && ADefFormul->GetFormulTestVersion())
    AErrorBox.AddError(QStringLiteral("FormTestVersion"),
                       QStringLiteral("Moduł formularza \"%1\" jest w wersji testowej.")
                           .arg(ADefFormul->GetShortCaption()),
                       TPelvor_ErrorRange::er_Low);
  // Document ID and field symbol joined by a hash sign, shared by the errors and the note; empty
  // when the caller wants no links.
  const QString link = AWithLinks ? docID + u'#' + field.Symbol() : QString();
  for (int32_t i = 0; i < field.ErrorCount(); ++i) {
    const IntfPtr<calc::IPelvor_Error> error = field.GetErrors(i);
    if (!error)
      continue;
    // Uses the absolute symbol and the raw error text, taken before the position and the shown
    // separators go in.
    const QString id = docID + u'#' + field.SymbolAbsolute() + u'#' + error->Text();
    const QString text =
        WithFieldPosition(FieldErrorShown(error->Text(), field, chars), field.UserSymbol());
    AErrorBox.AddError(id, text, error->Range(), error->Extended(), link);
  }
  QString note = FieldNotes(&field);
  if (AWithNote && !note.isEmpty()) {
    // Done before the cut, so each line break counts as one character of the length limit.
    note.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // A note of exactly 150 characters stays whole; one of 160 becomes 150 characters plus three
    // dots.
    if (note.size() > kNoteShownLength)
      note = note.left(kNoteShownLength) + QStringLiteral("...");
    AErrorBox.AddError(docID + u'#' + field.Symbol() + QStringLiteral("#note"),
                       QStringLiteral("Notatka w poz.(") + StripLeadingMinus(field.UserSymbol()) +
                           QStringLiteral("): ") + note,
                       TPelvor_ErrorRange::er_info, {}, link);
  }
  if (AReadOnly)
    AddReadOnly(docID, AErrorBox);
}

}  // namespace blankor::docview
