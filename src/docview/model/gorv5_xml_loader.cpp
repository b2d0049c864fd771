#include "docview/model/gorv5_xml_loader.h"

#include <algorithm>
#include <utility>

#include "core/objects/cached_cast.h"
#include "docview/model/vocabulary.h"

namespace blankor::docview {

using core::IKemoLIBInterfacedObjectForStructureXML;
using TXMLObject = IntfPtr<IKemoLIBInterfacedObjectForStructureXML>;

namespace {

template <class T>
T* ObjectOf(const TXMLObject& object) {
  return object == nullptr ? nullptr : core::CachedCast<T>(object->MainObject());
}

}  // namespace

TGorv5XMLLoader::TGorv5XMLLoader(IntfPtr<core::IKemoLIBSimpleXMLParser> AXMLParser)
    : TKemoLibXMLLoader(std::move(AXMLParser)) {
  RegisterGorv5Vocabulary();
}

template <class T>
T* TGorv5XMLLoader::Shared(QList<IntfPtr<T>>& list, T* attribute) {
  for (const IntfPtr<T>& known : list) {
    if (known->SameAs(*attribute))
      return known.get();
  }
  list.append(attribute);
  return attribute;
}

bool TGorv5XMLLoader::TakeAttribute(TGorv5AtrybutGraficzny& attribute) {
  // The next graphic element takes a new set.
  FCurrentAttributes = nullptr;
  if (auto* layer = core::CachedCast<TGorv5Layer>(&attribute))
    FCurrentLayer = Shared(LayerList, layer);
  else if (auto* pen = core::CachedCast<TGorv5Pen>(&attribute))
    FCurrentPen = Shared(PenList, pen);
  else if (auto* brush = core::CachedCast<TGorv5Brush>(&attribute))
    FCurrentBrush = Shared(BrushList, brush);
  else if (auto* font = core::CachedCast<TGorv5Font>(&attribute))
    FCurrentFont = Shared(FontList, font);
  else
    return false;
  return true;
}

int32_t TGorv5XMLLoader::AttachChild(const TXMLObject& parent, const TXMLObject& child,
                                     const QString& xmlName) {
  TGorv5ElementFormularza* element = ObjectOf<TGorv5ElementFormularza>(child);
  // Its content is loaded, so its ID stays as it is now.
  const int32_t id = element != nullptr ? element->GetID() : 0;
  MaxID = std::max(MaxID, id);
  if (FDefinicjaFormularza == nullptr)
    FDefinicjaFormularza = ObjectOf<TGorv5DefinicjaFormularza>(parent);

  // Most children are values or drawn elements, which need no test of the
  // four attribute kinds.
  if (auto* attribute = core::CachedCast<TGorv5AtrybutGraficzny>(element);
      attribute != nullptr && TakeAttribute(*attribute))
    return 0;
  const int32_t result = TKemoLibXMLLoader::AttachChild(parent, child, xmlName);
  // A refused element is in no tree, so nothing may find it by its ID.
  if (element != nullptr && result >= 0)
    ElementList.append({element, id});
  if (auto* graphic = core::CachedCast<TGorv5ElementGraficzny>(element))
    graphic->TakeAttributes(CurrentAttributes());
  return result;
}

TGorv5AttributeSet* TGorv5XMLLoader::CurrentAttributes() {
  if (FCurrentAttributes == nullptr) {
    FCurrentAttributes = core::New<TGorv5AttributeSet>();
    FCurrentAttributes->layer = FCurrentLayer;
    FCurrentAttributes->pen = FCurrentPen;
    FCurrentAttributes->brush = FCurrentBrush;
    FCurrentAttributes->font = FCurrentFont;
  }
  return FCurrentAttributes.get();
}

void TGorv5XMLLoader::AfterLoad() {
  if (FDefinicjaFormularza == nullptr)
    return;
  TGorv5DefinicjaFormularza& definition = *FDefinicjaFormularza;
  definition.SetMaxID(MaxID);
  const QList<int32_t> repeatedIDs = definition.AddElements(std::move(ElementList));
  if (TGorv5DefinicjaRysunkuFormularza* drawing = definition.GetDefinicjaRysunkuFormularza())
    drawing->SetLayers(LayerList);
  if (TGorv5DefinicjaPolDanych* fields = definition.GetDefinicjaPolDanych()) {
    for (int32_t i = 0, count = fields->ElementyCount(); i < count; ++i) {
      TGorv5DefinicjaPolaDanych* field = fields->GetField(i);
      if (field == nullptr)
        continue;
      // Const, so that walking the list of a field that finds all it names
      // makes no block for it.
      const QList<int32_t> missing = field->LinkGraphicElements(definition);
      for (const int32_t id : missing)
        AddError(QStringLiteral("Pole \"%1\" wskazuje element graficzny o ID %2, którego nie ma.")
                     .arg(field->GetSymbol())
                     .arg(id));
      // In the same pass: what a field's rectangle is made of is its own
      // elements, which the linking of the fields after it does not change.
      field->MakeMissingFieldRectangle();
    }
  }
  ReportLoadedDefinition(repeatedIDs);
}

void TGorv5XMLLoader::ReportLoadedDefinition(const QList<int32_t>& repeatedIDs) {
  for (const int32_t id : repeatedIDs)
    AddError(QStringLiteral("Identyfikator %1 ma więcej niż jeden element; obowiązuje ostatni.")
                 .arg(id));
  if (TGorv5DefinicjaRysunkuFormularza* drawing =
          FDefinicjaFormularza->GetDefinicjaRysunkuFormularza()) {
    for (TGorv5DefinicjaRysunkuStrony* page : PageDefinitions(*drawing)) {
      if (page->IsRectEmpty())
        AddError(QStringLiteral("Strona o ID %1 nie ma rozmiaru.").arg(page->GetID()));
    }
  }
}

IntfPtr<IGorv5DefinicjaFormularza> LoadDefinicjaFormularza(
    const IntfPtr<core::IKemoLIBSimpleXMLParser>& parser, const QString& xml, QStringList* errors) {
  TGorv5XMLLoader loader(parser);
  loader.LoadFromXMLText(xml, RegisterGorv5Vocabulary());
  if (errors != nullptr) {
    for (qsizetype i = 0; i < loader.ErrorCount(); ++i)
      errors->append(loader.Errors(i));
  }
  return loader.DefinicjaFormularza();
}

}  // namespace blankor::docview
