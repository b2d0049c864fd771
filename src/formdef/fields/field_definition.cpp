/*
 * Reads field definitions from XML, keeps them in a section list, writes the section back and
 * answers which field shows its value in a given graphic element. The section's loader builds each
 * child object and hands it to the list. Lookups by element go through a map of plain pointers to
 * the listed fields, filled at the first lookup, so fields should be loaded and bound to their
 * elements before it. The base field answers as one without sub-fields.
 */
#include "formdef/fields/field_definition.h"

#include <algorithm>
#include <memory>

#include "formdef/engine/form_definition_model.h"
#include "formdef/engine/load_errors.h"
#include "formdef/engine/param_writer.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2GraphicClasses";
// Deeper chains of sub-fields are taken to loop back.
constexpr int kMaxSubFieldDepth = 16;

// Null passes through as null, so an ID that is not found stays distinct from an entry of the
// wrong type, which throws.
TGorv2FieldDefinition* AsField(TGorv2IDBasic* item) {
  if (item == nullptr)
    return nullptr;
  auto* field = dynamic_cast<TGorv2FieldDefinition*>(item);
  if (field == nullptr)
    throw platform::EConvertError(
        QStringLiteral("Element listy pól nie jest definicją pola (%1).").arg(item->ClassName()));
  return field;
}

QString ShortestKeyName(const TGorv2Basic& object) {
  return GraphicsRegister().KeyNameByClass(object.ClassName());
}

}  // namespace

// --- TGorv2FieldDefinition ---

bool TGorv2FieldDefinition::LoadFromNode(TGorv2XMLParser& XMLParser, TGorv2XMLNode ActualNode) {
  TGorv2IDBasic::LoadFromNode(XMLParser, ActualNode);
  const QString symbol = QStringLiteral("SYMBOL");
  // SYMBOL wins whenever it is present, even when empty: an empty SYMBOL beside S with A1 gives an
  // empty symbol.
  FSymbol = ActualNode.HasAttribute(symbol) ? ActualNode.Attribute(symbol)
                                            : ActualNode.Attribute(QStringLiteral("S"));
  for (const TGorv2XMLNode& child : ActualNode.ChildElements())
    LoadParamsFromNode(child, GraphicsRegister());
  ReportUnknownParams(*this, ActualNode, GraphicsRegister());
  return true;
}

int32_t TGorv2FieldDefinition::GetGraphicElementID(int32_t Index) const {
  if (Index < 0 || Index >= GraphicElementCount())
    return 0;
  return FGraphicElementsID[static_cast<std::size_t>(Index)].ID;
}

TGorv2FieldDefinition* TGorv2FieldDefinition::MainField() const {
  return nullptr;
}

TGorv2FieldDefinition* TGorv2FieldDefinition::GetSubField(int32_t) const {
  return nullptr;
}

int32_t TGorv2FieldDefinition::GetSubFieldID(int32_t) const {
  return 0;
}

int32_t TGorv2FieldDefinition::AddGraphicElementID(int32_t AID, bool ATemporary) {
  // Duplicates are kept, and the answer is the new last position: with two entries already there
  // it is 2.
  FGraphicElementsID.push_back({AID, ATemporary});
  return GraphicElementCount() - 1;
}

TGorv2CustomFieldData* TGorv2FieldDefinition::CreateDataField(TGorv2CustomFormulData*) {
  return nullptr;
}

int32_t TGorv2FieldDefinition::GraphicElementCount() const {
  return static_cast<int32_t>(FGraphicElementsID.size());
}

int32_t TGorv2FieldDefinition::IndexOfSubField(int32_t) const {
  return -1;
}

int32_t TGorv2FieldDefinition::MainFieldID() const {
  return 0;
}

// A count of 0 keeps loops over sub-fields, such as the one in IndexField, away from the null and
// 0 the base answers for them.
int32_t TGorv2FieldDefinition::SubFieldCount() const {
  return 0;
}

TGorv2FieldDefinition* TGorv2FieldDefinition::GetDataFieldByID(int32_t AID) const {
  TGorv2DataFieldsDefinitions* section = DataFieldsDefinitions();
  return section != nullptr ? section->FieldList().ItemByID(AID) : nullptr;
}

TGorv2DataFieldsDefinitions* TGorv2FieldDefinition::DataFieldsDefinitions() const {
  platform::Assert(FormulDesign() != nullptr, kUnit);
  return FormulDesign()->DataFieldsDefinitions();
}

bool TGorv2FieldDefinition::GraphicElementIDRemove(int32_t AID) {
  // Later entries move up, so positions handed out by AddGraphicElementID do not survive a
  // removal: taking 5 out of 5, 7, 5 leaves 7 at position 0.
  const auto removed = std::erase_if(
      FGraphicElementsID, [AID](const TRGraphicElementsID& entry) { return entry.ID == AID; });
  return removed > 0;
}

int32_t TGorv2FieldDefinition::ValueIDByName(const QString& AName) const {
  return GraphicsRegister().ValueIDByName(ClassName(), AName);
}

QString TGorv2FieldDefinition::ValueNameByID(int32_t AID) const {
  return GraphicsRegister().ValueNameByID(ClassName(), AID);
}

// --- TGorv2DataFieldList ---

TGorv2FieldDefinition* TGorv2DataFieldList::Items(qsizetype Index) const {
  return AsField(TGorv2IDBasicList::Items(Index));
}

TGorv2FieldDefinition* TGorv2DataFieldList::ItemByID(int32_t AID) const {
  return AsField(TGorv2IDBasicList::ItemByID(AID));
}

// --- TGorv2DataFieldsDefinitions ---

void TGorv2DataFieldsDefinitions::Clear() {
  FFieldList.Clear();
  // The map holds plain pointers to the fields, so it has to be emptied together with the list.
  FFieldListForElements.clear();
}

bool TGorv2DataFieldsDefinitions::LoadFromNode(TGorv2XMLParser& XMLParser,
                                               TGorv2XMLNode ActualNode) {
  for (const TGorv2XMLNode& child : ActualNode.ChildElements()) {
    bool loaded = false;
    std::unique_ptr<TGorv2Basic> object =
        LoadChildObject(*this, FormulDesign(), XMLParser, child, loaded);
    // An object reported as not loaded is dropped here, and the remaining children are still read.
    if (!loaded)
      continue;
    if (auto* field = dynamic_cast<TGorv2FieldDefinition*>(object.get())) {
      // The list takes the field before the unique_ptr lets go of it, so the field is never
      // without an owner.
      FFieldList.Add(field);
      object.release();
    } else {
      AddErr(QStringLiteral("Niewłaściwe miejsce elementu %1.").arg(child.NodeName()));
    }
  }
  return true;
}

void TGorv2DataFieldsDefinitions::WriteTo(QXmlStreamWriter& AWriter) const {
  AWriter.writeStartElement(ShortestKeyName(*this));
  for (qsizetype i = 0; i < Count(); ++i) {
    const TGorv2FieldDefinition& field = *FieldDefinition(i);
    AWriter.writeStartElement(ShortestKeyName(field));
    if (field.ID() != 0)
      AWriter.writeAttribute(QStringLiteral("ID"), QString::number(field.ID()));
    WriteParams(AWriter, field);
    AWriter.writeEndElement();
  }
  AWriter.writeEndElement();
}

void TGorv2DataFieldsDefinitions::SaveToStrings(platform::TStringList& AStrings, bool, bool) const {
  QString text;
  QXmlStreamWriter writer(&text);
  writer.setAutoFormatting(true);
  WriteTo(writer);
  AStrings.Add(text);
}

void TGorv2DataFieldsDefinitions::Paint(const TPaintParams& APaintParams) {
  for (qsizetype i = 0; i < Count(); ++i)
    FieldDefinition(i)->UpdateTextAndParam(APaintParams);
}

TGorv2FieldDefinition* TGorv2DataFieldsDefinitions::GetFieldByElementID(int32_t AElementID) {
  // An empty map counts as not built, so a section whose fields name no element is walked again at
  // each lookup.
  if (FFieldListForElements.empty()) {
    for (qsizetype i = 0; i < Count(); ++i)
      IndexField(FieldDefinition(i), 0);
  }
  const auto found = FFieldListForElements.find(AElementID);
  return found == FFieldListForElements.end() ? nullptr : found->second;
}

void TGorv2DataFieldsDefinitions::IndexField(TGorv2FieldDefinition* field, int depth) {
  // A field that lists itself is visited at depths 0 to 16 and then left.
  if (depth > kMaxSubFieldDepth)
    return;
  // An existing key is left alone, so the first field reached keeps the element: if fields A and B
  // both name element 12 and A comes first, 12 leads to A. Repeated visits in a loop therefore
  // change nothing.
  for (int32_t i = 0; i < field->GraphicElementCount(); ++i)
    FFieldListForElements.emplace(field->GetGraphicElementID(i), field);
  for (int32_t i = 0; i < field->SubFieldCount(); ++i) {
    // An ID that is missing from the list gives null and is passed over.
    TGorv2FieldDefinition* subField = FFieldList.ItemByID(field->GetSubFieldID(i));
    if (subField != nullptr)
      IndexField(subField, depth + 1);
  }
}

TGorv2BasicGraph* TGorv2DataFieldsDefinitions::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return new TGorv2DataFieldsDefinitions(ADesigner);
}

void RegisterFieldDefinitionClasses(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2DataFieldsDefinitions>();
}

}  // namespace blankor::formdef
