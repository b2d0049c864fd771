/*
 * Filters, normalises and evaluates typed numbers. ExpressionValue reads a point as the decimal
 * sign, the form NormalisedNumberText gives for a comma or point separator.
 */
#include "print/views/number_text.h"

#include "core/formula/formula_parse.h"

namespace blankor::print {

// Checks characters, not syntax: an empty text and "1..2" pass, "5-3" fails at the minus.
bool IsNumberText(const QString& AText) {
  for (qsizetype i = 0; i < AText.size(); ++i) {
    const QChar c = AText[i];
    const bool anywhere = c.isDigit() || c == u' ' || c == u',' || c == u'.' || c == QChar(0xA0);
    const bool sign = i == 0 && (c == u'+' || c == u'-');
    if (!anywhere && !sign)
      return false;
  }
  return true;
}

QString NormalisedNumberText(const QString& AText, const QString& AThousandChar,
                             QChar ADecimalChar) {
  QString text = AText;
  text.remove(u' ').remove(QChar(0xA0));
  if (!AThousandChar.isEmpty())
    text.remove(AThousandChar);
  // With a decimal comma "1.234,50" becomes "1234.50". The points must go before the comma turns
  // into one, or the new point would be removed too.
  if (ADecimalChar == u',')
    text.remove(u'.').replace(u',', u'.');
  else if (ADecimalChar == u'.')
    text.remove(u',');
  return text;
}

std::optional<platform::Extended> ExpressionValue(const QString& AExpression) {
  core::TKemoLIBFormulaParse reader;
  reader.SetInternalDecimalSeparator(u'.');
  // Blanks are gone before the reader sees the text.
  reader.SetInternalThousandSeparator(QChar(0xA0));
  reader.SetFormula(AExpression);
  const platform::Extended value = reader.ResultValue();
  if (reader.ErrorCode() != core::TKemoLIBFormulaParseError::fpe_none)
    return std::nullopt;
  return value;
}

}  // namespace blankor::print
