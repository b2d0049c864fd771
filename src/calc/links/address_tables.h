// Address choices of linked fields: the address parts (country, voivodeship
// … post office) as link symbols name them, the call text that asks the
// address library for the list of one part, and the chosen address written
// back into the linked fields of the section.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include <blankor/pola_formul.h>

namespace blankor::calc {

enum class TTabeli : uint8_t {
  tt_kra,
  tt_kodkra,
  tt_woj,
  tt_kodwoj,
  tt_pow,
  tt_kodpow,
  tt_gmi,
  tt_kodgmi,
  tt_mie,
  tt_kodmie,
  tt_uli,
  tt_koduli,
  tt_kod,
  tt_kodkod,
  tt_poc,
  tt_kodpoc
};

// Which text of the field an address record hands over: the field's own
// (original) value or its shown text.
enum class TZrodloTekstu : uint8_t { ztOrg, ztWysw };

struct TRPolaAdresowego {
  uint16_t nr = 0;
  TTabeli tt = TTabeli::tt_kra;
  TZrodloTekstu zt = TZrodloTekstu::ztOrg;
};

// The part a link symbol names ("woj", "kod_p", …, any letter case).
std::optional<TTabeli> FindAddressPart(const QString& name);
QString AddressPartName(TTabeli part);
QString AddressPartCode(TTabeli part);
QString AddressPartFunction(TTabeli part);
// The title shown above the list ("Wybór województwa").
QString AddressPartTitle(TTabeli part);
// 0 "?", 1 "MF", 2 "GUS".
QString AddressVariantText(int32_t variant);

// "ADRELO2015.DLL@<function>:<variant>" and, per record, a comma and the
// record's part code, "=" and the field's text, quoted as comma text with
// inner quotes doubled, so that a typed text cannot add items. The
// original-value switch is set for each record as its source asks and put
// back after it.
QString BuildAddressTableCall(IPolaFormulInt& services, TTabeli part, const QString& variant,
                              const std::vector<TRPolaAdresowego>& records);

// A field of the records whose text was chosen from an address list
// ("GETTAB…:code=value,…") fills the original-value fields of the records
// with the chosen values, and the range of fields written is recalculated as
// if the user had changed it. True when a field was written.
bool ApplyAddressSelection(IPolaFormulInt& services, uint16_t nrPola,
                           const std::vector<TRPolaAdresowego>& records);

}  // namespace blankor::calc
