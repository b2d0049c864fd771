// A document without a module, whose fields the tests make and register, in
// a module's separators: decimal comma, thousands space, two decimals.
#pragma once

#include <blankor/intf_ptr.h>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/formul3_field.h"

namespace blankor::calc::testing_support {

class TestDocument {
 public:
  TestDocument() : doc_(core::New<TFormul3Fields>()) {
    doc_->SetDecimalSeparator(u',');
    doc_->SetThousandSeparator(u' ');
    doc_->SetUseThousandsSeparator(true);
    doc_->SetModifiedFlag(false);
    Settings().dokladnoscKwot = 2;
  }

  // A field of the kind under the number (and sub-number), listed in the document.
  template <class Field>
  IntfPtr<Field> Add(uint16_t number, uint16_t subNumber = 0) {
    IntfPtr<Field> field(core::New<Field>(doc_.get()));
    field->SetnrPola(number);
    field->SetPodnumer(subNumber);
    doc_->AddField(field.get());
    return field;
  }

  TFormul3Fields& Doc() const { return *doc_; }
  TRObjectPolaFormul_Implement& Settings() const { return doc_->PolaFormul().RObject(); }

 private:
  IntfPtr<TFormul3Fields> doc_;
};

}  // namespace blankor::calc::testing_support
