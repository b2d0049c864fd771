/*
 * Holds the values of a filled-in document: one value with its visible text, formula and state
 * flags, and a list that finds values by symbol. Reading falls back in steps, from formula to
 * visible text to the value itself, and setting a value drops the visible text so that the steps
 * agree. The list keeps two structures in step, the order of the values and an index by
 * case-folded symbol, so a change to one has to reach the other.
 */
#include "formdef/data/field_data.h"

#include <algorithm>

#include "core/text/unique_name.h"
#include "formdef/fields/field_definition.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";

// Index and ItemBySymbol both go through this key, so "NIP" and "Nip" count as the same symbol.
QString SymbolKey(const QString& symbol) {
  return symbol.toCaseFolded();
}

}  // namespace

// --- TGorv2CustomFieldData ---

TGorv2CustomFieldData::TGorv2CustomFieldData(TGorv2FieldDefinition* AFieldDef,
                                             TGorv2CustomFormulData* AFormulData)
    : FFormulData(AFormulData), FFieldDef(AFieldDef) {}

TGorv2CustomFieldData::~TGorv2CustomFieldData() = default;

void TGorv2CustomFieldData::AddErr(const QString& AErrText) {
  FErrTx = AErrText;
}

QVariant TGorv2CustomFieldData::GetValue(int32_t) const {
  return FValue;
}

QString TGorv2CustomFieldData::GetValueVisible(int32_t Index) const {
  if (FState.testFlag(TDataState::ds_SetValueVisible))
    return FValueVisible;
  return GetValue(Index).toString();
}

void TGorv2CustomFieldData::SetValue(int32_t, const QVariant& NewValue) {
  if (NewValue != FValue) {
    FValue = NewValue;
    FState |= TDataState::ds_Modified;
  }
  // Done for an equal value too, or GetValueVisible would go on showing the text set earlier.
  DropValueVisible();
}

void TGorv2CustomFieldData::KeepValueVisible(const QString& Value) const {
  FValueVisible = Value;
  FState |= TDataState::ds_SetValueVisible;
}

void TGorv2CustomFieldData::DropValueVisible() {
  FState.setFlag(TDataState::ds_SetValueVisible, false);
  FValueVisible.clear();
}

void TGorv2CustomFieldData::SetValueVisible(int32_t, const QString& NewValue) {
  // Compared with the kept text, not with the flag: a text that KeepValueVisible made from the
  // value and that is set again does not count as a modification.
  if (NewValue == FValueVisible)
    return;
  FValueVisible = NewValue;
  FState |= TDataState::ds_SetValueVisible | TDataState::ds_ModifiedVisible;
}

QString TGorv2CustomFieldData::FormatValueVisible(const QVariant&) const {
  return GetValue(0).toString();
}

QString TGorv2CustomFieldData::GetFormula(int32_t Index) const {
  return FState.testFlag(TDataState::ds_SetFormula) ? FFormula : GetValueVisible(Index);
}

void TGorv2CustomFieldData::SetFormula(int32_t, const QString& Value) {
  FFormula = Value;
  FState |= TDataState::ds_SetFormula;
}

void TGorv2CustomFieldData::ClearModified() {
  FState &= ~TDataStates(TDataState::ds_Modified | TDataState::ds_ModifiedVisible);
}

bool TGorv2CustomFieldData::Modified() const {
  return FState.testAnyFlags(TDataState::ds_Modified | TDataState::ds_ModifiedVisible);
}

void TGorv2CustomFieldData::SetFieldDef(TGorv2FieldDefinition* Value) {
  FFieldDef.Reset(Value);
}

// --- TGorv2DataList ---

TGorv2DataList::~TGorv2DataList() {
  // Not the overridable Clear: a descendant's part is gone by now.
  TGorv2DataList::Clear();
}

void TGorv2DataList::CheckIndex(qsizetype Index) const {
  if (Index < 0 || Index >= Count())
    throw platform::EListError::IndexOutOfBounds(Index);
}

void TGorv2DataList::Index(TGorv2CustomFieldData* AData) {
  const QString key = SymbolKey(AData->Symbol());
  // Before the equal entries, so that the newest value is found first.
  FIDSortedList.emplace_hint(FIDSortedList.lower_bound(key), key, AData);
}

// Searches the whole index by pointer rather than by key, so the entry is found even when the
// symbol changed after indexing.
void TGorv2DataList::Unindex(const TGorv2CustomFieldData* AData) {
  const auto found = std::find_if(FIDSortedList.begin(), FIDSortedList.end(),
                                  [AData](const auto& entry) { return entry.second == AData; });
  if (found != FIDSortedList.end())
    FIDSortedList.erase(found);
}

qsizetype TGorv2DataList::Add(TGorv2CustomFieldData* AData) {
  platform::Assert(AData != nullptr, kUnit);
  // A value may stand in one slot only, since Clear deletes slot by slot.
  FIDList.push_back(AData);
  Index(AData);
  BasicAddRef(AData);
  return Count() - 1;
}

void TGorv2DataList::Clear() {
  // The values are moved out first, so a destructor that reaches back into the list finds it
  // empty; they go from last to first.
  const std::vector<TGorv2CustomFieldData*> values = std::move(FIDList);
  FIDList.clear();
  FIDSortedList.clear();
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    delete *it;
}

void TGorv2DataList::Insert(qsizetype Index, TGorv2CustomFieldData* AData) {
  platform::Assert(AData != nullptr, kUnit);
  // Count itself is a valid place here and appends.
  if (Index < 0 || Index > Count())
    throw platform::EListError::IndexOutOfBounds(Index);
  FIDList.insert(FIDList.begin() + Index, AData);
  // The parameter Index hides the method of that name, hence the explicit this.
  this->Index(AData);
  BasicAddRef(AData);
}

TGorv2CustomFieldData* TGorv2DataList::Items(qsizetype Index) const {
  CheckIndex(Index);
  return FIDList[static_cast<std::size_t>(Index)];
}

void TGorv2DataList::SetItems(qsizetype Index, TGorv2CustomFieldData* Value) {
  platform::Assert(Value != nullptr, kUnit);
  CheckIndex(Index);
  TGorv2CustomFieldData*& slot = FIDList[static_cast<std::size_t>(Index)];
  // Replacing a value by itself must not release it.
  if (slot == Value)
    return;
  TGorv2CustomFieldData* old = slot;
  Unindex(old);
  slot = Value;
  this->Index(Value);
  BasicAddRef(Value);
  // The old value is released last, when neither slot nor index refers to it, because the release
  // may destroy it.
  BasicRelease(old, true);
}

void TGorv2DataList::Delete(qsizetype Index) {
  CheckIndex(Index);
  TGorv2CustomFieldData* value = FIDList[static_cast<std::size_t>(Index)];
  Unindex(value);
  FIDList.erase(FIDList.begin() + Index);
  BasicRelease(value, true);
}

qsizetype TGorv2DataList::IndexOf(const TGorv2CustomFieldData* AData) const {
  const auto found = std::find(FIDList.begin(), FIDList.end(), AData);
  return found == FIDList.end() ? -1 : static_cast<qsizetype>(found - FIDList.begin());
}

TGorv2CustomFieldData* TGorv2DataList::ItemBySymbol(const QString& ASymbol) const {
  const QString key = SymbolKey(ASymbol);
  // lower_bound lands on the newest of equal keys, or on the next greater key when there is none,
  // hence the second test.
  const auto found = FIDSortedList.lower_bound(key);
  return found == FIDSortedList.end() || found->first != key ? nullptr : found->second;
}

qsizetype TGorv2DataList::Remove(TGorv2CustomFieldData* AData) {
  platform::Assert(AData != nullptr, kUnit);
  const qsizetype index = IndexOf(AData);
  if (index >= 0)
    Delete(index);
  else
    Unindex(AData);
  return index;
}

// --- TGorv2CustomExternalData ---

QObject* TGorv2CustomExternalData::Objects(const QString& AName) const {
  // An unknown name and a name set to null give the same answer.
  return FObjects.value(AName.toCaseFolded(), nullptr);
}

void TGorv2CustomExternalData::SetObjects(const QString& AName, QObject* AObject) {
  FObjects.insert(AName.toCaseFolded(), AObject);
}

// --- TGorv2CustomFormulData ---

TGorv2CustomFormulData::TGorv2CustomFormulData(TGorv2BasicComponent* AOwner)
    : TGorv2BasicManager(AOwner), FExternalData(new TGorv2CustomExternalData) {}

const QString& TGorv2CustomFormulData::DataID() {
  // Setting an empty ID brings back this case, so the next read draws a new one.
  if (FID.isEmpty())
    FID = core::NewUniqueName(true);
  return FID;
}

}  // namespace blankor::formdef
