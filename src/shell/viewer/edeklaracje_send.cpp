/*
 * Builds the text specification for sending a set of documents and hands the XML definitions they
 * need to the module. CountGroups comes first, then CollectForSending for each document, and last
 * MissingDefinitionsWarning and Specification, which read what has gathered. Collecting climbs
 * from an attachment to its parents where these carry the definition, then writes the document and
 * its direct children as lines. Names, written IDs and handed-over definitions add up in the
 * object, so each send needs a fresh one. The free functions find the reference number field and
 * choose its new value from lists of states and references.
 */
#include "shell/viewer/edeklaracje_send.h"

#include "calc/doc/pelvor_interfaces.h"
#include "calc/values/value_interfaces.h"
#include "core/text/name_templates.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/view/dokument.h"
#include "platform/string_list.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using calc::IPelvor_Doc;
using docview::TFMDokument;

namespace {

const QString kCRLF = u"\r\n"_s;

// The pointer carries no ownership: it is for use while the document's data lives.
IPelvor_Doc* EngineDoc(TFMDokument* Document) {
  return Document && Document->DaneDokumentu() ? Document->DaneDokumentu()->GetPelvor_Doc().get()
                                               : nullptr;
}

bool HasDigX(IPelvor_Doc& Doc) {
  return Doc.DigXExists() != 0;
}

bool HasParentWithDigX(IPelvor_Doc& Doc) {
  for (int32_t i = 0; i < Doc.ParentDocCount(); ++i)
    if (const IntfPtr<IPelvor_Doc> parent = Doc.GetParentDoc(i); parent && HasDigX(*parent))
      return true;
  return false;
}

// With several parents the first one decides at each level. The walk ends only at a document
// without parents, so the links must form no cycle.
IntfPtr<IPelvor_Doc> RootDocument(IPelvor_Doc& Doc) {
  IntfPtr<IPelvor_Doc> root(&Doc);
  while (root->ParentDocCount() > 0)
    root = root->GetParentDoc(0);
  return root;
}

// A value has to stay on one line, since the specification separates its lines with the same pair
// of characters.
QString WithoutLineBreaks(QString text) {
  return text.replace(kCRLF, u"\u0163"_s);
}

QStringList CommaItems(const QString& text) {
  // Splitting an empty text would give one empty item, and the emptiness test in
  // NewReferenceNumber would miss it.
  return text.isEmpty() ? QStringList() : text.split(u',');
}

}  // namespace

// A value of "1" shown as "one" in field A gives the items "1" and "VV=one" after "pA=". If the
// two differ only in case, the shown text goes alone. An empty result means no line, while an
// empty text field still gives "pA=".
QString SendFieldLine(calc::IPelvor_DataField& Field) {
  const IntfPtr<calc::IPelvor_Value> value = Field.GetFieldValue();
  const calc::TPelvor_ValueType type =
      value ? value->ValueType() : calc::TPelvor_ValueType::vt_Text;
  const QString symbol = Field.Symbol();
  if (type == calc::TPelvor_ValueType::vt_Bool || symbol.contains(u'~'))
    return {};
  const QString valueText = Field.GetValueAsText();
  const QString output = Field.GetOutputText();
  const bool same = valueText.compare(output, Qt::CaseInsensitive) == 0;
  platform::TStringList items;
  items.SetStrictDelimiter(true);
  if (!valueText.isEmpty())
    items.Add(WithoutLineBreaks(same ? output : valueText));
  else if (type == calc::TPelvor_ValueType::vt_Text && !output.isEmpty())
    items.Add(WithoutLineBreaks(output));
  if (!same)
    items.Add(u"VV="_s + WithoutLineBreaks(output));
  return u'p' + symbol + u'=' + items.DelimitedText();
}

// The search does not stop at a match, so the last matching field wins; null when there is none.
IntfPtr<calc::IPelvor_DataField> FindNrRefField(IPelvor_Doc& Doc) {
  IntfPtr<calc::IPelvor_DataField> found;
  for (int32_t i = 0; i < Doc.DataFieldCount(); ++i) {
    const IntfPtr<calc::IPelvor_DataField> field = Doc.GetDataFields(i);
    const IntfPtr<calc::IPelvor_DataLink> link = field ? field->DefaultDataLink() : nullptr;
    if (!link || link->GetSectionName().compare(u"EDEKLARACJE"_s, Qt::CaseInsensitive) != 0)
      continue;
    for (int32_t k = 0; k < link->LinkSymbolCount(); ++k)
      if (QString::fromLatin1(link->GetLinkSymbols(k)).compare(u"NRREF"_s, Qt::CaseInsensitive) ==
          0)
        found = field;
  }
  return found;
}

// States "100,200" with references "a,b" give "b": the lists must be equally long and the last
// state 200. Without SendResult, the current value must also be filled in. On false, Reference is
// left untouched.
bool NewReferenceNumber(const QString& States, const QString& IdRefs, bool SendResult,
                        const QString& CurrentValue, QString& Reference) {
  const QStringList states = CommaItems(States);
  const QStringList idRefs = CommaItems(IdRefs);
  if (states.isEmpty() || states.size() != idRefs.size() || states.last() != u"200"_s)
    return false;
  if (!SendResult && (CurrentValue.isEmpty() || idRefs.last() == u"200"_s))
    return false;
  Reference = idRefs.last();
  return true;
}

TEDeklaracjeSend::TEDeklaracjeSend(TDocumentsForm& Form, IEFormXJQLibMain& Module)
    : FForm(Form), FModule(Module) {}

QString TEDeklaracjeSend::GroupKey(IPelvor_Doc& Doc) const {
  return Doc.DigXName() + u'_' + Doc.GetDigXPackID();
}

// Counts only documents without parents that have a pack ID. It must run once, before collecting,
// which compares these counts with 2.
void TEDeklaracjeSend::CountGroups(const std::vector<TFMDokument*>& Documents) {
  for (TFMDokument* document : Documents)
    if (IPelvor_Doc* doc = EngineDoc(document);
        doc && doc->ParentDocCount() == 0 && !doc->GetDigXPackID().isEmpty())
      ++FGroups[GroupKey(*doc)];
}

bool TEDeklaracjeSend::IsCollected(const QString& ID) const {
  return std::any_of(FCollected.begin(), FCollected.end(),
                     [&](const TEntry& entry) { return entry.ID == ID; });
}

void TEDeklaracjeSend::AddMissing(TFMDokument& Document) {
  IPelvor_Doc* doc = EngineDoc(&Document);
  FMissing.emplace(Document.DaneDokumentu()->UserCaptionReal() + u" ("_s + doc->DigXName() + u')',
                   doc);
}

bool TEDeklaracjeSend::HandOver(const QString& Name, const QString& Definition) {
  FModule.AddDigX(reinterpret_cast<const char16_t*>(Name.utf16()),
                  reinterpret_cast<const char16_t*>(Definition.utf16()));
  // The name is marked even when the definition is empty, so the module is not given it a second
  // time.
  FHandedOver.insert(Name);
  return !Definition.isEmpty();
}

bool TEDeklaracjeSend::CollectForSending(TFMDokument* Document) {
  IPelvor_Doc* doc = EngineDoc(Document);
  if (!doc || IsCollected(Document->DaneDokumentu()->GetID()))
    return true;
  // An attachment goes through its parents if it has no definition or one of them has. With its
  // own definition and none among the parents, it is sent by itself.
  if (doc->ParentDocCount() > 0 && (!HasDigX(*doc) || HasParentWithDigX(*doc))) {
    for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
      CollectForSending(FForm.FindFMDok(doc->GetParentDoc(i).get()));
    return true;
  }
  // This document now goes in its own right, so its parents are no longer reported as lacking a
  // definition.
  for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
    std::erase_if(FMissing, [parent = doc->GetParentDoc(i).get()](const auto& item) {
      return item.second == parent;
    });
  if (!HasDigX(*doc)) {
    AddMissing(*Document);
    return false;
  }
  bool packed = false;
  if (!doc->GetDigXPackID().isEmpty()) {
    const QString zName = doc->DigXName() + u'Z';
    if (FHandedOver.contains(zName)) {
      // Two main documents named X in pack 7 share the key "X_7" and count 2, so "XZ" is looked
      // up. If it is empty nothing is marked, and the plain form is used.
      packed = true;
    } else if (FGroups[GroupKey(*doc)] >= 2) {
      if (const QString definition = doc->GetDigX(zName); !definition.isEmpty())
        packed = HandOver(zName, definition);
    }
  }
  if (const QString name = doc->DigXName(); !FHandedOver.contains(name))
    if (!HandOver(name, doc->GetDigX(name)))
      AddMissing(*Document);
  WriteSendSpecSections(Document, packed);
  // Must precede the children's loop: ShouldWrite accepts a child of a parent with a definition
  // only once that parent is collected.
  FCollected.push_back(
      {Document->DaneDokumentu()->GetID(),
       Document->DefFormularza() ? Document->DefFormularza()->GetSymbol() : QString(), Document});
  for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
    WriteSendSpecSections(FForm.FindFMDok(doc->GetChildDoc(i).get()), false);
  return true;
}

bool TEDeklaracjeSend::ShouldWrite(IPelvor_Doc& Doc) const {
  if (Doc.ParentDocCount() == 0)
    return true;
  for (int32_t i = 0; i < Doc.ParentDocCount(); ++i) {
    const IntfPtr<IPelvor_Doc> parent = Doc.GetParentDoc(i);
    if (parent && (IsCollected(parent->GetID()) || !HasDigX(*parent)))
      return true;
  }
  return false;
}

QString TEDeklaracjeSend::SendName(TFMDokument& Document) {
  IPelvor_Doc& doc = *EngineDoc(&Document);
  QString name = Document.DaneDokumentu()->GetUserCaption();
  if (doc.ParentDocCount() > 0) {
    const IntfPtr<IPelvor_Doc> root = RootDocument(doc);
    for (int32_t i = 0; i < root->ChildDocSpecCount(); ++i)
      if (const IntfPtr<calc::IChildDocSpec> spec = root->GetChildDocSpec(i);
          spec && core::MatchesNameTemplate(doc.GetAlias(), spec->GetAliasMatrix())) {
        name = spec->GetCaption();
        break;
      }
  }
  // Repeated names become "A", "A (2)", "A (3)". Each call counts as a use, so ask once per
  // document.
  const int32_t uses = ++FSendNames[name];
  return uses > 1 ? name + u" (%1)"_s.arg(uses) : name;
}

void TEDeklaracjeSend::WriteFields(IPelvor_Doc& Doc) {
  const bool systemValues = Doc.GetSysValues();
  Doc.SetSysValues(true);
  for (int32_t i = 0; i < Doc.DataFieldCount(); ++i)
    if (const IntfPtr<calc::IPelvor_DataField> field = Doc.GetDataFields(i))
      if (QString line = SendFieldLine(*field); !line.isEmpty())
        FLines << line;
  Doc.SetSysValues(systemValues);
}

void TEDeklaracjeSend::WriteSendSpecSections(TFMDokument* Document, bool PackedVariant) {
  IPelvor_Doc* doc = EngineDoc(Document);
  // Refused documents leave before their ID is recorded, so they can still be written once a
  // parent is collected.
  if (!doc || !ShouldWrite(*doc))
    return;
  docview::IGorv5DaneDokumentu& data = *Document->DaneDokumentu();
  const QString id = data.GetID();
  // A document with two parents of the send goes once.
  if (!FWrittenIDs.insert(id).second)
    return;
  const QString digXName = doc->DigXName();
  FLines << u"[Form_"_s + id + u']'
         << u"symbol="_s +
                (Document->DefFormularza() ? Document->DefFormularza()->GetSymbol() : QString())
         << u"ID="_s + id << u"Alias="_s + doc->GetAlias();
  if (PackedVariant) {
    FLines << u"PackID="_s + digXName + u'_' + doc->GetDigXPackID();
    if (!digXName.isEmpty())
      FLines << u"DigXNameZ="_s + digXName + u'Z';
  } else {
    FLines << u"DigXName="_s + digXName;
  }
  FLines << u"name="_s + SendName(*Document) << u"Type=01"_s;
  for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
    if (const IntfPtr<IPelvor_Doc> parent = doc->GetParentDoc(i); parent && HasDigX(*parent))
      FLines << u"MDID="_s + parent->GetID();
  WriteFields(*doc);
  FLines << u'[' + id + u']' << data.GetDataEx(u"EDeklaracje"_s);
  ++FWritten;
  if (doc->ParentDocCount() == 0)
    ++FMainWritten;
}

QString TEDeklaracjeSend::MissingDefinitionsWarning() const {
  if (FMissing.empty())
    return {};
  QString text = FMissing.size() == 1 ? u"Formularz "_s : u"Formularze: "_s;
  text += kCRLF + kCRLF;
  for (const auto& [line, doc] : FMissing)
    text += line + kCRLF;
  return text + kCRLF + u" nie ma właściwego pliku schematu XML."_s;
}

QString TEDeklaracjeSend::Specification() const {
  QStringList lines = FLines;
  // Count is the number of documents, though each writes two sections. The lines are copied first,
  // so calling this again gives no second ending.
  lines << u"[Formularze]"_s << u"Count=%1"_s.arg(FWritten);
  return lines.join(kCRLF) + kCRLF;
}

}  // namespace blankor::shell
