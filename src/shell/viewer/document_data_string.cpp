/*
 * Turns a document's data, captions, formats, dates and extra blocks into one comma-delimited text
 * of "name=value" items, and back. Write collects the items in a string list, which does the
 * quoting. Read checks the quoting, splits the text into TDataStringItems and checks the field
 * data's start and the block names, and only then calls the document's setters; damage found by
 * these checks throws EDamagedDataString while the document is still untouched. Both directions
 * share the item names below, so changing one makes texts already written lose that item.
 */
#include "shell/viewer/document_data_string.h"

#include <algorithm>
#include <cmath>

#include <QHash>

#include "calc/values/engine_types.h"
#include "docview/view/field_state.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using docview::IGorv5DaneDokumentu;

namespace {

const QString kData = u"Data"_s;
const QString kUserCaption = u"UserCaption"_s;
const QString kNotes = u"Notes"_s;
const QString kHiddenInfoIDs = u"HiddenInfoIDs.AsString"_s;
const QString kDecimalSeparator = u"DecimalSeparator"_s;
const QString kThousandSeparator = u"ThousandSeparator"_s;
const QString kDateSeparator = u"DateSeparator"_s;
const QString kDateFormat = u"DateFormat"_s;
const QString kUseThousandSeparator = u"UseThousandSeparator"_s;
const QString kTerminatesAmountWithoutDecimal = u"TerminatesAmountWithoutDecimal"_s;
const QString kUpperCaseOutputText = u"UpperCaseOutputText"_s;
const QString kFontName = u"FontName"_s;
const QString kFontColor = u"FontColor"_s;
const QString kFontStyles = u"FontStyles"_s;
const QString kNullVisibleCurrency = u"AlwaysNullVisibleInCurrencyResult"_s;
const QString kNullVisibleNumbers = u"AlwaysNullVisibleInNumbersResult"_s;
const QString kDateCreate = u"DateCreate"_s;
const QString kDateModify = u"DateModify"_s;
const QString kDataAreaID = u"DataAreaID"_s;
const QString kParentIDs = u"ParentDataDocsIDAsDelimitedText"_s;
const QString kChildIDs = u"ChildDataDocsIDAsDelimitedText"_s;
const QString kAlias = u"Alias"_s;
const QString kDataExCount = u"DataExCount"_s;
// A block's index, counted from 0, is appended to this name and the next: DataExName0 goes with
// DataEx0.
const QString kDataExName = u"DataExName"_s;
const QString kDataEx = u"DataEx"_s;
const QString kID = u"ID"_s;
const QString kDataTextStart = u"#DataVersion="_s;

// A fixed decimal point and no thousand separator, for writing and reading alike, keep the date
// text independent of the user's regional settings.
platform::TFormatSettings DateSettings() {
  platform::TFormatSettings settings;
  settings.DecimalSeparator = u'.';
  settings.ThousandSeparator = QChar();
  return settings;
}

QString DateText(platform::TDateTime value) {
  static const platform::TFormatSettings settings = DateSettings();
  return platform::FloatToStr(value, settings);
}

// A value beyond the range of a date-time is as malformed as a word.
platform::TDateTime DateFromText(const QString& text) {
  static const platform::TFormatSettings settings = DateSettings();
  platform::Extended value = 0;
  if (!platform::TryStrToFloat(text, value, settings))
    return 0;
  const auto date = static_cast<platform::TDateTime>(value);
  // Infinity or NaN would spoil later date arithmetic, so such a value reads as 0, just like text
  // that is no number.
  return std::isfinite(date) ? date : 0;
}

QString Flag(bool value) {
  return value ? u"1"_s : u"0"_s;
}

[[noreturn]] void Damaged(const QString& why) {
  throw EDamagedDataString(
      u"Dane dokumentu są uszkodzone (%1). Dokument nie został zmieniony."_s.arg(why));
}

// A quoted item runs to its closing quote (a doubled quote stands for one),
// and only a comma or the end may follow it. The text ends at a NUL, as it
// does for the string list that splits it.
void CheckQuoting(QStringView whole) {
  // In "a""b",c the scan starts at the quote, steps over the doubled pair as one, closes at the
  // quote after b, finds the comma and goes on with c. An item that does not begin with a quote
  // simply runs to the next comma, whatever quotes it holds.
  const qsizetype nul = whole.indexOf(QChar(0));
  const QStringView text = nul < 0 ? whole : whole.left(nul);
  qsizetype p = 0;
  while (p < text.size()) {
    if (text[p] != u'"') {
      while (p < text.size() && text[p] != u',')
        ++p;
    } else {
      const qsizetype opening = p++;
      for (;;) {
        if (p >= text.size())
          Damaged(u"cudzysłów otwarty w znaku %1 nie jest zamknięty"_s.arg(opening + 1));
        if (text[p] == u'"' && p + 1 < text.size() && text[p + 1] == u'"') {
          p += 2;
          continue;
        }
        if (text[p++] == u'"')
          break;
      }
      // p already stands one past the closing quote, which is that quote's position counted from
      // one, so the message needs no + 1 as the one above does.
      if (p < text.size() && text[p] != u',')
        Damaged(u"po zamkniętym cudzysłowie w znaku %1 brak przecinka"_s.arg(p));
    }
    // After the last item this steps past the end, which finishes the loop.
    ++p;  // the comma
  }
}

// The items by name, letter case ignored, the first of each name counting.
class TDataStringItems {
 public:
  explicit TDataStringItems(const QString& text) {
    CheckQuoting(text);
    platform::TStringList list;
    list.SetDelimiter(u',');
    list.SetQuoteChar(u'"');
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(text);
    for (qsizetype i = 0; i < list.Count(); ++i) {
      const QString& item = list.Strings(i);
      // Empty items, as between two commas in a row, are neither damage nor counted.
      if (item.isEmpty())
        continue;
      const qsizetype equals = item.indexOf(u'=');
      if (equals < 0)
        Damaged(u"pozycja bez znaku „=”: „%1”"_s.arg(item.left(40)));
      const QString name = item.left(equals).toCaseFolded();
      if (!items_.contains(name))
        items_.insert(name, item.mid(equals + 1));
      // Repeated names count too: "A=1,a=2" gives a count of 2, though only A with the value 1 is
      // kept.
      ++count_;
    }
  }

  qsizetype Count() const { return count_; }
  bool Has(const QString& name) const { return items_.contains(name.toCaseFolded()); }
  // An absent name answers an empty string, so readers that must tell absent from empty have to
  // ask Has.
  QString Value(const QString& name) const { return items_.value(name.toCaseFolded()); }
  bool FlagValue(const QString& name) const { return Value(name) == u"1"; }

 private:
  QHash<QString, QString> items_;
  qsizetype count_ = 0;
};

}  // namespace

// A null document gives an empty text, which Read in turn takes as nothing to do.
QString TDocumentDataString::Write(IGorv5DaneDokumentu* ADaneDokumentu) {
  if (ADaneDokumentu == nullptr)
    return {};
  IGorv5DaneDokumentu& doc = *ADaneDokumentu;
  platform::TStringList list;
  list.SetDelimiter(u',');
  list.SetQuoteChar(u'"');
  list.SetStrictDelimiter(true);
  const auto add = [&list](const QString& name, const QString& value) {
    list.Add(name + u'=' + value);
  };
  // A null character means that no separator is set. Its item is left out, and Read then keeps the
  // separator the target document has.
  const auto addSeparator = [&add](const QString& name, QChar separator) {
    if (separator.unicode() != 0)
      add(name, QString(separator));
  };
  add(kData, doc.GetAsString({}, {}));
  add(kUserCaption, doc.GetUserCaption());
  // Read undoes this encoding with DecodeLineBreaks; the two calls must stay a pair.
  add(kNotes, calc::EncodeLineBreaks(doc.GetNotes()));
  add(kHiddenInfoIDs, doc.GetHideErrorList(true));
  addSeparator(kDecimalSeparator, doc.GetDecimalChar());
  addSeparator(kThousandSeparator, doc.GetThousadChar());
  addSeparator(kDateSeparator, doc.GetDateChar());
  add(kDateFormat, doc.GetDateFormat());
  add(kUseThousandSeparator, Flag(doc.GetUseThousandChar()));
  add(kTerminatesAmountWithoutDecimal, Flag(doc.GetTerminatesAmountWithoutDecimal()));
  add(kUpperCaseOutputText, Flag(doc.GetUpperCaseOutputText()));
  add(kFontName, doc.GetFontNameForEdit());
  add(kFontColor, QString::number(docview::ColorToAlphaColor(doc.GetFontColorForEdit())));
  add(kFontStyles, QString::number(doc.GetFontStylesForEdit()));
  add(kNullVisibleCurrency, Flag(doc.GetAlwaysNullVisibleInCurrencyResult()));
  add(kNullVisibleNumbers, Flag(doc.GetAlwaysNullVisibleInNumbersResult()));
  add(kDateCreate, DateText(doc.GetDateCreate()));
  add(kDateModify, DateText(doc.GetDateModify()));
  add(kDataAreaID, doc.GetDataArea());
  // Both lists answer the live links to open documents where there are any.
  add(kParentIDs, doc.GetParentDataDocsID());
  add(kChildIDs, doc.GetChildDataDocsID());
  add(kAlias, doc.GetAlias());
  const int32_t blocks = doc.DataExCount();
  // The count tells Read how many numbered pairs to expect: with 2 it looks for the names
  // DataExName0 and DataExName1.
  add(kDataExCount, QString::number(blocks));
  for (int32_t i = 0; i < blocks; ++i) {
    const QString name = doc.GetDataExName(i);
    add(kDataExName + QString::number(i), name);
    add(kDataEx + QString::number(i), doc.GetDataEx(name));
  }
  return list.DelimitedText();
}

void TDocumentDataString::Read(IGorv5DaneDokumentu* ADaneDokumentu, const QString& Data,
                               const TDataStringReadOptions& Options) {
  if (ADaneDokumentu == nullptr)
    return;
  // From here to the block check nothing touches the document, which is what the error text
  // promises the user. A new check belongs in this stretch, before the first setter.
  const TDataStringItems items(Data);
  if (items.Count() == 0)
    return;
  const QString dataText = items.Value(kData);
  // A missing or empty data item passes; only text with a wrong beginning is refused.
  if (!dataText.isEmpty() && !dataText.startsWith(kDataTextStart))
    Damaged(u"tekst danych pól nie zaczyna się od „%1”"_s.arg(kDataTextStart));
  // Malformed or negative counts read as no block.
  const int32_t blocks = std::max(platform::StrToIntDef(items.Value(kDataExCount), 0), 0);
  // A count of 3 with names for blocks 0 and 1 only is refused at block 2, and an absurdly large
  // count ends at the first gap. Only the name is required: a block without its DataEx item is
  // read as empty.
  for (int32_t i = 0; i < blocks; ++i)
    if (i >= items.Count() || !items.Has(kDataExName + QString::number(i)))
      Damaged(u"brak nazwy bloku dodatkowych danych nr %1 z %2"_s.arg(i).arg(blocks));

  IGorv5DaneDokumentu& doc = *ADaneDokumentu;
  // Only the first character of the item is used, and an absent item leaves the document's
  // separator alone.
  const auto setSeparator = [&items](const QString& name, auto&& set) {
    if (const QString value = items.Value(name); !value.isEmpty())
      set(value.front());
  };
  // With OnlyDates just the two dates are taken over, though the checks above have still covered
  // the whole text.
  if (!Options.OnlyDates) {
    doc.SetID(items.Value(kID));
    doc.SetDataArea(items.Value(kDataAreaID));
    setSeparator(kDecimalSeparator, [&doc](QChar c) { doc.SetDecimalChar(c); });
    setSeparator(kThousandSeparator, [&doc](QChar c) { doc.SetThousadChar(c); });
    setSeparator(kDateSeparator, [&doc](QChar c) { doc.SetDateChar(c); });
    if (const QString format = items.Value(kDateFormat); !format.isEmpty())
      doc.SetDateFormat(format);
    // Unlike the separators and the date format, an absent flag is not skipped: anything but "1"
    // switches the setting off.
    doc.SetUseThousandChar(items.FlagValue(kUseThousandSeparator));
    doc.SetTerminatesAmountWithoutDecimal(items.FlagValue(kTerminatesAmountWithoutDecimal));
    doc.SetUpperCaseOutputText(items.FlagValue(kUpperCaseOutputText));
    doc.SetFontNameForEdit(items.Value(kFontName));
    // Parsed as 64 bits because an opaque colour such as 4278190080 (0xFF000000) does not fit a
    // signed 32-bit number; malformed text gives 0.
    const auto alphaColor =
        static_cast<uint32_t>(platform::StrToInt64Def(items.Value(kFontColor), 0));
    doc.SetFontColorForEdit(docview::AlphaColorToColor(alphaColor));
    doc.SetFontStylesForEdit(
        static_cast<docview::TGorv5FontStyles>(platform::StrToIntDef(items.Value(kFontStyles), 0)));
    doc.SetAlwaysNullVisibleInCurrencyResult(items.FlagValue(kNullVisibleCurrency));
    doc.SetAlwaysNullVisibleInNumbersResult(items.FlagValue(kNullVisibleNumbers));
    doc.SetParentDataDocsID(items.Value(kParentIDs));
    doc.SetChildDataDocsID(items.Value(kChildIDs));
    doc.SetAlias(items.Value(kAlias));
    doc.SetUserCaption(items.Value(kUserCaption));
    doc.SetAsString(Options.OnlyDataLinkSections, Options.ExcludeDataLinkSections, dataText);
  }
  // A missing or malformed date is set as 0; the document's former date is not kept.
  doc.SetDateCreate(DateFromText(items.Value(kDateCreate)));
  doc.SetDateModify(DateFromText(items.Value(kDateModify)));
  if (Options.OnlyDates)
    return;
  doc.SetNotes(calc::DecodeLineBreaks(items.Value(kNotes)));
  doc.SetHideErrorList(true, items.Value(kHiddenInfoIDs));
  for (int32_t i = 0; i < blocks; ++i) {
    const QString name = items.Value(kDataExName + QString::number(i));
    // An excluded name skips the setter, so a block the document already holds under that name
    // stays as it is.
    if (!IsExtDataNameExcluded(name, Options.ExcludeExtDataNames))
      doc.SetDataEx(name, items.Value(kDataEx + QString::number(i)));
  }
}

}  // namespace blankor::shell
