// The data fields of a converted form as its field definitions list them:
// a typed field, a group of check-box bits, and one bit of such a group.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "modules/elements/formul3_graph.h"
#include "platform/currency.h"

namespace blankor::modules {

enum class TFormul3FieldType : uint8_t {
  ft_none,
  ft_string,
  ft_boolean,
  ft_currency,
  ft_percent,
  ft_float,
  ft_num,
  ft_DateTime,
  ft_bits
};

// Points: the field's corners and its margin point.
class TFormul3DataField : public TFormul3Graph {
 public:
  using TFormul3Graph::TFormul3Graph;
  void SaveToStrings(platform::TStringList& S) const override;
  void AddIdElement(int32_t AID) { IDElements.push_back(AID); }

  uint8_t Align = 0;
  int32_t BitsID = 0;
  QString DataLinkSymbols;
  QString DataSectionSymbol;
  QString DateFormat;
  uint8_t Decimal = 0;
  // A leading "-" marks a field the user does not edit.
  QString DisplaySymbol;
  TFormul3FieldType FieldType = TFormul3FieldType::ft_none;
  int32_t FontHeight = 0;
  uint8_t Group = 0;
  std::vector<int32_t> IDElements;
  int32_t MaxLines = 0;
  uint8_t RoundStyle = 0;
  QString Symbol;
  platform::Extended ToRound = 0;
  QString Value;

 protected:
  // The shown symbol and the no-edit mark that DisplaySymbol gives.
  QString ShownSymbolPart() const;
  QString NoEditPart() const;
};

// A group of data fields written as one element that lists them.
class TFormul3MultiDataField : public TFormul3DataField {
 public:
  using TFormul3DataField::TFormul3DataField;
  void SaveToStrings(platform::TStringList& S) const override;
  virtual void AddDataField(TFormul3DataField* DataField);
  bool RamkaExists(int32_t nrRamki) const;

  const std::vector<TFormul3DataField*>& DataFields() const { return FDataFields; }

 protected:
  std::vector<TFormul3DataField*> FDataFields;
};

// A check-box group: its bits stand in the order of their frame numbers.
class TFormul3BitsDataField : public TFormul3MultiDataField {
 public:
  using TFormul3MultiDataField::TFormul3MultiDataField;
  void AddDataField(TFormul3DataField* DataField) override;
};

// Points: the frame's corners.
class TFormul3BitDataField : public TFormul3DataField {
 public:
  using TFormul3DataField::TFormul3DataField;

  int32_t nrRamki = 0;
};

}  // namespace blankor::modules
