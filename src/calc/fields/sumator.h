// The adder of a numeric field: rows of a description and a formula whose
// results add up to the field's value, kept in the field's input text as
// "<sum>=SUM(<formula>=<description>,...)"; and the "@SUMATOR" function by
// which a formula carries a sum with the flag that its adder held an error.
#pragma once

#include <vector>

#include <QString>

#include "calc/doc/pelvor_interfaces.h"
#include "core/formula/formula_functions.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TFormul3DataFieldSumator;

class TFormul3DataFieldSumatorItem
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataFieldAdderItem> {
 public:
  TFormul3DataFieldSumatorItem(TFormul3DataFieldSumator* sumator, const QString& text,
                               const QString& formula);

  TPelvor_ErrorRange GetErrorRange() override { return FErrorRange; }
  QString GetErrorText() override { return FErrorText; }
  QString GetFormula() override { return FFormula; }
  QString GetText() override { return FText; }
  Extended GetValue() override { return FValue; }
  // A changed formula is evaluated again.
  void SetFormula(const QString& Value) override;
  void SetText(const QString& Value) override { FText = Value; }

 private:
  friend class TFormul3DataFieldSumator;

  void TakeResult(core::TKemoLIBFormulaParse& parse);
  void Evaluate();

  TPelvor_ErrorRange FErrorRange = TPelvor_ErrorRange::er_none;
  QString FErrorText;
  QString FFormula;
  // The owner, not counted; cleared when the owner goes first.
  TFormul3DataFieldSumator* FSumator;
  QString FText;
  Extended FValue = 0;
};

class TFormul3DataFieldSumator
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataFieldAdder> {
 public:
  ~TFormul3DataFieldSumator() override;

  void Add(const QString& AText, const QString& AFormula) override;
  void Clear() override;
  int32_t Count() override { return static_cast<int32_t>(FItemList.size()); }
  void DeleteItem(int32_t index) override;
  TPelvor_ErrorRange ErrorRange() override { return FErrorRange; }
  QString GetAsString() override;
  IntfPtr<IPelvor_DataFieldAdderItem> GetItems(int32_t index) override;
  Extended GetSum() override { return FSum; }
  // A damaged text (its rows not closed by ")") is read as far as it goes,
  // with the range er_High and DamageText telling what is wrong.
  void SetAsString(const QString& text) override;
  void SetSum(Extended value) override { FSum = value; }

  // Why the last text read could not be read whole; empty when it could.
  const QString& DamageText() const { return FDamageText; }

 private:
  friend class TFormul3DataFieldSumatorItem;

  void Append(IntfPtr<TFormul3DataFieldSumatorItem> item);
  // The row's value changed from `oldValue`, and maybe its range.
  void ItemEvaluated(const TFormul3DataFieldSumatorItem& item, Extended oldValue);
  void RecomputeErrorRange();

  TPelvor_ErrorRange FErrorRange = TPelvor_ErrorRange::er_none;
  std::vector<IntfPtr<TFormul3DataFieldSumatorItem>> FItemList;
  Extended FSum = 0;
  QString FDamageText;
};

// "@SUMATOR"(value[, "err"]): the value when it is a number, else 0; with
// "err" the calculation error of a failed adder as well, which travels
// beside the value so that a sum keeps its amount and its flag.
class TKemoLIB_ADDERFunc : public core::TKemoLIBMathFunction {
 public:
  static QString Name() { return QStringLiteral("@SUMATOR"); }
  void ResultArray(core::TFormulaValues& Result) override;
  bool ErrorFlagsResult() const override { return true; }
};

// Adds "@SUMATOR" to the expression parser's functions; done again it does
// nothing.
void RegisterSumatorFunction();

}  // namespace blankor::calc
