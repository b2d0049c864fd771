#include "calc/doc/pola_formul_implement.h"

#include <algorithm>

#include "calc/fields/formul3_field.h"

namespace blankor::calc {

TPolaFormul_implement::TPolaFormul_implement() : FRObject(core::New<TModuleSettings>()) {}

void TPolaFormul_implement::AddField(TFormul3Field* field) {
  FFields.emplace_back(field);
}

void TPolaFormul_implement::ClearFields() {
  // Sub-fields reach their main fields while they go: the main fields last.
  std::vector<IntfPtr<TFormul3Field>> fields;
  fields.swap(FFields);
  while (!fields.empty())
    fields.pop_back();
}

void TPolaFormul_implement::RemoveField(const QString& symbol) {
  std::erase_if(FFields,
                [&](const IntfPtr<TFormul3Field>& field) { return field->Symbol() == symbol; });
}

TFormul3Field* TPolaFormul_implement::FieldBySymbol(const QString& symbol) const {
  const auto found = std::find_if(FFields.begin(), FFields.end(),
                                  [&](const auto& field) { return field->Symbol() == symbol; });
  return found == FFields.end() ? nullptr : found->get();
}

TFormul3Field* TPolaFormul_implement::FieldByNumber(uint16_t nrPola) const {
  const auto found = std::find_if(FFields.begin(), FFields.end(),
                                  [&](const auto& field) { return field->GetnrPola() == nrPola; });
  return found == FFields.end() ? nullptr : found->get();
}

TFormul3Field* TPolaFormul_implement::NextOfSameNumber(const TFormul3Field* field) const {
  auto at = std::find_if(FFields.begin(), FFields.end(),
                         [&](const auto& listed) { return listed.get() == field; });
  if (at == FFields.end())
    return nullptr;
  const uint16_t number = (*at)->GetnrPola();
  const auto next = std::find_if(std::next(at), FFields.end(),
                                 [&](const auto& listed) { return listed->GetnrPola() == number; });
  return next == FFields.end() ? nullptr : next->get();
}

}  // namespace blankor::calc
