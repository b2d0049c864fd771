// The services' reading and writing of field values for a module: numbers,
// dates, texts, sums, limits, and the choice-group helpers.
#include <cmath>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/pola_formul_implement.h"
#include "calc/doc/services_support.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/formul3_field.h"
#include "calc/texts/amount_words.h"
#include "calc/texts/number_date_texts.h"
#include "platform/date_time.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// This is the largest signed 64-bit integer read in ten-thousandths, 9223372036854775807 / 10000,
// and so the widest bound that an amount counted in such units can have.
constexpr long double kNoAmountLimit = 922337203685477.5807L;

// The codes are 1 for the year, 2 for the month and 3 for the day. Any other code gives 0, the
// same answer the callers give when there is no valid date.
int32_t DatePart(QDate date, int32_t skladnik) {
  switch (skladnik) {
    case 1:
      return date.year();
    case 2:
      return date.month();
    case 3:
      return date.day();
    default:
      return 0;
  }
}

}  // namespace

// The type of fallback fixes the result type for the whole read: 0.0L keeps a long double, 0.0 a
// double, 0 an int32_t. A number that no field has gives the fallback, so callers cannot tell it
// from a field that holds that same value; JestPole can.
template <class Result, class Read>
Result TPolaFormul_implement::ReadField(uint16_t nrPola, Result fallback, Read read) {
  return ForModule(fallback, [&] {
    TFormul3Field* field = FieldByNumber(nrPola);
    return field == nullptr ? fallback : read(*field);
  });
}

// The operation runs on the services object found under the alias, so the field number is looked
// up among that document's fields, not among ours. An alias that finds nothing gives the fallback.
template <class Result, class Operation>
Result TPolaFormul_implement::OnAlias(const char16_t* alias, Result fallback, Operation operation) {
  return ForModule(fallback, [&] {
    TPolaFormul_implement* other = ByAlias(platform::FromWide(alias));
    return other == nullptr ? fallback : operation(*other);
  });
}

// Amounts closer than 1e-9 in either direction count as equal, so rounding noise does not decide a
// comparison: 5.0000000001 against 5 gives 0, while 5.01 against 5 gives about 0.01. The result is
// the difference itself, not -1 or 1, so callers should test its sign.
long double TPolaFormul_implement::CompExt(long double e1, long double e2) noexcept {
  const long double difference = e1 - e2;
  return difference > -1e-9L && difference < 1e-9L ? 0 : difference;
}

double TPolaFormul_implement::GetData(uint16_t nrPola) noexcept {
  return ReadField(nrPola, 0.0, [](TFormul3Field& f) { return static_cast<double>(f.AsData()); });
}

double TPolaFormul_implement::GetDataEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return OnAlias(alias, 0.0, [&](TPolaFormul_implement& other) { return other.GetData(nrPola); });
}

int32_t TPolaFormul_implement::GetData_Skladnik(uint16_t nrPola, int32_t skladnik) noexcept {
  return ForModule(0, [&] {
    TFormul3Field* field = FieldByNumber(nrPola);
    // An empty field has to be caught here, while the field is at hand. Its number alone would
    // still turn into a date, and the module would get a year or a day that nobody entered.
    if (field == nullptr || field->GetEmptyValue())
      return 0;
    const QDate date = platform::DateTimeToQDate(field->AsData());
    return date.isValid() ? DatePart(date, skladnik) : 0;
  });
}

// An unknown alias or an empty date reads as day 0 of the calendar.
int32_t TPolaFormul_implement::GetData_SkladnikEx(const char16_t* alias, uint16_t nrPola,
                                                  int32_t skladnik) noexcept {
  return ForModule(0, [&] {
    const QDate date = platform::DateTimeToQDate(GetDataEx(alias, nrPola));
    return date.isValid() ? DatePart(date, skladnik) : 0;
  });
}

// This getter and the five after it differ only in the part code they pass, 3, 2 or 1, and in
// whether they go by alias.
uint16_t TPolaFormul_implement::GetData_dzien(uint16_t nrPola) noexcept {
  return static_cast<uint16_t>(GetData_Skladnik(nrPola, 3));
}
uint16_t TPolaFormul_implement::GetData_dzienEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return static_cast<uint16_t>(GetData_SkladnikEx(alias, nrPola, 3));
}
uint16_t TPolaFormul_implement::GetData_mies(uint16_t nrPola) noexcept {
  return static_cast<uint16_t>(GetData_Skladnik(nrPola, 2));
}
uint16_t TPolaFormul_implement::GetData_miesEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return static_cast<uint16_t>(GetData_SkladnikEx(alias, nrPola, 2));
}
uint16_t TPolaFormul_implement::GetData_Rok(uint16_t nrPola) noexcept {
  return static_cast<uint16_t>(GetData_Skladnik(nrPola, 1));
}
uint16_t TPolaFormul_implement::GetData_RokEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return static_cast<uint16_t>(GetData_SkladnikEx(alias, nrPola, 1));
}

long double TPolaFormul_implement::GetKwota(uint16_t nrPola) noexcept {
  return ReadField(nrPola, 0.0L, [](TFormul3Field& f) { return f.AsKwota(); });
}

long double TPolaFormul_implement::GetKwotaEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return OnAlias(alias, 0.0L, [&](TPolaFormul_implement& other) { return other.GetKwota(nrPola); });
}

int32_t TPolaFormul_implement::GetNumer(uint16_t nrPola) noexcept {
  return ReadField(nrPola, 0, [](TFormul3Field& f) { return static_cast<int32_t>(f.AsNumer()); });
}

int32_t TPolaFormul_implement::GetNumerEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return OnAlias(alias, 0, [&](TPolaFormul_implement& other) { return other.GetNumer(nrPola); });
}

long double TPolaFormul_implement::GetProcent(uint16_t nrPola) noexcept {
  return ReadField(nrPola, 0.0L, [](TFormul3Field& f) { return f.AsProcent(); });
}

long double TPolaFormul_implement::GetProcentEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return OnAlias(alias, 0.0L,
                 [&](TPolaFormul_implement& other) { return other.GetProcent(nrPola); });
}

// A missing field counts as empty. The test looks at AsTekst, not at the displayed text, so
// OrgValue has no influence here, unlike in IleWypelnionych, which goes through TekstOf.
bool TPolaFormul_implement::GetPuste(uint16_t nrPola) noexcept {
  return ForModule(true, [&] {
    TFormul3Field* field = FieldByNumber(nrPola);
    return field == nullptr || field->AsTekst().isEmpty();
  });
}

// The getters answer 0 or an empty text both for a missing field and for an empty one; this is how
// a module tells the two apart.
bool TPolaFormul_implement::JestPole(uint16_t nrPola) noexcept {
  return ForModule(false, [&] { return FieldByNumber(nrPola) != nullptr; });
}

// With OrgValue off the module gets the displayed text. With it on the module gets the stored
// text, except while displayed texts are being formatted and the field has FBylZapisWyniku set:
// then the displayed text is returned after all.
QString TPolaFormul_implement::TekstOf(uint16_t nrPola) {
  TFormul3Field* field = FieldByNumber(nrPola);
  if (field == nullptr)
    return QString();
  QString text;
  if (!FRObject->OrgValue)
    text = field->TekstWyswietlany();
  else if (field->FBylZapisWyniku && CzyTrwaFormatowanieTekstowWyswietlanych)
    text = field->TekstWyswietlany();
  else
    text = field->AsTekst();
  // Such a field can carry no-break spaces (code 160) in place of ordinary ones (code 32). They
  // are turned back, so that a module comparing with plain spaces finds a match.
  if (field->Convert32To160())
    text.replace(QChar(0x00A0), u' ');
  return text;
}

BSTR TPolaFormul_implement::GetTekst(uint16_t nrPola) noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(TekstOf(nrPola)); });
}

// The buffer must have room for maxLen + 1 units, because the closing zero comes on top of maxLen:
// with maxLen 3 the text "ABCD" is written as A, B, C and a zero. A maxLen of 0 or less writes the
// zero alone. The length counts UTF-16 units, not characters.
char16_t* TPolaFormul_implement::GetTekstBuf(uint16_t nrPola, char16_t* buf,
                                             int32_t maxLen) noexcept {
  if (buf == nullptr)
    return nullptr;
  ForModule([&] {
    const QString text = TekstOf(nrPola).left(std::max(maxLen, 0));
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), buf);
    buf[text.size()] = u'\0';
  });
  return buf;
}

BSTR TPolaFormul_implement::GetTekstEx(const char16_t* alias, uint16_t nrPola) noexcept {
  return ForModule<BSTR>(nullptr, [&]() -> BSTR {
    TPolaFormul_implement* other = ByAlias(platform::FromWide(alias));
    if (other == nullptr)
      return nullptr;
    // The other document's OrgValue is switched on for this one read, so that TekstOf prefers the
    // stored text whatever that document's own module has chosen, and its former setting is put
    // back afterwards. The text is taken as a QString in between, before any BSTR is made from it.
    const bool kept = other->FRObject->OrgValue;
    other->FRObject->OrgValue = true;
    const QString text = other->TekstOf(nrPola);
    other->FRObject->OrgValue = kept;
    return platform::ToBSTR(text);
  });
}

// Messages should name a position as the user sees it on the form. Without a field, or without a
// printed number of its own, the internal number stands in: field 12 then gives "12".
BSTR TPolaFormul_implement::NrPolaTx(uint16_t nrPola) noexcept {
  return ForModule<BSTR>(nullptr, [&] {
    TFormul3Field* field = FieldByNumber(nrPola);
    const QString printed = field == nullptr ? QString() : field->GetNrPolaUzytkownika();
    return platform::ToBSTR(printed.isEmpty() ? QString::number(nrPola) : printed);
  });
}

// Numbers without a field are skipped, and an empty list gives 0. A number listed twice is added
// twice: for {3, 3, 5} with amounts 10 and 2 the sum is 22.
long double TPolaFormul_implement::Suma(const uint16_t* nrPol, int32_t nrPolCount) noexcept {
  return ForModule(0.0L, [&] {
    long double sum = 0;
    for (uint16_t nrPola : OpenArray(nrPol, nrPolCount)) {
      if (TFormul3Field* field = FieldByNumber(nrPola))
        sum += field->AsKwota();
    }
    return sum;
  });
}

long double TPolaFormul_implement::SumaEx(const char16_t* alias, const uint16_t* nrPol,
                                          int32_t nrPolCount) noexcept {
  return ForModule(0.0L, [&] {
    TPolaFormul_implement* other = ByAlias(platform::FromWide(alias));
    return other == nullptr ? 0.0L : other->Suma(nrPol, nrPolCount);
  });
}

// The stored texts are joined in the order of the list with nothing between them, so "AB", an
// empty field and "C" give "ABC". AsTekst is read directly, which leaves OrgValue without effect.
BSTR TPolaFormul_implement::SumaTx(const uint16_t* nrPol, int32_t nrPolCount) noexcept {
  return ForModule<BSTR>(nullptr, [&] {
    QString text;
    for (uint16_t nrPola : OpenArray(nrPol, nrPolCount)) {
      if (TFormul3Field* field = FieldByNumber(nrPola))
        text += field->AsTekst();
    }
    return platform::ToBSTR(text);
  });
}

BSTR TPolaFormul_implement::SumaTxEx(const char16_t* alias, const uint16_t* nrPol,
                                     int32_t nrPolCount) noexcept {
  // The cast is needed because Result is deduced from the fallback: a bare nullptr would make it
  // std::nullptr_t instead of BSTR.
  return OnAlias(alias, static_cast<BSTR>(nullptr),
                 [&](TPolaFormul_implement& other) { return other.SumaTx(nrPol, nrPolCount); });
}

// Call this after the value has been set, since it goes by the field's own modified state. A field
// that does not report itself modified marks neither these services nor the document's field
// collection.
void TPolaFormul_implement::NoteWrite(TFormul3Field& field) {
  if (!field.GetModified())
    return;
  FIsModified = true;
  if (FFormul3Fields != nullptr)
    FFormul3Fields->SetModifiedFlag(true);
}

// The format must contain %1, which takes the position number shown to the user. The error is
// attached to the locked field itself.
void TPolaFormul_implement::LockError(TFormul3Field& field, const QString& format) {
  field.AddErr(TRodzajBledu::rb_blad1, format.arg(field.GetNrPolaUzytkownika()));
}

void TPolaFormul_implement::SetKwota(uint16_t nrPola, long double Value) noexcept {
  ForModule([&] {
    // A test run reads amounts but writes none.
    if (FCzyTest)
      return;
    TFormul3Field* field = FieldByNumber(nrPola);
    // An amount written to a number that no field has makes a new amount field, so that later
    // reads and sums find the value under that number.
    if (field == nullptr && FFormul3Fields != nullptr) {
      IntfPtr<TKwotaField> made(core::New<TKwotaField>(FFormul3Fields));
      made->SetnrPola(nrPola);
      // The plain pointer taken below is used after made has gone out of scope, so this relies on
      // AddField keeping its own hold on the new field.
      AddField(made.get());
      field = made.get();
    }
    if (field == nullptr)
      return;
    if (field->GetObliczeniaZablokowane()) {
      LockError(*field, u"Przeliczanie poz.%1 jest zablokowane."_s);
      return;
    }
    field->SetAsKwota(Value);
    NoteWrite(*field);
  });
}

// The write goes through the other object's SetKwota, so that document's test state, lock and
// modified marks apply, not ours.
void TPolaFormul_implement::SetKwotaEx(const char16_t* alias, uint16_t nrPola,
                                       long double Value) noexcept {
  ForModule([&] {
    if (TPolaFormul_implement* other = ByAlias(platform::FromWide(alias)))
      other->SetKwota(nrPola, Value);
  });
}

void TPolaFormul_implement::SetTekst(uint16_t nrPola, const char16_t* Value) noexcept {
  ForModule([&] {
    // Outside the formatting of displayed texts, a write is ignored when the field is both the one
    // being calculated and the one named by nrPolaZmienianego. Its own calculation then does not
    // overwrite it in the middle of that change.
    if (!CzyTrwaFormatowanieTekstowWyswietlanych && obliczanePole != nullptr &&
        obliczanePole->GetnrPola() == nrPola && nrPolaZmienianego == nrPola)
      return;
    TFormul3Field* field = FieldByNrPola(nrPola, !FCzyTest);
    // During a test only a field with NoSave set may take the text, whereas SetKwota writes
    // nothing at all then.
    if (field == nullptr || (FCzyTest && !field->NoSave()))
      return;
    if (field->GetObliczeniaZablokowane()) {
      LockError(*field, u"Przeliczanie poz.%1 jest zablokowane."_s);
      return;
    }
    const QString text = platform::FromWide(Value);
    field->SetAsTekst(text);
    // While displayed texts are being formatted the new text becomes the displayed one too, so
    // TekstOf returns it on either of its branches.
    if (CzyTrwaFormatowanieTekstowWyswietlanych)
      field->SetTekstWyswietlany(text);
    NoteWrite(*field);
  });
}

long double TPolaFormul_implement::GetKwotaMax(uint16_t nrPola) noexcept {
  return ForModule(kNoAmountLimit, [&] {
    // The cast gives null both for a missing field and for a field that is not an amount field, so
    // either one is reported as having no limit. GetKwotaMin does the same with the negative
    // bound.
    auto* field = dynamic_cast<TKwotaField*>(FieldByNumber(nrPola));
    return field == nullptr ? kNoAmountLimit : field->Max() / 10000;
  });
}

long double TPolaFormul_implement::GetKwotaMin(uint16_t nrPola) noexcept {
  return ForModule(-kNoAmountLimit, [&] {
    auto* field = dynamic_cast<TKwotaField*>(FieldByNumber(nrPola));
    return field == nullptr ? -kNoAmountLimit : field->Min() / 10000;
  });
}

// The limit is kept in whole ten-thousandths: 12.34 becomes 123400 units and 12.34567 becomes
// 123457. Rounding to the nearest unit, not cutting, keeps a value that binary storage holds
// slightly too low from losing a unit.
void TPolaFormul_implement::SetKwotaMax(uint16_t nrPola, long double Value) noexcept {
  ForModule([&] {
    if (auto* field = dynamic_cast<TKwotaField*>(FieldByNumber(nrPola)))
      field->SetMax(Currency::FromUnits(static_cast<int64_t>(std::llroundl(Value * 10000))));
  });
}

void TPolaFormul_implement::SetKwotaMin(uint16_t nrPola, long double Value) noexcept {
  ForModule([&] {
    if (auto* field = dynamic_cast<TKwotaField*>(FieldByNumber(nrPola)))
      field->SetMin(Currency::FromUnits(static_cast<int64_t>(std::llroundl(Value * 10000))));
  });
}

// ---- Number texts ----

BSTR TPolaFormul_implement::KwotaNaTekst(long double AKwota) noexcept {
  return ForModule<BSTR>(nullptr, [&] {
    const TRObjectPolaFormul_Implement& s = *FRObject;
    return platform::ToBSTR(KwotaNaTekstFormat(0, s.dokladnoscKwot, s.DecimalChar(),
                                               s.zakanczanieKwotBezDec, s.ThousandsChar(), AKwota));
  });
}

long double TPolaFormul_implement::TekstNaKwote(const char16_t* tx, int32_t* code) noexcept {
  return ForModule(0.0L, [&] {
    int32_t blad = 0;
    const long double value = TekstNaKwoteAuto(*FRObject, platform::FromWide(tx), blad);
    // The caller may pass null for code when the outcome of the parsing does not matter to it.
    if (code != nullptr)
      *code = blad;
    return value;
  });
}

long double TPolaFormul_implement::Zaokraglij(long double ex) noexcept {
  // The fallback here is the amount itself, not 0 as in the getters.
  return ForModule(ex, [&] {
    return ZaokraglijKwote(FRObject->obcinanieGroszy, ex, FRObject->zaokraglenieKwot);
  });
}

BSTR TPolaFormul_implement::KwotaSlownie(long double kwota, uint8_t dec,
                                         const char16_t* symbolWaluty,
                                         const char16_t* symbolWalutyDec) noexcept {
  return ForModule<BSTR>(nullptr, [&] {
    // The calc:: prefix is required: inside this method the bare name would find the method itself
    // and not the free function that makes the words.
    return platform::ToBSTR(calc::KwotaSlownie(kwota, dec, platform::FromWide(symbolWaluty),
                                               platform::FromWide(symbolWalutyDec)));
  });
}

// ---- Choice groups ----

int32_t TPolaFormul_implement::IleWypelnionych(const uint16_t* nrPol, int32_t nrPolCount) noexcept {
  return ForModule(0, [&] {
    int32_t filled = 0;
    // TekstOf decides, so the count follows OrgValue, and a number without a field counts as not
    // filled. A number listed twice is counted twice.
    for (uint16_t nrPola : OpenArray(nrPol, nrPolCount))
      filled += TekstOf(nrPola).isEmpty() ? 0 : 1;
    return filled;
  });
}

namespace {

// Both callers fill this by position, so the order of the members must stay none, all, too many.
struct TChoiceTexts {
  QString none;
  QString all;
  QString tooMany;
};

// Returns true when an error was added and false when the choice is acceptable. With four fields
// and a limit of 2, none filled and all four filled each have their own message, three is too
// many, and one or two pass.
bool CheckChoices(TPolaFormul_implement& s, const uint16_t* nrPol, int32_t nrPolCount,
                  uint8_t limit, const QString& opis, const TChoiceTexts& texts) {
  const int32_t filled = s.IleWypelnionych(nrPol, nrPolCount);
  const QString* text = nullptr;
  // The order matters. A full group is reported as such before the limit is looked at, even when
  // the limit would allow it, and an empty list counts as nothing chosen.
  if (filled == 0)
    text = &texts.none;
  else if (filled == nrPolCount)
    text = &texts.all;
  else if (filled > limit)
    text = &texts.tooMany;
  if (text == nullptr)
    return false;
  // The description ends the message, so "status" after the text for none gives "Nie skreślono:
  // status .".
  s.DodajBlad(TRodzajBledu::rb_blad0, *text + opis + u" ."_s);
  return true;
}

}  // namespace

bool TPolaFormul_implement::SprWybory(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxWyb,
                                      const char16_t* opis) noexcept {
  return ForModule(false, [&] {
    return CheckChoices(*this, nrPol, nrPolCount, maxWyb, platform::FromWide(opis),
                        {u"Nie wybrano żadnej możliwości: "_s, u"Wybrano wszystkie możliwości: "_s,
                         u"Wybrano za dużo możliwości: "_s});
  });
}

// Works like SprWybory, but the filled fields are the options crossed out, so the limit is how
// many may be crossed out.
bool TPolaFormul_implement::SprMozliwosciSkr(const uint16_t* nrPol, int32_t nrPolCount,
                                             uint8_t maxSkr, const char16_t* opis) noexcept {
  return ForModule(false, [&] {
    return CheckChoices(*this, nrPol, nrPolCount, maxSkr, platform::FromWide(opis),
                        {u"Nie skreślono: "_s, u"Skreślono wszystkie możliwości: "_s,
                         u"Skreślono za dużo możliwości: "_s});
  });
}

// Once exactly ile fields of the group are filled, the empty ones are marked in wylaczone. For
// fields 301 to 304 with offset 300, ile 1 and only 302 filled, bits 1, 3 and 4 are set. Bits
// already set stay, so several groups can be gathered in one set.
void TPolaFormul_implement::WylaczPolaSkreslen(const uint16_t* nrPol, int32_t nrPolCount,
                                               uint8_t ile, tTakNie* wylaczone,
                                               uint16_t offset) noexcept {
  ForModule([&] {
    if (wylaczone == nullptr)
      return;
    int32_t filled = 0;
    std::vector<uint8_t> empty;
    for (uint16_t nrPola : OpenArray(nrPol, nrPolCount)) {
      // The difference is an int, so a number below the offset comes out negative and is dropped,
      // not wrapped round. Numbers beyond bit 255 have no place in the set either.
      if (!TekstOf(nrPola).isEmpty())
        ++filled;
      else if (const int32_t bit = nrPola - offset; bit >= 0 && bit <= 255)
        empty.push_back(static_cast<uint8_t>(bit));
    }
    if (filled != ile)
      return;
    // Eight bits go to a byte, the lowest first: bit 12 is in byte 1 under the mask 16.
    for (uint8_t bit : empty)
      wylaczone->Bits[bit / 8] = static_cast<uint8_t>(wylaczone->Bits[bit / 8] | (1u << (bit % 8)));
  });
}

// The module gives the room of its target; what does not fit is left out,
// never written past the array.
void TPolaFormul_implement::WypelnijTabPol(const uint16_t* zrodlo, int32_t zrodloCount,
                                           uint16_t* cel, int32_t celCount,
                                           const tTakNie& wylaczone, uint16_t offset) noexcept {
  ForModule([&] {
    if (cel == nullptr || celCount <= 0)
      return;
    // Only a call with offset 0 clears the target. With any other offset the places after the last
    // number written keep what they held.
    if (offset == 0)
      std::fill_n(cel, celCount, uint16_t{0});
    int32_t at = 0;
    for (uint16_t number : OpenArray(zrodlo, zrodloCount)) {
      const int32_t bit = number - offset;
      // Numbers outside bits 0 to 255 cannot be excluded and are copied. The kept ones close up:
      // {1, 2, 3} with bit 2 excluded and offset 0 gives 1, 3 and then zeros.
      if (bit >= 0 && bit <= 255 && wylaczone.Contains(static_cast<uint8_t>(bit)))
        continue;
      if (at == celCount)
        return;
      cel[at++] = number;
    }
  });
}

bool TPolaFormul_implement::Tak(uint16_t nrPola, const uint8_t* wartosci,
                                int32_t wartosciCount) noexcept {
  return ForModule(false, [&] {
    TFormul3Field* field = FieldByNumber(nrPola);
    if (field == nullptr)
      return false;
    const TBitsValue bits = field->AsBits();
    if (bits.none())
      return false;
    for (uint8_t value : OpenArray(wartosci, wartosciCount)) {
      // One match is enough: with bit 2 set, the values {1, 2} give true. The value 0 never
      // matches, even if bit 0 is set.
      if (value != 0 && bits.test(value))
        return true;
    }
    return false;
  });
}

bool TPolaFormul_implement::TakEx(const char16_t* alias, uint16_t nrPola, const uint8_t* wartosci,
                                  int32_t wartosciCount) noexcept {
  return ForModule(false, [&] {
    TPolaFormul_implement* other = ByAlias(platform::FromWide(alias));
    return other != nullptr && other->Tak(nrPola, wartosci, wartosciCount);
  });
}

}  // namespace blankor::calc
