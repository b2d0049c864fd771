// Fifth-generation form-definition texts from form modules: any text loads
// a definition, none, or is refused as malformed XML; what loads answers
// every ID from its index with an element of that ID, every element gives
// its rectangles, every field's elements are drawn ones, and every message
// of the loader is a sentence.
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "core/xml/simple_xml.h"
#include "docview/model/form_definition.h"
#include "docview/model/gorv5_xml_loader.h"
#include "docview/model/shapes.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::docview;
using fuzz::Require;

namespace {

// Walks the tree depth first: each child is checked against its direct parent, then a child that
// is itself a composite gets the same walk. `definition` is handed down unchanged, since IDs at
// every level are looked up in the whole definition.
void CheckElements(TGorv5ElementGraficznyZlozony& composite, TGorv5DefinicjaFormularza& definition,
                   int depth) {
  // A page starts at depth 0, so a composite at depth 63 still passes and one at 64 ends the run.
  // This also stops the recursion if a composite ever contained itself.
  Require(depth < 64, "the drawing nests no deeper than its vocabulary allows");
  for (int32_t i = 0, count = composite.ElementyCount(); i < count; ++i) {
    TGorv5ElementFormularza* child = composite.GetElementy(i);
    Require(child != nullptr && child->ParentObject() == &composite,
            "a child of a composite is a form element that names it as parent");
    // An ID of 0 is not looked up. Other elements are compared by ID and not by address, so two
    // elements sharing an ID both pass, though a lookup returns only one.
    if (child->GetID() != 0)
      Require(definition.ElementByID(child->GetID()) != nullptr &&
                  definition.ElementByID(child->GetID())->GetID() == child->GetID(),
              "the index answers a child's ID with an element of that ID");
    if (auto* graphic = dynamic_cast<TGorv5ElementGraficzny*>(child)) {
      const TRect plain = graphic->GetRect();
      const TRect turned = graphic->GetRect(true);
      // Equal edges pass: Left 10 with Right 10 holds, Right 9 does not.
      Require(plain.Left <= plain.Right && plain.Top <= plain.Bottom &&
                  turned.Left <= turned.Right && turned.Top <= turned.Bottom,
              "rectangles are normalised");
    }
    if (auto* inner = dynamic_cast<TGorv5ElementGraficznyZlozony*>(child))
      CheckElements(*inner, definition, depth + 1);
  }
}

void CheckDefinition(TGorv5DefinicjaFormularza& definition) {
  if (TGorv5DefinicjaRysunkuFormularza* drawing = definition.GetDefinicjaRysunkuFormularza()) {
    for (TGorv5DefinicjaRysunkuStrony* page : PageDefinitions(*drawing))
      CheckElements(*page, definition, 0);
  }
  if (TGorv5DefinicjaPolDanych* fields = definition.GetDefinicjaPolDanych()) {
    for (int32_t i = 0, count = fields->ElementyCount(); i < count; ++i) {
      TGorv5DefinicjaPolaDanych* field = fields->GetField(i);
      // A null field below the count is passed over, not reported.
      if (field == nullptr)
        continue;
      for (int32_t e = 0, elements = field->ElementSkojarzonyCount(); e < elements; ++e)
        Require(field->GetElementSkojarzony(e) != nullptr, "a field's elements are drawn ones");
      // The result is dropped; the call is made so that a crash or an exception in it ends the
      // run.
      field->GetDataSection();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  IntfPtr<core::IKemoLIBSimpleXMLParser> parser(
      core::New<core::TKemoLIBSimpleXMLParser>(QString(), true, false));
  QStringList errors;
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  // Only EXMLParseError counts as a refusal. It ends this input at once, so messages gathered
  // before it are not checked.
  if (!fuzz::CompletesOr<core::EXMLParseError>(
          [&] { definition = LoadDefinicjaFormularza(parser, text, &errors); }))
    return 0;
  for (const QString& error : errors)
    Require(error.endsWith(u'.'), "a message of the loader is a sentence", error);
  // Loading may finish without a definition; the messages above are checked even then.
  if (definition != nullptr)
    CheckDefinition(*definition->Definition());
  return 0;
}
