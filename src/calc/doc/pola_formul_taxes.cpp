// The services' income tax, social-insurance contributions and PESEL check,
// with the scale and the rates taken from the document's data streams.
#include "calc/doc/formul3_fields.h"
#include "calc/doc/pola_formul_implement.h"
#include "calc/doc/services_support.h"
#include "calc/services/pesel.h"
#include "calc/services/tax_scale.h"
#include "calc/services/zus_rates.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QString kScaleOfYear = u"PL_PITScale"_s;
const QString kScaleFrom1992 = u"PL_PITScaleFrom1992"_s;
const QString kZusRates = u"PL_ZUS"_s;

}  // namespace

// Read whole: a scale or a rate list is never cut short.
QString TPolaFormul_implement::DataStreamText(const QString& symbol) {
  if (FFormul3Fields == nullptr)
    return QString();
  const IntfPtr<IPelvor_DataStream> stream = FFormul3Fields->DataStreamBySymbol(symbol);
  return stream ? stream->GetDataStream() : QString();
}

// A scale text that cannot be read gives no tax: a part of a scale would
// give a wrong one. The scale goes and is read again, stream by stream, as
// years are asked for.
void TPolaFormul_implement::LoadTaxScale(uint16_t rok) {
  const auto load = [this](uint16_t year, const QString& text) {
    if (!FTaxScale)
      FTaxScale = core::New<TFormul3TaxScale>();
    try {
      FTaxScale->SetFormul3TaxScale(year, text);
    } catch (const platform::Exception&) {
      FTaxScale = nullptr;
    }
  };
  if (const QString ofYear = DataStreamText(kScaleOfYear + QString::number(rok)); !ofYear.isEmpty())
    load(rok, ofYear);
  else if (const QString allYears = DataStreamText(kScaleFrom1992); !allYears.isEmpty())
    load(0, allYears);
}

long double TPolaFormul_implement::OblPodDoch(long double kwota, uint16_t rok) noexcept {
  FRObject->resultOblPodDoch = 1;
  return ForModule(0.0L, [&]() -> long double {
    if (kwota <= 0) {
      FRObject->resultOblPodDoch = 0;
      return 0;
    }
    if (!FTaxScale || !FTaxScale->HasYear(rok))
      LoadTaxScale(rok);
    // A tax of 0 for want of a scale would pass for a reckoned one.
    if (!FTaxScale || !FTaxScale->HasYear(rok)) {
      DodajBlad(TRodzajBledu::rb_blad1,
                u"Brak skali podatku dochodowego na rok %1: podatku nie obliczono."_s.arg(rok));
      return 0;
    }
    const long double tax = FTaxScale->Calculate(rok, kwota);
    if (FTaxScale->Status() == TPelvor_DataStreamStatus::tds_ok)
      FRObject->resultOblPodDoch = 0;
    return tax;
  });
}

long double TPolaFormul_implement::OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                                                 TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku,
                                                 uint16_t LpPrac) noexcept {
  return ForModule(0.0L, [&]() -> long double {
    if (!FZusList) {
      const QString text = DataStreamText(kZusRates);
      if (text.isEmpty())
        return 0;
      FZusList = std::make_unique<TZusRates>(text);
    }
    return FZusList->OblSkladkeZUS(podstawa, rok, mies, rodzUbezp, typWyniku, LpPrac);
  });
}

void TPolaFormul_implement::SprPESEL(IPolaFormul* APolaformul, uint16_t nrPolaPESEL,
                                     uint16_t nrPolaDataUr, const char16_t* kogo,
                                     bool testWypelnienia) noexcept {
  if (APolaformul == nullptr)
    return;
  ForModule([&] {
    IPolaFormul& s = *APolaformul;
    const TPeselFields fields{[&](uint16_t n) { return platform::TakeBSTR(s.GetTekst(n)); },
                              [&](uint16_t n) { return platform::TakeBSTR(s.NrPolaTx(n)); },
                              [&](uint16_t n) { return s.GetData(n); }, s.Get_sprawdzanieBledow()};
    for (const QString& message : PeselMessages(fields, nrPolaPESEL, nrPolaDataUr,
                                                platform::FromWide(kogo), testWypelnienia))
      s.Set_Blad0(W(message));
  });
}

}  // namespace blankor::calc
