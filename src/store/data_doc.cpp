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
  sorted.SetDuplicates(platform::TDuplicates::dupIgnore);
  sorted.SetSorted(true);
  sorted.AddStrings(areas);
  sorted.SetStrictDelimiter(true);
  return sorted.DelimitedText();
}

}  // namespace

TPelvor_DataDoc::TPelvor_DataDoc(QString AID, QString AFormulSymbol)
    : FFormulSymbol(std::move(AFormulSymbol)), FID(std::move(AID)) {}

bool TPelvor_DataDoc::Changed() const {
  return FModified || (FHiddenInfoIDs && FHiddenInfoIDs->GetIsModified());
}

void TPelvor_DataDoc::MarkUnchanged() {
  FModified = false;
  if (FHiddenInfoIDs)
    FHiddenInfoIDs->SetIsModified(false);
}

void TPelvor_DataDoc::SetStoredData(TStoredData Value) {
  FStoredData = std::move(Value);
}

void TPelvor_DataDoc::SetRecordRead(TRecordRead Value) {
  FRecordRead = std::move(Value);
}

// The read sets what the record holds, which changes nothing a load would
// not have set.
void TPelvor_DataDoc::ReadRecordNow() {
  const TRecordRead read = std::move(FRecordRead);
  FRecordRead = nullptr;
  const bool modified = FModified;
  read(*this);
  FModified = modified;
  if (FHiddenInfoIDs)
    FHiddenInfoIDs->SetIsModified(false);
}

// A block that does not unpack damages the record as a bad data text does;
// a record without data and check value has nothing to check.
void TPelvor_DataDoc::UnpackStoredData() {
  ReadRecord();
  if (!FStoredData)
    return;
  const TStoredData stored = std::move(*FStoredData);
  FStoredData.reset();
  const bool unpacked = !stored.packed || core::UnpackText(*stored.packed, FData);
  if (!unpacked || stored.blocksDamaged)
    FLoadError = TDataDocError::dderr_DataError;
  else if (!FData.isEmpty() || !stored.checkValue.isEmpty())
    FLoadError =
        DocumentCheckValue(stored.dateCreateText, stored.dateModifyText, FData) == stored.checkValue
            ? TDataDocError::dderr_none
            : TDataDocError::dderr_SKError;
  FLastError = FLoadError;
}

QString TPelvor_DataDoc::GetData() {
  UnpackStoredData();
  return FData;
}

TDataDocError TPelvor_DataDoc::LastError() {
  UnpackStoredData();
  return FLastError;
}

void TPelvor_DataDoc::SetLastError(TDataDocError Value) {
  UnpackStoredData();
  FLastError = Value;
}

TDataDocError TPelvor_DataDoc::LoadError() {
  UnpackStoredData();
  return FLoadError;
}

template <class T>
void TPelvor_DataDoc::Change(T& field, const T& value) {
  ReadRecord();
  if (field == value)
    return;
  field = value;
  FModified = true;
}

QString TPelvor_DataDoc::GetParentDataDocsID() {
  ReadRecord();
  return JoinIDs(FParentDataDocsID);
}

QString TPelvor_DataDoc::GetChildDataDocsID() {
  ReadRecord();
  return JoinIDs(FChildDataDocsID);
}

IntfPtr<IPelvor_HiddenInfoIDs> TPelvor_DataDoc::HiddenInfoIDs() {
  ReadRecord();
  if (!FHiddenInfoIDs)
    FHiddenInfoIDs = core::New<THiddenInfoIDS>();
  return FHiddenInfoIDs;
}

void TPelvor_DataDoc::SetAlwaysNullVisibleInCurrencyResult(bool Value) {
  Change(FAl0VisibleInCurrRes, Value);
}

void TPelvor_DataDoc::SetAlwaysNullVisibleInNumbersResult(bool Value) {
  Change(FAl0VisibleInNumRes, Value);
}

void TPelvor_DataDoc::SetData(const QString& Value) {
  UnpackStoredData();
  Change(FData, Value);
}

void TPelvor_DataDoc::SetDateFormat(const QString& Value) {
  Change(FDateFormat, Value);
}

void TPelvor_DataDoc::SetDateSeparator(QChar Value) {
  Change(FDateSeparator, Value);
}

void TPelvor_DataDoc::SetDecimalSeparator(QChar Value) {
  Change(FDecimalSeparator, Value);
}

void TPelvor_DataDoc::SetFontColor(TAlphaColor Value) {
  Change(FFontColor, Value);
}

void TPelvor_DataDoc::SetFontName(const QString& Value) {
  Change(FFontName, Value);
}

void TPelvor_DataDoc::SetFontStyles(TFontStyles Value) {
  Change(FFontStyles, Value);
}

void TPelvor_DataDoc::SetNotes(const QString& Value) {
  Change(FNotes, Value);
}

void TPelvor_DataDoc::SetIDList(TIDList& list, const QString& value) {
  ReadRecord();
  if (value == JoinIDs(list))
    return;
  if (value.isEmpty())
    list.reset();
  else
    list = SplitIDs(value);
  FModified = true;
}

void TPelvor_DataDoc::SetParentDataDocsID(const QString& Value) {
  SetIDList(FParentDataDocsID, Value);
}

void TPelvor_DataDoc::SetChildDataDocsID(const QString& Value) {
  SetIDList(FChildDataDocsID, Value);
}

void TPelvor_DataDoc::SetTerminatesAmountWithoutDecimal(bool Value) {
  Change(FTermAmountWithoutDec, Value);
}

void TPelvor_DataDoc::SetThousandSeparator(QChar Value) {
  Change(FThousandSeparator, Value);
}

void TPelvor_DataDoc::SetUpperCaseOutputText(bool Value) {
  Change(FUpperCaseOutputText, Value);
}

void TPelvor_DataDoc::SetUseThousandSeparator(bool Value) {
  Change(FUseThousandSeparator, Value);
}

void TPelvor_DataDoc::SetUserCaption(const QString& Value) {
  Change(FUserCaption, Value);
}

void TPelvor_DataDoc::SetDataAreaID(const QString& Value) {
  Change(FDataAreaID, Value.isEmpty() ? Value : NormalisedDataAreas(Value));
}

void TPelvor_DataDoc::SetAlias(const QString& Value) {
  Change(FAlias, Value);
}

std::vector<std::pair<QString, QString>>::iterator TPelvor_DataDoc::FindDataEx(
    const QString& name) {
  ReadRecord();
  return std::find_if(FDataEx.begin(), FDataEx.end(), [&](const auto& block) {
    return block.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

QString TPelvor_DataDoc::GetDataEx(const QString& name) {
  const auto found = FindDataEx(name);
  return found != FDataEx.end() ? found->second : QString();
}

void TPelvor_DataDoc::SetDataEx(const QString& name, const QString& Value) {
  const auto found = FindDataEx(name);
  const QString current = found != FDataEx.end() ? found->second : QString();
  if (Value == current)
    return;
  if (Value.isEmpty())
    FDataEx.erase(found);
  else if (found != FDataEx.end())
    found->second = Value;
  else
    FDataEx.emplace_back(name, Value);
  FModified = true;
}

QString TPelvor_DataDoc::GetDataExName(int32_t index) {
  return index >= 0 && index < DataExCount() ? FDataEx[static_cast<std::size_t>(index)].first
                                             : QString();
}

QString TPelvor_DataDoc::GetChildDataDocID(int32_t index) {
  ReadRecord();
  return ItemAt(FChildDataDocsID, index);
}

int32_t TPelvor_DataDoc::ChildDataDocIDCount() {
  ReadRecord();
  return FChildDataDocsID ? static_cast<int32_t>(FChildDataDocsID->size()) : 0;
}

QString TPelvor_DataDoc::GetParentDataDocID(int32_t index) {
  ReadRecord();
  return ItemAt(FParentDataDocsID, index);
}

int32_t TPelvor_DataDoc::ParentDataDocIDCount() {
  ReadRecord();
  return FParentDataDocsID ? static_cast<int32_t>(FParentDataDocsID->size()) : 0;
}

void TPelvor_DataDoc::SetDateCreate(TDateTime Value) {
  Change(FDateCreate, Value);
}

void TPelvor_DataDoc::SetDateModify(TDateTime Value) {
  Change(FDateModify, Value);
}

}  // namespace blankor::store
