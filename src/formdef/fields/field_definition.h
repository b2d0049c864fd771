// The data fields of a form design: one field definition names the field,
// its caption and the graphic elements that show its value; the FIELDSDEF
// section lists them with an index from element ID to field.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QString>
#include <QXmlStreamWriter>

#include "formdef/engine/id_basic_list.h"
#include "formdef/graphics/graphic_object.h"

namespace blankor::formdef {

class TGorv2CustomFieldData;
class TGorv2CustomFormulData;
class TGorv2DataFieldsDefinitions;

struct TRGraphicElementsID {
  int32_t ID = 0;
  // Bound for display only, not read from the definition.
  bool Temporary = false;

  bool operator==(const TRGraphicElementsID&) const = default;
};

// The kinds of fields (text, amount, date, check box ...) derive from it.
class TGorv2FieldDefinition : public TGorv2BasicGraphNoAbstract {
 public:
  TGorv2FieldDefinition() = default;

  // The ID attribute, the symbol from SYMBOL or S, every child a parameter.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;

  // 0 outside the list.
  virtual int32_t GetGraphicElementID(int32_t Index) const;
  // The field this one is part of; none for a field of its own.
  virtual TGorv2FieldDefinition* MainField() const;
  virtual TGorv2FieldDefinition* GetSubField(int32_t Index) const;
  virtual int32_t GetSubFieldID(int32_t Index) const;
  // The pair's position.
  virtual int32_t AddGraphicElementID(int32_t AID, bool ATemporary);
  // The value object of this field in a document; none for the base.
  virtual TGorv2CustomFieldData* CreateDataField(TGorv2CustomFormulData* AFormulData);
  virtual int32_t GraphicElementCount() const;
  virtual int32_t IndexOfSubField(int32_t ASubFieldID) const;
  virtual int32_t MainFieldID() const;
  virtual int32_t SubFieldCount() const;
  virtual void Validate() = 0;

  // Both need the field's design.
  TGorv2FieldDefinition* GetDataFieldByID(int32_t AID) const;
  TGorv2DataFieldsDefinitions* DataFieldsDefinitions() const;
  // Every entry of that element ID; false when there was none.
  bool GraphicElementIDRemove(int32_t AID);
  const std::vector<TRGraphicElementsID>& GraphicElementsID() const { return FGraphicElementsID; }

  int32_t ValueIDByName(const QString& AName) const;
  QString ValueNameByID(int32_t AID) const;

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value) { FCaption = Value; }
  const QString& DisplaySymbol() const { return FDisplaySymbol; }
  void SetDisplaySymbol(const QString& Value) { FDisplaySymbol = Value; }
  bool NoEditing() const { return FNoEditing; }
  void SetNoEditing(bool Value) { FNoEditing = Value; }
  const QString& SubType() const { return FSubType; }
  void SetSubType(const QString& Value) { FSubType = Value; }
  // The field's key in document data.
  const QString& Symbol() const { return FSymbol; }
  void SetSymbol(const QString& Value) { FSymbol = Value; }

 private:
  QString FCaption;
  QString FDisplaySymbol;
  bool FNoEditing = false;
  QString FSubType;
  QString FSymbol;
  std::vector<TRGraphicElementsID> FGraphicElementsID;
};

class TGorv2DataFieldList : public TGorv2IDBasicList {
 public:
  // Raise platform::EConvertError for an item that is no field definition.
  TGorv2FieldDefinition* Items(qsizetype Index) const;
  TGorv2FieldDefinition* ItemByID(int32_t AID) const;
};

class TGorv2DataFieldsDefinitions : public TGorv2BasicGraphNoAbstract {
 public:
  using TGorv2BasicGraphNoAbstract::TGorv2BasicGraphNoAbstract;

  // Empties the fields and the element index; the state stays.
  void Clear() override;
  // Field definitions are kept; the answer is true.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // The section as one XML text.
  void SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                     bool AFormulData) const override;
  // The section as the child of the design's element being written.
  void WriteTo(QXmlStreamWriter& AWriter) const;
  // Updates every field's text; records nothing.
  void Paint(const TPaintParams& APaintParams) override;

  qsizetype Count() const { return FFieldList.Count(); }
  TGorv2FieldDefinition* FieldDefinition(qsizetype Index) const { return FFieldList.Items(Index); }
  TGorv2DataFieldList& FieldList() { return FFieldList; }
  const TGorv2DataFieldList& FieldList() const { return FFieldList; }
  // The field that shows its value in the element: the first reached in
  // list order, each field's sub-fields right after it. The index is built
  // at the first lookup and kept until Clear.
  TGorv2FieldDefinition* GetFieldByElementID(int32_t AElementID);

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  void IndexField(TGorv2FieldDefinition* field, int depth);

  TGorv2DataFieldList FFieldList;
  std::map<int32_t, TGorv2FieldDefinition*> FFieldListForElements;
};

void RegisterFieldDefinitionClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
