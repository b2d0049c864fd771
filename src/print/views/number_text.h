// Number texts typed into the in-place editors: which texts keep the float
// editor in number mode, how a typed amount is brought to the expression
// reader's form, and its value as an arithmetic expression.
#pragma once

#include <optional>

#include <QChar>
#include <QString>

#include "platform/currency.h"

namespace blankor::print {

// Digits, blanks, no-break spaces, commas and points anywhere, a sign only
// first.
bool IsNumberText(const QString& AText);

// Blanks and the thousands separator removed; with the decimal separator
// "," the points go and commas become points, with "." the commas go, with
// any other (or none) the text stays as it is.
QString NormalisedNumberText(const QString& AText, const QString& AThousandChar,
                             QChar ADecimalChar);

// The value of an arithmetic expression with "." as decimal point; none
// when it does not read.
std::optional<platform::Extended> ExpressionValue(const QString& AExpression);

}  // namespace blankor::print
