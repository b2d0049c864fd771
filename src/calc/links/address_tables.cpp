/*
 * Translates between address parts, the call text sent to the address library and the fields that
 * receive the chosen address. One table gives the names, codes, functions and titles of the parts.
 * BuildAddressTableCall writes the fields' texts as code=value items, and ApplyAddressSelection
 * reads items with the same codes out of a chosen text, so both directions depend on the codes in
 * that table. Both work on records that pair a field number with its part.
 */
#include "calc/links/address_tables.h"

#include <algorithm>
#include <array>

#include <blankor/wide_string.h>

#include "calc/links/outside_procedures.h"
#include "platform/string_list.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

struct TAddressPart {
  const char16_t* name;
  const char16_t* code;
  const char16_t* function;
  const char16_t* title;
};

// Rows must stand in the order of TTabeli, since Part uses the enum value as index and
// FindAddressPart turns the index back into the enum. For example, tt_woj is 2 and the third row
// is "woj". A row moved alone would give a part another part's function.
constexpr std::array<TAddressPart, 16> kParts{{
    {u"kraj", u"kra", u"GetTabKra", u"Wybór kraju"},
    {u"kraj_kod", u"kkra", u"GetTabKodKra", u"Wybór kraju"},
    {u"woj", u"woj", u"GetTabWoj", u"Wybór województwa"},
    {u"woj_kod", u"kwoj", u"GetTabKodWoj", u"Wybór województwa"},
    {u"powiat", u"pow", u"GetTabPow", u"Wybór powiatu"},
    {u"powiat_kod", u"kpow", u"GetTabKodPow", u"Wybór powiatu"},
    {u"gmina", u"gmi", u"GetTabGmi", u"Wybór gminy"},
    {u"gmina_kod", u"kgmi", u"GetTabKodGmi", u"Wybór gminy"},
    {u"miejsc", u"mie", u"GetTabMie", u"Wybór miejscowości"},
    {u"miejsc_kod", u"kmie", u"GetTabKodMie", u"Wybór miejscowości"},
    {u"ulica", u"uli", u"GetTabUli", u"Wybór ulicy"},
    {u"ulica_kod", u"kuli", u"GetTabKodUli", u"Wybór ulicy"},
    {u"kod_p", u"kod", u"GetTabKod", u"Wybór kodu pocztowego"},
    {u"kod_p_kod", u"kkod", u"GetTabKodKod", u"Wybór kodu pocztowego"},
    {u"poczta", u"poc", u"GetTabPoc", u"Wybór placówki pocztowej"},
    {u"poczta_kod", u"kpoc", u"GetTabKodPoc", u"Wybór placówki pocztowej"},
}};

const TAddressPart& Part(TTabeli part) {
  return kParts[static_cast<size_t>(part)];
}

QString Quoted(const QString& text) {
  QString quoted = text;
  // The text a"b becomes "a""b", which comma text reads back as one item.
  quoted.replace(u'"', u"\"\""_s);
  return u'"' + quoted + u'"';
}

QString TextOf(IPolaFormulInt& services, uint16_t nrPola) {
  const OwnedBSTR text(services.GetTekst(nrPola));
  return QString::fromUtf16(text.data(), text.size());
}

}  // namespace

std::optional<TTabeli> FindAddressPart(const QString& name) {
  for (size_t i = 0; i < kParts.size(); ++i)
    if (name.compare(QStringView(kParts[i].name), Qt::CaseInsensitive) == 0)
      return static_cast<TTabeli>(i);
  return std::nullopt;
}

QString AddressPartName(TTabeli part) {
  return QString::fromUtf16(Part(part).name);
}

QString AddressPartCode(TTabeli part) {
  return QString::fromUtf16(Part(part).code);
}

QString AddressPartFunction(TTabeli part) {
  return QString::fromUtf16(Part(part).function);
}

QString AddressPartTitle(TTabeli part) {
  return QString::fromUtf16(Part(part).title);
}

QString AddressVariantText(int32_t variant) {
  switch (variant) {
    case 1:
      return u"MF"_s;
    case 2:
      return u"GUS"_s;
    default:
      return u"?"_s;
  }
}

QString BuildAddressTableCall(IPolaFormulInt& services, TTabeli part, const QString& variant,
                              const std::vector<TRPolaAdresowego>& records) {
  QString call = kAddressLibrary + u'@' + AddressPartFunction(part) + u':' + variant;
  // For the part tt_pow, variant MF and two records, the text after the library name is
  // @GetTabPow:MF,"woj=A","pow=B".
  for (const TRPolaAdresowego& record : records) {
    const bool orgValue = services.Get_OrgValue();
    services.Set_OrgValue(record.zt == TZrodloTekstu::ztOrg);
    const QString text = TextOf(services, record.nr);
    services.Set_OrgValue(orgValue);
    call += u',' + Quoted(AddressPartCode(record.tt) + u'=' + text);
  }
  return call;
}

bool ApplyAddressSelection(IPolaFormulInt& services, uint16_t nrPola,
                           const std::vector<TRPolaAdresowego>& records) {
  if (nrPola == 0 || std::none_of(records.begin(), records.end(),
                                  [&](const TRPolaAdresowego& r) { return r.nr == nrPola; }))
    return false;
  // Copied before the loop, because the field nrPola is itself in the records and may be
  // overwritten there.
  const QString chosen = TextOf(services, nrPola);
  if (!chosen.left(6).toUpper().startsWith(u"GETTAB"_s))
    return false;
  // Only the part after the first colon holds items; without a colon the list is empty and no
  // field is written.
  const qsizetype colon = chosen.indexOf(u':');
  platform::TStringList values;
  values.SetCommaText(colon < 0 ? QString() : chosen.mid(colon + 1));
  uint16_t lowest = 0, highest = 0;
  for (const TRPolaAdresowego& record : records) {
    // Records that ask for the shown text are passed over, as only original values are filled in.
    if (record.zt != TZrodloTekstu::ztOrg)
      continue;
    // A part missing from the chosen text leaves its field as it was.
    const qsizetype at = values.IndexOfName(AddressPartCode(record.tt));
    if (at < 0)
      continue;
    const QString value = values.ValueFromIndex(at);
    services.SetTekst(record.nr, reinterpret_cast<const char16_t*>(value.utf16()));
    // Zero in lowest means that nothing was written yet. For "GetTabPow:woj=A,pow=B" with woj in
    // field 12 and pow in field 15 the range becomes 12 to 15, and that span is passed on for
    // recalculation after all values are in place.
    lowest = lowest == 0 ? record.nr : std::min(lowest, record.nr);
    highest = std::max(highest, record.nr);
  }
  if (highest == 0)
    return false;
  services.ObliczajPolaJakoSender(lowest, highest);
  return true;
}

}  // namespace blankor::calc
