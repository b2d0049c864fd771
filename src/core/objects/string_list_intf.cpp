/*
 * Passes interface calls on to one platform string list, converting at the border. Incoming wide
 * text becomes QString through FromWide, outgoing text becomes a BSTR through ToBSTR, and indices
 * and counts are narrowed to 32 bits. Changes travel the other way: the list's two notifications
 * run lambdas set in the constructor, which call the handlers stored in this object. Exceptions
 * are not turned into result codes here; the two catch blocks only close an open update and throw
 * on.
 */
#include "core/objects/string_list_intf.h"

#include <cstdlib>
#include <new>

#include "platform/wide_text.h"

namespace blankor::core {
namespace {

using platform::FromWide;
using platform::ToBSTR;

// A number outside the enumeration can arrive through the interface; it is taken as dupError and
// reads back as such.
platform::TDuplicates ToPlatform(TDuplicates_ value) {
  switch (value) {
    case TDuplicates_::dupIgnore:
      return platform::TDuplicates::dupIgnore;
    case TDuplicates_::dupAccept:
      return platform::TDuplicates::dupAccept;
    default:
      return platform::TDuplicates::dupError;
  }
}

TDuplicates_ FromPlatform(platform::TDuplicates value) {
  switch (value) {
    case platform::TDuplicates::dupIgnore:
      return TDuplicates_::dupIgnore;
    case platform::TDuplicates::dupAccept:
      return TDuplicates_::dupAccept;
    case platform::TDuplicates::dupError:
      break;
  }
  return TDuplicates_::dupError;
}

// Asks for at least one slot, because malloc(0) may answer null and would then look like a lack of
// memory. The slots are uninitialised, and the block has to be released with free, not delete.
template <class T>
T* AllocateArray(qsizetype count) {
  auto* array =
      static_cast<T*>(std::malloc(sizeof(T) * static_cast<std::size_t>(count ? count : 1)));
  if (array == nullptr)
    throw std::bad_alloc();
  return array;
}

}  // namespace

// The lambdas look at the handlers when an event fires, so a handler can be set or cleared later
// without touching FStringList. They hold `this`, which ties them to the address of this object.
// The cast makes the sender the IStringList part of the object.
TStringList_::TStringList_() {
  FStringList.OnChange = [this] {
    if (onChange_)
      onChange_(static_cast<IStringList*>(this));
  };
  FStringList.OnChanging = [this] {
    if (onChanging_)
      onChanging_(static_cast<IStringList*>(this));
  };
}

void TStringList_::AddStrings(const TStringList_* source) {
  if (source != nullptr)
    FStringList.AddStrings(source->FStringList);
}

void TStringList_::AddStrings(const platform::TStringList* source) {
  if (source != nullptr)
    FStringList.AddStrings(*source);
}

void TStringList_::BeginUpdate() {
  FStringList.BeginUpdate();
}

void TStringList_::EndUpdate() {
  FStringList.EndUpdate();
}

int32_t TStringList_::Add(const char16_t* S) {
  return static_cast<int32_t>(FStringList.Add(FromWide(S)));
}

int32_t TStringList_::AddObject(const char16_t* S, void* AObject) {
  return static_cast<int32_t>(FStringList.AddObject(FromWide(S), AObject));
}

void TStringList_::AddStrings(IStringListForModules* Strings) {
  if (Strings == nullptr)
    return;
  // The update is closed on both ways out; a line that fails leaves those before it added.
  BeginUpdate();
  try {
    // Read once before the loop, so a list added to itself does not chase its own growing count.
    const int32_t count = Strings->Count();
    for (int32_t i = 0; i < count; ++i)
      FStringList.Add(platform::TakeBSTR(Strings->GetStrings(i)));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStringList_::Clear() {
  FStringList.Clear();
}

int32_t TStringList_::Count() {
  return static_cast<int32_t>(FStringList.Count());
}

// The index is not checked here, nor in the other methods that take one and pass it straight on;
// range errors are left to FStringList.
void TStringList_::Delete(int32_t Index) {
  FStringList.Delete(Index);
}

void TStringList_::Exchange(int32_t Index1, int32_t Index2) {
  FStringList.Exchange(Index1, Index2);
}

// The platform Find needs a qsizetype to write to, hence the local. `Index` is written even when
// nothing was found, so it must not be null.
bool TStringList_::Find(const char16_t* S, int32_t* Index) {
  qsizetype index = 0;
  const bool found = FStringList.Find(FromWide(S), index);
  *Index = static_cast<int32_t>(index);
  return found;
}

bool TStringList_::GetCaseSensitive() {
  return FStringList.CaseSensitive();
}

BSTR TStringList_::GetCommaText() {
  return ToBSTR(FStringList.CommaText());
}

BSTR TStringList_::GetDelimitedText() {
  return ToBSTR(FStringList.DelimitedText());
}

// A QChar is one UTF-16 unit, so the conversion to char16_t loses nothing; the same holds for the
// separator and the quote character.
char16_t TStringList_::GetDelimiter() {
  return FStringList.Delimiter().unicode();
}

TDuplicates_ TStringList_::GetDuplicates() {
  return FromPlatform(FStringList.Duplicates());
}

BSTR TStringList_::GetName(int32_t Index) {
  return ToBSTR(FStringList.Names(Index));
}

char16_t TStringList_::GetNameValueSeparator() {
  return FStringList.NameValueSeparator().unicode();
}

void* TStringList_::GetObjects(int32_t Index) {
  return FStringList.Objects(Index);
}

char16_t TStringList_::GetQuoteChar() {
  return FStringList.QuoteChar().unicode();
}

bool TStringList_::GetSorted() {
  return FStringList.Sorted();
}

BSTR TStringList_::GetStrings(int32_t Index) {
  return ToBSTR(FStringList.Strings(Index));
}

BSTR TStringList_::GetText() {
  return ToBSTR(FStringList.Text());
}

BSTR TStringList_::GetValue(const char16_t* Name) {
  return ToBSTR(FStringList.Values(FromWide(Name)));
}

BSTR TStringList_::GetValueFromIndex(int32_t Index) {
  return ToBSTR(FStringList.ValueFromIndex(Index));
}

int32_t TStringList_::IndexOf(const char16_t* S) {
  return static_cast<int32_t>(FStringList.IndexOf(FromWide(S)));
}

int32_t TStringList_::IndexOfName(const char16_t* Name) {
  return static_cast<int32_t>(FStringList.IndexOfName(FromWide(Name)));
}

int32_t TStringList_::IndexOfObject(void* AObject) {
  return static_cast<int32_t>(FStringList.IndexOfObject(AObject));
}

void TStringList_::Insert(int32_t Index, const char16_t* S) {
  FStringList.Insert(Index, FromWide(S));
}

// The object is set at the index just used for the line, with both steps inside one update. If
// SetObjects throws, the update is closed but the inserted line stays.
void TStringList_::InsertObject(int32_t Index, const char16_t* S, void* AObject) {
  FStringList.BeginUpdate();
  try {
    FStringList.Insert(Index, FromWide(S));
    FStringList.SetObjects(Index, AObject);
  } catch (...) {
    FStringList.EndUpdate();
    throw;
  }
  FStringList.EndUpdate();
}

void TStringList_::LoadFromFile(const char16_t* FileName) {
  FStringList.LoadFromFile(FromWide(FileName));
}

void TStringList_::Move(int32_t CurIndex, int32_t NewIndex) {
  FStringList.Move(CurIndex, NewIndex);
}

int32_t TStringList_::RemoveObject(void* AObject) {
  const qsizetype index = FStringList.IndexOfObject(AObject);
  // One entry goes per call; other lines with the same object stay. The answer is the index before
  // deletion, or the negative result of the search.
  if (index >= 0)
    FStringList.Delete(index);
  return static_cast<int32_t>(index);
}

void TStringList_::SaveToFile(const char16_t* FileName) {
  FStringList.SaveToFile(FromWide(FileName));
}

void TStringList_::SetCaseSensitive(bool Value) {
  FStringList.SetCaseSensitive(Value);
}

void TStringList_::SetCommaText(const char16_t* Value) {
  FStringList.SetCommaText(FromWide(Value));
}

void TStringList_::SetDelimitedText(const char16_t* Value) {
  FStringList.SetDelimitedText(FromWide(Value));
}

void TStringList_::SetDelimiter(char16_t Value) {
  FStringList.SetDelimiter(QChar(Value));
}

void TStringList_::SetDuplicates(TDuplicates_ Value) {
  FStringList.SetDuplicates(ToPlatform(Value));
}

void TStringList_::SetNameValueSeparator(char16_t Value) {
  FStringList.SetNameValueSeparator(QChar(Value));
}

void TStringList_::SetObjects(int32_t Index, void* Value) {
  FStringList.SetObjects(Index, Value);
}

void TStringList_::SetQuoteChar(char16_t Value) {
  FStringList.SetQuoteChar(QChar(Value));
}

void TStringList_::SetSorted(bool Value) {
  FStringList.SetSorted(Value);
}

void TStringList_::SetStrings(int32_t Index, const char16_t* Value) {
  FStringList.SetStrings(Index, FromWide(Value));
}

void TStringList_::SetText(const char16_t* Value) {
  FStringList.SetText(FromWide(Value));
}

void TStringList_::SetValue(const char16_t* Name, const char16_t* Value) {
  FStringList.SetValues(FromWide(Name), FromWide(Value));
}

void TStringList_::SetValueFromIndex(int32_t Index, const char16_t* Value) {
  const QString value = FromWide(Value);
  // An empty value removes the whole line, name included; with a negative index there is no line
  // to remove and nothing happens.
  if (value.isEmpty()) {
    if (Index >= 0)
      FStringList.Delete(Index);
    return;
  }
  // A negative index asks for a new line. The index comes from Add, not from the count, because
  // the list decides where the line goes.
  if (Index < 0)
    Index = static_cast<int32_t>(FStringList.Add(QString()));
  // Only the part after the separator changes: with '=' as separator, "size=10" and the value "12"
  // give "size=12".
  FStringList.SetStrings(Index,
                         FStringList.Names(Index) + FStringList.NameValueSeparator() + value);
}

void TStringList_::Sort() {
  FStringList.Sort();
}

bool TStringList_::GetStrictDelimiter() {
  return FStringList.StrictDelimiter();
}

void TStringList_::SetStrictDelimiter(bool Value) {
  FStringList.SetStrictDelimiter(Value);
}

TNotifyEvent_ TStringList_::GetOnChange() {
  return onChange_;
}

TNotifyEvent_ TStringList_::GetOnChanging() {
  return onChanging_;
}

bool TStringList_::GetOwnsObjects() {
  return ownsObjects_;
}

// Stored here and not in FStringList, whose own hook stays the constructor's lambda; the next
// change already uses the new handler.
void TStringList_::SetOnChange(TNotifyEvent_ Value) {
  onChange_ = Value;
}

void TStringList_::SetOnChanging(TNotifyEvent_ Value) {
  onChanging_ = Value;
}

void TStringList_::SetOwnsObjects(bool Value) {
  ownsObjects_ = Value;
}

// This object keeps neither the array nor the strings in it, so the receiver has to release each
// BSTR and then the array. An empty list gives a non-null array and a count of 0.
BSTR* TStringList_::ToStringArray(int32_t* Count) {
  const qsizetype count = FStringList.Count();
  BSTR* array = AllocateArray<BSTR>(count);
  for (qsizetype i = 0; i < count; ++i)
    array[i] = ToBSTR(FStringList.Strings(i));
  *Count = static_cast<int32_t>(count);
  return array;
}

// Holds the object pointers as they stand at the call; the array is the receiver's to free, while
// the list goes on holding the same pointers.
void** TStringList_::ToObjectArray(int32_t* Count) {
  const qsizetype count = FStringList.Count();
  void** array = AllocateArray<void*>(count);
  for (qsizetype i = 0; i < count; ++i)
    array[i] = FStringList.Objects(i);
  *Count = static_cast<int32_t>(count);
  return array;
}

}  // namespace blankor::core
