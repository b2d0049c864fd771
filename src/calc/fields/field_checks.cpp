/*
 * Words a number's breach of its limits as "cannot" for a technical limit and "should not" for a
 * softer one, and a text that is no number as a failed sum or a failed conversion.
 */
#include "calc/fields/field_checks.h"

#include "calc/texts/number_date_texts.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

QString RangeError(const TRangeCheck& c) {
  // Both limits at 0 switch the whole check off, so even a negative value passes.
  if (c.min == 0 && c.max == 0)
    return QString();
  // With max 100, tolerance 0.5 and technicalMax 999, 100.4 passes, 150 is told 100 and 1000 is
  // told 999. limitText must be set, since calling an empty std::function throws.
  if (c.value > c.max + c.aboveMaxTolerance) {
    if (c.value <= c.technicalMax)
      return u"Wartość nie powinna być większa od %1."_s.arg(c.limitText(c.max));
    return u"Wartość nie może być większa od %1."_s.arg(c.limitText(c.technicalMax));
  }
  const QString belowTechnical = u"Wartość nie może być mniejsza niż %1."_s;
  if (c.min != 0 && c.value < c.min) {
    if (c.value < c.technicalMin)
      return belowTechnical.arg(c.limitText(c.technicalMin));
    return u"Wartość nie powinna być mniejsza niż %1."_s.arg(c.limitText(c.min));
  }
  if (c.min == 0 && c.value < 0) {
    if (c.checksNegative)
      return u"Wartość nie powinna być ujemna."_s;
    if (c.value < c.technicalMin)
      return belowTechnical.arg(c.limitText(c.technicalMin));
  }
  return QString();
}

QString InvalidTextError(const QString& invalidText, const QString& explanation,
                         const QString& userSymbol, const QString& kindWords) {
  // A failed sum comes first and ignores the explanation.
  if (ZawieraBladSumy(invalidText))
    return u"W poz.("_s + userSymbol +
           u") wystąpił błąd w składniku sumatora. Aby poprawić otwórz sumator"_s;
  const QString message =
      u"Tekstu \""_s + invalidText + u"\" nie można przetłumaczyć na "_s + kindWords;
  if (!explanation.isEmpty())
    return message + u" - \""_s + explanation + u'"';
  return message + u'.';
}

}  // namespace blankor::calc
