/*
 * Holds one document's properties and puts off the two costly parts of a load. Props() first runs
 * a pending record reader, and UnpackStoredData() then unpacks and checks the data text when the
 * data or an error state is asked for. Setters compare with the held value and raise the modified
 * flag only for a difference, while the hidden-message set carries a flag of its own. Code that
 * reaches FProps directly must have gone through Props() before.
 */
#include "store/data_doc.h"

#include <algorithm>

#include "core/text/packed_text.h"
#include "platform/string_list.h"
#include "store/hidden_info_ids.h"
#include "store/record_check.h"

namespace blankor::store {
namespace {

// IDs joined by ";" alone; an ID that holds one travels in double quotes.
platform::TStringList IDListFormat() {
  platform::TStringList list;
  list.SetDelimiter(u';');
  list.SetQuoteChar(u'"');
  list.SetStrictDelimiter(true);
  return list;
}

// IDs A and B;C give A;"B;C", which SplitIDs takes apart into the same two. No list gives empty
// text.
QString JoinIDs(const std::optional<QStringList>& ids) {
  if (!ids)
    return {};
  platform::TStringList list = IDListFormat();
  for (const QString& id : *ids)
    list.Add(id);
  return list.DelimitedText();
}

QStringList SplitIDs(const QString& text) {
  platform::TStringList list = IDListFormat();
  list.SetDelimitedText(text);
  QStringList ids;
  for (qsizetype i = 0; i < list.Count(); ++i)
    ids.append(list.Strings(i));
  return ids;
}

QString ItemAt(const std::optional<QStringList>& ids, int32_t index) {
  return ids && index >= 0 && index < ids->size() ? ids->at(index) : QString();
}

// Sorted, without duplicates, joined again as a comma list.
QString NormalisedDataAreas(const QString& value) {
  platform::TStringList areas;
  areas.SetStrictDelimiter(true);
  areas.SetDelimitedText(value);
  platform::TStringList sorted;
  // Duplicates are dropped as strings enter a sorted list, so both settings come before
  // AddStrings: "B,A,B" becomes "A,B".
  sorted.SetDuplicates(platform::TDuplicates::dupIgnore);
  sorted.SetSorted(true);
  sorted.AddStrings(areas);
  sorted.SetStrictDelimiter(true);
  return sorted.DelimitedText();
}

}  // namespace

TPelvor_DataDoc::TPelvor_DataDoc(QString AID, QString AFormulSymbol)
    : FFormulSymbol(std::move(AFormulSymbol)), FID(std::move(AID)) {}

// Looks at the flags without Props(), so asking an unread document does not make it read its
// record.
bool TPelvor_DataDoc::Changed() const {
  return FModified || (FHiddenInfoIDs && FHiddenInfoIDs->GetIsModified());
}

void TPelvor_DataDoc::MarkUnchanged() {
  FModified = false;
  if (FHiddenInfoIDs)
    FHiddenInfoIDs->SetIsModified(false);
}

void TPelvor_DataDoc::SetStoredData(TStoredData Value) {
  Props().FStoredData = std::move(Value);
}

void TPelvor_DataDoc::SetRecordRead(TRecordRead Value) {
  FRecordRead = std::move(Value);
}

// The read sets what the record holds, which changes nothing a load would
// not have set.
void TPelvor_DataDoc::ReadRecordNow() {
  // The reader is taken out and cleared before it runs: the setters it calls go through Props(),
  // which would otherwise start the same read again without end.
  const TRecordRead read = std::move(FRecordRead);
  FRecordRead = nullptr;
  const bool modified = FModified;
  read(*this);
  FModified = modified;
  // HiddenInfoIDs() runs a pending read before it hands the set out, so a caller's edit comes
  // after this reset.
  if (FHiddenInfoIDs)
    FHiddenInfoIDs->SetIsModified(false);
}

// A block that does not unpack damages the record as a bad data text does;
// a record without data and check value has nothing to check.
TPelvor_DataDoc::TProperties& TPelvor_DataDoc::UnpackStoredData() {
  TProperties& props = Props();
  if (!props.FStoredData)
    return props;
  // Taken out of the properties first, so that the unpacking and the check happen once for each
  // SetStoredData.
  const TStoredData stored = std::move(*props.FStoredData);
  props.FStoredData.reset();
  // Without a packed text, FData was set beforehand and goes straight to the check. Damage to the
  // data or an extra block gives dderr_DataError and skips the comparison; a differing check value
  // gives dderr_SKError.
  const bool unpacked = !stored.packed || core::UnpackText(*stored.packed, props.FData);
  if (!unpacked || stored.blocksDamaged)
    props.FLoadError = TDataDocError::dderr_DataError;
  else if (!props.FData.isEmpty() || !stored.checkValue.isEmpty())
    props.FLoadError = DocumentCheckValue(stored.dateCreateText, stored.dateModifyText,
                                          props.FData) == stored.checkValue
                           ? TDataDocError::dderr_none
                           : TDataDocError::dderr_SKError;
  props.FLastError = props.FLoadError;
  return props;
}

QString TPelvor_DataDoc::GetData() {
  return UnpackStoredData().FData;
}

TDataDocError TPelvor_DataDoc::LastError() {
  return UnpackStoredData().FLastError;
}

// Unpacks first, since a later unpacking would overwrite the value with the load's result.
void TPelvor_DataDoc::SetLastError(TDataDocError Value) {
  UnpackStoredData().FLastError = Value;
}

TDataDocError TPelvor_DataDoc::LoadError() {
  return UnpackStoredData().FLoadError;
}

// Props() completes a pending read before the comparison, so the new value is measured against the
// record's own and not against a default.
template <class T>
void TPelvor_DataDoc::Change(T TProperties::*field, const T& value) {
  T& current = Props().*field;
  if (current == value)
    return;
  current = value;
  FModified = true;
}

QString TPelvor_DataDoc::GetParentDataDocsID() {
  return JoinIDs(Props().FParentDataDocsID);
}

QString TPelvor_DataDoc::GetChildDataDocsID() {
  return JoinIDs(Props().FChildDataDocsID);
}

IntfPtr<IPelvor_HiddenInfoIDs> TPelvor_DataDoc::HiddenInfoIDs() {
  ReadRecord();
  if (!FHiddenInfoIDs)
    FHiddenInfoIDs = core::New<THiddenInfoIDS>();
  return FHiddenInfoIDs;
}

void TPelvor_DataDoc::SetAlwaysNullVisibleInCurrencyResult(bool Value) {
  Change(&TProperties::FAl0VisibleInCurrRes, Value);
}

void TPelvor_DataDoc::SetAlwaysNullVisibleInNumbersResult(bool Value) {
  Change(&TProperties::FAl0VisibleInNumRes, Value);
}

void TPelvor_DataDoc::SetData(const QString& Value) {
  // Must come before the change: a packed text still waiting would later replace the new value.
  UnpackStoredData();
  Change(&TProperties::FData, Value);
}

void TPelvor_DataDoc::SetDateFormat(const QString& Value) {
  Change(&TProperties::FDateFormat, Value);
}

void TPelvor_DataDoc::SetDateSeparator(QChar Value) {
  Change(&TProperties::FDateSeparator, Value);
}

void TPelvor_DataDoc::SetDecimalSeparator(QChar Value) {
  Change(&TProperties::FDecimalSeparator, Value);
}

void TPelvor_DataDoc::SetFontColor(TAlphaColor Value) {
  Change(&TProperties::FFontColor, Value);
}

void TPelvor_DataDoc::SetFontName(const QString& Value) {
  Change(&TProperties::FFontName, Value);
}

void TPelvor_DataDoc::SetFontStyles(TFontStyles Value) {
  Change(&TProperties::FFontStyles, Value);
}

void TPelvor_DataDoc::SetNotes(const QString& Value) {
  Change(&TProperties::FNotes, Value);
}

// Compares joined texts, so "B;A" over "A;B" is a change although the IDs are the same. An empty
// value drops the list, which then counts 0.
void TPelvor_DataDoc::SetIDList(TIDList TProperties::*field, const QString& value) {
  TIDList& list = Props().*field;
  if (value == JoinIDs(list))
    return;
  if (value.isEmpty())
    list.reset();
  else
    list = SplitIDs(value);
  FModified = true;
}

void TPelvor_DataDoc::SetParentDataDocsID(const QString& Value) {
  SetIDList(&TProperties::FParentDataDocsID, Value);
}

void TPelvor_DataDoc::SetChildDataDocsID(const QString& Value) {
  SetIDList(&TProperties::FChildDataDocsID, Value);
}

void TPelvor_DataDoc::SetTerminatesAmountWithoutDecimal(bool Value) {
  Change(&TProperties::FTermAmountWithoutDec, Value);
}

void TPelvor_DataDoc::SetThousandSeparator(QChar Value) {
  Change(&TProperties::FThousandSeparator, Value);
}

void TPelvor_DataDoc::SetUpperCaseOutputText(bool Value) {
  Change(&TProperties::FUpperCaseOutputText, Value);
}

void TPelvor_DataDoc::SetUseThousandSeparator(bool Value) {
  Change(&TProperties::FUseThousandSeparator, Value);
}

void TPelvor_DataDoc::SetUserCaption(const QString& Value) {
  Change(&TProperties::FUserCaption, Value);
}

void TPelvor_DataDoc::SetDataAreaID(const QString& Value) {
  // Normalised before the comparison, so "B,A" set over "A,B" leaves the document unmodified.
  Change(&TProperties::FDataAreaID, Value.isEmpty() ? Value : NormalisedDataAreas(Value));
}

void TPelvor_DataDoc::SetAlias(const QString& Value) {
  Change(&TProperties::FAlias, Value);
}

// Goes through Props(), so after this call FProps exists and the record is read; GetDataEx and
// SetDataEx rely on that when they use FProps directly.
TPelvor_DataDoc::TDataExBlocks::iterator TPelvor_DataDoc::FindDataEx(const QString& name) {
  TDataExBlocks& blocks = Props().FDataEx;
  return std::find_if(blocks.begin(), blocks.end(), [&](const auto& block) {
    return block.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

QString TPelvor_DataDoc::GetDataEx(const QString& name) {
  const auto found = FindDataEx(name);
  return found != FProps->FDataEx.end() ? found->second : QString();
}

void TPelvor_DataDoc::SetDataEx(const QString& name, const QString& Value) {
  const auto found = FindDataEx(name);
  TDataExBlocks& blocks = FProps->FDataEx;
  const QString current = found != blocks.end() ? found->second : QString();
  if (Value == current)
    return;
  // Here an empty value means the block exists: a missing one reads as empty and has returned
  // above, so erase never gets end().
  if (Value.isEmpty())
    blocks.erase(found);
  else if (found != blocks.end())
    found->second = Value;
  else
    blocks.emplace_back(name, Value);
  FModified = true;
}

// Indexes follow the order in which blocks were added; emptying one through SetDataEx moves the
// later ones down by one.
QString TPelvor_DataDoc::GetDataExName(int32_t index) {
  return index >= 0 && index < DataExCount()
             ? FProps->FDataEx[static_cast<std::size_t>(index)].first
             : QString();
}

QString TPelvor_DataDoc::GetChildDataDocID(int32_t index) {
  return ItemAt(Props().FChildDataDocsID, index);
}

// For "A;B" the count is 2 and the valid indexes are 0 and 1; others give an empty ID.
int32_t TPelvor_DataDoc::ChildDataDocIDCount() {
  const TIDList& ids = Props().FChildDataDocsID;
  return ids ? static_cast<int32_t>(ids->size()) : 0;
}

QString TPelvor_DataDoc::GetParentDataDocID(int32_t index) {
  return ItemAt(Props().FParentDataDocsID, index);
}

int32_t TPelvor_DataDoc::ParentDataDocIDCount() {
  const TIDList& ids = Props().FParentDataDocsID;
  return ids ? static_cast<int32_t>(ids->size()) : 0;
}

// A new date does not disturb a check still to come, which uses the date texts kept in the stored
// data.
void TPelvor_DataDoc::SetDateCreate(TDateTime Value) {
  Change(&TProperties::FDateCreate, Value);
}

void TPelvor_DataDoc::SetDateModify(TDateTime Value) {
  Change(&TProperties::FDateModify, Value);
}

}  // namespace blankor::store
