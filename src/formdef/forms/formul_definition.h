// One form in one version: its captions, number and date characters, the
// default pages and two-page sheets it prints, and its GRAPHICS part with
// the pages and data-field definitions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "formdef/data/field_data.h"
#include "formdef/painter/formul_design.h"

namespace blankor::formdef {

class TGorv2PageDefinition;

struct TRDefaultPage {
  int32_t ID = 0;
  int32_t PageNum = 0;
  // A blank filler page.
  bool EmptyPage = false;

  bool operator==(const TRDefaultPage&) const = default;
};

struct TRDualPages {
  int32_t Page1ID = 0;
  int32_t Page2ID = 0;
  int32_t PageNum = 0;
  bool EmptyPage = false;

  bool operator==(const TRDualPages&) const = default;
};

class TGorv2FormulDefinition : public TGorv2CustomFormulDefinition {
 public:
  explicit TGorv2FormulDefinition(TGorv2BasicComponent* AOwner = nullptr);
  ~TGorv2FormulDefinition() override;

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // SYMBOL and VERSION, the GRAPHICS part and the parameters; false for an
  // element without a symbol.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // Keeps the whole text as LoadedXML.
  bool LoadFromStrings(const platform::TStringList& AStrings) override;
  // The element with its symbol, version and GRAPHICS part (not its own
  // parameters); raises
  // EXMLDocError when that is not well-formed.
  void SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                     bool AFormulData) const override;

  // Given from a program-wide count at the first read; it never changes.
  int32_t ID();

  // Both raise platform::EListError ("Przekroczenie zakresu.") outside the
  // pages and the filler.
  int32_t DefaultPageCount();
  TRDefaultPage DefaultPage(int32_t Index);
  int32_t DualPagesCount();
  TRDualPages DualPages(int32_t Index);

  int32_t PageDefCount() const;
  TGorv2PageDefinition* PageDef(int32_t Index) const;
  TGorv2PageDefinition* PageDefByID(int32_t APageID) const;
  // With ASeq the clone stands right after its source; 0 without a design.
  int32_t ClonePageDefinition(int32_t ASourcePageDefID, int32_t AClonePageDefID, bool ASeq);
  bool DeletePageDefinition(int32_t APageDefID);

  const QString& PagesToPrint(bool ADualPageMode) const { return FPagesToPrint[ADualPageMode]; }
  void SetPagesToPrint(bool ADualPageMode, const QString& Value) {
    FPagesToPrint[ADualPageMode] = Value;
  }
  const QString& PagesToPrintOld(bool ADualPageMode) const {
    return FPagesToPrintOld[ADualPageMode];
  }
  void SetPagesToPrintOld(bool ADualPageMode, const QString& Value) {
    FPagesToPrintOld[ADualPageMode] = Value;
  }

  const QString& Caption() const { return FCaption; }
  const QString& ShortCaption() const { return FShortCaption; }
  const QString& DecimalChar() const { return FDecimalChar; }
  const QString& ThousandChar() const { return FThousandChar; }
  const QString& DateChar() const { return FDateChar; }
  const QString& DateFormat() const { return FDateFormat; }
  const QString& FormulFamilyShortCaption() const { return FFormulFamilyShortCaption; }
  const QString& FormulFamilySymbol() const { return FFormulFamilySymbol; }
  int32_t FormulVersion() const { return FFormulVersion; }
  const QString& GroupShortCaption() const { return FGroupShortCaption; }
  void SetGroupShortCaption(const QString& Value) { FGroupShortCaption = Value; }
  // None until a GRAPHICS part is loaded.
  TGorv2FormulDesign* FormulDesign() const { return FFormulDesign.get(); }
  const QString& LoadedXML() const { return FLoadedXML; }
  const QString& Symbol() const { return FSymbol; }
  const QString& Version() const { return FVersion; }
  bool UzupelnijNieparzysteStrony() const { return FUzupelnijNieparzysteStrony; }
  void SetUzupelnijNieparzysteStrony(bool Value) { FUzupelnijNieparzysteStrony = Value; }
  const TGetTextAndParamForFieldEvent& OnGetTextForField() const { return FOnGetTextForField; }
  void SetOnGetTextForField(TGetTextAndParamForFieldEvent Value);

 protected:
  // The highest page ID, so that new pages take IDs above every page.
  void RecalcMaxID() override;
  // With no default pages listed, every page of the design in its order.
  virtual void BuildDefaultPages();

 private:
  void AdoptDesign(std::unique_ptr<TGorv2FormulDesign> ADesign);
  void GetDesignDefaultParams(TRDefaultParams& Params) const;
  void ReadDefaultPages(const TVariants& Values);
  void ReadDualPages(const TVariants& Values);

  QString FCaption;
  QString FDateChar;
  QString FDateFormat;
  QString FDecimalChar;
  std::vector<TRDefaultPage> FDefaultPages;
  std::vector<TRDualPages> FDualPagesList;
  TRDualPages FEmptyDualPageRec;
  TRDefaultPage FEmptyRDefaultPage;
  std::unique_ptr<TGorv2FormulDesign> FFormulDesign;
  QString FFormulFamilyShortCaption;
  QString FFormulFamilySymbol;
  int32_t FFormulVersion = 0;
  QString FGroupShortCaption;
  QString FLoadedXML;
  TGetTextAndParamForFieldEvent FOnGetTextForField;
  std::array<QString, 2> FPagesToPrint;
  std::array<QString, 2> FPagesToPrintOld;
  QString FShortCaption;
  QString FSymbol;
  QString FThousandChar;
  bool FUzupelnijNieparzysteStrony = false;
  QString FVersion;
};

}  // namespace blankor::formdef
