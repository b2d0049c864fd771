// A form module's declarations (kinds, field and frame records, sub-fields,
// printed numbers, descriptions) and its help table: whatever the module
// declares builds a field list without harm, a sub-field rebuild of the
// same declarations keeps the same fields, and every registered field's
// main field is registered too.
#include <algorithm>
#include <set>

#include "calc/doc/field_help_table.h"
#include "calc/doc/field_list_build.h"
#include "calc/doc/formul3_fields.h"
#include "calc/fields/formul3_field.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::calc;
using fuzz::Require;
using namespace Qt::StringLiterals;

namespace {

// Small numbers, so that records meet each other.
uint16_t Number(fuzz::TInput& input) {
  // The range is 0 to 11, so bytes 3 and 15 give the same number.
  return static_cast<uint16_t>(input.Byte() % 12);
}

// Each value is read inside a braced list, which evaluates left to right, so the same input always
// declares the same page.
TDeclaredPage Page(fuzz::TInput& input) {
  TDeclaredPage page;
  // Up to five kinds are read, and nothing stops two of them from having the same number.
  for (uint8_t n = input.Byte() % 6; n > 0; --n)
    page.kinds.push_back({Number(input), static_cast<tTypPola>(input.Byte() % 7),
                          static_cast<long double>(input.Int32()) / 100, input.Byte(), input.Byte(),
                          input.Byte()});
  TDeclaredFieldRecord& fields = page.fieldRecords.emplace_back();
  fields.lineHeight = input.Int32();
  // The casts to 16 bits keep the low half of each integer, so negative values occur as well. The
  // fourth value is one of 0, 300, 600 or 900: byte 6 gives 600.
  for (uint8_t n = input.Byte() % 8; n > 0; --n)
    fields.entries.push_back(
        {Number(input), static_cast<int16_t>(input.Int32()), static_cast<int16_t>(input.Int32()),
         static_cast<int16_t>(input.Byte() % 4 * 300), input.Byte(), input.Byte(), input.Byte()});
  TDeclaredFrameRecord& frames = page.frameRecords.emplace_back();
  frames.width = input.Int32();
  frames.height = input.Int32();
  for (uint8_t n = input.Byte() % 6; n > 0; --n)
    frames.entries.push_back({Number(input), static_cast<uint8_t>(input.Byte() % 4), input.Byte(),
                              static_cast<int16_t>(input.Int32()), 0});
  return page;
}

modules::TFormul3SubFieldsArray Subfields(fuzz::TInput& input) {
  modules::TFormul3SubFieldsArray records;
  for (uint8_t n = input.Byte() % 4; n > 0; --n) {
    // The reference is good for this pass only, as the next emplace_back may move the records.
    modules::TFormul3SubFieldsRecord& record = records.emplace_back();
    record.nrPola = Number(input);
    record.UseSubfieldType = input.Flag();
    record.SubfieldType = input.Byte() % 7;
    record.TypParam = input.Byte() % 12;
    record.params = input.Byte() % 3;
    record.BitsCaptions = input.Text();
    record.caption = input.Text();
  }
  return records;
}

// Counts the fields without a main field. Sub-fields are left out, so the count can be compared
// across a sub-field rebuild.
size_t TopLevelCount(TFormul3Fields& doc) {
  const auto& fields = doc.PolaFormul().Fields();
  return static_cast<size_t>(std::count_if(fields.begin(), fields.end(), [](const auto& field) {
    return field->PoleGlowne() == nullptr;
  }));
}

// Works in two passes, because a sub-field may stand in the list before its main field. Fields are
// told apart by address, so two different fields with the same number pass and the same object
// listed twice fails.
void RequireWhole(TFormul3Fields& doc, const QString& declared) {
  std::set<TFormul3Field*> registered;
  for (const IntfPtr<TFormul3Field>& field : doc.PolaFormul().Fields())
    Require(registered.insert(field.get()).second, "a field is registered once", declared);
  for (TFormul3Field* field : registered)
    Require(field->PoleGlowne() == nullptr || registered.contains(field->PoleGlowne()),
            "a sub-field's main field is registered", declared);
}

// Every field of a data-link section links to it, and the sections are
// among the module's.
void RequireSections(TFormul3Fields& doc, const TFormDeclarations& declarations,
                     const QString& declared) {
  // Only an upper bound is required: fewer sections than declared is accepted.
  Require(static_cast<size_t>(doc.DataLinkSectionCount()) <= declarations.sections.size(),
          "sections come from the module's list", declared);
  for (int32_t i = 0; i < doc.DataLinkSectionCount(); ++i) {
    const IntfPtr<IPelvor_DataLinkSection> section = doc.GetDefaultDataLinkSection(i);
    for (int32_t k = 0; k < section->DataFieldCount(); ++k) {
      const IntfPtr<IPelvor_DataField> field =
          doc.DataFieldBySymbol(section->GetDataFieldSymbol(k));
      // The null test comes first, so a symbol that finds no field fails the requirement and is
      // not dereferenced.
      Require(field && field->DefaultDataLink()->GetSectionID() == section->GetSectionID(),
              "a section's field links to it", declared);
    }
  }
}

}  // namespace

// Reads the declarations, builds the list and checks it, then rebuilds sub-fields on the same
// document and checks it again. The help table is parsed separately, from whatever input is left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  // Latin-1 turns any byte into one character, so this text for failure messages can be made from
  // arbitrary input; it is cut to 200 characters.
  const QString declared =
      QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
          .left(200);
  TFormDeclarations declarations;
  // At least one page is declared, and at most three.
  for (uint8_t n = input.Byte() % 3 + 1; n > 0; --n)
    declarations.pages.push_back(Page(input));
  // The right side of an assignment is evaluated first, so the records are read before their
  // number. A repeated number replaces the earlier records, so fewer entries may remain than were
  // read.
  for (uint8_t n = input.Byte() % 4; n > 0; --n)
    declarations.subfields[Number(input)] = Subfields(input);
  for (uint8_t n = input.Byte() % 4; n > 0; --n) {
    const QString symbol = QString::number(Number(input));
    declarations.printedNumbers[symbol] = input.Text();
    declarations.descriptions[symbol] = input.Text();
  }
  // The last value runs from -1 to 2: byte 4 gives -1 and byte 7 gives 2.
  for (uint8_t n = input.Byte() % 4; n > 0; --n)
    declarations.links.push_back({QString::number(Number(input)), input.Text().split(u','),
                                  static_cast<qsizetype>(input.Byte() % 4) - 1});
  for (uint8_t n = input.Byte() % 3; n > 0; --n)
    declarations.sections.push_back({input.Text(), static_cast<uint32_t>(input.Int32())});
  // This must stay the last read, as it takes all the remaining input.
  const QString helpTable = input.RestText();

  IntfPtr<TFormul3Fields> doc(core::New<TFormul3Fields>());
  BuildFieldList(*doc, declarations);
  TidyCaptions(*doc);
  doc->BuildTabOrder();
  RequireWhole(*doc, declared);
  // Taken between the two builds, since the second one works on the same document.
  const size_t topLevel = TopLevelCount(*doc);
  // The same declarations are passed again, so a changed top-level count can only come from the
  // rebuild itself or the tab order after it.
  BuildFieldList(*doc, declarations, true);
  doc->BuildTabOrder();
  RequireWhole(*doc, declared);
  Require(TopLevelCount(*doc) == topLevel, "a rebuild keeps the fields of the drawing", declared);
  RequireSections(*doc, declarations, declared);

  const THelpTable help = ParseHelpTable(helpTable, u"/formularze"_s);
  for (const auto& [symbol, address] : help.fieldURLs)
    Require(address.startsWith(help.formURL) && !symbol.isEmpty(),
            "a field's help is an address in the form's help", helpTable);
  return 0;
}
