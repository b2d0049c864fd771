// TGorv5DaneDokumentu: the data of one filled-in document as the page view,
// the viewer window and the store see it. It wraps the document's field set
// and adds what belongs to the document rather than to its fields: hidden
// errors, notes, extra named values, stored parent and child IDs, the field
// editors' font, and the document's named data streams in the store.
#pragma once

#include <cstdint>
#include <memory>

#include <QChar>
#include <QString>
#include <QStringList>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"
#include "core/version/list_versions.h"
#include "docview/data/notes.h"
#include "docview/model/drawing_attributes.h"
#include "platform/date_time.h"
#include "platform/string_list.h"

namespace blankor::docview {

class IGorv5DefinicjaFormularza;

// GetFieldFormatChars accepts a null pointer of this type and then falls back on the form
// definition's defaults, so a field can be formatted before there is any document data. Code that
// takes this interface from a page or viewer, as TFedWords does, tests it for null first.
class IGorv5DaneDokumentu : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void AddHideError(const QString& ErrorID) = 0;
  virtual void Calculate(calc::IPelvor_DataField* ASenderDataField, bool TestOnly,
                         bool CheckingDetailed, bool FormatOnly, bool FullCalc) = 0;
  virtual void ClearData() = 0;
  // The list comes back through the notes parameter, and SaveNotesList takes one in the other
  // direction. Each note is told apart by its ID, which is a field's symbol or DocumentNoteID for
  // the note of the whole document.
  virtual void CreateNotesList(const QStringList& symbols, IntfPtr<IGorv5NotesList>& notes,
                               bool OnlyNotEmpty) = 0;
  // Callers have to be ready for null: TFedWords takes a missing field as the sign to forget what
  // it had recorded for that symbol.
  virtual IntfPtr<calc::IPelvor_DataField> DataFieldBySymbol(const QString& ASymbol) = 0;
  virtual int32_t DataFieldCount() = 0;
  virtual IntfPtr<calc::IPelvor_DataField> DataFieldNext(calc::IPelvor_DataField* ADataField) = 0;
  virtual int32_t ErrorCount() = 0;
  virtual calc::TPelvor_ErrorRange ErrorRange() = 0;
  virtual bool GetAlwaysNullVisibleInCurrencyResult() = 0;
  virtual bool GetAlwaysNullVisibleInNumbersResult() = 0;
  virtual QString GetAsString(const QStringList& OnlyDataLinkSectionsID,
                              const QStringList& ExcludeDataLinkSectionsID) = 0;
  virtual bool GetCrossedFieldsBlank() = 0;
  virtual QString GetDataArea() = 0;
  virtual QString GetOrgDataArea() = 0;
  virtual IntfPtr<calc::IPelvor_DataField> GetDataField(int32_t Index) = 0;
  virtual QString GetDataStreamAsString() = 0;
  // GetFieldFormatChars asks for this only when the field's definition has no date character of
  // its own.
  virtual QChar GetDateChar() = 0;
  // The picture has to use Qt's letters, with M for months. GetFieldFormatChars passes it on as it
  // stands and converts only the picture that comes from the system settings.
  virtual QString GetDateFormat() = 0;
  virtual QChar GetDecimalChar() = 0;
  virtual IntfPtr<calc::IPelvor_Error> GetErrors(int32_t Index) = 0;
  virtual void AddError(const QString& ID, calc::TPelvor_ErrorRange Range, const QString& Text,
                        const QString& ExtText, const QString& URL) = 0;
  virtual void DeleteError(const QString& ID) = 0;
  virtual TGorv5Color GetFontColorForEdit() = 0;
  virtual QString GetFontNameForEdit() = 0;
  virtual TGorv5FontStyles GetFontStylesForEdit() = 0;
  virtual IntfPtr<calc::IPelvor_Doc> GetPelvor_Doc() = 0;
  virtual QString GetHideErrorList(bool noGlobal) = 0;
  virtual QString GetID() = 0;
  virtual bool GetIsModified() = 0;
  virtual bool GetModifiedFlag() = 0;
  virtual QString GetNotes() = 0;
  virtual bool GetTerminatesAmountWithoutDecimal() = 0;
  // The character alone does not tell whether thousands are grouped. GetFieldFormatChars asks
  // GetUseThousandChar first and uses U+0000 when that is false, whatever this returns.
  virtual QChar GetThousadChar() = 0;
  virtual QString GetTitle() = 0;
  virtual bool GetUpperCaseOutputText() = 0;
  virtual bool GetUseThousandChar() = 0;
  virtual QString GetUserCaption() = 0;
  virtual void SetDateCreate(platform::TDateTime Value) = 0;
  virtual void SetDateModify(platform::TDateTime Value) = 0;
  virtual platform::TDateTime GetDateCreate() = 0;
  virtual platform::TDateTime GetDateModify() = 0;
  virtual bool GetIsLoaded() = 0;
  virtual void SetUserCaption(const QString& Value) = 0;
  virtual QString GetDataEx(const QString& name) = 0;
  virtual void SetDataEx(const QString& name, const QString& Value) = 0;
  virtual QString GetDataExName(int32_t index) = 0;
  virtual bool IsHideError(const QString& ErrID) = 0;
  virtual void RemoveHideError(const QString& ErrorID) = 0;
  virtual void SaveDataStreams() = 0;
  virtual bool SaveNotesList(IGorv5NotesList* ANotesList) = 0;
  virtual void SetAlwaysNullVisibleInCurrencyResult(bool Value) = 0;
  virtual void SetAlwaysNullVisibleInNumbersResult(bool Value) = 0;
  virtual void SetAsString(const QStringList& OnlyDataLinkSectionsID,
                           const QStringList& ExcludeDataLinkSectionsID, const QString& Value) = 0;
  virtual void SetCrossedFieldsBlank(bool Value) = 0;
  virtual void SetDataArea(const QString& Value) = 0;
  virtual void SetDateChar(QChar Value) = 0;
  virtual void SetDateFormat(const QString& Value) = 0;
  virtual void SetDecimalChar(QChar Value) = 0;
  virtual void SetFontColorForEdit(TGorv5Color Value) = 0;
  virtual void SetFontNameForEdit(const QString& Value) = 0;
  virtual void SetFontStylesForEdit(TGorv5FontStyles Value) = 0;
  virtual void SetHideErrorList(bool noGlobal, const QString& Value) = 0;
  // TFedWords records the ID to find the document again later. If it changes in between,
  // TakeBackUnkept no longer finds the field, drops the record and leaves the recorded words in
  // the dictionary.
  virtual void SetID(const QString& Value) = 0;
  virtual void SetIsModified(bool Value) = 0;
  virtual void SetModifiedFlag(bool Value) = 0;
  virtual void SetNotes(const QString& Value) = 0;
  virtual void SetTerminatesAmountWithoutDecimal(bool Value) = 0;
  virtual void SetThousadChar(QChar Value) = 0;
  virtual void SetTitle(const QString& Value) = 0;
  virtual void SetUpperCaseOutputText(bool Value) = 0;
  virtual void SetUseThousandChar(bool Value) = 0;
  virtual QString GetParentDataDocsID() = 0;
  virtual void SetParentDataDocsID(const QString& Value) = 0;
  virtual QString GetChildDataDocsID() = 0;
  virtual void SetChildDataDocsID(const QString& Value) = 0;
  virtual QString GetChildDataDocID(int32_t index) = 0;
  virtual QString GetParentDataDocID(int32_t index) = 0;
  virtual QString GetAlias() = 0;
  virtual void SetAlias(const QString& Value) = 0;
  virtual int32_t DataExCount() = 0;
  virtual void DataExClear() = 0;
  virtual int32_t ParentDataDocIDCount() = 0;
  virtual int32_t ChildDataDocIDCount() = 0;
  // The stored caption as it stands, possibly empty. GetUserCaption is a separate method, so use
  // this one to find out whether a caption has been set at all.
  virtual QString UserCaptionReal() = 0;
  virtual void SetSaveQueryRequired(bool Value) = 0;
  virtual bool GetSaveQueryRequired() = 0;
  virtual void UpdateBeforeClose() = 0;
  virtual void SetTrwaWpisywanieDanych(bool Value) = 0;
  virtual bool GetTrwaWpisywanieDanych() = 0;

 protected:
  // Protected, so that code holding only an interface pointer cannot delete the object. Its
  // lifetime is meant to be managed through IntfPtr references.
  ~IGorv5DaneDokumentu() = default;
};

// The title, caption, dates, alias, ID lists and editors' font are members of this object. The
// separators and the date format have no member here, because they belong to the field set that
// FPelvor_Doc holds. A new property therefore needs a decision on which of the two owns it, since
// replacing the field set's text and changing a member are separate operations.
class TGorv5DaneDokumentu
    : public core::Implements<core::TKemoLibInterfacedObject, IGorv5DaneDokumentu> {
 public:
  // Raises "Brak IPelvor_Doc" without a field set. The field set's empty
  // separators and date format are taken from the definition when given.
  TGorv5DaneDokumentu(calc::IPelvor_Doc* ADataFields, const QString& ADataArea,
                      IGorv5DefinicjaFormularza* ADefFormul);
  ~TGorv5DaneDokumentu() override;

  void AddHideError(const QString& ErrorID) override;
  void Calculate(calc::IPelvor_DataField* ASenderDataField, bool TestOnly, bool CheckingDetailed,
                 bool FormatOnly, bool FullCalc) override;
  void ClearData() override;
  void CreateNotesList(const QStringList& symbols, IntfPtr<IGorv5NotesList>& notes,
                       bool OnlyNotEmpty) override;
  IntfPtr<calc::IPelvor_DataField> DataFieldBySymbol(const QString& ASymbol) override;
  int32_t DataFieldCount() override;
  IntfPtr<calc::IPelvor_DataField> DataFieldNext(calc::IPelvor_DataField* ADataField) override;
  int32_t ErrorCount() override;
  calc::TPelvor_ErrorRange ErrorRange() override;
  bool GetAlwaysNullVisibleInCurrencyResult() override;
  bool GetAlwaysNullVisibleInNumbersResult() override;
  // Lines each ending in CR LF, kept as the last text seen.
  QString GetAsString(const QStringList& OnlyDataLinkSectionsID,
                      const QStringList& ExcludeDataLinkSectionsID) override;
  bool GetCrossedFieldsBlank() override;
  QString GetDataArea() override;
  QString GetOrgDataArea() override;
  IntfPtr<calc::IPelvor_DataField> GetDataField(int32_t Index) override;
  QString GetDataStreamAsString() override;
  QChar GetDateChar() override;
  QString GetDateFormat() override;
  QChar GetDecimalChar() override;
  IntfPtr<calc::IPelvor_Error> GetErrors(int32_t Index) override;
  void AddError(const QString& ID, calc::TPelvor_ErrorRange Range, const QString& Text,
                const QString& ExtText, const QString& URL) override;
  void DeleteError(const QString& ID) override;
  // Colour, name and styles of the editors' font are plain stored values. Their setters notify
  // nobody, so an editor sees a change only when it reads them again.
  TGorv5Color GetFontColorForEdit() override { return FFontColorForEdit; }
  QString GetFontNameForEdit() override { return FFontNameForEdit; }
  TGorv5FontStyles GetFontStylesForEdit() override { return FFontStylesForEdit; }
  // Hands out a further reference to the same field set, not a copy. Changes made through it are
  // changes to this document, and they bypass the methods of this class, including the text kept
  // in FLastAsString.
  IntfPtr<calc::IPelvor_Doc> GetPelvor_Doc() override { return FPelvor_Doc; }
  QString GetHideErrorList(bool noGlobal) override;
  QString GetID() override;
  bool GetIsModified() override;
  bool GetModifiedFlag() override;
  QString GetNotes() override;
  bool GetTerminatesAmountWithoutDecimal() override;
  QChar GetThousadChar() override;
  QString GetTitle() override;
  bool GetUpperCaseOutputText() override;
  bool GetUseThousandChar() override;
  QString GetUserCaption() override;
  void SetDateCreate(platform::TDateTime Value) override;
  void SetDateModify(platform::TDateTime Value) override;
  platform::TDateTime GetDateCreate() override { return FDateCreate; }
  platform::TDateTime GetDateModify() override { return FDateModify; }
  // A creation date of 0 stands for a document that has not been loaded. The member starts at 0,
  // so this is false until a non-zero date is stored.
  bool GetIsLoaded() override { return FDateCreate != 0; }
  // Only stores the text. It has a side effect on GetSaveQueryRequired, though: an empty caption
  // makes that true, and a non-empty one leaves the answer to the flag.
  void SetUserCaption(const QString& Value) override { FUserCaption = Value; }
  QString GetDataEx(const QString& name) override;
  void SetDataEx(const QString& name, const QString& Value) override;
  QString GetDataExName(int32_t index) override;
  bool IsHideError(const QString& ErrID) override;
  void RemoveHideError(const QString& ErrorID) override;
  void SaveDataStreams() override;
  bool SaveNotesList(IGorv5NotesList* ANotesList) override;
  void SetAlwaysNullVisibleInCurrencyResult(bool Value) override;
  void SetAlwaysNullVisibleInNumbersResult(bool Value) override;
  // Nothing happens for the text last read or written.
  void SetAsString(const QStringList& OnlyDataLinkSectionsID,
                   const QStringList& ExcludeDataLinkSectionsID, const QString& Value) override;
  void SetCrossedFieldsBlank(bool Value) override;
  void SetDataArea(const QString& Value) override;
  void SetDateChar(QChar Value) override;
  void SetDateFormat(const QString& Value) override;
  void SetDecimalChar(QChar Value) override;
  void SetFontColorForEdit(TGorv5Color Value) override { FFontColorForEdit = Value; }
  void SetFontNameForEdit(const QString& Value) override { FFontNameForEdit = Value; }
  void SetFontStylesForEdit(TGorv5FontStyles Value) override { FFontStylesForEdit = Value; }
  void SetHideErrorList(bool noGlobal, const QString& Value) override;
  void SetID(const QString& Value) override;
  void SetIsModified(bool Value) override;
  void SetModifiedFlag(bool Value) override;
  void SetNotes(const QString& Value) override;
  void SetTerminatesAmountWithoutDecimal(bool Value) override;
  void SetThousadChar(QChar Value) override;
  // Stores the title without touching FIsModified or the field set.
  void SetTitle(const QString& Value) override { FTitle = Value; }
  void SetUpperCaseOutputText(bool Value) override;
  void SetUseThousandChar(bool Value) override;
  QString GetParentDataDocsID() override;
  void SetParentDataDocsID(const QString& Value) override;
  QString GetChildDataDocsID() override;
  void SetChildDataDocsID(const QString& Value) override;
  QString GetChildDataDocID(int32_t index) override;
  QString GetParentDataDocID(int32_t index) override;
  QString GetAlias() override;
  void SetAlias(const QString& Value) override;
  // Counts the entries of FDataEx, the same list that is emptied by DataExClear, and narrows the
  // count to the interface's 32-bit type.
  int32_t DataExCount() override { return static_cast<int32_t>(FDataEx.Count()); }
  void DataExClear() override;
  int32_t ParentDataDocIDCount() override;
  int32_t ChildDataDocIDCount() override;
  QString UserCaptionReal() override { return FUserCaption; }
  void SetSaveQueryRequired(bool Value) override { FSaveQueryRequired = Value; }
  // The flag is only half of the answer. A document without a caption requires the query even
  // after SetSaveQueryRequired(false): flag false with caption "" gives true, flag false with
  // caption "A" gives false.
  bool GetSaveQueryRequired() override { return FSaveQueryRequired || FUserCaption.isEmpty(); }
  void UpdateBeforeClose() override;
  void SetTrwaWpisywanieDanych(bool Value) override;
  bool GetTrwaWpisywanieDanych() override;

  // The streams of the store's data-stream files for this document's area.
  QString StoredDataStream(const QString& ASymbol, bool defaults);

 private:
  // Only declared here, so its definition can change without recompiling the files that include
  // this header.
  class TOnGetDataStreamObj;

  // The caller owns the returned list. The type matches FParentDataDocsID and FChildDataDocsID, so
  // a new list can be moved straight into either of them, and the list it replaces is then freed.
  static std::unique_ptr<platform::TStringList> NewIDList();

  // Readable through GetOrgDataArea but without a public setter, unlike the data area itself,
  // which SetDataArea can change.
  QString FOrgDataArea;
  // Colour and styles start at 0 and the name starts empty, which is what the getters return until
  // a setter has been called.
  TGorv5Color FFontColorForEdit = 0;
  QString FFontNameForEdit;
  TGorv5FontStyles FFontStylesForEdit = 0;
  // The counted reference keeps the field set alive at least as long as this object holds it. The
  // constructor refuses a null field set, which lets the other methods rely on one being there.
  IntfPtr<calc::IPelvor_Doc> FPelvor_Doc;
  platform::TStringList FHideErrorList;
  // The inline setters for the title, the caption and the editors' font do not set this, so a
  // change made through them alone is not recorded here.
  bool FIsModified = false;
  QString FTitle;
  // Both ID lists are held by pointer, unlike FHideErrorList and FDataEx, and a unique_ptr starts
  // out null. A list has to be made before any method dereferences it.
  std::unique_ptr<platform::TStringList> FParentDataDocsID;
  std::unique_ptr<platform::TStringList> FChildDataDocsID;
  // Its emptiness carries meaning: GetSaveQueryRequired reads an empty caption as a reason to ask.
  QString FUserCaption;
  // Doubles as the loaded mark, with 0 for not loaded, so resetting it to 0 also makes GetIsLoaded
  // false. FDateModify has no such role.
  platform::TDateTime FDateCreate = 0;
  platform::TDateTime FDateModify = 0;
  QString FAlias;
  platform::TStringList FDataEx;
  // The text that GetAsString last returned or SetAsString last took. Writing a text back
  // unchanged right after reading it therefore stops at the comparison and does not disturb the
  // fields.
  QString FLastAsString;
  // The field set's last text and its lines, made again only for another
  // text.
  QString FLastFieldSetText;
  // Valid only for the text in FLastFieldSetText. The two have to be replaced together, or the
  // lines of an older text would be returned for the new one.
  QString FLastFieldSetLines;
  // Read through GetSaveQueryRequired rather than directly, because the empty caption counts as
  // well.
  bool FSaveQueryRequired = false;
};

// The text without a leading "-".
QString StripLeadingMinus(const QString& text);

// The program's version history, made on the first call and kept for the
// life of the program.
core::TListVersions& GetListVersions();

}  // namespace blankor::docview
