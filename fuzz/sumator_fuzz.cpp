// Adder texts of stored documents: whatever a field's input text holds reads
// into an adder without harm, the rows add up to its sum, and the text an
// adder writes reads back into the same rows and the same text.
#include <cmath>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/sumator.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::calc;
using fuzz::Require;

namespace {

// Reads the input into an adder, writes it out, reads that text into a second adder and compares
// the two row by row; then gives the same input to a document's field. Values are compared
// exactly, without a tolerance. As NaN never equals itself, two NaNs are counted as the same
// number here, so that rows without a proper value can still be compared.
bool SameNumber(Extended a, Extended b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Adds in row order and in Extended, because the total is compared exactly with GetSum and another
// order or type could round differently.
Extended RowsTotal(TFormul3DataFieldSumator& adder) {
  Extended total = 0;
  for (int32_t i = 0; i < adder.Count(); ++i)
    total += adder.GetItems(i)->GetValue();
  return total;
}

void RequireSameRows(TFormul3DataFieldSumator& a, TFormul3DataFieldSumator& b,
                     const QString& text) {
  // Counts come first, since the loop indexes both adders by the count of a.
  Require(a.Count() == b.Count(), "the written text keeps the rows", text);
  for (int32_t i = 0; i < a.Count(); ++i) {
    const IntfPtr<IPelvor_DataFieldAdderItem> row = a.GetItems(i);
    const IntfPtr<IPelvor_DataFieldAdderItem> copy = b.GetItems(i);
    Require(row->GetFormula() == copy->GetFormula(), "a row keeps its formula", text);
    Require(row->GetText() == copy->GetText(), "a row keeps its description", text);
    Require(SameNumber(row->GetValue(), copy->GetValue()), "a row keeps its value", text);
  }
  // Without rows nothing is written, an error neither.
  Require(a.Count() == 0 || a.ErrorRange() == b.ErrorRange(), "the adder keeps its error", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString text = input.RestText();

  const IntfPtr<TFormul3DataFieldSumator> adder = core::New<TFormul3DataFieldSumator>();
  adder->SetAsString(text);
  Require(SameNumber(adder->GetSum(), RowsTotal(*adder)), "the rows add up to the sum", text);

  const QString written = adder->GetAsString();
  // Holds both ways: no rows give an empty text, and an empty text means no rows.
  Require(written.isEmpty() == (adder->Count() == 0), "only an adder without rows writes nothing",
          text);
  const IntfPtr<TFormul3DataFieldSumator> copy = core::New<TFormul3DataFieldSumator>();
  copy->SetAsString(written);
  RequireSameRows(*adder, *copy, written);
  Require(copy->DamageText().isEmpty(), "an adder writes no damaged text", written);
  // The first writing may differ from the input, but writing what was just read must change
  // nothing.
  Require(copy->GetAsString() == written, "an adder's text reads back to itself", written);

  const IntfPtr<TFormul3Fields> doc = core::New<TFormul3Fields>();
  const IntfPtr<TKwotaField> field = core::New<TKwotaField>(doc.get());
  field->SetnrPola(1);
  doc->AddField(field.get());
  field->SetInputText(text);
  // The field's own answer is the reference, not the input, so the check concerns only what
  // GetAdder does to it.
  const QString stored = field->GetInputText();
  (void)field->GetAdder();
  Require(field->GetInputText() == stored, "reading the adder leaves the field's text", text);
  return 0;
}
