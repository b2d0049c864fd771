// IStringList: a string list handed between the program and its modules.
//
// The table is declared twice under one GUID: form modules are written
// against its first 49 entries (IStringListForModules); the program uses all
// 57 (IStringList). Objects are untyped pointers that the list does not
// interpret. Failures (an index outside the list, a refused duplicate, an
// unreadable file) raise C++ exceptions derived from std::exception, the one
// exception to the no-exception rule of form_module.h: a module that uses a
// list catches them as std::exception.
#pragma once

#include <cstdint>

#include <blankor/events.h>
#include <blankor/interface.h>
#include <blankor/wide_string.h>

namespace blankor {

enum class TDuplicates_ : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class IStringListForModules : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{10D53F5C-85A6-4467-BC40-9C3583812870}");

  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual int32_t Add(const char16_t* S) = 0;
  virtual int32_t AddObject(const char16_t* S, void* AObject) = 0;
  virtual void AddStrings(IStringListForModules* Strings) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
  virtual void Delete(int32_t Index) = 0;
  virtual void Exchange(int32_t Index1, int32_t Index2) = 0;
  virtual bool Find(const char16_t* S, int32_t* Index) = 0;
  virtual bool GetCaseSensitive() = 0;
  virtual BSTR GetCommaText() = 0;
  virtual BSTR GetDelimitedText() = 0;
  virtual char16_t GetDelimiter() = 0;
  virtual TDuplicates_ GetDuplicates() = 0;
  virtual BSTR GetName(int32_t Index) = 0;
  virtual char16_t GetNameValueSeparator() = 0;
  virtual void* GetObjects(int32_t Index) = 0;
  virtual char16_t GetQuoteChar() = 0;
  virtual bool GetSorted() = 0;
  virtual BSTR GetStrings(int32_t Index) = 0;
  virtual BSTR GetText() = 0;
  virtual BSTR GetValue(const char16_t* Name) = 0;
  virtual BSTR GetValueFromIndex(int32_t Index) = 0;
  virtual int32_t IndexOf(const char16_t* S) = 0;
  virtual int32_t IndexOfName(const char16_t* Name) = 0;
  virtual int32_t IndexOfObject(void* AObject) = 0;
  virtual void Insert(int32_t Index, const char16_t* S) = 0;
  virtual void InsertObject(int32_t Index, const char16_t* S, void* AObject) = 0;
  virtual void LoadFromFile(const char16_t* FileName) = 0;
  virtual void Move(int32_t CurIndex, int32_t NewIndex) = 0;
  virtual int32_t RemoveObject(void* AObject) = 0;
  virtual void SaveToFile(const char16_t* FileName) = 0;
  virtual void SetCaseSensitive(bool Value) = 0;
  virtual void SetCommaText(const char16_t* Value) = 0;
  virtual void SetDelimitedText(const char16_t* Value) = 0;
  virtual void SetDelimiter(char16_t Value) = 0;
  virtual void SetDuplicates(TDuplicates_ Value) = 0;
  virtual void SetNameValueSeparator(char16_t Value) = 0;
  virtual void SetObjects(int32_t Index, void* Value) = 0;
  virtual void SetQuoteChar(char16_t Value) = 0;
  virtual void SetSorted(bool Value) = 0;
  virtual void SetStrings(int32_t Index, const char16_t* Value) = 0;
  virtual void SetText(const char16_t* Value) = 0;
  virtual void SetValue(const char16_t* Name, const char16_t* Value) = 0;
  virtual void SetValueFromIndex(int32_t Index, const char16_t* Value) = 0;
  virtual void Sort() = 0;
  virtual bool GetStrictDelimiter() = 0;
  virtual void SetStrictDelimiter(bool Value) = 0;

 protected:
  ~IStringListForModules() = default;
};

class IStringList : public IStringListForModules {
 public:
  // Handlers are called with the list's IStringList as sender.
  virtual TNotifyEvent_ GetOnChange() = 0;
  virtual TNotifyEvent_ GetOnChanging() = 0;
  virtual bool GetOwnsObjects() = 0;
  virtual void SetOnChange(TNotifyEvent_ Value) = 0;
  virtual void SetOnChanging(TNotifyEvent_ Value) = 0;
  virtual void SetOwnsObjects(bool Value) = 0;
  // New arrays of the C heap, freed by the caller with std::free (each
  // text first with SysFreeString); *Count receives their length.
  virtual BSTR* ToStringArray(int32_t* Count) = 0;
  virtual void** ToObjectArray(int32_t* Count) = 0;

 protected:
  ~IStringList() = default;
};

}  // namespace blankor
