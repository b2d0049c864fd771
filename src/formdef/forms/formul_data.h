// One filled-in document of a form: its ID, the symbol and version of its
// form, its own number and date characters and one value per field; and
// the text of an empty document that the print module loads.
#pragma once

#include <cstdint>

#include <QString>

#include "formdef/data/field_data.h"
#include "formdef/engine/counted_ref.h"

namespace blankor::formdef {

class TGorv2FormulDefinition;
class TGorv2FormulDesign;

class TGorv2FormulData : public TGorv2CustomFormulData {
 public:
  explicit TGorv2FormulData(TGorv2BasicComponent* AOwner = nullptr);
  ~TGorv2FormulData() override;

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // The ID attribute (a new unique one when there is none), the field
  // values and the parameters.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // The document's own characters; those not set stay empty.
  void GetDefaultParams(TRDefaultParams& RDefaultParams) override;

  void ClearModified();
  // The empty-document text of this document's form and characters.
  QString GetEmptyDataXML() const;

  TGorv2DataList& FieldDataList() { return FFieldDataList; }
  const TGorv2DataList& FieldDataList() const { return FFieldDataList; }
  TGorv2CustomFieldData* FieldData(qsizetype Index) const { return FFieldDataList.Items(Index); }
  // Holds one reference on it.
  TGorv2FormulDefinition* FormulDefinition() const { return FFormulDefinition.get(); }
  void SetFormulDefinition(TGorv2FormulDefinition* Value) { FFormulDefinition.Reset(Value); }
  // None without a definition.
  TGorv2FormulDesign* FormulDesign() const;

  const QString& Alias() const { return FAlias; }
  const QString& FormulDefSymbol() const { return FFormulDefSymbol; }
  const QString& FormulDefVersion() const { return FFormulDefVersion; }
  const QString& MainDataID() const { return FMainDataID; }

 private:
  QString FAlias;
  QString FDateChar;
  QString FDateFormat;
  QString FDecimalChar;
  // Before the values, so that they go first and release their field
  // definitions while the form is still there.
  TCountedRef<TGorv2FormulDefinition> FFormulDefinition;
  TGorv2DataList FFieldDataList;
  QString FFormulDefSymbol;
  QString FFormulDefVersion;
  QString FMainDataID;
  QString FThousandChar;
};

// The text of an empty document; every value is escaped for the comma text
// and for XML, so that it reads back as given.
QString EmptyDocDataXML(const QString& AID, const QString& AFormulSymbol,
                        const QString& AFormulVersion, const QString& ADecimalChar,
                        const QString& AThousandChar, const QString& ADateChar,
                        const QString& ADateFormat);

}  // namespace blankor::formdef
