/*
 * Holds a field's value as text and converts it on the way in and out for callers that want an
 * amount, a number, a date or bits. The typed setters format their value and end in SetAsTekst,
 * which decides whether the stored value or the shown text changes, marks dependent fields and
 * passes the text on to duplicates. Text that cannot be read as an amount, a number or a date
 * yields 0, so a reader cannot tell it from a real zero.
 */
#include "calc/fields/text_field.h"

#include "calc/texts/number_date_texts.h"
#include "platform/number_conversion.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

Extended TTekstField::AsKwota() {
  CalculateOnRead();
  if (FValue->isEmpty())
    return 0;
  int32_t blad = 0;
  // The document's own format has the first say. If it fails, the separator pairs below are tried
  // in turn and the first that reads the text wins, so their order decides ambiguous texts.
  if (const TRObjectPolaFormul_Implement* settings = GetRObject()) {
    const Extended amount = TekstNaKwoteAuto(*settings, FValue, blad);
    if (blad == 0)
      return amount;
  }
  for (const auto& [decimal, thousands] : {std::pair{u',', u' '}, std::pair{u'.', u' '},
                                           std::pair{u',', u'.'}, std::pair{u'.', u','}}) {
    const Extended amount = TekstNaLiczbe(FValue, blad, decimal, thousands);
    if (blad == 0)
      return amount;
  }
  return 0;
}

int64_t TTekstField::AsNumer() {
  CalculateOnRead();
  if (FValue->trimmed().isEmpty())
    return 0;
  int64_t number = 0;
  if (platform::TryStrToInt64(*FValue, number))
    return number;
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  // Spaces are dropped only under czyTest, so "1 234" is then tried as "1234".
  if (settings != nullptr && settings->czyTest &&
      platform::TryStrToInt64(QString(FValue).remove(u' '), number))
    return number;
  return 0;
}

TDateTime TTekstField::AsData() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  if (settings == nullptr)
    return 0;
  int32_t blad = 0;
  const TDateTime date = TekstNaDatePola(*settings, FValue, blad);
  return blad == 0 ? date : 0;
}

TBitsValue TTekstField::AsBits() {
  TBitsValue bits;
  // Character 0 is skipped, as in the switch group: "0101" sets bits 1 and 3.
  for (qsizetype i = 1; i < FValue->size() && i < static_cast<qsizetype>(bits.size()); ++i) {
    if ((*FValue)[i] == u'1')
      bits.set(static_cast<size_t>(i));
  }
  return bits;
}

bool TTekstField::SameText(const QString& a, const QString& b) const {
  // While a calculation runs, texts that TekstyZgodne accepts as agreeing count as unchanged, so
  // SetAsTekst neither stores them nor marks dependent fields.
  if (FFormul3Fields != nullptr && FFormul3Fields->TrwajaObliczenia())
    return TekstyZgodne(a, b);
  return a == b;
}

void TTekstField::SetAsTekst(const QString& Value) {
  if (FLockTekst)
    return;
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  const bool formatting = FFormul3Fields != nullptr &&
                          FFormul3Fields->PolaFormul().CzyTrwaFormatowanieTekstowWyswietlanych;
  // While shown texts are being formatted, a write goes to the shown text and leaves FValue alone,
  // unless orgValueWrite asks for the original value. A write to FValue drops the shown text, so
  // that TekstWyswietlany takes it from the new value.
  if ((settings != nullptr && settings->orgValueWrite) || !formatting) {
    if (!SameText(Value, FValue)) {
      SetModified(true);
      MarkDependentFields(GetnrPola());
      FValue = Value;
      FTekstWyswietlany = QString();
      SetJestTekstWyswietlany(false);
    }
  } else if (!SameText(Value, FTekstWyswietlany)) {
    SetModified(true);
    MarkDependentFields(GetnrPola());
    FTekstWyswietlany = Value;
    SetJestTekstWyswietlany(true);
  }
  if (!GetZmienioneObliczane())
    FInputText = QString();
  FEmptyValue = false;
  ErrClear();
  MirrorToDuplicates([&](TFormul3Field& other) { other.SetAsTekst(Value); });
}

void TTekstField::SetAsKwota(Extended Value) {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  // Without settings there is no format to write in, so every amount becomes empty text.
  // SetAsNumer needs no format and then empties just the zero.
  if (settings == nullptr || (Value == 0 && !settings->czyZeraKwotWidoczne)) {
    SetAsTekst(QString());
    return;
  }
  SetAsTekst(KwotaNaTekstFormat(0, settings->dokladnoscKwot, settings->DecimalChar(),
                                settings->zakanczanieKwotBezDec, settings->ThousandsChar(), Value));
}

void TTekstField::SetAsNumer(int64_t Value) {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  if (Value == 0 && (settings == nullptr || !settings->czyZeraNumerowWidoczne))
    SetAsTekst(QString());
  else
    SetAsTekst(QString::number(Value));
}

void TTekstField::SetAsData(TDateTime Value) {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  SetAsTekst(settings != nullptr ? DataNaTekstPola(*settings, Value) : QString());
}

void TTekstField::SetAsBits(const TBitsValue& Value) {
  SetAsTekst(Value.none() ? QString() : ZbiorNaTekstBitow(Value));
}

QString TTekstField::TekstWyswietlany() {
  if (!JestTekstWyswietlany() && FTekstWyswietlany->isEmpty())
    FTekstWyswietlany = FValue;
  return FTekstWyswietlany;
}

void TTekstField::SetInputText(const QString& Value) {
  StoreInputText(Value);
  // Compared exactly and before SetAsTekst replaces FValue; SetAsTekst itself may accept a
  // slightly different text as the same during a calculation.
  if (FValue != Value)
    SetModified(true);
  SetAsTekst(Value);
  // SetAsTekst can clear FInputText, so the typed text is stored after it.
  FInputText = Value;
  FEmptyValue = false;
  FAdder = nullptr;
}

void TTekstField::Test() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  const int32_t maximum = GetMaxLength();
  if (settings == nullptr || !settings->czyTest || maximum <= 0)
    return;
  QString text = JestTekstWyswietlany() ? FTekstWyswietlany : FValue;
  // Trailing white space is forgiven in a text set for display but counted in the stored value.
  // With a maximum of 5, "abcde  " passes as shown text and fails as FValue with 7 characters.
  if (JestTekstWyswietlany()) {
    while (!text.isEmpty() && text.back().isSpace())
      text.chop(1);
  }
  if (text.size() <= maximum)
    return;
  if (maximum == 1)
    AddSysErr(3, u"W poz."_s + UserSymbol() + u" tekst powinien mieć tylko 1 znak."_s);
  else
    AddSysErr(3, u"W poz."_s + UserSymbol() +
                     u" tekst jest zbyt długi. Maksymalna długość tekstu to %1 zn."_s.arg(maximum));
}

}  // namespace blankor::calc
