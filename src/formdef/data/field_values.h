// The value kinds of a document's fields: text, bits, whole numbers,
// floating-point numbers, amounts and dates. Numbers and dates are read,
// shown and rounded with the separators and date picture of the value
// itself, else of its document, else of its field definition, else of the
// design's defaults.
#pragma once

#include <cstdint>

#include <QString>
#include <QVariant>

#include "formdef/data/field_data.h"

namespace blankor::formdef {

class TGorv2ClassesRegister;

// A date value is a QDateTime (a QDate is taken as one); a whole number an
// integer type; a floating-point number a float or double; an amount a
// platform::Currency.
class TGorv2Data : public TGorv2CustomFieldData {
 public:
  explicit TGorv2Data(TGorv2FieldDefinition* AFieldDef = nullptr,
                      TGorv2CustomFormulData* AFormulData = nullptr);

  // VALUE, VALUEVISIBLE, FORMULA and the characters of the kind; a child
  // SYMBOL also names the value.
  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  // Index 0 is the symbol (S); the value, the visible text and the formula
  // follow by their codes; every index up to the last code of the value
  // keys answers, null where nothing is set.
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  // Every child is a parameter; then the attribute S, else SYMBOL, names it.
  bool LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) override;

 protected:
  int32_t KeyCode(const QString& KeyName) const;
  // The document's and then the design's defaults for this value.
  TRDefaultParams DocumentDefaults() const;
  TRDefaultParams DesignDefaults() const;
  // Null when the value's own character is not set or is the inherited one.
  static bool AnswerChar(const QString& Own, const QString& Inherited, const QString& Name,
                         QString& ASymbol, TVariants& Values, bool& IsNull);
};

class TGorv2StringData : public TGorv2Data {
 public:
  using TGorv2Data::TGorv2Data;
};

// A text of "0" and "1", one character per check box of the field.
class TGorv2BitsData : public TGorv2Data {
 public:
  using TGorv2Data::TGorv2Data;

  // Index 0 is the whole text; a position from 1 its character.
  QVariant GetValue(int32_t Index) const override;
  QString GetValueVisible(int32_t Index) const override;
  // At a position, clears the other check boxes of the same group.
  void SetValue(int32_t Index, const QVariant& NewValue) override;
};

// What the number and date kinds share: the visible text is made from the
// value at the first read and kept until the value changes.
class TGorv2FormattedData : public TGorv2Data {
 public:
  using TGorv2Data::TGorv2Data;

  QString GetValueVisible(int32_t Index) const override;
  // The empty text empties the value; a text is read in the value's own
  // separators or picture, and one that does not read changes nothing.
  void SetValue(int32_t Index, const QVariant& NewValue) override;

 protected:
  virtual bool IsOfKind(const QVariant& AValue) const = 0;
  // The text read as a value of the kind; an invalid variant when it does
  // not read.
  virtual QVariant ParseText(const QString& AText) const = 0;
  // Stores a value of the kind, converted and rounded as the kind requires.
  virtual void StoreOfKind(const QVariant& AValue) = 0;
};

class TGorv2NumericData : public TGorv2FormattedData {
 public:
  using TGorv2FormattedData::TGorv2FormattedData;

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;

  virtual QString ThousandChar() const;

 protected:
  QString InheritedThousandChar() const;

  QString FThousandChar;
};

class TGorv2OrdinalData : public TGorv2NumericData {
 public:
  using TGorv2NumericData::TGorv2NumericData;

  // A floating-point value rounds to the nearest 64-bit integer (halves to
  // even); anything else is 0.
  QVariant GetValue(int32_t Index) const override;
  QString FormatValueVisible(const QVariant& AValue) const override;

 protected:
  bool IsOfKind(const QVariant& AValue) const override;
  QVariant ParseText(const QString& AText) const override;
  void StoreOfKind(const QVariant& AValue) override;
};

class TGorv2FloatData : public TGorv2NumericData {
 public:
  using TGorv2NumericData::TGorv2NumericData;

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;
  QVariant GetValue(int32_t Index) const override;
  // Grouped, with the definition's decimals (10: no trailing zeros).
  QString FormatValueVisible(const QVariant& AValue) const override;

  virtual QString GetDecimalChar() const;

 protected:
  bool IsOfKind(const QVariant& AValue) const override;
  QVariant ParseText(const QString& AText) const override;
  // Rounded by the float definition's decimals and step.
  void StoreOfKind(const QVariant& AValue) override;
  QString InheritedDecimalChar() const;

  QString FDecimalChar;

 private:
  // The decimal and thousands separators, never the same character.
  void Separators(QChar& ADecimal, QChar& AThousand) const;
};

class TGorv2CurrencyData : public TGorv2FloatData {
 public:
  using TGorv2FloatData::TGorv2FloatData;

 protected:
  // Taken as an amount and rounded by the currency definition.
  void StoreOfKind(const QVariant& AValue) override;
};

class TGorv2DateTimeData : public TGorv2FormattedData {
 public:
  using TGorv2FormattedData::TGorv2FormattedData;

  bool AddParamValues(const QString& KeyName, const TVariants& Values) override;
  bool GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                      bool& IsNull) const override;

  virtual QString GetDateChar() const;
  virtual QString GetDateFormat() const;

 protected:
  QString InheritedDateChar() const;
  QString InheritedDateFormat() const;

  QString FDateChar;
  QString FDateFormat;
};

class TGorv2DateData : public TGorv2DateTimeData {
 public:
  using TGorv2DateTimeData::TGorv2DateTimeData;

  QVariant GetValue(int32_t Index) const override;
  // In the value's date picture and separator.
  QString FormatValueVisible(const QVariant& AValue) const override;

 protected:
  bool IsOfKind(const QVariant& AValue) const override;
  QVariant ParseText(const QString& AText) const override;
  void StoreOfKind(const QVariant& AValue) override;
};

void RegisterFieldValueClasses(TGorv2ClassesRegister& Register);

}  // namespace blankor::formdef
