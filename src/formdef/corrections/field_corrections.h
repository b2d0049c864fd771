// Field-position corrections: for one field symbol the rectangle in which its
// value is to be printed, grouped in named sets of one form definition; the
// program-wide list of the user's sets; and the position correction of one
// graphic element that the page painter makes of the chosen set.
#pragma once

#include <cstdint>

#include <QString>

#include "formdef/graphics/graphic_lists.h"
#include "formdef/graphics/graphic_object.h"

namespace blankor::formdef {

// Its ID is that of the graphic element it corrects.
class TCorrectPositionElement : public TGorv2IDBasic {
 public:
  TPoint NewPosition;
  TPoint OrgPosition;
  double ScaleHeight = 1.0;
  double ScaleWidth = 1.0;
};

class TGorv2CustomFieldCorrect : public TGorv2BasicGraphNoAbstract {
 public:
  using TGorv2BasicGraphNoAbstract::TGorv2BasicGraphNoAbstract;

  // The ID attribute, the symbol from SYMBOL or S, every child a parameter;
  // false when a parameter was refused.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // Only into another field correction.
  virtual void AssignTo(TGorv2BasicGraph& Dest) const;
  // A new correction of the same class, without design and ID.
  TGorv2CustomFieldCorrect* NewEmpty() const;

  const QString& FieldSymbol() const { return FFieldSymbol; }
  void SetFieldSymbol(const QString& Value) { FFieldSymbol = Value; }
  // Logical units of the page.
  const TRect& RectNew() const { return FRectNew; }
  void SetRectNew(const TRect& Value) { FRectNew = Value; }

  int32_t ValueIDByName(const QString& AName) const;
  QString ValueNameByID(int32_t AID) const;

 private:
  QString FFieldSymbol;
  TRect FRectNew;
};

// A set is known by its ID text; its numeric ID stays 0.
class TGorv2CustomFieldsCorrect : public TGorv2BasicGraphNoAbstract {
 public:
  using TGorv2BasicGraphNoAbstract::TGorv2BasicGraphNoAbstract;

  void Clear() override;
  // Reading keeps every correction, two for one symbol included.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;
  // Only into another set: its corrections become copies of these.
  virtual void AssignTo(TGorv2BasicGraph& Dest) const;

  // -1 with nothing added for none, an empty symbol or a symbol the set has.
  qsizetype Add(TGorv2CustomFieldCorrect* AFieldCorrect);
  qsizetype Count() const { return FFieldList.Count(); }
  TGorv2CustomFieldCorrect* FieldCorrect(qsizetype Index) const;
  // Case-sensitive; the first of equal symbols.
  TGorv2CustomFieldCorrect* FieldCorrectByFieldSymbol(const QString& ASymbol) const;
  bool RemoveFieldCorect(TGorv2CustomFieldCorrect* AFieldCorrect);

  // The stored ID text; without one, the title with its blanks as "_".
  QString IDText() const;
  void SetIDText(const QString& Value) { FID = Value; }
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }
  // Those of the set's design; empty without one.
  QString FormulSymbol() const;
  QString FormulVersion() const;

 private:
  TGorv2BasicGraphList FFieldList;
  QString FID;
  QString FTitle;
};

// The concrete classes of the vocabulary (FieldCorrect, FIELDSCORRECT). A
// set writes itself as the field-corrections text: an FSC line, one FC line
// per correction and the closing line.
class TGorv2FieldCorrect : public TGorv2CustomFieldCorrect {
 public:
  using TGorv2CustomFieldCorrect::TGorv2CustomFieldCorrect;

  // XY: left, top, right, bottom; values not given are 0.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  void SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                     bool AFormulData) const override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

class TGorv2FieldsCorrect : public TGorv2CustomFieldsCorrect {
 public:
  using TGorv2CustomFieldsCorrect::TGorv2CustomFieldsCorrect;

  void SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                     bool AFormulData) const override;

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;
};

class TGorv2FieldsCorrectList {
 public:
  TGorv2FieldsCorrectList() = default;
  TGorv2FieldsCorrectList(const TGorv2FieldsCorrectList&) = delete;
  TGorv2FieldsCorrectList& operator=(const TGorv2FieldsCorrectList&) = delete;

  qsizetype Add(TGorv2CustomFieldsCorrect* AFieldsCorrect);
  void Clear() { FList.Clear(); }
  qsizetype Count() const { return FList.Count(); }
  // The sets of one form definition, symbol and version compared exactly.
  qsizetype Count(const QString& AFormulSymbol, const QString& AFormulVersion) const;
  TGorv2CustomFieldsCorrect* FieldsCorrect(qsizetype Index) const;
  // By IDText, exactly; the first of equal IDs.
  TGorv2CustomFieldsCorrect* FieldsCorrectByID(const QString& AID) const;
  qsizetype IndexOf(const TGorv2CustomFieldsCorrect* AFieldsCorrect) const;
  qsizetype Remove(TGorv2CustomFieldsCorrect* AFieldsCorrect);
  // Sets of the design forget it when it goes before them.
  void ForgetDesign(const TGorv2FormulDesign* ADesigner);

 private:
  TGorv2BasicGraphList FList;
};

// The user's sets of every form, made at the first call.
TGorv2FieldsCorrectList& GlobalFieldsCorrectList();
bool GlobalFieldsCorrectListExists();
// At the model's shut-down, with the sets it still holds.
void FreeGlobalFieldsCorrectList();

void RegisterFieldCorrectClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
