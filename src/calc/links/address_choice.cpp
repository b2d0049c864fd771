/*
 * Builds the list of address choices for a field whose link names an address part. The part comes
 * from the link symbols and the variant from the form's first group; without either there is
 * nothing to ask for. AddressChoiceList then collects the address fields of the same section,
 * hands their texts to the address library in one call and turns the answer into a list.
 * AddressChoiceExists makes the same checks but asks only whether the function can be bound.
 */
#include "calc/links/address_choice.h"

#include <optional>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/formul3_field.h"
#include "calc/links/address_tables.h"
#include "calc/links/outside_procedures.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// The part named by the first link symbol that is an address part.
std::optional<TTabeli> AddressPartOf(TDataLink* link) {
  if (link == nullptr || link->GetSectionName().isEmpty())
    return std::nullopt;
  for (int32_t i = 0; i < link->LinkSymbolCount(); ++i)
    if (const std::optional<TTabeli> part = FindAddressPart(link->LinkSymbol(i)))
      return part;
  return std::nullopt;
}

// "GUS" for forms of the statistics office (first group "03."), "MF"
// otherwise; none for a form without groups.
std::optional<QString> AddressVariantOf(TFormul3Fields& doc) {
  modules::TFormul3DLL* module = doc.Formul3DLL();
  if (module == nullptr || !module->GetActive())
    return std::nullopt;
  // Reading the groups may throw; the form then counts as having no variant, and the caller offers
  // no list.
  try {
    const platform::TStringList& groups = module->FormulGroups();
    if (groups.Count() == 0)
      return std::nullopt;
    return groups.Strings(0).startsWith(u"03."_s) ? AddressVariantText(2) : AddressVariantText(1);
  } catch (const platform::Exception&) {
    return std::nullopt;
  }
}

QString ModuleFileOf(TFormul3Fields& doc) {
  return doc.Formul3DLL() == nullptr ? QString() : doc.Formul3DLL()->GetLibFileName();
}

}  // namespace

IntfPtr<TListOfTextsToChoose> AddressChoiceList(TFormul3Fields& doc, TFormul3Field_& field) {
  IntfPtr<TListOfTextsToChoose> list(core::New<TListOfTextsToChoose>());
  TDataLink* link = field.ExistingDataLink();
  const std::optional<TTabeli> part = AddressPartOf(link);
  // The module is asked for its groups only once the field is known to have an address part.
  const std::optional<QString> variant = part ? AddressVariantOf(doc) : std::nullopt;
  if (!part || !variant)
    return list;
  std::vector<TRPolaAdresowego>& records = doc.PolaAdresowe();
  // This is a reference into the document, so the former records are replaced there and stay
  // replaced even if the call below fails. The field itself comes first, which is why the loop
  // skips it.
  records = {{field.GetnrPola(), *part, TZrodloTekstu::ztOrg}};
  for (const IntfPtr<TFormul3Field>& other : doc.PolaFormul().Fields()) {
    auto* real = dynamic_cast<TFormul3Field_*>(other.get());
    if (real == nullptr || real == &field)
      continue;
    TDataLink* otherLink = real->ExistingDataLink();
    // Fields of another section belong to another address and would mix their texts into this one.
    if (otherLink == nullptr || otherLink->GetSectionID() != link->GetSectionID())
      continue;
    if (const std::optional<TTabeli> otherPart = AddressPartOf(otherLink))
      records.push_back({real->GetnrPola(), *otherPart, TZrodloTekstu::ztOrg});
  }
  const QString call = BuildAddressTableCall(doc.PolaFormul(), *part, *variant, records);
  QString answer;
  if (!TGlobalRec::Instance().CallOutsideProc(call, ModuleFileOf(doc), answer))
    return list;
  list->TakeAnswer(answer);
  // The part's title is a fallback: a caption from the answer stays, and an empty list gets none.
  if (list->Count() > 0 && list->GetCaption().isEmpty())
    list->SetCaption(AddressPartTitle(*part));
  return list;
}

bool AddressChoiceExists(TFormul3Fields& doc, TFormul3Field_& field) {
  const std::optional<TTabeli> part = AddressPartOf(field.ExistingDataLink());
  const std::optional<QString> variant = part ? AddressVariantOf(doc) : std::nullopt;
  if (!part || !variant)
    return false;
  // The texts of the fields are left out, because the check concerns the function and not its
  // arguments.
  const QString call = kAddressLibrary + u'@' + AddressPartFunction(*part) + u':' + *variant;
  return TGlobalRec::Instance().CanBindOutsideProcRef(call, ModuleFileOf(doc));
}

}  // namespace blankor::calc
