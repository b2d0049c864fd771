// The interfaces through which every other subsystem sees a filled-in
// document of the engine: the document (IPelvor_Doc), its fields
// (IPelvor_DataField), error records and named data streams. Texts cross
// them as QString; objects as counted references.
#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "calc/values/engine_types.h"
#include "calc/values/value_interfaces.h"
#include "core/objects/points.h"

namespace blankor::calc {

// Declared ahead because the section and field interfaces name the document before its definition;
// pointers and IntfPtr results in a declaration do not need the complete type.
class IPelvor_Doc;

// Read-only for its holders: the setters belong to the implementing TPelvor_Error, so whoever
// creates a record fills it in before handing it out through this interface.
class IPelvor_Error : public IInterface {
 public:
  static constexpr TGUID IID{};

  // TPelvor_Error::SetText fills this from what follows the first line feed and empties it for a
  // one-line message.
  virtual QString Extended() = 0;
  // A fresh TPelvor_Error answers er_none until SetRange gives it another range.
  virtual TPelvor_ErrorRange Range() = 0;
  virtual QString Text() = 0;
  virtual int32_t TimeInSec() = 0;
  virtual bool Single() = 0;
  virtual QString ID() = 0;
  virtual QString URL() = 0;

 protected:
  // Protected, as in the other interfaces here, so deleting through an interface pointer does not
  // compile and a holder can only give back its counted reference.
  ~IPelvor_Error() = default;
};

// A text of the document kept under a symbol. Module text files end up here too: TModuleTextFiles
// looks a stream up by the upper-cased file name and takes its content as comma text.
class IPelvor_DataStream : public IInterface {
 public:
  static constexpr TGUID IID{};

  // For a module's text file this is the whole file in one text, which TModuleTextFiles::Reset
  // splits back into lines.
  virtual QString GetDataStream() = 0;
  virtual QString GetDataStreamSymbol() = 0;
  virtual void SetDataStream(const QString& Value) = 0;
  virtual void SetDataStreamSymbol(const QString& Value) = 0;
  virtual TPelvor_DataStreamStatus Status() = 0;

 protected:
  ~IPelvor_DataStream() = default;
};

// The supplier of a document's data streams by symbol.
class IOnGetDataStream : public IInterface {
 public:
  static constexpr TGUID IID{};

  // The answer is the text itself, not an IPelvor_DataStream, so a supplier needs no stream
  // objects of its own.
  virtual QString GetDataStream(const QString& ASymbol) = 0;
  virtual QString GetDataStreamDefault(const QString& ASymbol) = 0;

 protected:
  ~IOnGetDataStream() = default;
};

// A captioned list whose entries have a caption and a value. Both item getters take the same
// index, so an implementation has to keep the two in the same order.
class IListOfTextsToChoose : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual int32_t Count() = 0;
  virtual QString GetCaption() = 0;
  virtual QString GetItemsCaption(int32_t index) = 0;
  virtual QString GetItemsValue(int32_t index) = 0;

 protected:
  ~IListOfTextsToChoose() = default;
};

// One row of an adder: a description and the formula whose result it adds.
class IPelvor_DataFieldAdderItem : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual TPelvor_ErrorRange GetErrorRange() = 0;
  virtual QString GetErrorText() = 0;
  virtual QString GetFormula() = 0;
  virtual QString GetText() = 0;
  // Has no setter beside it: a row's value follows from its formula and is changed through
  // SetFormula.
  virtual Extended GetValue() = 0;
  virtual void SetFormula(const QString& Value) = 0;
  virtual void SetText(const QString& Value) = 0;

 protected:
  ~IPelvor_DataFieldAdderItem() = default;
};

// The adder of a numeric field: rows whose results add up to its value.
class IPelvor_DataFieldAdder : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Description first, formula second. Both are QString, so a call with the two swapped still
  // compiles.
  virtual void Add(const QString& AText, const QString& AFormula) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
  virtual void DeleteItem(int32_t index) = 0;
  virtual TPelvor_ErrorRange ErrorRange() = 0;
  virtual QString GetAsString() = 0;
  // None outside the range.
  virtual IntfPtr<IPelvor_DataFieldAdderItem> GetItems(int32_t index) = 0;
  // Rows with the results 100 and 25.50 give 125.50.
  virtual Extended GetSum() = 0;
  virtual void SetAsString(const QString& text) = 0;
  virtual void SetSum(Extended value) = 0;

 protected:
  ~IPelvor_DataFieldAdder() = default;
};

// The interfaces below are handed through the document and its fields; their
// operations arrive with the units that implement them (extra field
// parameters, card-file links, related-document specifications, the graph
// definition and the application's call-backs).

class IPelvor_DataFieldAdditionalParameters : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual uint16_t FormulPage() = 0;
  virtual bool Hide() = 0;
  virtual int32_t MaxChars() = 0;
  virtual int32_t MaxLines() = 0;
  virtual core::TRect Rect() = 0;

 protected:
  ~IPelvor_DataFieldAdditionalParameters() = default;
};

class IPelvor_DataLink : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Bytes, unlike the QString texts around it, so a link symbol has to be converted before it is
  // compared with a field symbol.
  virtual QByteArray GetLinkSymbols(int32_t index) = 0;
  virtual QString GetSectionID() = 0;
  virtual QString GetSectionName() = 0;
  // Bounds the index of GetLinkSymbols; ask again after ClearLinkSymbol, since an earlier count no
  // longer holds.
  virtual int32_t LinkSymbolCount() = 0;
  virtual void ClearLinkSymbol() = 0;
  virtual int32_t DefaultDataSourceVariant() = 0;
  virtual int32_t DefaultDataSourceType() = 0;
  virtual QString DefaultDataSourceDataArea() = 0;

 protected:
  ~IPelvor_DataLink() = default;
};

// A named group of document fields, listed by symbol, whose values can be copied from one document
// to another in one call.
class IPelvor_DataLinkSection : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual int32_t DataFieldCount() = 0;
  virtual QString GetDataFieldSymbol(int32_t index) = 0;
  virtual bool DataFieldExists(const QString& symbol) = 0;
  virtual QString GetSectionID() = 0;
  virtual QString GetSectionName() = 0;
  // The same pair of codes that IPelvor_DataLink and the document's
  // GetDefaultDataLinkSectionParams give. Both are int32_t, so the compiler does not notice a
  // variant passed as a type.
  virtual int32_t DefaultDataSourceVariant() = 0;
  virtual int32_t DefaultDataSourceType() = 0;
  // Source first, destination second: the types are equal, so swapped arguments compile and copy
  // the wrong way. The pointers are plain ones, so the caller keeps its own references to both
  // documents during the call.
  virtual bool CopyValues(IPelvor_Doc* source, IPelvor_Doc* destination) = 0;

 protected:
  ~IPelvor_DataLinkSection() = default;
};

// A document that may be this document's parent, by its alias.
class IParentDocSpec : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetSymbol() = 0;

 protected:
  ~IParentDocSpec() = default;
};

// An attachment the form accepts: its form symbol, the alias template it
// is attached with, and how many of it the form takes.
class IChildDocSpec : public IInterface {
 public:
  static constexpr TGUID IID{};

  // The template to give AddChildDoc as AAliasMatrix when a document of this form is attached.
  virtual QString GetAliasMatrix() = 0;
  virtual QString GetCaption() = 0;
  virtual int32_t GetMaxCount() = 0;
  virtual QString GetSymbol() = 0;
  virtual int32_t ChoiceGroupCount() = 0;
  // Empty outside the range.
  virtual QString GetChoiceGroups(int32_t index) = 0;
  virtual int32_t ParentsAliasesCount() = 0;
  // Unlike GetChoiceGroups this states no answer for an index outside the range, so keep within
  // ParentsAliasesCount.
  virtual QString GetParentsAliases(int32_t index) = 0;

 protected:
  ~IChildDocSpec() = default;
};

// The whole form drawing as form-definition XML of a chosen generation.
class IPelvor_GraphDefinition : public IInterface {
 public:
  static constexpr TGUID IID{};

  // The text depends on the generation in force, so call SetGraphDefinitionType before reading it.
  virtual QString DefinitionByXML() = 0;
  virtual TPelvor_GraphDefinitionType GetGraphDefinitionType() = 0;
  virtual void SetGraphDefinitionType(TPelvor_GraphDefinitionType Value) = 0;

 protected:
  ~IPelvor_GraphDefinition() = default;
};

// The window's hooks a form module reaches through the services. An
// implementation that leaves one out does nothing and answers 0.
class IAppEvents : public IInterface {
 public:
  // QueryInterface matches on this value, so it has to stay the same for as long as the functions
  // below keep their order and signatures.
  static constexpr TGUID IID = MakeGUID("{F35363D8-A656-4A17-AA7F-BCB4CD1E2574}");

  virtual void OnRefreshUserinterface() {}
  // The parameter names stand in comments because the empty bodies do not use them and named ones
  // could draw warnings.
  virtual void OnCloseUserinterface(const QString& /*ID*/) {}
  // 0 not saved, 1 saved, 2 cancelled.
  virtual int32_t OnSaveFormuls(bool /*SaveAs*/, uintptr_t /*ParentWindowHandle*/) { return 0; }
  // The button code.
  virtual int32_t OnMessageBox(const QString& /*Text*/, const QString& /*Caption*/,
                               uint32_t /*uType*/) {
    return 0;
  }
  virtual void OnOpenWWW(const QString& /*url*/, int32_t /*params*/) {}
  // An integer instead of a window type, which keeps platform headers out of this one; 0 stands
  // for no window.
  virtual uintptr_t OnGetWindowHandle() { return 0; }
  virtual uintptr_t OnGetAppHandle() { return 0; }

 protected:
  ~IAppEvents() = default;
};

// One field of a document, reachable in two ways: as a tree through ParentField and GetSubFields,
// and in sequence through the first, last, next and previous fields. Its content is offered as a
// typed value and in several text forms, each with its own getter and setter, so a text read
// through one getter belongs back in the setter of the same name.
class IPelvor_DataField : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{8D383CDF-6CCE-46F4-8DDF-15FA8C16F9DA}");

  virtual IntfPtr<IPelvor_DataFieldAdditionalParameters> AdditionalParams() = 0;
  virtual QString Caption() = 0;
  virtual void Clear() = 0;
  // Bounds the index of GetErrors.
  virtual int32_t ErrorCount() = 0;
  virtual TPelvor_ErrorRange ErrorRange() = 0;
  virtual IntfPtr<IPelvor_DataFieldAdder> GetAdder() = 0;
  virtual QString GetAsString() = 0;
  virtual bool GetCalcLock() = 0;
  virtual IntfPtr<IPelvor_Error> GetErrors(int32_t index) = 0;
  // Reading gives a counted reference while SetFieldValue takes a plain pointer, so a value copied
  // between fields has to be held by the caller until the setter returns.
  virtual IntfPtr<IPelvor_Value> GetFieldValue() = 0;
  virtual QString GetHelpURL() = 0;
  virtual QString GetInputText() = 0;
  virtual QString GetOutputText() = 0;
  virtual bool GetIsEmpty() = 0;
  virtual IntfPtr<IListOfTextsToChoose> GetListOfTextsToChoose(const QString& parameters) = 0;
  virtual QString GetNotes() = 0;
  virtual IntfPtr<IPelvor_DataField> GetSubFields(int32_t index) = 0;
  virtual bool HelpExists() = 0;
  virtual bool IsAdder() = 0;
  virtual bool IsResultingField() = 0;
  // The answer holds for these parameters; pass the same text to GetListOfTextsToChoose.
  virtual bool ListOfTextsToChooseExists(const QString& parameters) = 0;
  virtual int32_t OrderIndex() = 0;
  virtual IntfPtr<IPelvor_DataField> ParentField() = 0;
  virtual void SetAsString(const QString& Value) = 0;
  virtual void SetCalcLock(bool Value) = 0;
  virtual void SetFieldValue(IPelvor_Value* Value) = 0;
  virtual void SetHelpURL(const QString& Value) = 0;
  virtual void SetInputText(const QString& Value) = 0;
  virtual void SetOutputText(const QString& Value) = 0;
  virtual void SetIsEmpty(bool Value) = 0;
  virtual void SetNotes(const QString& Value) = 0;
  // The handle is signed here but unsigned in IAppEvents::OnGetWindowHandle. Passing one to the
  // other needs a cast, which keeps the bits.
  virtual bool SpecFunctionExecute(intptr_t ParentWindowHandle) = 0;
  virtual bool SpecFunctionExists() = 0;
  virtual int32_t SubFieldCount() = 0;
  virtual QString Symbol() = 0;
  virtual QString SymbolAbsolute() = 0;
  virtual bool DoTabStop() = 0;
  virtual bool DoNoEdit() = 0;
  virtual bool Visible() = 0;
  virtual QString UserSymbol() = 0;
  virtual QString GetValueAsText() = 0;
  virtual void SetValueAsText(const QString& Value) = 0;
  virtual IntfPtr<IPelvor_DataField> GetFirstDataField() = 0;
  virtual IntfPtr<IPelvor_DataField> GetLastDataField() = 0;
  virtual IntfPtr<IPelvor_DataField> GetNextDataField() = 0;
  virtual IntfPtr<IPelvor_DataField> GetPrevDataField() = 0;
  virtual bool IsSubfield(IPelvor_DataField* field) = 0;
  virtual IntfPtr<IPelvor_DataLink> DefaultDataLink() = 0;
  // A counted reference to the owner. Storing it in something the document itself holds makes a
  // cycle, and neither count would reach zero.
  virtual IntfPtr<IPelvor_Doc> Pelvor_Doc() = 0;
  // The field's own mark, apart from the document's GetModifiedFlag.
  virtual bool GetModified() = 0;
  virtual void SetModified(bool Value) = 0;

 protected:
  ~IPelvor_DataField() = default;
};

using TPelvor_Docs = std::vector<IntfPtr<IPelvor_Doc>>;

// The filled-in document as the rest of the program handles it: fields by symbol or index,
// streams, errors, formatting settings, and links to parent and child documents. Objects come out
// as counted references and go in as plain pointers or as a TPelvor_Docs list, so the caller's own
// reference has to last through a call that takes a pointer.
class IPelvor_Doc : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{0DC46A2B-073D-4D13-91EA-4E5C35705AA3}");

  virtual QString GetAlias() = 0;
  virtual void SetAlias(const QString& Value) = 0;
  // Four switches in a row, and the compiler does not notice a wrong order. TestOnly stands before
  // CheckingDetailed here, while AddChildDocs and AddChildDoc have CheckingDetailed first.
  virtual void Calculate(IPelvor_DataField* ASenderDataField, bool TestOnly, bool CheckingDetailed,
                         bool FormatOnly, bool FullCalc) = 0;
  // The switches follow the order of Calculate. The list holds counted references, so its
  // documents stay alive throughout the call.
  virtual void CalculateDocs(const TPelvor_Docs& Docs, IPelvor_DataField* ASenderDataField,
                             bool TestOnly, bool CheckingDetailed, bool FormatOnly,
                             bool FullCalc) = 0;
  // Parents are counted just as children are: a document may have several, so code that walks
  // upwards cannot stop at the first.
  virtual int32_t ParentDocCount() = 0;
  virtual int32_t ChildDocCount() = 0;
  virtual IntfPtr<IPelvor_DataField> DataFieldBySymbol(const QString& ASymbol) = 0;
  virtual int32_t DataFieldCount() = 0;
  virtual IntfPtr<IPelvor_DataField> DataFieldNext(IPelvor_DataField* ADataField) = 0;
  virtual void DataFieldsClear() = 0;
  virtual int32_t DataStreamCount() = 0;
  virtual QString DefaultCaption(bool ForEmptyData) = 0;
  virtual int32_t ErrorCount() = 0;
  virtual TPelvor_ErrorRange ErrorRange() = 0;
  virtual QString GetAllNotes() = 0;
  virtual bool GetAlwaysNullVisibleInCurrencyResult() = 0;
  virtual bool GetAlwaysNullVisibleInNumbersResult() = 0;
  // Sections to include come first, sections to exclude second. Both are QStringList, so swapping
  // them compiles and turns the selection round; SetAsString keeps the same order, with the text
  // last.
  virtual QString GetAsString(const QStringList& OnlyDataLinkSectionsID,
                              const QStringList& ExcludeDataLinkSectionsID) = 0;
  virtual bool GetCheckAllErrors() = 0;
  virtual IntfPtr<IPelvor_Doc> GetParentDoc(int32_t Index) = 0;
  virtual IntfPtr<IPelvor_Doc> GetChildDoc(int32_t Index) = 0;
  virtual bool GetCrossedFieldsBlank() = 0;
  virtual QString GetDataArea() = 0;
  virtual IntfPtr<IPelvor_DataField> GetDataFields(int32_t index) = 0;
  virtual IntfPtr<IPelvor_DataStream> GetDataStreams(int32_t Index) = 0;
  virtual QString GetDataStreamsAsString() = 0;
  virtual QString GetDateFormat() = 0;
  virtual QChar GetDateSeparator() = 0;
  // One character here, whereas the module settings keep the sign as a text and give its first
  // character through DecimalChar.
  virtual QChar GetDecimalSeparator() = 0;
  virtual TCrossType GetDefaultCrossType() = 0;
  virtual IntfPtr<IPelvor_Error> GetErrors(int32_t Index) = 0;
  virtual QString GetFontNameData() = 0;
  virtual QString GetHelpURL() = 0;
  virtual QString GetID() = 0;
  virtual bool GetItalicFontData() = 0;
  virtual bool GetModifiedFlag() = 0;
  virtual QString GetNotes() = 0;
  virtual IntfPtr<IOnGetDataStream> GetOnGetDataStream() = 0;
  virtual bool GetTerminatesAmountWithoutDecimal() = 0;
  virtual QChar GetThousandSeparator() = 0;
  virtual bool GetUpperCaseOutputText() = 0;
  // Whether amounts are grouped is a switch apart from the separator character, as with
  // JestZnakTysiecy and ZnakTysiecy in the module settings. Changing one through its setter does
  // not state the other.
  virtual bool GetUseThousandsSeparator() = 0;
  virtual IntfPtr<IPelvor_GraphDefinition> Graph() = 0;
  virtual bool HelpExists() = 0;
  virtual bool AddChildDocs(const TPelvor_Docs& Docs, const QStringList& AliasMatrices,
                            bool Calculate, bool CheckingDetailed, bool TestOnly) = 0;
  virtual bool AddChildDoc(IPelvor_Doc* AChildDoc, const QString& AAliasMatrix, bool ACalculate,
                           bool ACheckingDetailed, bool ATestOnly) = 0;
  // Answers a number, not the bool of AddChildDoc, though either compiles as a condition.
  virtual int32_t RemoveChildDoc(IPelvor_Doc* AChildDoc, bool ACalculate,
                                 bool ACheckingDetailed) = 0;
  virtual void SetAllNotes(const QString& Value) = 0;
  virtual void SetAlwaysNullVisibleInCurrencyResult(bool Value) = 0;
  virtual void SetAlwaysNullVisibleInNumbersResult(bool Value) = 0;
  virtual void SetAsString(const QStringList& OnlyDataLinkSectionsID,
                           const QStringList& ExcludeDataLinkSectionsID, const QString& Value) = 0;
  virtual void SetCheckAllErrors(bool Value) = 0;
  virtual void SetCrossedFieldsBlank(bool Value) = 0;
  virtual void SetDataArea(const QString& Value) = 0;
  virtual void SetDataStreams(int32_t Index, IPelvor_DataStream* Value) = 0;
  virtual void SetDateFormat(const QString& Value) = 0;
  virtual void SetDateSeparator(QChar Value) = 0;
  virtual void SetDecimalSeparator(QChar Value) = 0;
  virtual void SetDefaultCrossType(TCrossType Value) = 0;
  virtual void SetFontNameData(const QString& Value) = 0;
  virtual void SetHelpURL(const QString& Value) = 0;
  virtual void SetID(const QString& Value) = 0;
  virtual void SetItalicFontData(bool Value) = 0;
  virtual void SetModifiedFlag(bool Value) = 0;
  virtual void SetNotes(const QString& Value) = 0;
  // Takes a plain pointer, while GetOnGetDataStream answers a counted reference.
  virtual void SetOnGetDataStream(IOnGetDataStream* Value) = 0;
  virtual void SetTerminatesAmountWithoutDecimal(bool Value) = 0;
  virtual void SetThousandSeparator(QChar Value) = 0;
  virtual void SetUpperCaseOutputText(bool Value) = 0;
  virtual void SetUseThousandsSeparator(bool Value) = 0;
  virtual bool GetSysValues() = 0;
  virtual void SetSysValues(bool Value) = 0;
  // ErrText and ExtErrText correspond to Text and Extended of IPelvor_Error and are given
  // separately. Four of the five arguments are QString, so their order needs care at each call.
  virtual void AddError(const QString& ID, TPelvor_ErrorRange err_Range, const QString& ErrText,
                        const QString& ExtErrText, const QString& URL) = 0;
  // Finds the error by the ID given to AddError, so whoever adds an error that is to be withdrawn
  // later has to remember that ID.
  virtual void DeleteError(const QString& ID) = 0;
  virtual int32_t ParentDocSpecCount() = 0;
  virtual IntfPtr<IParentDocSpec> GetParentDocSpec(int32_t index) = 0;
  virtual int32_t ChildDocSpecCount() = 0;
  virtual IntfPtr<IChildDocSpec> GetChildDocSpec(int32_t index) = 0;
  virtual bool IsChildDoc(IPelvor_Doc* doc) = 0;
  virtual bool IsParentDoc(IPelvor_Doc* doc) = 0;
  // A number and not a bool: test it against 0, since a value such as -1 counts as true in a
  // condition but does not equal true.
  virtual int16_t DigXExists() = 0;
  virtual QString DigXName() = 0;
  virtual QString GetDigX(const QString& DigXName) = 0;
  virtual QString GetSpecification() = 0;
  virtual QString GetDigXPackID() = 0;
  virtual IntfPtr<IPelvor_DataLinkSection> GetDefaultDataLinkSection(int32_t index) = 0;
  virtual int32_t DataLinkSectionCount() = 0;
  virtual IntfPtr<IPelvor_DataLinkSection> DefaultDataLinkSectionByID(const QString& ID) = 0;
  // The section's caption and codes come back through the three references. Initialise them before
  // the call and use them after a true answer.
  virtual bool GetDefaultDataLinkSectionParams(const QString& SectionID, QString& Caption,
                                               int32_t& DataSourceVariant,
                                               int32_t& DataSourceType) = 0;
  virtual void InitValues() = 0;
  virtual QString GetScripts() = 0;
  // Supplies the window's hooks; IAppEvents has default bodies, so an object that overrides a few
  // of them is enough here.
  virtual void SetAppEvents(IAppEvents* Value) = 0;
  virtual IntfPtr<IAppEvents> GetAppEvents() = 0;
  virtual void UpdateBeforeClose() = 0;
  virtual void SetTrwaWpisywanieDanych(bool Value) = 0;
  virtual bool GetTrwaWpisywanieDanych() = 0;

 protected:
  ~IPelvor_Doc() = default;
};

}  // namespace blankor::calc
