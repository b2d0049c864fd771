/*
 * Keeps a list of rows, evaluates each row's formula and maintains their running sum and highest
 * error range. A row that is evaluated again reports its old value to the adder, which applies
 * just the difference. The whole list can be written to one text and rebuilt from it, with results
 * recalculated from the formulas rather than taken from the written sum. A parser function lets a
 * formula carry such a sum together with an error flag.
 */
#include "calc/fields/sumator.h"

#include <algorithm>
#include <variant>

#include "calc/texts/number_date_texts.h"
#include "platform/string_list.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using enum TPelvor_ErrorRange;

// Searched for in an upper-cased copy of the text, so it has to stay in upper case.
const QString kSumMark = u"=SUM("_s;

// Registers the adder function and sets the separators before any formula is parsed, so formulas
// do not depend on the module's own separators.
core::TKemoLIBFormulaParse& WithEngineSeparators(core::TKemoLIBFormulaParse& parse) {
  RegisterSumatorFunction();
  parse.SetInternalDecimalSeparator(EngineDecimalSeparator);
  parse.SetInternalThousandSeparator(EngineThousandSeparator);
  return parse;
}

// Comma-text items are "<formula>=<description>"; an item without "=" is a
// description alone.
void SplitItem(const QString& item, QString& formula, QString& text) {
  // Splits at the first "=", so "2+3=rent=May" gives the formula "2+3" and the description
  // "rent=May". Without one, equals is -1 and mid(0) takes the whole item.
  const qsizetype equals = item.indexOf(u'=');
  formula = equals < 0 ? QString() : item.left(equals);
  text = item.mid(equals + 1);
}

}  // namespace

TFormul3DataFieldSumatorItem::TFormul3DataFieldSumatorItem(TFormul3DataFieldSumator* sumator,
                                                           const QString& text,
                                                           const QString& formula)
    : FFormula(formula), FSumator(sumator), FText(text) {}

void TFormul3DataFieldSumatorItem::SetFormula(const QString& Value) {
  if (Value == FFormula)
    return;
  FFormula = Value;
  Evaluate();
}

// Does not tell the adder about the new value. Evaluate does that for rows already in the list,
// while SetAsString calls this before Append counts the row.
void TFormul3DataFieldSumatorItem::TakeResult(core::TKemoLIBFormulaParse& parse) {
  parse.SetFormula(FFormula);
  FValue = parse.ResultValue();
  const bool failed = parse.ErrorCode() != core::TKemoLIBFormulaParseError::fpe_none;
  FErrorText = failed ? parse.ErrorText() : QString();
  FErrorRange = failed ? er_High : er_none;
}

void TFormul3DataFieldSumatorItem::Evaluate() {
  // Saved before the value is overwritten, so the adder can work out the difference.
  const Extended oldValue = FValue;
  if (FFormula.isEmpty()) {
    FValue = 0;
    FErrorText.clear();
    FErrorRange = er_none;
  } else {
    core::TKemoLIBFormulaParse parse;
    TakeResult(WithEngineSeparators(parse));
  }
  if (FSumator != nullptr)
    FSumator->ItemEvaluated(*this, oldValue);
}

TFormul3DataFieldSumator::~TFormul3DataFieldSumator() {
  // Rows are reference counted and may outlive the adder; a cleared pointer keeps a later Evaluate
  // from calling into a destroyed object.
  for (const auto& item : FItemList)
    item->FSumator = nullptr;
}

void TFormul3DataFieldSumator::Append(IntfPtr<TFormul3DataFieldSumatorItem> item) {
  FErrorRange = std::max(FErrorRange, item->FErrorRange);
  FSum += item->FValue;
  FItemList.push_back(std::move(item));
}

void TFormul3DataFieldSumator::Add(const QString& AText, const QString& AFormula) {
  IntfPtr<TFormul3DataFieldSumatorItem> item =
      core::New<TFormul3DataFieldSumatorItem>(this, AText, AFormula);
  // The row joins with value 0 and is evaluated afterwards. With a sum of 10 and the formula
  // "2+3", Append adds 0 and ItemEvaluated adds 5, giving 15; evaluating first would count the 5
  // twice.
  Append(item);
  item->Evaluate();
}

void TFormul3DataFieldSumator::ItemEvaluated(const TFormul3DataFieldSumatorItem& item,
                                             Extended oldValue) {
  // A row going from 5 to 8 adds 3, with no pass over the other rows.
  FSum += item.FValue - oldValue;
  // A differing range may be a new highest one, or the former highest one falling, so the maximum
  // is taken again over all rows.
  if (item.FErrorRange != FErrorRange)
    RecomputeErrorRange();
}

void TFormul3DataFieldSumator::RecomputeErrorRange() {
  FErrorRange = er_none;
  for (const auto& item : FItemList)
    FErrorRange = std::max(FErrorRange, item->FErrorRange);
}

void TFormul3DataFieldSumator::Clear() {
  for (const auto& item : FItemList)
    item->FSumator = nullptr;
  FItemList.clear();
  FSum = 0;
  FErrorRange = er_none;
  FDamageText.clear();
}

void TFormul3DataFieldSumator::DeleteItem(int32_t index) {
  if (index < 0 || index >= Count())
    return;
  // This reference keeps the row alive past the erase, as its value and range are still read
  // below.
  const IntfPtr<TFormul3DataFieldSumatorItem> item = FItemList[static_cast<size_t>(index)];
  FItemList.erase(FItemList.begin() + index);
  item->FSumator = nullptr;
  FSum -= item->FValue;
  // The highest range can drop only if the removed row had reached it.
  if (item->FErrorRange >= FErrorRange)
    RecomputeErrorRange();
}

IntfPtr<IPelvor_DataFieldAdderItem> TFormul3DataFieldSumator::GetItems(int32_t index) {
  if (index < 0 || index >= Count())
    return {};
  return IntfPtr<IPelvor_DataFieldAdderItem>(FItemList[static_cast<size_t>(index)].get());
}

QString TFormul3DataFieldSumator::GetAsString() {
  if (FItemList.empty())
    return {};
  platform::TStringList rows;
  // Rows "2+3" for "rent" and "4" for "food" end up as "=SUM(2+3=rent,4=food)" after the head.
  // When an error is present, "ERROR" takes the place of the sum.
  for (const auto& item : FItemList)
    rows.Add(item->FFormula + u'=' + item->FText);
  const QString head =
      FErrorRange != er_none
          ? u"ERROR"_s
          : KwotaNaTekstFormat(0, 10, EngineDecimalSeparator, false, EngineThousandSeparator, FSum);
  return head + kSumMark + rows.CommaText() + u')';
}

void TFormul3DataFieldSumator::SetAsString(const QString& text) {
  Clear();
  const QString trimmed = text.trimmed();
  if (ZawieraBladSumy(trimmed))
    FErrorRange = er_High;
  // Makes the search ignore case; the rows themselves are then cut from the original text, so
  // descriptions keep theirs.
  const qsizetype mark = trimmed.toUpper().indexOf(kSumMark);
  if (mark < 0)
    return;
  QString rowsText = trimmed.mid(mark + kSumMark.size());
  if (rowsText.endsWith(u')')) {
    // Removes just the last bracket, leaving those inside formulas in place.
    rowsText.chop(1);
  } else {
    FErrorRange = er_High;
    FDamageText = u"Zapis sumatora jest uszkodzony: brak nawiasu zamykającego listę pozycji."_s;
  }
  platform::TStringList rows;
  rows.SetCommaText(rowsText);
  core::TKemoLIBFormulaParse parse;
  WithEngineSeparators(parse);
  for (qsizetype i = 0; i < rows.Count(); ++i) {
    QString formula;
    QString description;
    SplitItem(rows.Strings(i), formula, description);
    // TakeResult comes before Append, which reads the finished value and range. Calling Evaluate
    // here would also report to the adder and count the value twice.
    IntfPtr<TFormul3DataFieldSumatorItem> item =
        core::New<TFormul3DataFieldSumatorItem>(this, description, formula);
    item->TakeResult(parse);
    Append(std::move(item));
  }
}

void TKemoLIB_ADDERFunc::ResultArray(core::TFormulaValues& Result) {
  const bool numeric = !FParams.empty() && core::IsNumericValue(FParams.front());
  Result.assign(1, numeric ? FParams.front() : core::TFormulaValue(int64_t{0}));
  if (FParams.size() < 2)
    return;
  const QString* flag = std::get_if<QString>(&FParams[1]);
  if (flag == nullptr || *flag != u"err"_s)
    return;
  // The error is set beside Result, which keeps its value: 12 with "err" still yields 12, now with
  // an error code. Only the exact text "err" triggers this.
  FErrorCode = core::TKemoLIBFormulaParseError::fpe_MathFunctionErr;
  FErrorText = core::FormulaParseErrorMessage(FErrorCode).arg(u"sumatorze"_s);
}

void RegisterSumatorFunction() {
  core::RegisterMathFunctions<TKemoLIB_ADDERFunc>();
}

}  // namespace blankor::calc
