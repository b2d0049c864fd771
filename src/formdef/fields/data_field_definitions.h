// The kinds of data fields of the FIELDSDEF section: text, numbers and
// amounts with their separators, decimals, limits and rounding, dates with
// their picture, check boxes and the sets of check boxes that make a field
// of bits. Each kind makes the field value that holds a document's data.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "formdef/engine/engine_types.h"
#include "formdef/fields/field_definition.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace blankor::formdef {

// The common keys of every kind; each kind reports its own.
class TGorv2FieldDef : public TGorv2FieldDefinition {
 public:
  TGorv2FieldDef() = default;

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  // Index 0 is the ID; every index up to the last key code of the data
  // fields answers, null where the kind has no key of that code, so that
  // the writer reaches every key past the gaps in their numbering.
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // Copies the common fields; the kind's own settings stay at their defaults.
  TGorv2BasicGraph* GetDuplicate(bool ACopy) override;
  // No kind checks its settings.
  void Validate() override;

 protected:
  // A key of the object's class with that code under its shortest name.
  bool AnswerKey(int32_t KeyCode, const TVariants& AValues, QString& ASymbol, TVariants& Values,
                 bool& IsNull) const;
  bool AnswerNull(QString& ASymbol, TVariants& Values, bool& IsNull) const;
};

class TGorv2StringFieldDefinition : public TGorv2FieldDef {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2CustomFieldData* CreateDataField(TGorv2CustomFormulData* AFormulData) override;

  const QString& Mask() const { return FMask; }
  int32_t MaxLength() const { return FMaxLength; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  QString FMask;
  int32_t FMaxLength = 0;
};

class TGorv2NumericFieldDefinition : public TGorv2FieldDef {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;

  const QString& ThousandChar() const { return FThousandChar; }

 protected:
  QString FThousandChar;
};

// Floating-point numbers and amounts: the decimal separator, the decimals
// and the rounding step and direction.
class TGorv2RealFieldDefinition : public TGorv2NumericFieldDefinition {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // Fills empty separators from the document's defaults, then from the
  // program's regional settings.
  void UpdateDefaultParams(const QString& FormulDataID) override;

  const QString& DecimalChar() const { return FDecimalChar; }
  // 0 to 10; 10 shows as many decimals as the value needs.
  int32_t Dec() const { return FDec; }
  void SetDec(int32_t Value);
  // 0: by the decimals alone.
  double Round() const { return FRound; }
  TGorv2RoundType RoundType() const { return FRoundType; }

 protected:
  // The step as the kind keeps it.
  virtual double KeptRound(double AStep) const { return AStep; }

  QString FDecimalChar;

 private:
  int32_t FDec = 0;
  double FRound = 0;
  TGorv2RoundType FRoundType = TGorv2RoundType::rt_Nearest;
};

class TGorv2FloatFieldDefinition : public TGorv2RealFieldDefinition {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2CustomFieldData* CreateDataField(TGorv2CustomFormulData* AFormulData) override;

  // Kept for the callers that check them; nothing here enforces them.
  platform::Extended Max() const { return FMax; }
  platform::Extended Min() const { return FMin; }

 protected:
  // In single precision, as the stored definitions have it.
  double KeptRound(double AStep) const override { return static_cast<float>(AStep); }
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  platform::Extended FMax = 0;
  platform::Extended FMin = 0;
};

class TGorv2CurrencyFieldDefinition : public TGorv2RealFieldDefinition {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2CustomFieldData* CreateDataField(TGorv2CustomFormulData* AFormulData) override;

  platform::Currency Max() const { return FMax; }
  platform::Currency Min() const { return FMin; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  platform::Currency FMax;
  platform::Currency FMin;
};

class TGorv2OrdinalFieldDefinition : public TGorv2NumericFieldDefinition {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2CustomFieldData* CreateDataField(TGorv2CustomFormulData* AFormulData) override;

  int32_t Max() const { return FMax; }
  int32_t Min() const { return FMin; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  int32_t FMax = 0;
  int32_t FMin = 0;
};

class TGorv2DateFieldDefinition : public TGorv2FieldDef {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2CustomFieldData* CreateDataField(TGorv2CustomFormulData* AFormulData) override;
  // Fills an empty picture and separator from the document's defaults, then
  // from the program's regional settings.
  void UpdateDefaultParams(const QString& FormulDataID) override;

  const QString& DateChar() const { return FDateChar; }
  // The picture letters of the platform's date texts (d, m, y).
  const QString& DateFormat() const { return FDateFormat; }
  platform::TDateTime Max() const { return FMax; }
  platform::TDateTime Min() const { return FMin; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  QString FDateChar;
  QString FDateFormat;
  platform::TDateTime FMax = 0;
  platform::TDateTime FMin = 0;
};

// One check box; a bits field names the check boxes that are its bits.
class TGorv2BooleanFieldDefinition : public TGorv2FieldDef {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // The bits field this check box belongs to; none without one or a design.
  TGorv2FieldDefinition* MainField() const override;
  int32_t MainFieldID() const override { return FBitsFieldID; }

  // 0: the check boxes of a bits field that exclude each other share a
  // group other than 0.
  int32_t Group() const { return FGroup; }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  int32_t FBitsFieldID = 0;
  int32_t FGroup = 0;
};

class TGorv2BitsFieldDefinition : public TGorv2FieldDef {
 public:
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  TGorv2CustomFieldData* CreateDataField(TGorv2CustomFormulData* AFormulData) override;
  // The check box of the bit at a 0-based position, from the design's
  // fields; none for a position without one.
  TGorv2FieldDefinition* GetSubField(int32_t Index) const override;
  int32_t GetSubFieldID(int32_t Index) const override;
  int32_t IndexOfSubField(int32_t ASubFieldID) const override;
  int32_t SubFieldCount() const override;

  int32_t BoolFieldCount() const { return SubFieldCount(); }
  // 0 outside the bits.
  int32_t BoolFields(int32_t Index) const { return GetSubFieldID(Index); }
  // Raises platform::EListError outside the bits.
  void SetBoolFields(int32_t Index, int32_t Value);

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* ADesigner) const override;

 private:
  std::vector<int32_t> FBoolFields;
};

void RegisterDataFieldDefinitionClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
