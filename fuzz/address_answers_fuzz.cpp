// The address library's side of the address choices: the texts of the
// section's fields handed to it (typed by the user), its list answer, and
// the chosen value it put into a field. Whatever the texts hold, the call
// carries exactly one item per address record and each item reads back as
// the record's code and text; an answer never breaks the list; a chosen
// value writes only original-value records and asks to recalculate the
// range it wrote.
#include <algorithm>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/list_of_texts_to_choose.h"
#include "calc/fields/text_field.h"
#include "calc/links/address_tables.h"
#include "fuzz_support.h"
#include "platform/string_list.h"

using namespace blankor;
using namespace blankor::calc;
using fuzz::Require;
using namespace Qt::StringLiterals;

namespace {

QString TextOf(TPolaFormul_implement& services, uint16_t nrPola) {
  const OwnedBSTR text(services.GetTekst(nrPola));
  return QString::fromUtf16(text.data(), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  IntfPtr<TFormul3Fields> doc(core::New<TFormul3Fields>());
  TPolaFormul_implement& services = doc->PolaFormul();
  std::vector<TRPolaAdresowego> records;
  for (uint16_t number = 1; number <= 4; ++number) {
    IntfPtr<TTekstField> field(core::New<TTekstField>(doc.get()));
    field->SetnrPola(number);
    doc->AddField(field.get());
    field->SetAsTekst(input.Text());
    records.push_back({number, static_cast<TTabeli>(input.Byte() % 16),
                       input.Flag() ? TZrodloTekstu::ztOrg : TZrodloTekstu::ztWysw});
  }

  const bool orgValue = input.Flag();
  services.Set_OrgValue(orgValue);
  const QString call = BuildAddressTableCall(services, records[0].tt, u"GUS"_s, records);
  Require(services.Get_OrgValue() == orgValue, "the original-value switch is put back");
  platform::TStringList items;
  items.SetCommaText(call.section(u':', 1));
  Require(items.Count() == 1 + static_cast<qsizetype>(records.size()),
          "one item per record whatever the texts hold", call);
  for (size_t i = 0; i < records.size(); ++i) {
    services.Set_OrgValue(records[i].zt == TZrodloTekstu::ztOrg);
    const QString expected =
        AddressPartCode(records[i].tt) + u'=' + TextOf(services, records[i].nr);
    Require(items.Strings(static_cast<qsizetype>(i) + 1) == expected, "an item reads back", call);
  }
  services.Set_OrgValue(true);

  const IntfPtr<TListOfTextsToChoose> list(core::New<TListOfTextsToChoose>());
  list->TakeAnswer(input.Text());
  for (int32_t i = 0; i < list->Count(); ++i)
    (void)list->GetItemsValue(i);

  std::vector<QString> before;
  for (const TRPolaAdresowego& record : records)
    before.push_back(TextOf(services, record.nr));
  const uint16_t chosenInto = static_cast<uint16_t>(input.Byte() % 6);
  if (chosenInto >= 1 && chosenInto <= 4)
    dynamic_cast<TTekstField&>(*services.FieldByNumber(chosenInto)).SetAsTekst(input.RestText());
  services.ListaRozkazow().clear();
  const bool written = ApplyAddressSelection(services, chosenInto, records);
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].zt == TZrodloTekstu::ztWysw && records[i].nr != chosenInto)
      Require(TextOf(services, records[i].nr) == before[i], "a shown-text record is not written");
  Require(written == !services.ListaRozkazow().empty(), "a written range is recalculated");
  if (written) {
    const auto* range = dynamic_cast<TRozkaz_ObliczajPola*>(services.ListaRozkazow()[0].get());
    Require(range != nullptr && range->nrPolaOd <= range->nrPolaDo, "the range runs upward");
  }
  return 0;
}
