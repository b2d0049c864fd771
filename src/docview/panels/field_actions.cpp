/*
 * Runs the field buttons' commands. The list and the calendar start the field's editor, let the
 * user choose in a window, write the choice into the field rectangle and have the open editor
 * accept it, which stores it and recalculates. The adder instead stores its sum straight in the
 * data field and starts the recalculation itself. Help goes through one replaceable viewer
 * function kept for the whole program, and notes need just the page the field lies on.
 */
#include "docview/panels/field_actions.h"

#include <QUrl>

#include "calc/values/value_interfaces.h"
#include "core/files/shell_open.h"
#include "core/text/date_pictures.h"
#include "docview/data/document_data.h"
#include "docview/data/field_format_chars.h"
#include "docview/panels/calendar_window.h"
#include "docview/panels/choice_window.h"
#include "docview/view/dokument.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/page_notes.h"
#include "docview/view/rysownik.h"
#include "platform/date_time.h"
#include "platform/date_time_text.h"

namespace blankor::docview {
namespace {

// Two-digit years go to the century that puts them within 50 years.
constexpr uint16_t kTwoDigitYearWindow = 50;

// A module names the address: only web pages go to the desktop, never a
// file or a program it might start.
void OpenWebPage(const QString& url) {
  // fromUserInput gives an address without a scheme the http one, so it still passes the test
  // below; an absolute file path becomes a file address and is dropped.
  const QUrl address = QUrl::fromUserInput(url);
  if (address.scheme() == u"http" || address.scheme() == u"https")
    core::ShellOpen(address.toString());
}

// A local static is built on first use, so a viewer can be set or called at any point of start-up.
// The reference lets SetHelpViewer replace it in place.
TOpenHelpURL& HelpViewerSlot() {
  static TOpenHelpURL viewer = OpenWebPage;
  return viewer;
}

// False both when the field has no editor controller and when the editor refuses to start; callers
// stop in either case.
bool StartEditorOn(TFieldRectangle& field) {
  IFMEditorController* controller = field.EditorControler();
  return controller != nullptr &&
         controller->GetTopEditorControler()->StartEditor(&field, false, false);
}

IMainFieldEditor* OpenEditorOf(TFieldRectangle& field) {
  TFMRysownik* page = field.Rysownik();
  return page != nullptr ? page->GetFieldEditor() : nullptr;
}

// The open editor takes the text written into the field rectangle: it
// stores it, the document recalculates and the editor loads the result.
void AcceptEditorValue(TFieldRectangle& field) {
  if (IMainFieldEditor* editor = OpenEditorOf(field))
    editor->AcceptValue(false);
}

// Drops what is not a digit at both ends and keeps the middle: "__.05.2024" becomes "05.2024". A
// text without digits becomes empty.
QString TrimToDigits(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && !text[first].isDigit())
    ++first;
  while (last > first && !text[last - 1].isDigit())
    --last;
  return text.mid(first, last - first);
}

// Picks the day the calendar opens on. An empty value or a field with errors gives today; a stored
// date comes next, then the text shown in the field, and today again when that cannot be read.
QDate CalendarStartDate(calc::IPelvor_DataField& field, calc::IPelvor_DateValue& value,
                        QDate today) {
  if (value.GetTextValue().isEmpty() || field.ErrorCount() > 0)
    return today;
  if (value.GetValue() != 0) {
    const QDate stored = platform::DateTimeToQDate(value.GetValue());
    // Parts the field does not hold are taken from today. The day is 1 at first, so that year and
    // month always form a valid date whose length can be asked for.
    const QDate mixed(value.YearExists() ? stored.year() : today.year(),
                      value.MonthExists() ? stored.month() : today.month(), 1);
    const int day = value.DayExists() ? stored.day() : today.day();
    // Today's day may not exist in the stored month: a month field holding February 2023, opened
    // on the 31st, starts at 28 February.
    return QDate(mixed.year(), mixed.month(), std::min(day, mixed.daysInMonth()));
  }
  // There is text but no date value, so the text itself is read, without the unfilled places at
  // its ends.
  const QString digits = TrimToDigits(field.GetOutputText());
  const std::u16string separator(1, value.DateSeparator().unicode());
  const platform::CharSet separators(separator);
  platform::TDateTime date = 0;
  const QString reduced = core::ReduceDatePicture(value.DateFormat(), value.YearExists(),
                                                  value.MonthExists(), value.DayExists());
  // The picture reduced to the field's own parts is tried first, then the full one, for a text
  // that holds a whole date.
  if (core::TryDateTextToDate(digits, reduced, separators, date, kTwoDigitYearWindow) ||
      core::TryDateTextToDate(digits, value.DateFormat(), separators, date, kTwoDigitYearWindow))
    return platform::DateTimeToQDate(date);
  return today;
}

}  // namespace

// An empty function turns help off, since FieldHelpClick tests the viewer before calling it.
void SetHelpViewer(TOpenHelpURL viewer) {
  HelpViewerSlot() = std::move(viewer);
}

const TOpenHelpURL& HelpViewer() {
  return HelpViewerSlot();
}

void FieldHelpClick(TFieldRectangle& field) {
  calc::IPelvor_DataField* data = field.DataField();
  if (data != nullptr && data->HelpExists() && HelpViewerSlot())
    HelpViewerSlot()(data->GetHelpURL());
}

void FieldNotesClick(TFieldRectangle& field) {
  if (TFMRysownik* page = field.Rysownik())
    EditNote(*page, &field);
}

// Lists can be nested: the empty key names the first one, and a chosen value that is itself the
// key of another list opens that list. The loop ends with a plain value, which is stored, or when
// a window is cancelled, which leaves the field as it was.
void FieldListClick(TFieldRectangle& field) {
  if (!StartEditorOn(field))
    return;
  calc::IPelvor_DataField* data = field.DataField();
  QString key;
  while (data != nullptr) {
    const IntfPtr<calc::IListOfTextsToChoose> list = data->GetListOfTextsToChoose(key);
    if (!list)
      return;
    QStringList items;
    for (int32_t i = 0; i < list->Count(); ++i)
      items << list->GetItemsCaption(i) + u'=' + list->GetItemsValue(i);
    const int chosen = ShowChoiceWindow(list->GetCaption(), &field, items, field.Text());
    if (chosen < 0)
      return;
    const QString value = list->GetItemsValue(chosen);
    // The comparison with the current key stops an item that names its own list from opening it
    // again; such a value is stored instead.
    if (!value.isEmpty() && value != key && data->ListOfTextsToChooseExists(value)) {
      key = value;
      continue;
    }
    // The text must be in the rectangle before the editor accepts, because the editor takes it
    // from there.
    field.SetEditText(value, true);
    AcceptEditorValue(field);
    return;
  }
}

void FieldAdderClick(TFieldRectangle& field) {
  if (!StartEditorOn(field))
    return;
  TFMRysownik* page = field.Rysownik();
  IMainFieldEditor* editor = page != nullptr ? page->GetFieldEditor() : nullptr;
  // The editor may stand on another rectangle than the one clicked. Data, document and refresh
  // then follow the editor, while the window is still opened for the clicked field.
  TFieldRectangle* edited = editor != nullptr ? AsFieldRectangle(editor->Fieldrectangle()) : &field;
  calc::IPelvor_DataField* data = edited->DataField();
  if (data == nullptr)
    return;
  TFMDokument* document = edited->Dokument();
  const TFieldFormatChars chars =
      GetFieldFormatChars(document != nullptr ? document->DefFormularza() : nullptr,
                          document != nullptr ? document->DaneDokumentu() : nullptr, *data, true);
  if (!ShowAdderForField(QStringLiteral("Sumator"), &field, data, chars.DecimalChar,
                         chars.ThousandChar, edited->EditingReadOnly()))
    return;
  // The calculation lock is off while the sum is stored, and its earlier state is back before the
  // document recalculates.
  const bool locked = data->GetCalcLock();
  data->SetCalcLock(false);
  if (const IntfPtr<calc::IPelvor_DataFieldAdder> adder = data->GetAdder())
    data->SetInputText(adder->GetAsString());
  data->SetCalcLock(locked);
  // Recalculation comes before the refresh of the texts, so they show the new results. A field
  // without a document can only refresh itself.
  if (document != nullptr) {
    document->Calculate(data);
    document->AktualizujTekstyWDokumentach();
    document->StartErrorsChangeTimer();
  } else {
    edited->UpdateText(false, false);
  }
  edited->UpdateFieldPanels(true);
}

void FieldCalendarClick(TFieldRectangle& field) {
  calc::IPelvor_DataField* data = field.DataField();
  const IntfPtr<calc::IPelvor_Value> plain = data != nullptr ? data->GetFieldValue() : nullptr;
  const IntfPtr<calc::IPelvor_DateValue> value =
      plain ? plain.Query<calc::IPelvor_DateValue>() : nullptr;
  // The value is checked before the editor starts, so a field without a date value does not open
  // one.
  if (!value || !StartEditorOn(field))
    return;
  QDate date = CalendarStartDate(*data, *value, QDate::currentDate());
  // A field that holds a year without month and day gets the calendar in its year mode.
  const bool onlyYear = value->YearExists() && !value->DayExists() && !value->MonthExists();
  if (!ShowCalendarWindow(&field, date, onlyYear))
    return;
  TFMDokument* document = field.Dokument();
  // Written as the editor shows dates, for it to read back on accepting.
  const IMainFieldEditor* editor = OpenEditorOf(field);
  const TFieldFormatChars chars =
      GetFieldFormatChars(document != nullptr ? document->DefFormularza() : nullptr,
                          document != nullptr ? document->DaneDokumentu() : nullptr, *data, true);
  // With no open editor the field's own format and separator serve instead.
  const QString dateFormat = editor != nullptr ? editor->MainDateformat() : chars.DateFormat;
  const QChar dateChar = editor != nullptr ? editor->MainDateSeparator() : chars.DateChar;
  const QString picture = core::ReduceDatePicture(dateFormat, value->YearExists(),
                                                  value->MonthExists(), value->DayExists());
  QString text = platform::FormatDateTime(picture, platform::DateToDateTime(date));
  // Whatever separator the picture used gives way to the expected one: with a dot, 2024-05-17
  // becomes 2024.05.17.
  text.replace(u'-', dateChar).replace(u'/', dateChar).replace(u'.', dateChar);
  field.SetEditTextAt(text, true, false, {});
  AcceptEditorValue(field);
  if (document == nullptr)
    field.UpdateText(false, false);
  else
    document->StartErrorsChangeTimer();
  field.UpdateFieldPanels(true);
}

}  // namespace blankor::docview
