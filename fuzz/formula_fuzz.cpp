// Field formulas: any text evaluates without raising, to results or to an
// error with its message and place, and names are resolved by the caller.
#include <iterator>
#include <utility>

#include "core/formula/formula_parse.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using core::TKemoLIBFormulaParseError;
using fuzz::Require;

namespace {

// Names a form's engine would know: numbers, a text, several values, and a
// name whose lookup fails.
void ResolveName(core::TKemoLIBFormulaParse*, const QString& name,
                 const core::TFormulaValues& params, core::TFormulaValue& value, bool& handled) {
  // Set first and cleared only in the last branch, so the name whose lookup throws has already
  // been marked as handled.
  handled = true;
  if (name.compare(u"x", Qt::CaseInsensitive) == 0)
    value = int64_t{2};
  else if (name.compare(u"k", Qt::CaseInsensitive) == 0)
    value = platform::Extended{1.5};
  else if (name.compare(u"t", Qt::CaseInsensitive) == 0)
    value = QStringLiteral("tekst");
  else if (name.compare(u"ile", Qt::CaseInsensitive) == 0)
    value = static_cast<int64_t>(params.size());
  else if (name.compare(u"blad", Qt::CaseInsensitive) == 0)
    throw platform::Exception(QStringLiteral("nie ma"));
  else
    handled = false;
}

// Adds a name with two values and leaves the others to ResolveName, wrapping its single answer in
// a list. For an unknown name the values stay untouched and handled comes back false.
void ResolveValues(core::TKemoLIBFormulaParse* sender, const QString& name,
                   const core::TFormulaValues& params, core::TFormulaValues& values,
                   bool& handled) {
  if (name.compare(u"para", Qt::CaseInsensitive) == 0) {
    values = {int64_t{1}, int64_t{2}};
    handled = true;
    return;
  }
  core::TFormulaValue value;
  ResolveName(sender, name, params, value, handled);
  if (handled)
    values = {std::move(value)};
}

// The code and a copy of the results are taken before ResultValue is called, because that call may
// itself set an error when the first result is no number. Moving it up would mix its error with
// those of the formula.
void CheckOutcome(core::TKemoLIBFormulaParse& parser) {
  const TKemoLIBFormulaParseError code = parser.ErrorCode();
  const core::TFormulaValues results = parser.Results();
  const QString& formula = parser.Formula();
  if (code == TKemoLIBFormulaParseError::fpe_none) {
    Require(parser.ErrorPos() == -1, "a formula without an error has no error position", formula);
    Require(parser.ErrorText().isEmpty(), "a formula without an error has no message", formula);
  } else {
    Require(results.empty(), "a formula with an error has no results", formula);
    // The position may equal the length, which places the error just after the last character.
    Require(parser.ErrorPos() >= 0 && parser.ErrorPos() <= formula.size(),
            "the error position lies within the formula", formula);
    Require(!parser.ErrorText().isEmpty() ||
                code == TKemoLIBFormulaParseError::fpe_WrongNamberOfParameters,
            "an error comes with its message", formula);
  }
  const platform::Extended value = parser.ResultValue();
  if (!results.empty() && core::IsNumericValue(results.front())) {
    const platform::Extended expected = core::NumericValue(results.front());
    // NaN differs from itself, so two NaN values have to be accepted as equal separately.
    Require(value == expected || (value != value && expected != expected),
            "ResultValue is the first result", formula);
  } else if (!results.empty()) {
    // The error code is read afresh here, since the copy in code dates from before ResultValue.
    Require(parser.ErrorCode() == TKemoLIBFormulaParseError::fpe_ResultWrongType,
            "a result that is no number is the wrong type", formula);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  static constexpr std::pair<char16_t, char16_t> kSeparators[] = {
      {u',', u' '}, {u'.', u','}, {u',', u'.'}, {u'\u00AE', u'\u00A0'}};
  // The two lowest bits choose the separators and the next two the resolver, with bit 4 taking
  // precedence over bit 8. Options of 13 give a decimal point, a thousands comma and
  // ResolveValues; with neither bit set, no resolver is attached.
  const uint8_t options = input.Byte();
  const auto [decimal, thousand] = kSeparators[options % std::size(kSeparators)];

  core::TKemoLIBFormulaParse parser;
  parser.SetInternalDecimalSeparator(decimal);
  parser.SetInternalThousandSeparator(thousand);
  if (options & 4)
    parser.OnGetValueExt = ResolveValues;
  else if (options & 8)
    parser.OnGetValue = ResolveName;
  // The separators and the resolver are in place before the formula is given, so its evaluation
  // cannot miss them.
  parser.SetFormula(input.RestText());
  CheckOutcome(parser);
  return 0;
}
