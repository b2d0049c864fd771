// Snapshots of the field data of documents, for undo and for pasting.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

using store::TAlphaColor;
using store::TFontStyles;

// The state of one document as separate values. The getters are not const, which is why
// SameFormData takes plain references although it changes nothing.
class IImportFormData : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void SetData(const QString& Value) = 0;
  virtual void SetID(const QString& Value) = 0;
  virtual QString GetData() = 0;
  virtual QString GetID() = 0;
  virtual QString GetFormSymbol() = 0;
  virtual void SetFormSymbol(const QString& Value) = 0;
  // The parent and child IDs are plain texts; nothing in the snapshot checks that they name an
  // existing document.
  virtual QString GetParentDataDocsID() = 0;
  virtual void SetParentDataDocsID(const QString& Value) = 0;
  virtual QString GetChildDataDocsID() = 0;
  virtual void SetChildDataDocsID(const QString& Value) = 0;
  virtual bool GetUpperCaseOutputText() = 0;
  virtual void SetUpperCaseOutputText(bool Value) = 0;
  virtual void SetDateFormat(const QString& Value) = 0;
  virtual void SetDateSep(const QString& Value) = 0;
  virtual void SetDecSep(const QString& Value) = 0;
  virtual void SetFontColor(TAlphaColor Value) = 0;
  virtual void SetFontName(const QString& Value) = 0;
  virtual void SetFontStyles(TFontStyles Value) = 0;
  virtual void SetThSep(const QString& Value) = 0;
  virtual QString GetDateSep() = 0;
  virtual QString GetDateFormat() = 0;
  virtual QString GetDecSep() = 0;
  virtual QString GetThSep() = 0;
  virtual QString GetFontName() = 0;
  virtual TFontStyles GetFontStyles() = 0;
  virtual TAlphaColor GetFontColor() = 0;
  // Currency results and number results have separate flags; setting one leaves the other as it
  // was.
  virtual bool GetAlwaysNullVisibleInCurrencyResult() = 0;
  virtual bool GetAlwaysNullVisibleInNumbersResult() = 0;
  virtual void SetAlwaysNullVisibleInCurrencyResult(bool Value) = 0;
  virtual void SetAlwaysNullVisibleInNumbersResult(bool Value) = 0;
  virtual void SetAlias(const QString& Value) = 0;
  virtual QString GetAlias() = 0;
  // The document's own note, which its data text does not carry.
  virtual void SetNotes(const QString& Value) = 0;
  virtual QString GetNotes() = 0;

 protected:
  // Protected and not virtual, so a snapshot cannot be deleted through this interface; holders
  // keep it by IntfPtr instead.
  ~IImportFormData() = default;
};

// A plain holder of values: each setter stores what it is given, without checks and without
// touching other fields. Whoever takes a snapshot must therefore set every value that matters, as
// one left out keeps its default and is compared as such.
class TImportFormData : public core::Implements<core::TKemoLibInterfacedObject, IImportFormData> {
 public:
  // The text is stored unparsed. QString has value semantics, so a later change to the caller's
  // string does not reach the snapshot.
  void SetData(const QString& Value) override { FData = Value; }
  void SetID(const QString& Value) override { FID = Value; }
  QString GetData() override { return FData; }
  QString GetID() override { return FID; }
  QString GetFormSymbol() override { return FSymbol; }
  void SetFormSymbol(const QString& Value) override { FSymbol = Value; }
  QString GetParentDataDocsID() override { return FParentID; }
  void SetParentDataDocsID(const QString& Value) override { FParentID = Value; }
  QString GetChildDataDocsID() override { return FChildID; }
  void SetChildDataDocsID(const QString& Value) override { FChildID = Value; }
  bool GetUpperCaseOutputText() override { return FUpperCaseOutputText; }
  void SetUpperCaseOutputText(bool Value) override { FUpperCaseOutputText = Value; }
  void SetDateFormat(const QString& Value) override { FDateFormat = Value; }
  void SetDateSep(const QString& Value) override { FDateSep = Value; }
  void SetDecSep(const QString& Value) override { FDecSep = Value; }
  void SetFontColor(TAlphaColor Value) override { FFontColor = Value; }
  void SetFontName(const QString& Value) override { FFontName = Value; }
  void SetFontStyles(TFontStyles Value) override { FFontStyles = Value; }
  void SetThSep(const QString& Value) override { FThSep = Value; }
  QString GetDateSep() override { return FDateSep; }
  QString GetDateFormat() override { return FDateFormat; }
  QString GetDecSep() override { return FDecSep; }
  QString GetThSep() override { return FThSep; }
  QString GetFontName() override { return FFontName; }
  TFontStyles GetFontStyles() override { return FFontStyles; }
  TAlphaColor GetFontColor() override { return FFontColor; }
  bool GetAlwaysNullVisibleInCurrencyResult() override {
    return FAlwaysNullVisibleInCurrencyResult;
  }
  bool GetAlwaysNullVisibleInNumbersResult() override { return FAlwaysNullVisibleInNumbersResult; }
  void SetAlwaysNullVisibleInCurrencyResult(bool Value) override {
    FAlwaysNullVisibleInCurrencyResult = Value;
  }
  void SetAlwaysNullVisibleInNumbersResult(bool Value) override {
    FAlwaysNullVisibleInNumbersResult = Value;
  }
  void SetAlias(const QString& Value) override { FAlias = Value; }
  QString GetAlias() override { return FAlias; }
  void SetNotes(const QString& Value) override { FNotes = Value; }
  QString GetNotes() override { return FNotes; }

 private:
  // The key FormDataByID compares. It is empty until SetID is called, so a search for an empty ID
  // finds the first snapshot without one.
  QString FID;
  QString FData;
  QString FSymbol;
  QString FParentID;
  QString FChildID;
  // The initialisers of the flags and the colour are needed: left without a value, they would make
  // SameFormData's answer unpredictable for snapshots where they were not set.
  bool FUpperCaseOutputText = false;
  TFontStyles FFontStyles;
  QString FDateSep;
  QString FDecSep;
  QString FFontName;
  QString FDateFormat;
  TAlphaColor FFontColor = 0;
  QString FThSep;
  bool FAlwaysNullVisibleInCurrencyResult = false;
  bool FAlwaysNullVisibleInNumbersResult = false;
  // Two snapshots that differ only here are equal for undo, so renaming the alias alone does not
  // show up as a change.
  QString FAlias;
  // Compared by SameFormData, so an edited note makes a difference even when FData is the same.
  QString FNotes;
};

// Equal for undo: every field but the alias, texts exactly.
bool SameFormData(IImportFormData& a, IImportFormData& b);

// Read access to a list of snapshots. It offers no way to add one; filling goes through
// FormDataList of the implementing class.
class IImportFormsDatas : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Null outside the list.
  virtual IntfPtr<IImportFormData> GetFormData(int32_t index) = 0;
  // Valid indexes run from 0 to Count() - 1: with three snapshots index 2 gives the last one, and
  // 3 or -1 gives null.
  virtual int32_t Count() = 0;
  // The first of that ID, letter case counting; null when none.
  virtual IntfPtr<IImportFormData> FormDataByID(const QString& ID) = 0;

 protected:
  ~IImportFormsDatas() = default;
};

// Keeps the snapshots in the order they were added, which decides both their index and which of
// several equal IDs is found. The list holds a reference to each, so they live at least as long as
// they stay in it.
class TImportFormsDatas
    : public core::Implements<core::TKemoLibInterfacedObject, IImportFormsDatas> {
 public:
  IntfPtr<IImportFormData> GetFormData(int32_t index) override;
  // Signed like the index of GetFormData, so that the range check there can compare the two
  // directly and turn away negative values.
  int32_t Count() override { return static_cast<int32_t>(FormDataList.size()); }
  IntfPtr<IImportFormData> FormDataByID(const QString& ID) override;

  // Open to the code that fills the list. Entries must not be null, because FormDataByID calls
  // each one it passes.
  std::vector<IntfPtr<IImportFormData>> FormDataList;
};

}  // namespace blankor::shell
