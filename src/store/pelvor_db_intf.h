// The document store as every other subsystem sees it: stored documents with
// their hidden-message sets, the data files that hold them, the document
// index and the application tables. None carries an interface identifier;
// they are handed over, never asked for. Texts cross them as QString.
#pragma once

#include <cstdint>
#include <vector>

#include <QChar>
#include <QFlags>
#include <QString>
#include <QStringList>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>
#include <blankor/string_list_intf.h>

#include "core/objects/points.h"
#include "platform/date_time.h"

namespace blankor::core {
class IKemoLIBProgress;
}

namespace blankor::store {

using platform::TDateTime;

// Bit n stands for the style with ordinal n, as the record stores the set.
enum class TFontStyle : uint8_t {
  fsBold = 1 << 0,
  fsItalic = 1 << 1,
  fsUnderline = 1 << 2,
  fsStrikeOut = 1 << 3,
};
using TFontStyles = QFlags<TFontStyle>;

// 32-bit colour, alpha in the highest byte.
using TAlphaColor = uint32_t;

using core::TPoint;

enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

enum class TDataDocError : uint8_t {
  dderr_none,
  // The stored check value does not match the record.
  dderr_SKError,
  // The stored data text (or an extra data block) is not valid packed text.
  dderr_DataError,
};

class IPelvor_HiddenInfoIDs : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void Add(const QString& AID) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
  // The IDs in sorted order, each followed by CR LF.
  virtual QString GetAsString() = 0;
  virtual bool IsID(const QString& AID) = 0;
  virtual bool GetIsModified() = 0;
  virtual void SetIsModified(bool Value) = 0;
  virtual bool Remove(const QString& AID) = 0;
  virtual void SetAsString(const QString& Value) = 0;

 protected:
  ~IPelvor_HiddenInfoIDs() = default;
};

// Setters mark the document changed only when the value differs.
class IPelvor_DataDoc : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual bool GetAlwaysNullVisibleInCurrencyResult() = 0;
  virtual bool GetAlwaysNullVisibleInNumbersResult() = 0;
  virtual QString GetData() = 0;
  virtual QString GetDateFormat() = 0;
  virtual QChar GetDateSeparator() = 0;
  virtual QChar GetDecimalSeparator() = 0;
  virtual TAlphaColor GetFontColor() = 0;
  virtual QString GetFontName() = 0;
  virtual TFontStyles GetFontStyles() = 0;
  virtual QString GetFormulSymbol() = 0;
  virtual QString GetID() = 0;
  virtual QString GetNotes() = 0;
  virtual QString GetParentDataDocsID() = 0;
  virtual QString GetChildDataDocsID() = 0;
  virtual bool GetTerminatesAmountWithoutDecimal() = 0;
  virtual QChar GetThousandSeparator() = 0;
  virtual bool GetUpperCaseOutputText() = 0;
  virtual bool GetUseThousandSeparator() = 0;
  virtual IntfPtr<IPelvor_HiddenInfoIDs> HiddenInfoIDs() = 0;
  virtual void SetAlwaysNullVisibleInCurrencyResult(bool Value) = 0;
  virtual void SetAlwaysNullVisibleInNumbersResult(bool Value) = 0;
  virtual void SetData(const QString& Value) = 0;
  virtual void SetDateFormat(const QString& Value) = 0;
  virtual void SetDateSeparator(QChar Value) = 0;
  virtual void SetDecimalSeparator(QChar Value) = 0;
  virtual void SetFontColor(TAlphaColor Value) = 0;
  virtual void SetFontName(const QString& Value) = 0;
  virtual void SetFontStyles(TFontStyles Value) = 0;
  virtual void SetNotes(const QString& Value) = 0;
  // IDs joined by ";", an item holding ";" in double quotes.
  virtual void SetParentDataDocsID(const QString& Value) = 0;
  virtual void SetChildDataDocsID(const QString& Value) = 0;
  virtual void SetTerminatesAmountWithoutDecimal(bool Value) = 0;
  virtual void SetThousandSeparator(QChar Value) = 0;
  virtual void SetUpperCaseOutputText(bool Value) = 0;
  virtual void SetUseThousandSeparator(bool Value) = 0;
  virtual QString GetUserCaption() = 0;
  virtual void SetUserCaption(const QString& Value) = 0;
  virtual QString GetDataAreaID() = 0;
  // A comma list, stored sorted and without duplicates.
  virtual void SetDataAreaID(const QString& Value) = 0;
  virtual QString GetAlias() = 0;
  virtual void SetAlias(const QString& Value) = 0;
  virtual QString GetDataEx(const QString& name) = 0;
  // An empty value removes the block.
  virtual void SetDataEx(const QString& name, const QString& Value) = 0;
  virtual QString GetDataExName(int32_t index) = 0;
  virtual int32_t DataExCount() = 0;
  virtual QString GetChildDataDocID(int32_t index) = 0;
  virtual int32_t ChildDataDocIDCount() = 0;
  virtual QString GetParentDataDocID(int32_t index) = 0;
  virtual int32_t ParentDataDocIDCount() = 0;
  virtual TDataDocError LastError() = 0;
  virtual TDateTime GetDateCreate() = 0;
  virtual TDateTime GetDateModify() = 0;
  virtual void SetDateCreate(TDateTime Value) = 0;
  virtual void SetDateModify(TDateTime Value) = 0;

 protected:
  ~IPelvor_DataDoc() = default;
};

class IPelvor_DataFile : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual IntfPtr<IPelvor_DataDoc> DataDocByID(const QString& AID) = 0;
  virtual int32_t DataDocCount() = 0;
  virtual QString GetDataAreaID() = 0;
  virtual IntfPtr<IPelvor_DataDoc> GetDataDocs(int32_t Index) = 0;
  virtual QString GetID() = 0;
  virtual QString GetTitle() = 0;
  virtual QString GetUserID() = 0;
  virtual void MoveTo(IPelvor_DataDoc* ADataDoc, int32_t IndexTo) = 0;
  virtual IntfPtr<IPelvor_DataDoc> NewDataDoc(const QString& AID, const QString& AFormulSymbol) = 0;
  // The document's former position, -1 when it was not in the file.
  virtual int32_t RemoveDataDoc(IPelvor_DataDoc* ADataDoc) = 0;
  virtual void SetTitle(const QString& Value) = 0;
  // False when a document failed its check at the last load.
  virtual bool DataOK() = 0;
  virtual TDateTime GetDateCreate() = 0;
  virtual TDateTime GetDateModify() = 0;
  virtual void SetDateCreate(TDateTime Value) = 0;
  virtual void SetDateModify(TDateTime Value) = 0;
  virtual bool Post(bool UseDocDates) = 0;
  virtual void Refresh() = 0;
  // The damaged records of the last load, one message a line.
  virtual QString GetErrors() = 0;
  virtual bool GetImportMode() = 0;
  virtual void SetImportMode(bool Value) = 0;

 protected:
  ~IPelvor_DataFile() = default;
};

class IPelvor_DataFileIndex : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual IntfPtr<IStringList> GetAllFormSymbols() = 0;
  virtual IntfPtr<IStringList> GetAllFormShortTitles() = 0;
  // DateKind 1: creation dates, 2: modification dates.
  virtual IntfPtr<IStringList> GetDocsNames(const QStringList& Symbols, TDateTime DateFrom,
                                            TDateTime DateTo, uint8_t DateKind,
                                            bool SkipChildren) = 0;
  virtual QString GetFormSymbol(const QString& DocID) = 0;
  virtual QString GetFormDataArea(const QString& DocID) = 0;

 protected:
  ~IPelvor_DataFileIndex() = default;
};

class IPelvor_AppProfile : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString AppSymbol() = 0;
  virtual QString UniqueID() = 0;

 protected:
  ~IPelvor_AppProfile() = default;
};

class IPelvor_FormsParams : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void CorrectFieldsDelete(const QString& CorrectID) = 0;
  virtual QString GetCorrectsFields(const QString& CorrectID) = 0;
  virtual void SetCorrectsFields(const QString& CorrectID, const QString& Value) = 0;

 protected:
  ~IPelvor_FormsParams() = default;
};

class IPelvor_FormsListData : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetAsString(const QString& APath) = 0;
  virtual void SetAsString(const QString& APath, const QString& Value) = 0;

 protected:
  ~IPelvor_FormsListData() = default;
};

class IPelvor_DataStreamFile : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetAsString(const QString& ASymbol) = 0;
  virtual QString GetDataAreaID() = 0;
  virtual void SetAsString(const QString& ASymbol, const QString& Value) = 0;

 protected:
  ~IPelvor_DataStreamFile() = default;
};

// Setters mark the placement changed only when the value differs.
class IPelvor_WindowParam : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual float GetControlsScale() = 0;
  virtual TPoint GetPosition() = 0;
  // Width and height.
  virtual TPoint GetSize() = 0;
  virtual TWindowState GetState() = 0;
  virtual void SetControlsScale(float Value) = 0;
  virtual void SetPosition(TPoint Value) = 0;
  virtual void SetSize(TPoint Value) = 0;
  virtual void SetState(TWindowState Value) = 0;

 protected:
  ~IPelvor_WindowParam() = default;
};

// Most recently used last; letter case ignored.
class IPelvor_HistoryList : public IInterface {
 public:
  static constexpr TGUID IID{};

  // 0 or less: no limit.
  virtual void SetMaxCount(int32_t Value) = 0;
  virtual int32_t GetMaxCount() = 0;
  // The entries as comma text.
  virtual QString GetAsString() = 0;
  virtual void SetAsString(const QString& Value) = 0;
  virtual void Add(const QString& S) = 0;
  virtual void Remove(const QString& S) = 0;
  virtual bool Exists(const QString& S) = 0;

 protected:
  ~IPelvor_HistoryList() = default;
};

// The auto-hint words that fields of one kind share, by the alias of a field
// or by dictionary symbol.
class IPelvor_DictionaryFile : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Each line of Strings becomes a word.
  virtual void AddStrings(const QString& AAlias, const QString& Strings) = 0;
  virtual void DeleteStrings(const QString& AAlias, const QString& Strings) = 0;
  virtual bool GetAutoSave() = 0;
  virtual QString GetDataAreaID() = 0;
  // The words, each followed by CR LF.
  virtual QString GetStrings(const QString& AAlias, bool& WordsSeparate) = 0;
  virtual bool Exists(const QString& AAlias) = 0;
  virtual QString GetUserID() = 0;
  virtual void SetAutoSave(bool Value) = 0;
  // A comma list of symbols; WordsSeparate: offer single words, not whole
  // entries.
  virtual QString DictionarySymbolsByAlias(const QString& AAlias, bool& WordsSeparate) = 0;
  virtual QString GetDictionarySymbol(int32_t index) = 0;
  virtual int32_t DictionaryCount() = 0;

 protected:
  ~IPelvor_DictionaryFile() = default;
};

// Where an editing setting comes from.
enum class TUserProfileSourceDefault : uint8_t { UPSD_Form, UPSD_OS, UPSD_User };

// The settings of one user of the store. Setters change the object only;
// the table follows at the next Flush or when the profile goes.
class IPelvor_UserProfile : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Reaches the disk with the database's next write.
  virtual void FormulPrintSetupDelete(const QString& FormulPrintSetupID) = 0;
  virtual bool GetAlwaysNullVisibleInCurrencyResult() = 0;
  virtual bool GetAlwaysNullVisibleInNumbersResult() = 0;
  virtual TUserProfileSourceDefault GetCurrencySeparatorsForEditingSource() = 0;
  virtual TUserProfileSourceDefault GetDateSeparatorAndFormatForEditingSource() = 0;
  virtual bool GetDictionaryAutoHint() = 0;
  virtual bool GetDictionaryNoSaveWord() = 0;
  virtual int32_t GetDictionarySaveMinLengthWord() = 0;
  virtual bool GetDownloadCurrentVersionForm() = 0;
  virtual bool GetDownloadFormMissing() = 0;
  virtual bool GetDownloadFormulList() = 0;
  virtual bool GetDownloadFormulListNotAsk() = 0;
  virtual bool GetDownloadNews() = 0;
  virtual bool GetDownloadServiceNews() = 0;
  virtual bool GetDownloadNewsNotAsk() = 0;
  virtual TAlphaColor GetFontColor() = 0;
  virtual QString GetFontName() = 0;
  virtual TFontStyles GetFontStyles() = 0;
  // Empty when there is none.
  virtual QString GetFormulPrintSetup(const QString& FormulPrintSetupID) = 0;
  virtual QString GetPrinterProfile(const QString& PrinterProfileID) = 0;
  virtual bool GetShowFieldInfoPanel() = 0;
  virtual bool GetUpdateFormsOffLine() = 0;
  virtual bool GetUpperCaseOutputText() = 0;
  virtual QString GetUserID() = 0;
  virtual bool GetUseThousandSeparatorInEditing() = 0;
  // A new object every call.
  virtual IntfPtr<IPelvor_WindowParam> GetWindowParam(const QString& WindowsID) = 0;
  virtual bool GetSendEDeklaracje_OnlySign() = 0;
  virtual bool GetSendEDeklaracje_OpenWizard() = 0;
  virtual IntfPtr<IPelvor_HiddenInfoIDs> HiddenInfoIDs() = 0;
  virtual void PrinterProfileDelete(const QString& PrinterProfileID) = 0;
  virtual void SetAlwaysNullVisibleInCurrencyResult(bool Value) = 0;
  virtual void SetAlwaysNullVisibleInNumbersResult(bool Value) = 0;
  virtual void SetCurrencySeparatorsForEditingSource(TUserProfileSourceDefault Value) = 0;
  virtual void SetDateSeparatorAndFormatForEditingSource(TUserProfileSourceDefault Value) = 0;
  virtual void SetDictionaryAutoHint(bool Value) = 0;
  virtual void SetDictionaryNoSaveWord(bool Value) = 0;
  virtual void SetDictionarySaveMinLengthWord(int32_t Value) = 0;
  virtual void SetDownloadCurrentVersionForm(bool Value) = 0;
  virtual void SetDownloadFormMissing(bool Value) = 0;
  virtual void SetDownloadFormulList(bool Value) = 0;
  virtual void SetDownloadFormulListNotAsk(bool Value) = 0;
  virtual void SetDownloadNews(bool Value) = 0;
  virtual void SetDownloadServiceNews(bool Value) = 0;
  virtual void SetDownloadNewsNotAsk(bool Value) = 0;
  virtual void SetFontColor(TAlphaColor Value) = 0;
  virtual void SetFontName(const QString& Value) = 0;
  virtual void SetFontStyles(TFontStyles Value) = 0;
  // Both written to disk at once.
  virtual void SetFormulPrintSetup(const QString& FormulPrintSetupID, const QString& Value) = 0;
  virtual void SetPrinterProfile(const QString& PrinterProfileID, const QString& Value) = 0;
  virtual void SetShowFieldInfoPanel(bool Value) = 0;
  virtual void SetUpdateFormsOffLine(bool Value) = 0;
  virtual void SetUpperCaseOutputText(bool Value) = 0;
  virtual void SetUseThousandSeparatorInEditing(bool Value) = 0;
  virtual void SetSendEDeklaracje_OnlySign(bool Value) = 0;
  virtual void SetSendEDeklaracje_OpenWizard(bool Value) = 0;
  virtual IntfPtr<IPelvor_HistoryList> GetHistoryOpenedForms() = 0;
  virtual IntfPtr<IPelvor_HistoryList> GetHistoryOpenedData() = 0;
  // Made and written to disk on the first request of a new profile.
  virtual QString UniqueID() = 0;
  virtual void Flush() = 0;

 protected:
  ~IPelvor_UserProfile() = default;
};

// A store of documents as the rest of the program sees it: the built-in
// one, the one-file store or an outside driver's. Getters hand out a live
// object of the same key again instead of a second copy.
class IPelvor_DBManager : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual IntfPtr<IPelvor_DataFileIndex> GetDataFileIndex(const QString& AUserID,
                                                          const QString& ADataAreaID) = 0;
  // An empty AID gives a new data file whose ID is made on first use.
  virtual IntfPtr<IPelvor_DataFile> GetDataFile(const QString& AID, const QString& AUserID,
                                                const QString& ADataAreaID) = 0;
  virtual IntfPtr<IPelvor_DataStreamFile> GetDataStreamDefaultFile(const QString& ADataAreaID) = 0;
  virtual IntfPtr<IPelvor_DataStreamFile> GetDataStreamFile(const QString& ADataAreaID) = 0;
  // ADataDocs must be as long as AIDs; a document not found leaves its
  // entry empty and makes the result false.
  virtual bool GetDataDocs(const QStringList& AIDs,
                           std::vector<IntfPtr<IPelvor_DataDoc>>& ADataDocs, const QString& AUserID,
                           const QString& ADataAreaID) = 0;
  virtual IntfPtr<IPelvor_DictionaryFile> GetDictionaryFile(const QString& AUserID,
                                                            const QString& ADataAreaID) = 0;
  virtual IntfPtr<IPelvor_FormsListData> GetFormsListData() = 0;
  virtual IntfPtr<IPelvor_FormsParams> GetFormsParams() = 0;
  virtual IntfPtr<IPelvor_UserProfile> GetUserProfile(const QString& AUserID) = 0;
  virtual IntfPtr<IPelvor_AppProfile> GetAppProfile(const QString& AAppSymbol) = 0;
  virtual int32_t UserIDCount() = 0;
  virtual QString GetUserID(int32_t index) = 0;
  virtual int32_t DataAreaIDCount(const QString& AUserID) = 0;
  // Empty outside the list.
  virtual QString GetDataAreaID(const QString& AUserID, int32_t index) = 0;
  // Copies the whole content of Source into this store.
  virtual bool ImportFrom(IPelvor_DBManager* Source, core::IKemoLIBProgress* ImportProgress) = 0;
  // Params: name=value items joined by ";". True when the user confirmed
  // and Params changed.
  virtual bool OpenParamsWindow(void* Handle, QString& Params, bool DefaultParams) = 0;
  virtual void Flush() = 0;
  virtual bool IsValid() = 0;
  // Each folder with a final "/", empty without its database.
  virtual QString GetDataPath() = 0;
  virtual QString GetAppDataPath() = 0;
  virtual QString GetUserProfilePath() = 0;
  // While buffered, the data files handed out stay alive with their
  // unsaved changes until the matching EndBuffered.
  virtual void BeginBuffered() = 0;
  virtual void EndBuffered() = 0;

 protected:
  ~IPelvor_DBManager() = default;
};

}  // namespace blankor::store

Q_DECLARE_OPERATORS_FOR_FLAGS(blankor::store::TFontStyles)
