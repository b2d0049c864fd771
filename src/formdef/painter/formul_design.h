// The GRAPHICS section of a form definition: it owns what is drawn (the
// attributes, figure and page definitions), the FIELDSDEF section that binds
// data fields to graphic elements, the correction sets that came with the
// definition, the page painters it hands out and a store of temporary
// texts; it hands out and registers the IDs of its objects, and answers the
// field texts and number conventions through the events its form
// definition connects.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QHash>
#include <QString>

#include "formdef/corrections/field_corrections.h"
#include "formdef/data/field_data.h"
#include "formdef/engine/counted_ref.h"
#include "formdef/engine/engine_component.h"
#include "formdef/graphics/graphic_lists.h"

namespace blankor::formdef {

class TGorv2BasicGraph;
class TGorv2DataFieldsDefinitions;
class TGorv2FigureDefinition;
class TGorv2PageDefinition;
class TGorv2PagePainter;

using TGetTextAndParamForFieldEvent = std::function<void(
    TGorv2BasicComponent* Sender, const QString& DataSymbol, int32_t ASubFieldID,
    const QString& AFormulDataID, bool& exist, QString& Text, TRParamForFieldData& Param)>;
using TGetDefaultParamsEvent =
    std::function<void(TGorv2BasicComponent* Sender, const TGorv2BasicGraph& AElement,
                       const QString& AFormulDataID, TRDefaultParams& Params)>;

class TGorv2FormulDesign : public TGorv2BasicManager {
 public:
  explicit TGorv2FormulDesign(TGorv2BasicComponent* AOwner = nullptr);
  ~TGorv2FormulDesign() override;

  // Destroys the painters and empties the lists and the FIELDSDEF section;
  // correction sets and temporary texts stay.
  void Clear() override;
  void Notification(TGorv2BasicComponent* AComponent, TOperation Operation) override;
  // Appends what the GRAPHICS element holds; problems go to the error list
  // and never stop the load. The answer is true.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // One XML text that reads back into the same drawing: the pages with the
  // figures their elements draw, the other figures, the FIELDSDEF section
  // and the correction sets.
  void SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                     bool AFormulData) const override;

  // The last attribute of each class met while loading, in document order.
  TGorv2ActualAttributesList& ActualAttributes() { return FActualAttributes; }
  // Every attribute of the design, looked up by ID.
  TGorv2BasicGraphList& AttributesList() { return FAttributesList; }
  // All figure definitions, those nested in figures and pages included.
  TGorv2BasicGraphList& FigureDefsList() { return FFigureDefsList; }
  // Page definitions in page order, clone pages included.
  TGorv2BasicGraphList& PageDefsList() { return FPageDefsList; }
  // None until one is loaded.
  TGorv2DataFieldsDefinitions* DataFieldsDefinitions() const { return FFieldsDefinitions.get(); }

  const QString& FormulSymbol() const { return FFormulSymbol; }
  void SetFormulSymbol(const QString& Value) { FFormulSymbol = Value; }
  const QString& FormulVersion() const { return FFormulVersion; }
  void SetFormulVersion(const QString& Value) { FFormulVersion = Value; }

  int32_t FigureDefCount() const;
  TGorv2FigureDefinition* GetFigureDefinition(int32_t Index) const;
  TGorv2FigureDefinition* GetFigureDefinitionByID(int32_t AID) const;
  int32_t PageDefCount() const;
  TGorv2PageDefinition* GetPageDefinition(int32_t Index) const;
  TGorv2PageDefinition* PageDefByID(int32_t APageID) const;
  int32_t PageDefIndex(const TGorv2PageDefinition* APageDef) const;

  // Any element of any figure, then of any page.
  TGorv2BasicGraph* GetElementByID(int32_t AID) const;
  // From every figure and page that holds it directly.
  void RemoveElementByID(int32_t AID);

  int32_t ClonePageDefCount(int32_t ASourcePageDefID) const;
  // The new clone's ID, or 0 when there is no such page or its clone limit
  // is reached. A negative index appends the clone.
  int32_t ClonePageDefinition(int32_t ASourcePageDefID, int32_t AClonePageDefID, int32_t Index);
  bool DeletePageDefinition(int32_t APageDefID);
  // None for a page ID that no page has. The design destroys its painters.
  TGorv2PagePainter* NewPagePainter(int32_t APageDefID, const QString& DefPageSymbol);

  void GetDefaultParams(const TGorv2BasicGraph& AElement, const QString& AFormulDataID,
                        TRDefaultParams& RDefaultParams);
  // The text of the field bound to the element's ID in the document; false
  // when no field is bound to it or nobody answers.
  virtual bool GetVisibleTextAndParamForElement(const TGorv2BasicGraph& AElement,
                                                const QString& AFormulDataID, QString& AText,
                                                TRParamForFieldData& AParamForFieldData);
  // Kept in memory by document, page painter and element; false (AText as
  // it was) when none is stored.
  bool GetTempTextForElement(const TGorv2BasicGraph& AElement, const QString& AFormulDataID,
                             int32_t APanelID, QString& AText) const;
  void SetTempTextForElement(const TGorv2BasicGraph& AElement, const QString& AFormulDataID,
                             int32_t APanelID, const QString& AText);

  // The design's own sets, then the program-wide sets of its symbol and
  // version.
  TGorv2FieldsCorrectList& OwnFieldsCorrectList() { return FFieldsCorrectList; }
  int32_t FieldsCorrectCount() const;
  TGorv2CustomFieldsCorrect* GetFieldsCorrect(int32_t Index) const;
  TGorv2CustomFieldsCorrect* FieldsCorrectByID(const QString& AID) const;

  // A problem met while painting, reported once in the error list.
  void ReportProblem(const QString& AText);
  // The design's list holds each message once, whoever reports it.
  void AddErr(const QString& AErrText) override { ReportProblem(AErrText); }

  TGetDefaultParamsEvent OnGetDefaultParams;
  TGetTextAndParamForFieldEvent OnGetTextForField;

 private:
  void PlaceLoaded(TGorv2Basic* AObject, const QString& AName);
  void CheckDrawnFigures();
  void ReleaseResolvedFigures();

  TGorv2ActualAttributesList FActualAttributes;
  TGorv2BasicGraphList FAttributesList;
  TGorv2FieldsCorrectList FFieldsCorrectList;
  TCountedRef<TGorv2DataFieldsDefinitions> FFieldsDefinitions;
  TGorv2BasicGraphList FFigureDefsList;
  QString FFormulSymbol;
  QString FFormulVersion;
  TGorv2BasicGraphList FPageDefsList;
  std::vector<TGorv2PagePainter*> FPagePainterList;
  // Section (compared without letter case) to text.
  QHash<QString, QString> FTempData;
};

}  // namespace blankor::formdef
