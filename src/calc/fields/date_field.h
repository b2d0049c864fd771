// The date field (TDataField, kind vt_Date): a date that may be partial, its
// picture deciding which of day, month and year it has.
#pragma once

#include <optional>

#include <QChar>
#include <QString>

#include "calc/fields/formul3_field.h"

namespace blankor::calc {

class TDataField : public TValueField<TFormul3Field_, IPelvor_DateValue> {
 public:
  explicit TDataField(TFormul3Fields* owner) : TValueField(owner) {}

  const QString& FormatDaty() const { return FFormatDaty; }
  void SetFormatDaty(const QString& value);
  QChar SeparatorDaty() const { return FSeparatorDaty; }
  void SetSeparatorDaty(QChar value);
  // 4, 3, 2 or 1 by the longest run of "y", 0 without a year.
  int YearLen() const;

  TDateTime AsData() override {
    CalculateOnRead();
    return FValue->value_or(0);
  }
  QString AsTekst() override;
  void SetAsData(TDateTime Value) override;
  void SetAsTekst(const QString& Value) override;
  QString TekstWyswietlany() override;
  void SetInputText(const QString& Value) override;
  QString GetValueAsText() override;
  void SetValueAsText(const QString& Value) override;
  void Test() override;
  bool GetEmptyValue() override { return !FValue->has_value(); }

  QString GetTextValue() override { return AsTekst(); }
  void SetTextValue(const QString& Value) override { SetAsTekst(Value); }
  TPelvor_ValueType ValueType() override { return TPelvor_ValueType::vt_Date; }
  bool IsNull() override { return !FValue->has_value() || *FValue == 0; }

  // IPelvor_DateValue
  QString DateFormat() override { return FFormatDaty; }
  QChar DateSeparator() override { return FSeparatorDaty; }
  bool DayExists() override { return FFormatDaty.contains(u'd', Qt::CaseInsensitive); }
  TDateTime GetValue() override { return AsData(); }
  bool MonthExists() override { return FFormatDaty.contains(u'm', Qt::CaseInsensitive); }
  void SetValue(TDateTime Value) override { SetAsData(Value); }
  bool YearExists() override { return FFormatDaty.contains(u'y', Qt::CaseInsensitive); }

 private:
  // The engine picture with only the parts this field has.
  QString EnginePictureOfParts();
  std::optional<TDateTime> ReadByPictureBase(const QString& text, bool enginePicture);
  void SetInvalid(const QString& text);

  QString FFormatDaty = QStringLiteral("dd-mm-yyyy");
  QChar FSeparatorDaty{u'-'};
  TStamped<std::optional<TDateTime>> FValue{DataStampOwner()};
};

}  // namespace blankor::calc
