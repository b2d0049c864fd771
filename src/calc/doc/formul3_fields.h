// TFormul3Fields: the field set of one filled-in document. It owns the
// document's fields (through its services object), binds them to the form
// module that computes them, and keeps the document's settings, notes,
// named data streams, outside errors and related documents.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QChar>
#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/calculation_dependencies.h"
#include "calc/doc/data_link_section_filter.h"
#include "calc/doc/doc_specs.h"
#include "calc/doc/field_extra_parameters.h"
#include "calc/doc/graph_definition.h"
#include "calc/doc/pelvor_interfaces.h"
#include "calc/doc/pola_formul_implement.h"
#include "calc/links/address_tables.h"
#include "calc/links/data_link.h"
#include "calc/values/data_stamp.h"
#include "calc/values/engine_types.h"
#include "core/objects/interfaced_object.h"
#include "modules/formul3_dll.h"
#include "platform/exceptions.h"

namespace blankor::calc {

class TFormul3Field;

// Recognises the field set behind an IPelvor_Doc.
class IFormul3Fields : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{5B0C4E2A-7D1F-4A8E-9C36-2F8E1B7A4D90}");

 protected:
  ~IFormul3Fields() = default;
};

// The catalogue's call-back through which a document's data streams are saved.
class IMainFormXJQMan_Events_ver1_0 : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void SaveDataStream(IPelvor_DataStream* stream, const QString& dataArea) = 0;

 protected:
  ~IMainFormXJQMan_Events_ver1_0() = default;
};

class TFormul3Fields
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_Doc, IFormul3Fields> {
 public:
  TFormul3Fields();

  // Binding and construction.
  void SetFeedBack(IMainFormXJQMan_Events_ver1_0* value) { FFeedBack = value; }
  modules::TFormul3DLL* Formul3DLL() const { return FFormul3DLL.get(); }
  void SetFormul3DLL(modules::TFormul3DLL* module);
  void UstawDomyslneParametry();
  // The field list is built from the module's declarations once; later
  // only its sub-fields are built again, when the module says they changed.
  void UpdatePolaFormul();
  // Asks for the sub-fields to be built again at the next UpdatePolaFormul.
  void RequestSubfieldRebuild() { FUaktualnijPodpola = true; }
  // The data-link sections of the fields, gathered on the first request.
  TDataLinkSectionList& DataLinkSections();
  bool DataLinkSectionsMissingOrEmpty() const {
    return !FDataLinkSectionList || FDataLinkSectionList->Count() == 0;
  }
  // Gathered again at the next request, after the links changed.
  void ForgetDataLinkSections() { FDataLinkSectionList.reset(); }
  // Address fields waiting for an address chosen into one of them.
  std::vector<TRPolaAdresowego>& PolaAdresowe() { return FPolaAdresowe; }
  // Where the module's drawing places the field of the symbol, or nil.
  IntfPtr<IPelvor_DataFieldAdditionalParameters> GetGraphicParams(const QString& Symbol);
  TFieldExtraParameterList& ExtraParameters() { return FListaGraficznejDefinicjiPol; }
  // Gives every field of the module's help table its address.
  void ReadHelpTable();
  TPolaFormul_implement& PolaFormul() const { return *FPolaFormul; }
  // Registers a field in the document's list.
  void AddField(TFormul3Field* field);
  // The document's own field (number 0), never listed.
  TFormul3Field* Pole0();
  // Numbers the fields for moving and sets their tab stops.
  void BuildTabOrder();
  // Takes the moving queue again; the order is built again only when the
  // queue or the fields that take part in it changed.
  void RefreshTabOrder();
  // Set by the module's settings without pushing the value anywhere else.
  void StoreTerminatesAmountWithoutDecimal(bool value) { FTerminatesAmountWithoutDecimal = value; }
  bool CzyByloPierwszeObliczenia() const { return FCzyByloPierwszeObliczenia; }

  IntfPtr<IPelvor_DataStream> AddDataStream(const QString& ADataStreamSymbol,
                                            const QString& ADataStream);
  IntfPtr<IPelvor_DataStream> DataStreamBySymbol(const QString& ADataStreamSymbol);
  void SaveDataStream(IPelvor_DataStream* ADataStream);

  // Notes of fields, listed under their symbols.
  QString& NewNotes(TFormul3Field* AField);
  const QString* FindNotes(TFormul3Field* AField);
  void ClearNotes();

  // A field of this document changed: the related documents mark the
  // fields of theirs that follow it.
  void MarkDependentFields(uint16_t nrPola);
  // Marks the fields here that follow the field of the document of the
  // alias, and has the related documents do the same in turn.
  void RememberDependentFields(const QString& CallingAlias, bool FormatOnly, bool CheckingDetailed,
                               bool TestOnly, uint16_t CallingField);
  // Recalculates the marked fields: all of them, or when the field is one.
  void RecalculatePending(bool AlsoRelated, uint16_t FieldNumber);
  // Reads of a field's value first recalculate what waits for it, when the
  // last calculation was a full one.
  void RecalculateOnRead(uint16_t nrPola);
  // Field numbers waiting for recalculation.
  const std::set<uint16_t>& PolaDoPrzeliczenia() const { return FPolaDoPrzeliczenia; }
  bool TrwajaObliczenia() const { return FTrwajaObliczenia; }
  void SetTrwajaObliczenia(bool value) { FTrwajaObliczenia = value; }
  bool KontrolaUjemnychWartosci() const { return FKontrolaUjemnychWartosci; }
  void SetKontrolaUjemnychWartosci(bool value) { FKontrolaUjemnychWartosci = value; }
  TFormul3States States() const { return FFStates; }
  // The module offers a special function for the field number.
  bool ModuleHasFieldFunction(uint16_t nrPola);
  void RunModuleFieldFunction(uint16_t nrPola, intptr_t parentWindow);
  // The form symbol the module declares.
  QString GetSymbol();
  // Merges a document data text into the fields, without clearing them.
  void AddAsString(const QString& Value);
  // The related document (parent, child, or further along the links) that
  // goes by the alias; none while it is being detached.
  bool FindFieldSetByAlias(const QString& Alias, TFormul3Fields*& FieldSet);
  // Calculates afresh from cleared fields, then puts the old values back
  // wherever the old data text had one.
  void ResetAndRecalculate(bool FullCalc);
  // The attachment specifications from the module's alias table, the
  // parent specifications from its dependency table.
  void LoadChildDocSpecs();
  void LoadParentDocSpecs(const QString& table, bool strict);

  // IPelvor_Doc
  QString GetAlias() override;
  void SetAlias(const QString& Value) override;
  void Calculate(IPelvor_DataField* ASenderDataField, bool TestOnly, bool CheckingDetailed,
                 bool FormatOnly, bool FullCalc) override;
  void CalculateDocs(const TPelvor_Docs& Docs, IPelvor_DataField* ASenderDataField, bool TestOnly,
                     bool CheckingDetailed, bool FormatOnly, bool FullCalc) override;
  // This document lists the alias among its related documents.
  bool ListsAlias(const QString& Alias);
  const std::vector<TFormul3Fields*>& Parents() const { return FParents; }
  const std::vector<TFormul3Fields*>& Children() const { return FChildrens; }
  int32_t ParentDocCount() override { return static_cast<int32_t>(FParents.size()); }
  int32_t ChildDocCount() override { return static_cast<int32_t>(FChildrens.size()); }
  IntfPtr<IPelvor_DataField> DataFieldBySymbol(const QString& ASymbol) override;
  int32_t DataFieldCount() override;
  IntfPtr<IPelvor_DataField> DataFieldNext(IPelvor_DataField* ADataField) override;
  void DataFieldsClear() override;
  int32_t DataStreamCount() override;
  QString DefaultCaption(bool ForEmptyData) override;
  int32_t ErrorCount() override;
  TPelvor_ErrorRange ErrorRange() override;
  QString GetAllNotes() override;
  bool GetAlwaysNullVisibleInCurrencyResult() override {
    return FAlwaysNullVisibleInCurrencyResult;
  }
  bool GetAlwaysNullVisibleInNumbersResult() override { return FAlwaysNullVisibleInNumbersResult; }
  // The whole text is made again only after a write of what it is made of.
  QString GetAsString(const QStringList& OnlyDataLinkSectionsID,
                      const QStringList& ExcludeDataLinkSectionsID) override;
  // The last write of what the document's data text is made of: its fields,
  // their list, their notes and the settings they read.
  TDataStamp DataStamp();
  bool GetCheckAllErrors() override { return FCheckAllErrors; }
  IntfPtr<IPelvor_Doc> GetParentDoc(int32_t Index) override;
  IntfPtr<IPelvor_Doc> GetChildDoc(int32_t Index) override;
  bool GetCrossedFieldsBlank() override { return FCrossedFieldsBlank; }
  QString GetDataArea() override { return FDataArea; }
  IntfPtr<IPelvor_DataField> GetDataFields(int32_t index) override;
  IntfPtr<IPelvor_DataStream> GetDataStreams(int32_t Index) override;
  QString GetDataStreamsAsString() override;
  QString GetDateFormat() override { return FDateFormat; }
  QChar GetDateSeparator() override { return FDateSeparator; }
  QChar GetDecimalSeparator() override { return FDecimalSeparator; }
  TCrossType GetDefaultCrossType() override { return FDefaultCrossType; }
  IntfPtr<IPelvor_Error> GetErrors(int32_t Index) override;
  QString GetFontNameData() override { return FFontNameData; }
  QString GetHelpURL() override;
  QString GetID() override;
  bool GetItalicFontData() override { return FItalicFontData; }
  bool GetModifiedFlag() override { return FModifiedFlag; }
  QString GetNotes() override { return FNotes; }
  IntfPtr<IOnGetDataStream> GetOnGetDataStream() override { return FOnGetDataStream; }
  bool GetTerminatesAmountWithoutDecimal() override { return FTerminatesAmountWithoutDecimal; }
  QChar GetThousandSeparator() override { return FThousandSeparator; }
  bool GetUpperCaseOutputText() override { return FUpperCaseOutputText; }
  bool GetUseThousandsSeparator() override { return FUseThousandsSeparator; }
  IntfPtr<IPelvor_GraphDefinition> Graph() override { return FGraph; }
  bool HelpExists() override { return !GetHelpURL().isEmpty(); }
  bool AddChildDocs(const TPelvor_Docs& Docs, const QStringList& AliasMatrices, bool Calculate,
                    bool CheckingDetailed, bool TestOnly) override;
  bool AddChildDoc(IPelvor_Doc* AChildDoc, const QString& AAliasMatrix, bool ACalculate,
                   bool ACheckingDetailed, bool ATestOnly) override;
  int32_t RemoveChildDoc(IPelvor_Doc* AChildDoc, bool ACalculate, bool ACheckingDetailed) override;
  void SetAllNotes(const QString& Value) override;
  void SetAlwaysNullVisibleInCurrencyResult(bool Value) override;
  void SetAlwaysNullVisibleInNumbersResult(bool Value) override;
  void SetAsString(const QStringList& OnlyDataLinkSectionsID,
                   const QStringList& ExcludeDataLinkSectionsID, const QString& Value) override;
  void SetCheckAllErrors(bool Value) override { FCheckAllErrors = Value; }
  void SetCrossedFieldsBlank(bool Value) override { FCrossedFieldsBlank = Value; }
  void SetDataArea(const QString& Value) override;
  void SetDataStreams(int32_t Index, IPelvor_DataStream* Value) override;
  void SetDateFormat(const QString& Value) override;
  void SetDateSeparator(QChar Value) override;
  void SetDecimalSeparator(QChar Value) override;
  void SetDefaultCrossType(TCrossType Value) override { FDefaultCrossType = Value; }
  void SetFontNameData(const QString& Value) override { FFontNameData = Value; }
  void SetHelpURL(const QString& Value) override { FHelpURL = Value; }
  void SetID(const QString& Value) override { FID = Value; }
  void SetItalicFontData(bool Value) override { FItalicFontData = Value; }
  void SetModifiedFlag(bool Value) override;
  void SetNotes(const QString& Value) override { FNotes = Value; }
  void SetOnGetDataStream(IOnGetDataStream* Value) override { FOnGetDataStream = Value; }
  void SetTerminatesAmountWithoutDecimal(bool Value) override;
  void SetThousandSeparator(QChar Value) override;
  void SetUpperCaseOutputText(bool Value) override;
  void SetUseThousandsSeparator(bool Value) override;
  bool GetSysValues() override { return FSysValues; }
  void SetSysValues(bool Value) override { FSysValues = Value; }
  void AddError(const QString& ID, TPelvor_ErrorRange err_Range, const QString& ErrText,
                const QString& ExtErrText, const QString& URL) override;
  void DeleteError(const QString& ID) override;
  int32_t ParentDocSpecCount() override { return static_cast<int32_t>(FParentDocsSpec.size()); }
  IntfPtr<IParentDocSpec> GetParentDocSpec(int32_t index) override;
  int32_t ChildDocSpecCount() override { return static_cast<int32_t>(FChildDocsSpec.size()); }
  IntfPtr<IChildDocSpec> GetChildDocSpec(int32_t index) override;
  bool IsChildDoc(IPelvor_Doc* doc) override;
  bool IsParentDoc(IPelvor_Doc* doc) override;
  int16_t DigXExists() override;
  QString DigXName() override;
  QString GetDigX(const QString& DigXName) override;
  QString GetSpecification() override;
  QString GetDigXPackID() override;
  IntfPtr<IPelvor_DataLinkSection> GetDefaultDataLinkSection(int32_t index) override;
  int32_t DataLinkSectionCount() override;
  IntfPtr<IPelvor_DataLinkSection> DefaultDataLinkSectionByID(const QString& ID) override;
  bool GetDefaultDataLinkSectionParams(const QString& SectionID, QString& Caption,
                                       int32_t& DataSourceVariant,
                                       int32_t& DataSourceType) override;
  void InitValues() override;
  QString GetScripts() override;
  void SetAppEvents(IAppEvents* Value) override { FAppEvents = Value; }
  IntfPtr<IAppEvents> GetAppEvents() override { return FAppEvents; }
  void UpdateBeforeClose() override;
  void SetTrwaWpisywanieDanych(bool Value) override;
  bool GetTrwaWpisywanieDanych() override;

 protected:
  ~TFormul3Fields() override;

 private:
  // Hands the separators, the date format and the amount completion to the
  // module's settings.
  void ApplyFormatSettings();
  // The calculation run and its steps.
  void Run(TFormul3Field* sender, bool CalculateOnly, bool TestOnly, bool CheckingDetailed,
           bool FormatOnly, bool Allways, bool AllFormuls);
  uint8_t CalculationMode();
  // An address chosen into the changed field fills others.
  void FillAddressFields(uint16_t changed);
  // Recalculates and tests related documents after this one's run; false
  // when a parent's test pass has tested this document already.
  bool PropagateToRelated(bool CalculateOnly, bool TestOnly, bool CheckingDetailed, bool FormatOnly,
                          bool Allways, bool AllFormuls);
  void RunChildrenDepthFirst(bool CalculateOnly, bool TestOnly, bool CheckingDetailed,
                             bool FormatOnly, bool Allways, bool AllFormuls);
  // Links between documents.
  static TFormul3Fields* AsFieldSet(IPelvor_Doc* doc);
  QString AliasMatrixFor(TFormul3Fields& child, const QString& given);
  // The attached child whose alias a specification of the document names
  // as the one to attach it under.
  TFormul3Fields* SiblingToAttachUnder(TFormul3Fields& child, const QString& aliasMatrix);
  // The alias the template gives the next child, or none when it is taken.
  bool NextAlias(const QString& aliasMatrix, QString& alias);
  void Attach(TFormul3Fields& child, const QString& aliasMatrix, const QString& alias);
  void RegisterParent(TFormul3Fields& parent);
  void ForgetParent(TFormul3Fields& parent);
  // The name a child lists this document under: its alias, else its form symbol.
  QString NameAsParent();
  // The parents, their parents and so on, each before its own parents.
  std::vector<TFormul3Fields*> Ancestors();
  void TellAttached(TFormul3Fields& child);
  void TellDetached(TFormul3Fields& child);
  void RenumberChildren(const QString& aliasMatrix, std::set<TFormul3Fields*>& renumbered);
  bool SearchAlias(const QString& Alias, TFormul3Fields*& FieldSet);
  void CalculateFieldByNumber(uint16_t number, bool createMissing);
  void PrepareModuleStep(bool testMode);
  void CalculateField(TFormul3Field* field, uint16_t number);
  void TestField(uint16_t number);
  void FormatTexts(const std::vector<uint16_t>& queue);
  void TestAll(const std::vector<uint16_t>& queue);
  void FormatField(uint16_t number);
  void ExecuteModuleCommands(bool testMode);
  void RunCommandRange(const class TRozkaz_ObliczajPola& command, bool testMode);
  std::vector<size_t> CommandRangePositions(const class TRozkaz_ObliczajPola& command,
                                            bool withFirst);
  void CollectCommandRange(const class TRozkaz_ObliczajPola& command,
                           std::vector<uint16_t>& collected);
  void CalculateCollected(std::vector<uint16_t>& collected);
  void WriteFieldLine(TFormul3Field& field, QStringList& lines, std::set<QString>& written);
  QString MakeDataText(const QStringList& OnlyDataLinkSectionsID,
                       const QStringList& ExcludeDataLinkSectionsID);
  // The IDs and names of the data-link sections, in section order.
  std::vector<TSectionRef> SectionRefs();
  // Reads the lines of a data text, handing each known field its text.
  void ReadDataText(const QString& Value,
                    const std::function<void(TFormul3Field&, const QString&)>& take);
  // The module's table of fields that follow related documents.
  void LoadDependencyTable();
  // The visible, editable fields in number order, each before its sub-fields.
  void BuildAllFieldsMovingList();
  void NumberTabOrder(const std::vector<TFormul3Field*>& order, const std::set<QString>& inQueue);
  void SetFullCalc(bool value);
  // The module's flags for its sub-fields; false without a module.
  bool ModuleSubfieldsChanged();
  bool ModuleEntersSubfields();
  // Step 12 of a run: the sub-fields the module changed are built again.
  void RebuildSubfieldsAfterRun();
  // A field printed digit by digit drops the separators of its shown text.
  void RemoveOutputSeparators(TFormul3Field& field);
  // Runs a call into the module; a failing module leaves `fallback`.
  template <class Call, class Result>
  Result AskModule(Call call, Result fallback);

  // First, so that it is there before the stamped values that mark it.
  TDataStamp FDataStamp = 0;
  TStamped<bool> FAlwaysNullVisibleInCurrencyResult{FDataStamp, false};
  TStamped<bool> FAlwaysNullVisibleInNumbersResult{FDataStamp, false};
  bool FCheckAllErrors = false;
  std::vector<TFormul3Fields*> FChildrens;
  std::vector<TFormul3Fields*> FParents;
  // The children's aliases and the names of the parents, looked up without
  // regard to letter case.
  std::vector<std::pair<QString, TFormul3Fields*>> FAliases;
  QString FAliasMatrix;
  std::vector<IntfPtr<TChildDocSpec>> FChildDocsSpec;
  std::vector<IntfPtr<TParentDocSpec>> FParentDocsSpec;
  bool trwaFindFormul3FieldsByAlias = false;
  // Results keep their marks through a calculation after a detachment.
  bool FNieZerujWynikowe = false;
  bool FCrossedFieldsBlank = false;
  QString FDataArea;
  QString FDateFormat;
  QChar FDateSeparator;
  QChar FDecimalSeparator;
  TCrossType FDefaultCrossType = TCrossType::ct_x;
  IntfPtr<IMainFormXJQMan_Events_ver1_0> FFeedBack;
  QString FFontNameData;
  IntfPtr<modules::TFormul3DLL> FFormul3DLL;
  IntfPtr<TPelvor_GraphDefinition> FGraph;
  QString FHelpURL;
  QString FID;
  bool FItalicFontData = false;
  bool FModifiedFlag = false;
  QString FNotes;
  using TNotesList = std::map<QString, QString>;
  TStamped<TNotesList> FNotesList{FDataStamp};
  // The whole data text last made, and the stamp it was made at.
  QString FDataText;
  TDataStamp FDataTextStamp = 0;
  IntfPtr<IOnGetDataStream> FOnGetDataStream;
  QString FAlias;
  IntfPtr<TPolaFormul_implement> FPolaFormul;
  bool FSysValues = false;
  bool FTerminatesAmountWithoutDecimal = false;
  QChar FThousandSeparator;
  bool FUpperCaseOutputText = false;
  bool FUseThousandsSeparator = false;
  bool FKontrolaUjemnychWartosci = false;
  std::set<uint16_t> FPolaDoPrzeliczenia;
  std::unique_ptr<TZaleznosciObliczen> FZaleznosciObliczen;
  // Without strict dependencies a recalculation of marked fields goes on
  // from the first of them to the end of the queue.
  bool FObliczeniaZaleznychDoKonca = false;
  bool trwaZapamietajPolaSender = false;
  bool TrwaObliczFormularz = false;
  // The switches of the last calculation.
  bool FCalculatedTestOnly = false;
  bool FCalculatecheckingDetailed = false;
  bool FCalculateFormatOnly = false;
  TFormul3States FFStates{TFormul3State::fs_TworzenieFormularza};
  IntfPtr<IAppEvents> FAppEvents;
  bool FTrwajaObliczenia = false;
  bool FTrwaDestroy = false;
  std::vector<IntfPtr<IPelvor_Error>> FExtErrors;
  QString FDefaultCaptionForEmptyData;
  QString FScripts;
  bool FScriptsRead = false;
  bool CzyPolaFormulZainicjalizowane = false;
  bool FCzyByloPierwszeObliczenia = false;
  bool FByloUstawTabStop = false;
  bool FZmienPodpolaPoObliczeniach = false;
  int32_t FTrwajaObliczeniaCount = 0;
  // What the tab order was last built from.
  std::vector<uint16_t> FTabOrderQueue;
  uint64_t FTabOrderLayout = 0;
  IntfPtr<TFormul3Field> FPole0;
  bool FUaktualnijPodpola = false;
  bool FFullCalc = false;
  bool FCzyHelpUstawiony = false;
  TFieldExtraParameterList FListaGraficznejDefinicjiPol;
  std::optional<std::vector<IntfPtr<TFormul3Field>>> FKolejkaPoruszaniaAllFields;
  std::unique_ptr<TDataLinkSectionList> FDataLinkSectionList;
  std::vector<TRPolaAdresowego> FPolaAdresowe;
};

template <class Call, class Result>
Result TFormul3Fields::AskModule(Call call, Result fallback) {
  if (!FFormul3DLL || !FFormul3DLL->GetActive())
    return fallback;
  try {
    return call(*FFormul3DLL);
  } catch (const platform::Exception&) {
    return fallback;
  }
}

}  // namespace blankor::calc
