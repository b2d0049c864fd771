// TStringList_: the platform string list handed out as an IStringList.
#pragma once

#include <blankor/string_list_intf.h>

#include "core/objects/interfaced_object.h"
#include "platform/string_list.h"

namespace blankor::core {

// One list with two ways in: modules call the IStringList methods, code that knows the class can
// use List() directly. Both work on the same FStringList, so changes made either way can reach the
// same handlers.
class TStringList_ : public Implements<TKemoLibInterfacedObject, IStringList> {
 public:
  TStringList_();

  // Refers to the member itself, so it is valid only as long as this object lives. Replacing
  // OnChange or OnChanging on it would cut off the handlers set through the interface.
  platform::TStringList& List() { return FStringList; }
  const platform::TStringList& List() const { return FStringList; }

  // Add all lines of the source with their objects; null is ignored.
  void AddStrings(const TStringList_* source);
  // The static type of the argument picks the overload: a TStringList_* brings its objects along,
  // while the same list passed as an interface pointer brings only its lines.
  void AddStrings(const platform::TStringList* source);

  // Needs a matching EndUpdate on every path, exceptions included.
  void BeginUpdate() override;
  void EndUpdate() override;
  int32_t Add(const char16_t* S) override;
  int32_t AddObject(const char16_t* S, void* AObject) override;
  // Lines only, objects are not copied.
  void AddStrings(IStringListForModules* Strings) override;
  void Clear() override;
  int32_t Count() override;
  void Delete(int32_t Index) override;
  void Exchange(int32_t Index1, int32_t Index2) override;
  bool Find(const char16_t* S, int32_t* Index) override;
  bool GetCaseSensitive() override;
  BSTR GetCommaText() override;
  BSTR GetDelimitedText() override;
  char16_t GetDelimiter() override;
  TDuplicates_ GetDuplicates() override;
  BSTR GetName(int32_t Index) override;
  char16_t GetNameValueSeparator() override;
  void* GetObjects(int32_t Index) override;
  char16_t GetQuoteChar() override;
  bool GetSorted() override;
  BSTR GetStrings(int32_t Index) override;
  BSTR GetText() override;
  BSTR GetValue(const char16_t* Name) override;
  BSTR GetValueFromIndex(int32_t Index) override;
  int32_t IndexOf(const char16_t* S) override;
  int32_t IndexOfName(const char16_t* Name) override;
  int32_t IndexOfObject(void* AObject) override;
  void Insert(int32_t Index, const char16_t* S) override;
  void InsertObject(int32_t Index, const char16_t* S, void* AObject) override;
  void LoadFromFile(const char16_t* FileName) override;
  void Move(int32_t CurIndex, int32_t NewIndex) override;
  int32_t RemoveObject(void* AObject) override;
  void SaveToFile(const char16_t* FileName) override;
  void SetCaseSensitive(bool Value) override;
  void SetCommaText(const char16_t* Value) override;
  void SetDelimitedText(const char16_t* Value) override;
  void SetDelimiter(char16_t Value) override;
  void SetDuplicates(TDuplicates_ Value) override;
  void SetNameValueSeparator(char16_t Value) override;
  void SetObjects(int32_t Index, void* Value) override;
  void SetQuoteChar(char16_t Value) override;
  void SetSorted(bool Value) override;
  void SetStrings(int32_t Index, const char16_t* Value) override;
  void SetText(const char16_t* Value) override;
  void SetValue(const char16_t* Name, const char16_t* Value) override;
  // A negative index with a non-empty value adds a line; an empty value deletes the line at the
  // index.
  void SetValueFromIndex(int32_t Index, const char16_t* Value) override;
  void Sort() override;
  bool GetStrictDelimiter() override;
  void SetStrictDelimiter(bool Value) override;
  TNotifyEvent_ GetOnChange() override;
  TNotifyEvent_ GetOnChanging() override;
  bool GetOwnsObjects() override;
  void SetOnChange(TNotifyEvent_ Value) override;
  void SetOnChanging(TNotifyEvent_ Value) override;
  void SetOwnsObjects(bool Value) override;
  // The array comes from malloc and belongs to the caller, as does that of ToObjectArray; `Count`
  // must not be null in either.
  BSTR* ToStringArray(int32_t* Count) override;
  void** ToObjectArray(int32_t* Count) override;

 private:
  platform::TStringList FStringList;
  // Either handler may be empty; it is tested before each call.
  TNotifyEvent_ onChange_;
  TNotifyEvent_ onChanging_;
  bool ownsObjects_ = false;
};

}  // namespace blankor::core
