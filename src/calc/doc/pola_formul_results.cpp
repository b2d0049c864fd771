// The results a module writes for the field it computes, compared instead
// of written in checking runs, and the module's own errors.
#include <algorithm>
#include <utility>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/pola_formul_implement.h"
#include "calc/doc/services_support.h"
#include "calc/fields/formul3_field.h"
#include "calc/texts/number_date_texts.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// DodajBladSys treats the three ranks as one when it looks for an earlier entry, and Get_BladSys
// returns the last entry of any of them.
bool IsSystemRank(TRodzajBledu rank) {
  return rank == TRodzajBledu::rb_BladSysHigh || rank == TRodzajBledu::rb_BladSysMid ||
         rank == TRodzajBledu::rb_BladSysLow;
}

// LockError receives both lock texts with %1 still open, while the mismatch texts are filled in
// before they are handed on.
const QString kLockedText = u"Przeliczanie poz.%1 jest zablokowane."_s;
const QString kLockedValueText =
    u"Przeliczanie poz.%1 jest zablokowane (wartość jest niezgodna z obliczoną)."_s;

TBitsValue BitsOf(const tTakNie& value) {
  TBitsValue bits;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  // Only a lone 0 is dropped below: {0} gives no bits, but {0, 3} keeps both.
  for (int n = 0; n < 256; ++n)
    bits.set(static_cast<size_t>(n), value.Contains(static_cast<uint8_t>(n)));
  // {0} stands for the empty set.
  if (bits.count() == 1 && bits.test(0))
    bits.reset();
  return bits;
}

// Marks of a switch-group text from its second character on: "o" for an
// unset or missing position, "x" for a set one.
QString SwitchMarks(const QString& text, qsizetype length) {
  QString marks;
  // The size test comes first, so a text shorter than length is never indexed past its end. For
  // "0101" and length 5 the result is "xoxo"; a length of 0 or 1 gives an empty text.
  for (qsizetype at = 1; at < length; ++at)
    marks += at >= text.size() || text[at] == u'0' ? u'o' : u'x';
  return marks;
}

QString ValueMismatch(TFormul3Field& field, const QString& difference) {
  // The two-argument arg() replaces both places in one pass, so a percent sign inside an inserted
  // text is not taken for a placeholder.
  return u"Wartość w poz.%1 jest niezgodna z obliczoną o %2."_s.arg(field.GetNrPolaUzytkownika(),
                                                                    difference);
}

bool ReadsAsNonZeroInteger(const QString& text, bool& readable) {
  bool ok = false;
  // A leading "#" marks a hexadecimal number, so "#1F" reads as 31. The result is false both for
  // zero and for unreadable text; only readable tells them apart.
  const qlonglong value =
      text.startsWith(u'#') ? text.mid(1).toLongLong(&ok, 16) : text.toLongLong(&ok);
  readable = ok;
  return ok && value != 0;
}

}  // namespace

// ---- Errors ----

// Outside checking runs the errors of a field being computed are not kept.
void TPolaFormul_implement::DodajBlad(TRodzajBledu ranga, const QString& text) {
  // FBylBlad stays unchanged on this path too.
  if (!FCzyTest && obliczanePole != nullptr)
    return;
  // With no field being computed, the search uses the number of the last entry, which
  // Set_NumerPolaOstBledu may have changed, while a new entry gets 0. So if "A" was added and then
  // renumbered to 5, a second "A" finds that entry instead of adding another.
  const uint16_t number = obliczanePole != nullptr ? obliczanePole->GetnrPola()
                                                   : static_cast<uint16_t>(Get_NumerPolaOstBledu());
  const auto same = std::find_if(FErrors.begin(), FErrors.end(), [&](const TRListaBledow& e) {
    return e.text == text && e.nrPola == number;
  });
  if (same != FErrors.end()) {
    // A repeat takes the new rank but keeps its place, which counts because the getters search
    // from the end of the list.
    same->kind = ranga;
    return;
  }
  FErrors.push_back(
      {obliczanePole != nullptr ? obliczanePole->GetnrPola() : uint16_t{0}, ranga, text});
  FBylBlad = true;
}

void TPolaFormul_implement::DodajBladSys(uint8_t poziom, const QString& text) {
  // Level 0 switches system errors off: nothing is recorded and the level stays 0.
  if (FRObject->bladSys == 0)
    return;
  // This is set here because DodajBlad returns early for a field computed outside checking runs.
  // The flag then goes up although no entry is kept.
  FBylBlad = true;
  const uint16_t number = obliczanePole != nullptr ? obliczanePole->GetnrPola() : 0;
  // One system entry per field number is looked for, whatever its rank. If there is one, only its
  // text is replaced and its rank stays.
  const auto same = std::find_if(FErrors.begin(), FErrors.end(), [&](const TRListaBledow& e) {
    return e.nrPola == number && IsSystemRank(e.kind);
  });
  if (same != FErrors.end()) {
    same->text = text;
  } else {
    // Levels up to 2 give High, 3 gives Mid and 4 or more gives Low.
    const TRodzajBledu rank = poziom <= 2   ? TRodzajBledu::rb_BladSysHigh
                              : poziom == 3 ? TRodzajBledu::rb_BladSysMid
                                            : TRodzajBledu::rb_BladSysLow;
    DodajBlad(rank, text);
  }
  // Set_BladSys reads this value back as the level of the next system error.
  FRObject->bladSys = poziom;
}

void TPolaFormul_implement::ErrClear() {
  FErrors.clear();
  FBylBlad = false;
  // The fields are cleared as well, since PrzeniesBledyDoPol moves errors out of this list into
  // them.
  for (const TRListaPol& field : *FListaPol)
    field->ErrClear();
}

void TPolaFormul_implement::PrzeniesBledyDoPol() {
  std::vector<TRListaBledow> kept;
  for (TRListaBledow& error : FErrors) {
    // Number 0 means that the error belongs to no field, so no lookup is made. Such errors, and
    // those whose number finds no field, stay in the list in their old order.
    TFormul3Field* field = error.nrPola == 0 ? nullptr : FieldByNumber(error.nrPola);
    if (field != nullptr)
      field->AddErr(error.kind, error.text);
    else
      kept.push_back(std::move(error));
  }
  FErrors = std::move(kept);
}

// The filter is a plain function pointer, so the lambdas passed by the getters must not capture
// anything.
QString TPolaFormul_implement::LastErrorOf(bool (*matches)(TRodzajBledu)) const {
  const auto found = std::find_if(FErrors.rbegin(), FErrors.rend(),
                                  [matches](const TRListaBledow& e) { return matches(e.kind); });
  // With no match the result is a null QString, so no error and an error with an empty text look
  // much the same to the module.
  return found == FErrors.rend() ? QString() : found->text;
}

BSTR TPolaFormul_implement::LastErrorText(bool (*matches)(TRodzajBledu)) noexcept {
  return ForModule<BSTR>(nullptr, [&] { return platform::ToBSTR(LastErrorOf(matches)); });
}

BSTR TPolaFormul_implement::Get_Blad0() noexcept {
  return LastErrorText([](TRodzajBledu k) { return k == TRodzajBledu::rb_blad0; });
}
BSTR TPolaFormul_implement::Get_Blad1() noexcept {
  return LastErrorText([](TRodzajBledu k) { return k == TRodzajBledu::rb_blad1; });
}
BSTR TPolaFormul_implement::Get_Blad2() noexcept {
  return LastErrorText([](TRodzajBledu k) { return k == TRodzajBledu::rb_blad2; });
}
BSTR TPolaFormul_implement::Get_Info0() noexcept {
  return LastErrorText([](TRodzajBledu k) { return k == TRodzajBledu::rb_informacja; });
}
BSTR TPolaFormul_implement::Get_BladSys() noexcept {
  return LastErrorText(IsSystemRank);
}

void TPolaFormul_implement::Set_Blad0(const char16_t* Value) noexcept {
  ForModule([&] { DodajBlad(TRodzajBledu::rb_blad0, platform::FromWide(Value)); });
}
void TPolaFormul_implement::Set_Blad1(const char16_t* Value) noexcept {
  ForModule([&] { DodajBlad(TRodzajBledu::rb_blad1, platform::FromWide(Value)); });
}
void TPolaFormul_implement::Set_Blad2(const char16_t* Value) noexcept {
  ForModule([&] { DodajBlad(TRodzajBledu::rb_blad2, platform::FromWide(Value)); });
}
void TPolaFormul_implement::Set_Info0(const char16_t* Value) noexcept {
  ForModule([&] { DodajBlad(TRodzajBledu::rb_informacja, platform::FromWide(Value)); });
}

void TPolaFormul_implement::Set_BladSys(const char16_t* Value) noexcept {
  ForModule([&] {
    // The setter has no level of its own and uses the one stored last. Levels 1 to 4 pass
    // unchanged, and anything higher becomes 2: a stored 7 is recorded as High and DodajBladSys
    // then stores 2.
    const uint8_t level = FRObject->bladSys;
    if (level == 0)
      return;
    DodajBladSys(level <= 4 ? level : 2, platform::FromWide(Value));
  });
}

int32_t TPolaFormul_implement::Get_NumerPolaOstBledu() noexcept {
  // 0 is returned both for an empty list and for a last error that belongs to no field.
  return FErrors.empty() ? 0 : FErrors.back().nrPola;
}

void TPolaFormul_implement::Set_NumerPolaOstBledu(int32_t Value) noexcept {
  ForModule([&] {
    if (FErrors.empty())
      return;
    // Only the low 16 bits of the number are kept.
    FErrors.back().nrPola = static_cast<uint16_t>(Value);
    const TRListaBledow& last = FErrors.back();
    // DodajBlad looked for repeats under the old number, so the new number can make the last entry
    // equal to an earlier one. The range stops before the last entry, which would otherwise match
    // itself.
    const bool repeated =
        std::any_of(FErrors.begin(), std::prev(FErrors.end()),
                    [&](const auto& e) { return e.nrPola == last.nrPola && e.text == last.text; });
    // The reference last points into the vector and must not be used after this removal.
    if (repeated)
      FErrors.pop_back();
  });
}

bool TPolaFormul_implement::Get_niePokazujBleduPola() noexcept {
  // This reads obliczanePole directly and does not look up a field still known only by its number,
  // as ComputedField would. Without a field the answer is false, and the setter does nothing.
  return obliczanePole != nullptr && obliczanePole->FNiePokazujBleduPola;
}

void TPolaFormul_implement::Set_niePokazujBleduPola(bool Value) noexcept {
  if (obliczanePole != nullptr)
    obliczanePole->FNiePokazujBleduPola = Value;
}

void TPolaFormul_implement::Set_NieDajBleduNiezgodnosci(bool Value) noexcept {
  ForModule([&] {
    NieDajBleduNiezgodnosci = Value;
    // The module may set this after its result has been compared, so the effects of that
    // comparison are undone here as ResultDiffers would have avoided them. Switching the flag off
    // does not bring the errors back.
    if (Value && obliczanePole != nullptr) {
      obliczanePole->SetWynikowe(false);
      obliczanePole->RemoveSysErr(1);
      obliczanePole->RemoveErr(TRodzajBledu::rb_blad1);
    }
  });
}

// ---- Results ----

TFormul3Field* TPolaFormul_implement::ComputedField() {
  // The field may be known only by number at first. It is looked up on first need and kept in
  // obliczanePole, which is why the setters can use that member directly once WriteResult has run.
  if (obliczanePole == nullptr && FObliczanePoleTempNrPola != 0)
    obliczanePole = FieldByNrPola(FObliczanePoleTempNrPola, true);
  return obliczanePole;
}

bool TPolaFormul_implement::IsSender(TFormul3Field& field) const {
  return FpoleNadawca == &field;
}

void TPolaFormul_implement::ResultMatches(TFormul3Field& field) {
  // System error 1 and rb_blad1 are the marks of an earlier mismatch. Paths that silence or
  // replace a mismatch call this too, not just those where the values agree.
  field.RemoveSysErr(1);
  field.RemoveErr(TRodzajBledu::rb_blad1);
}

void TPolaFormul_implement::ResultDiffers(TFormul3Field& field, const QString& lockText,
                                          const QString& mismatchText) {
  // The order decides the outcome: the silencing flag wins over a lock, and a lock wins over the
  // ordinary mismatch error. The stored value is not changed in any of the three cases.
  if (NieDajBleduNiezgodnosci) {
    field.SetWynikowe(false);
    ResultMatches(field);
  } else if (field.GetObliczeniaZablokowane()) {
    LockError(field, lockText);
  } else {
    field.AddSysErr(1, mismatchText);
  }
}

void TPolaFormul_implement::AfterResult(TFormul3Field* field) {
  if (field == nullptr)
    return;
  // The flags record that the module gave a result, not that it was stored: they are also set in
  // checking runs and for a locked or sending field.
  field->FBylZapisWyniku = true;
  FRObject->bylZapisWyniku = true;
  if (CzyTrwaFormatowanieTekstowWyswietlanych)
    field->FBylZapisWynikuWFormatujPole = true;
}

// equal(field) compares in checking runs, mismatch(field) words the
// difference, write(field) stores the value in normal runs.
template <class Compare, class Mismatch, class Write>
void TPolaFormul_implement::WriteResult(const QString& lockText, Compare equal, Mismatch mismatch,
                                        Write write) {
  TFormul3Field* field = ComputedField();
  if (field == nullptr)
    return;
  if (FCzyTest) {
    // This must come before the comparison, because ResultDiffers may set it back to false when
    // mismatches are silenced.
    field->SetWynikowe(true);
    if (equal(*field))
      ResultMatches(*field);
    else
      ResultDiffers(*field, lockText, mismatch(*field));
  } else if (!IsSender(*field) && !field->GetObliczeniaZablokowane()) {
    // A sending or locked field skips both the value and the Wynikowe mark, but still reaches
    // AfterResult.
    write(*field);
    field->SetWynikowe(true);
  }
  AfterResult(field);
}

void TPolaFormul_implement::ZeroDisplayAfterAmount(TFormul3Field& field) {
  const TRObjectPolaFormul_Implement& s = *FRObject;
  // Zeros are hidden only when wszystkieKwotyNZ is set and czyZeraKwotWidoczne is not; the other
  // three combinations show them.
  field.SetCzyZeraWidoczne(!(s.wszystkieKwotyNZ && !s.czyZeraKwotWidoczne));
  // WartoscPelna is left alone in one case only: wszystkieKwotyNZ is off and the document asks for
  // zeros to be visible in amount results.
  if (s.wszystkieKwotyNZ || FFormul3Fields == nullptr ||
      !FFormul3Fields->GetAlwaysNullVisibleInCurrencyResult())
    field.SetWartoscPelna(false);
}

void TPolaFormul_implement::Set_WynikData(double Value) noexcept {
  ForModule([&] {
    WriteResult(
        u"Przeliczanie poz.%1 jest zablokowane (data jest niezgodna z obliczoną)."_s,
        [&](TFormul3Field& f) { return static_cast<double>(f.AsData()) == Value; },
        [](TFormul3Field& f) {
          return u"Data w poz.%1 jest niezgodna z obliczoną."_s.arg(f.GetNrPolaUzytkownika());
        },
        [&](TFormul3Field& f) {
          // A zero date is stored as an empty text unless FUseData0 allows it as a date.
          if (Value != 0 || FUseData0)
            f.SetAsData(Value);
          else
            f.SetAsTekst(QString());
        });
  });
}

void TPolaFormul_implement::Set_WynikKwota(long double Value) noexcept {
  ForModule([&] {
    WriteResult(
        kLockedValueText, [&](TFormul3Field& f) { return f.CompareAsKwota(Value) == 0; },
        [&](TFormul3Field& f) {
          // CompareAsKwota serves twice: 0 means equal, and any other result is printed as the
          // amount of the difference.
          return ValueMismatch(f, platform::TakeBSTR(KwotaNaTekst(f.CompareAsKwota(Value))));
        },
        [&](TFormul3Field& f) { f.SetAsKwota(Value); });
    // This stands outside WriteResult, so it also applies in checking runs and to fields whose
    // value was not written.
    if (obliczanePole != nullptr)
      ZeroDisplayAfterAmount(*obliczanePole);
  });
}

long double TPolaFormul_implement::Get_WynikKwota() noexcept {
  return ForModule(0.0L,
                   [&] { return obliczanePole == nullptr ? 0.0L : obliczanePole->AsKwota(); });
}

void TPolaFormul_implement::Set_WynikKwotaNZ(long double Value) noexcept {
  ForModule([&] {
    TFormul3Field* field = ComputedField();
    // The visibility is set again after the call, because Set_WynikKwota ends in
    // ZeroDisplayAfterAmount, which may change it. With both wszystkieKwotyNZ and
    // czyZeraKwotWidoczne off, that method shows zeros and the second setting hides them again.
    if (field != nullptr)
      field->SetCzyZeraWidoczne(FRObject->czyZeraKwotWidoczne);
    Set_WynikKwota(Value);
    if (field != nullptr) {
      field->SetWartoscPelna(false);
      field->SetCzyZeraWidoczne(FRObject->czyZeraKwotWidoczne);
    }
  });
}

void TPolaFormul_implement::Set_WynikProcent(long double Value) noexcept {
  ForModule([&] {
    WriteResult(
        kLockedValueText, [&](TFormul3Field& f) { return f.CompareAsProcent(Value) == 0; },
        [&](TFormul3Field& f) {
          return ValueMismatch(f, platform::TakeBSTR(KwotaNaTekst(f.CompareAsProcent(Value))));
        },
        [&](TFormul3Field& f) { f.SetAsProcent(Value); });
    if (obliczanePole != nullptr)
      ZeroDisplayAfterAmount(*obliczanePole);
  });
}

void TPolaFormul_implement::Set_WynikProcentNZ(long double Value) noexcept {
  ForModule([&] {
    Set_WynikProcent(Value);
    // The field is read only after Set_WynikProcent, which may have just looked it up by number.
    if (TFormul3Field* field = obliczanePole) {
      field->SetWartoscPelna(false);
      field->SetCzyZeraWidoczne(FRObject->czyZeraKwotWidoczne);
    }
  });
}

void TPolaFormul_implement::Set_WynikNumer(int32_t Value) noexcept {
  ForModule([&] {
    // The difference in the error is the stored number minus the computed one: a field holding 12
    // against a result of 10 reports 2.
    WriteResult(
        kLockedValueText, [&](TFormul3Field& f) { return f.AsNumer() == Value; },
        [&](TFormul3Field& f) { return ValueMismatch(f, QString::number(f.AsNumer() - Value)); },
        [&](TFormul3Field& f) { f.SetAsNumer(Value); });
    if (TFormul3Field* field = obliczanePole) {
      field->SetCzyZeraWidoczne(FRObject->czyZeraNumerowWidoczne);
      if (FFormul3Fields == nullptr || !FFormul3Fields->GetAlwaysNullVisibleInNumbersResult())
        field->SetWartoscPelna(false);
    }
  });
}

void TPolaFormul_implement::Set_WynikTak(const tTakNie& Value) noexcept {
  ForModule([&] {
    const TBitsValue bits = BitsOf(Value);
    // The comparison is kept for the test after WriteResult. It runs only in checking runs, so the
    // value stays false otherwise.
    bool equal = false;
    WriteResult(
        kLockedText,
        [&](TFormul3Field& f) {
          equal = f.AsBits() == bits;
          return equal;
        },
        [](TFormul3Field& f) {
          return u"Zaznaczenia poz.%1 są niezgodne z obliczonymi na podstawie aktualnych danych."_s
              .arg(f.GetNrPolaUzytkownika());
        },
        [&](TFormul3Field& f) { f.SetAsBits(bits); });
    // WriteResult has marked the field Wynikowe on a match. With mismatches silenced the mark is
    // taken off here, so the field ends up without it whether the marks agree or not.
    if (FCzyTest && equal && NieDajBleduNiezgodnosci && obliczanePole != nullptr)
      obliczanePole->SetWynikowe(false);
  });
}

bool TPolaFormul_implement::WynikTekstDiffers(TFormul3Field& field, const QString& text) {
  const QString stored = field.AsTekst();
  // Texts that agree end the test at once. What follows only looks for values that are equal
  // although written differently.
  if (TekstyZgodne(stored, text))
    return false;
  switch (field.ValueType()) {
    case TPelvor_ValueType::vt_Bits: {
      // A leading "1" is compared as "0", so "101" matches a stored "001". A proposed "1" becomes
      // "0", which the next test accepts for a stored "00".
      const QString proposed = text.startsWith(u'1') ? u'0' + text.mid(1) : text;
      if (stored == u"00"_s && (proposed.isEmpty() || proposed == u"0"_s))
        return false;
      return proposed != stored;
    }
    case TPelvor_ValueType::vt_Int: {
      // A stored text that got this far differs. An empty one equals a readable zero such as "0"
      // or "#0", but not "5" or "abc".
      if (!stored.isEmpty())
        return true;
      bool readable = false;
      const bool nonZero = ReadsAsNonZeroInteger(text, readable);
      return !readable || nonZero;
    }
    case TPelvor_ValueType::vt_Float:
    case TPelvor_ValueType::vt_Currency:
    case TPelvor_ValueType::vt_Date: {
      if (!stored.isEmpty())
        return true;
      // As with integers, an empty field agrees with a text that reads as zero; a non-zero blad
      // means the text could not be read as a number and counts as a difference.
      int32_t blad = 0;
      const Extended value =
          TekstNaLiczbe(text, blad, FRObject->DecimalChar(), FRObject->ThousandsChar());
      return blad != 0 || value != 0;
    }
    default:
      return true;
  }
}

void TPolaFormul_implement::Set_WynikTekst(const char16_t* Value) noexcept {
  ForModule([&] {
    const QString text = platform::FromWide(Value);
    TFormul3Field* field = ComputedField();
    // While displayed texts are being formatted, the result changes only what is shown, not the
    // stored value, unless orgValueWrite is set. The return comes before the FCzyTest test, so
    // nothing is compared here even in checking runs.
    if (CzyTrwaFormatowanieTekstowWyswietlanych && !FRObject->orgValueWrite) {
      if (field != nullptr && !field->GetObliczeniaZablokowane() &&
          field->TekstWyswietlany() != text)
        field->SetTekstWyswietlany(text);
      // The field may still be null here; AfterResult accepts that.
      AfterResult(field);
      return;
    }
    if (field == nullptr)
      return;
    if (FCzyTest) {
      if (!WynikTekstDiffers(*field, text)) {
        ResultMatches(*field);
      } else if (NieDajBleduNiezgodnosci) {
        field->SetWynikowe(false);
        ResultMatches(*field);
      } else {
        // The old mismatch errors go first, so that the lock error or the new mismatch replaces
        // them.
        ResultMatches(*field);
        const QString printed = field->GetNrPolaUzytkownika();
        if (field->GetObliczeniaZablokowane()) {
          LockError(*field, kLockedText);
        } else if (field->ValueType() == TPelvor_ValueType::vt_Bits) {
          const QString stored = field->AsTekst();
          // Both sides are marked to the longer length so that their positions line up: stored
          // "01" against "0101" gives "xoo" and "xox".
          const qsizetype length = std::max(stored.size(), text.size());
          field->AddSysErr(
              1, u"Zaznaczenie \"%1\" w poz.%2 jest niezgodne z proponowanym \"%3\"."_s.arg(
                     SwitchMarks(stored, length), printed, SwitchMarks(text, length)));
        } else {
          field->AddSysErr(1, u"Tekst \"%1\" w poz.%2 jest niezgodny z proponowanym \"%3\"."_s.arg(
                                  field->AsTekst(), printed, text));
        }
      }
    } else if (!(FpoleNadawca != nullptr &&
                 field->SymbolAbsolute() == FpoleNadawca->SymbolAbsolute()) &&
               !field->GetObliczeniaZablokowane()) {
      // The sender is recognised here by its absolute symbol, so another object with the same
      // symbol is left unwritten too; IsSender compares the objects themselves.
      field->SetAsTekst(text);
      field->SetWynikowe(true);
    }
    AfterResult(field);
  });
}

void TPolaFormul_implement::Set_WynikWzor(const char16_t* Value) noexcept {
  ForModule([&] {
    TFormul3Field* field = ComputedField();
    // A formula is not compared with anything: in checking runs the call has no effect, and the
    // result flags stay as they were.
    if (field == nullptr || FCzyTest)
      return;
    field->SetAsWzor(platform::FromWide(Value));
    AfterResult(field);
  });
}

}  // namespace blankor::calc
