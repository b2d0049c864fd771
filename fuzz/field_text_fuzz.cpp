// One-line field texts of stored documents: whatever a document holds is
// read into a field of each kind without harm, the comma text splits back
// into the items it was joined from, and a field's own text reads back to
// itself.
#include <functional>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/field_text.h"
#include "calc/fields/number_field.h"
#include "calc/fields/switch_fields.h"
#include "calc/fields/text_field.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::calc;
using fuzz::Require;

namespace {

// The same kind byte gives the same sort of field on every call, as only its remainder by 6
// counts: 13 gives 1, a TKwotaField. The number tells apart the fields that one document holds.
IntfPtr<TFormul3Field> NewField(TFormul3Fields& doc, uint8_t kind, uint16_t number) {
  IntfPtr<TFormul3Field> field;
  switch (kind % 6) {
    case 0:
      field = core::New<TTekstField>(&doc);
      break;
    case 1:
      field = core::New<TKwotaField>(&doc);
      break;
    case 2:
      field = core::New<TProcentField>(&doc);
      break;
    case 3:
      field = core::New<TNumerField>(&doc);
      break;
    case 4:
      field = core::New<TDataField>(&doc);
      break;
    default: {
      const IntfPtr<TPrzelacznikiField> group = core::New<TPrzelacznikiField>(&doc);
      // The group's three bits carry the same number as the group and differ by index. Positions 0
      // and 1 share choice group 1, while position 2 gets 0.
      for (int32_t position = 0; position < 3; ++position) {
        const IntfPtr<TPrzelacznikField> single = core::New<TPrzelacznikField>(&doc);
        single->SetnrPola(number);
        single->SetIndex(position);
        single->SetChoiceGroup(static_cast<uint8_t>(position == 2 ? 0 : 1));
        group->AddBit(single.get());
        doc.AddField(single.get());
      }
      field = group.get();
    }
  }
  field->SetnrPola(number);
  doc.AddField(field.get());
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const uint8_t kind = input.Byte();
  const uint8_t flags = input.Byte();
  const QString text = input.RestText();

  // Joining may spell the text differently, so the items are compared and not the texts. A second
  // split that refuses also fails the check, since an empty optional never equals a filled one.
  if (const std::optional<QStringList> items = SplitFieldTextItems(text))
    Require(SplitFieldTextItems(JoinFieldTextItems(*items)) == items,
            "joined items split back into themselves", text);

  const IntfPtr<TFormul3Fields> doc = core::New<TFormul3Fields>();
  // One bit picks both separators, so they never coincide. Flags of 6, for example, give a decimal
  // point and a thousands comma, with the thousands separator in use and the other two settings
  // off.
  doc->SetDecimalSeparator((flags & 2) != 0 ? u'.' : u',');
  doc->SetThousandSeparator((flags & 2) != 0 ? u',' : u' ');
  doc->SetUseThousandsSeparator((flags & 4) != 0);
  doc->SetSysValues((flags & 1) != 0);
  doc->PolaFormul().RObject().czyTest = (flags & 8) != 0;

  const IntfPtr<TFormul3Field> field = NewField(*doc, kind, 1);
  field->SetAsString(text);
  field->Test();
  (void)field->GetOutputText();
  const QString written = field->GetAsString();
  Require(SplitFieldTextItems(written).has_value(), "a field writes a text it can read", written);

  // The first reading may change the form of arbitrary input, so neither the input nor the first
  // written text is compared. The text must have settled by the second field, and the third has to
  // repeat it exactly.
  const IntfPtr<TFormul3Field> copy = NewField(*doc, kind, 2);
  copy->SetAsString(written);
  const QString copied = copy->GetAsString();
  const IntfPtr<TFormul3Field> again = NewField(*doc, kind, 3);
  again->SetAsString(copied);
  Require(again->GetAsString() == copied, "a field's own text reads back to itself", copied);
  return 0;
}
