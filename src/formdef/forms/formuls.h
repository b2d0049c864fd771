// The document manager of a set of printed forms: it loads texts holding
// definitions and documents, shares one definition among all documents of
// a form, asks its host for the definitions a text does not hold, and gives
// every document a value for every field of its form.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "formdef/engine/engine_component.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"

namespace blankor::formdef {

// Answers a new definition with count 0, or none; raises nothing.
using TGetFormulDefinitionEvent =
    std::function<void(TGorv2BasicComponent* Sender, const QString& DefFormulSymbol,
                       const QString& DefFormulVersion, TGorv2FormulDefinition*& FormulDefinition)>;

// Each definition is listed once under its symbol and version (letter case
// ignored); every reference the list takes is one entry of its reference
// list, given back one by one.
class TGorv2FormulDefinitionList : public TGorv2BasicComponent {
 public:
  using TGorv2BasicComponent::TGorv2BasicComponent;
  ~TGorv2FormulDefinitionList() override;

  // Takes a reference in both cases; the listed position, or -1 when a
  // definition of that symbol and version is listed already.
  qsizetype Add(TGorv2FormulDefinition* AFormulDefinition);
  void AddRef(TGorv2FormulDefinition* AFormulDefinition);
  // Gives back one reference taken through the list; the definition leaves
  // the list with its last one.
  void ReleaseRef(TGorv2FormulDefinition* Item);
  void Clear() override;

  // With an empty version the first listed whose symbol is exactly that.
  TGorv2FormulDefinition* GetFormulDefinition(const QString& ASymbol,
                                              const QString& AVersion) const;
  qsizetype Count() const { return static_cast<qsizetype>(FList.size()); }
  // None outside the list.
  TGorv2FormulDefinition* Items(qsizetype Index) const;
  TGorv2FormulDefinition* ItemByID(int32_t AID) const;

 private:
  // Symbol + "_" + version, case folded.
  std::map<QString, TGorv2FormulDefinition*> FList;
  std::vector<TGorv2FormulDefinition*> FRefList;
};

class TGorv2Formuls : public TGorv2BasicManager {
 public:
  explicit TGorv2Formuls(TGorv2BasicComponent* AOwner = nullptr);
  ~TGorv2Formuls() override;

  // What was loaded before a failure stays loaded; problems go to the
  // errors lists of the manager, the documents and the definitions.
  bool LoadFromStrings(const platform::TStringList& AStrings) override;
  // The definitions (documents write nothing) inside one root; raises
  // EXMLDocError when that is not well-formed.
  void SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                     bool AFormulData) const override;
  void Clear() override;

  qsizetype FormulDataCount() const { return static_cast<qsizetype>(FFormulDataList.size()); }
  // None outside the list.
  TGorv2FormulData* FormulData(qsizetype Index) const;
  TGorv2FormulData* FormulDataByID(const QString& AID) const;
  // Gives back the document's reference on its definition.
  bool FormulDataRemove(const QString& AFormulDataID);

  qsizetype FormulDefinitionCount() const { return FFormulDefinitionList->Count(); }
  TGorv2FormulDefinition* FormulDefinition(qsizetype Index) const {
    return FFormulDefinitionList->Items(Index);
  }
  TGorv2FormulDefinition* FormulDefinitionByID(int32_t AID) const {
    return FFormulDefinitionList->ItemByID(AID);
  }
  TGorv2FormulDefinition* FormulDefinitionBySymbol(const QString& ASymbol,
                                                   const QString& AVersion) const {
    return FFormulDefinitionList->GetFormulDefinition(ASymbol, AVersion);
  }

  // The visible text and paint parameters of a field of a listed document;
  // the handler of every listed definition.
  void GetTextForField(TGorv2BasicComponent* Sender, const QString& DataSymbol, int32_t ASubFieldID,
                       const QString& AFormulDataID, bool& exist, QString& Text,
                       TRParamForFieldData& Param) const;

  TGetFormulDefinitionEvent OnGetFormulDefinition;

 private:
  void LoadChild(TGorv2XMLParser& XMLParser, TGorv2XMLNode ANode);
  void LoadDefinition(TGorv2XMLParser& XMLParser, TGorv2XMLNode ANode,
                      std::unique_ptr<TGorv2FormulDefinition> ADefinition);
  void LoadDocument(TGorv2XMLParser& XMLParser, TGorv2XMLNode ANode,
                    std::unique_ptr<TGorv2FormulData> ADocument);
  TGorv2FormulDefinition* DefinitionForDocument(TGorv2FormulData& ADocument);
  void ConnectFieldTexts(TGorv2FormulDefinition& ADefinition);
  void LinkFieldData();
  qsizetype IndexOfFormulData(const QString& AID) const;

  // Document ID and document, in load order; one reference per entry.
  std::vector<std::pair<QString, TGorv2FormulData*>> FFormulDataList;
  std::unique_ptr<TGorv2FormulDefinitionList> FFormulDefinitionList;
};

}  // namespace blankor::formdef
