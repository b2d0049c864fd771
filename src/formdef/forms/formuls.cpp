/*
 * Loading checks the XML text, asks the class register for an object for each child of ROOT, and
 * takes it in as a definition or a document. Definitions sit in a map keyed by symbol and version,
 * documents in a list by ID, and both are held by counted references. A document looks for its
 * definition first in the map and then at the host's event. Field values are tied to field
 * definitions in a last pass, after which listed definitions fetch their field texts through
 * GetTextForField.
 */
#include "formdef/forms/formuls.h"

#include <algorithm>

#include "formdef/engine/form_definition_model.h"
#include "formdef/fields/field_definition.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2Documents";

// Letter case folds away, so symbol "VAT" in version "2a" and symbol "vat" in version "2A" share
// the key "vat_2a".
QString DefinitionKey(const QString& ASymbol, const QString& AVersion) {
  return (ASymbol + u'_' + AVersion).toCaseFolded();
}

}  // namespace

// --- TGorv2FormulDefinitionList ---

TGorv2FormulDefinitionList::~TGorv2FormulDefinitionList() {
  TGorv2FormulDefinitionList::Clear();
}

// The answer is the rank in key order, not the order of adding: with "b_1" listed at 0, adding
// "a_1" returns 0 and moves the other to 1.
qsizetype TGorv2FormulDefinitionList::Add(TGorv2FormulDefinition* AFormulDefinition) {
  platform::Assert(AFormulDefinition != nullptr, kUnit);
  // The reference is taken whether or not the definition is listed: every
  // entry of the reference list is given back once.
  AddRef(AFormulDefinition);
  const auto [position, added] = FList.try_emplace(
      DefinitionKey(AFormulDefinition->Symbol(), AFormulDefinition->Version()), AFormulDefinition);
  return added ? static_cast<qsizetype>(std::distance(FList.begin(), position)) : -1;
}

void TGorv2FormulDefinitionList::AddRef(TGorv2FormulDefinition* AFormulDefinition) {
  BasicAddRef(AFormulDefinition);
  FRefList.push_back(AFormulDefinition);
}

// An item without an entry in FRefList is ignored. From the entries A, B, A one call for A leaves
// A, B with A still listed; the next call takes its last entry and unlists it, even if someone
// outside the list keeps it alive.
void TGorv2FormulDefinitionList::ReleaseRef(TGorv2FormulDefinition* Item) {
  const auto entry = std::find(FRefList.rbegin(), FRefList.rend(), Item);
  if (entry == FRefList.rend())
    return;
  // The base of a reverse iterator points one place behind its element, so it is moved on by one
  // first to erase the entry that was found.
  FRefList.erase(std::next(entry).base());
  const bool alive = BasicRelease(Item, true) != nullptr;
  if (alive && std::find(FRefList.begin(), FRefList.end(), Item) != FRefList.end())
    return;
  // Only the pointer is compared: the definition may be gone.
  std::erase_if(FList, [Item](const auto& listed) { return listed.second == Item; });
}

void TGorv2FormulDefinitionList::Clear() {
  // ReleaseRef searches from the back, so each turn drops exactly the last entry and the loop
  // ends.
  while (!FRefList.empty())
    ReleaseRef(FRefList.back());
  FList.clear();
}

TGorv2FormulDefinition* TGorv2FormulDefinitionList::GetFormulDefinition(
    const QString& ASymbol, const QString& AVersion) const {
  // With a version the lookup goes through the folded key; without one the symbols are compared
  // letter for letter, and key order decides which version comes first: "f_10" stands before
  // "f_2".
  if (!AVersion.isEmpty()) {
    const auto found = FList.find(DefinitionKey(ASymbol, AVersion));
    return found == FList.end() ? nullptr : found->second;
  }
  for (const auto& [key, definition] : FList) {
    if (definition->Symbol() == ASymbol)
      return definition;
  }
  return nullptr;
}

TGorv2FormulDefinition* TGorv2FormulDefinitionList::Items(qsizetype Index) const {
  if (Index < 0 || Index >= Count())
    return nullptr;
  // A map has no direct access by position, so this steps from the start; an index holds only
  // until a definition is added or leaves.
  return std::next(FList.begin(), Index)->second;
}

TGorv2FormulDefinition* TGorv2FormulDefinitionList::ItemByID(int32_t AID) const {
  for (const auto& [key, definition] : FList) {
    if (definition->ID() == AID)
      return definition;
  }
  return nullptr;
}

// --- TGorv2Formuls ---

TGorv2Formuls::TGorv2Formuls(TGorv2BasicComponent* AOwner)
    : TGorv2BasicManager(AOwner),
      FFormulDefinitionList(std::make_unique<TGorv2FormulDefinitionList>()) {}

TGorv2Formuls::~TGorv2Formuls() {
  TGorv2Formuls::Clear();
}

void TGorv2Formuls::Clear() {
  FFormulDefinitionList->Clear();
  // The member is emptied before the first release, so that code run by a release finds no
  // document here that is being given up.
  const auto documents = std::move(FFormulDataList);
  FFormulDataList.clear();
  for (auto it = documents.rbegin(); it != documents.rend(); ++it)
    BasicRelease(it->second, true);
}

// An exception while reading also skips LinkFieldData; documents taken in before it get their
// fields tied by the next load that runs through, since that pass covers the whole list.
bool TGorv2Formuls::LoadFromStrings(const platform::TStringList& AStrings) {
  try {
    TGorv2XMLParser parser;
    parser.CheckXML(AStrings);
    const TGorv2XMLNode root = parser.FindNode(QStringLiteral("ROOT"));
    if (!root)
      throw platform::Exception(QStringLiteral("Brak ROOT"));
    for (const TGorv2XMLNode& child : root.ChildElements())
      LoadChild(parser, child);
    // Linking waits for the last child and looks definitions up afresh, so a definition that
    // follows its document in the text still supplies the fields.
    LinkFieldData();
    return true;
  } catch (const platform::Exception& e) {
    AddErr(QStringLiteral("XML Parser: Błąd w pliku XML: \r\n\r\n") + e.Message());
    return false;
  }
}

void TGorv2Formuls::LoadChild(TGorv2XMLParser& XMLParser, TGorv2XMLNode ANode) {
  const QString name = ANode.NodeName().toUpper();
  // The object stays owned throughout: after a cast succeeds, the general pointer lets go and a
  // typed one takes over. A node that gives neither class only adds an error, and the next child
  // is read.
  std::unique_ptr<TGorv2Basic> object(DocumentsRegister().CreateByKeyName(name));
  if (auto* definition = dynamic_cast<TGorv2FormulDefinition*>(object.get())) {
    object.release();
    LoadDefinition(XMLParser, ANode, std::unique_ptr<TGorv2FormulDefinition>(definition));
  } else if (auto* document = dynamic_cast<TGorv2FormulData*>(object.get())) {
    object.release();
    LoadDocument(XMLParser, ANode, std::unique_ptr<TGorv2FormulData>(document));
  } else {
    AddErr(QStringLiteral("Nie zidentyfikowana wartość o NodeName=%1 w zbiorze XML").arg(name));
  }
}

void TGorv2Formuls::LoadDefinition(TGorv2XMLParser& XMLParser, TGorv2XMLNode ANode,
                                   std::unique_ptr<TGorv2FormulDefinition> ADefinition) {
  const QString symbol = ANode.Attribute(QStringLiteral("SYMBOL"));
  if (symbol.isEmpty())
    return;
  const QString version = ANode.Attribute(QStringLiteral("VERSION"));
  // An empty version matches any listed version of the symbol, so an element without VERSION is
  // then not loaded but counts as another reference to that definition.
  TGorv2FormulDefinition* used = FFormulDefinitionList->GetFormulDefinition(symbol, version);
  if (used == nullptr) {
    // Loading comes first because Add builds the key from the symbol and version it fills in.
    ADefinition->LoadFromNode(XMLParser, ANode);
    used = ADefinition.release();
    FFormulDefinitionList->Add(used);
    ConnectFieldTexts(*used);
  }
  // A new definition ends with two references, one from Add and one from here. A document makes it
  // three, so removing that document leaves two and the definition stays listed.
  FFormulDefinitionList->AddRef(used);
}

void TGorv2Formuls::LoadDocument(TGorv2XMLParser& XMLParser, TGorv2XMLNode ANode,
                                 std::unique_ptr<TGorv2FormulData> ADocument) {
  ADocument->LoadFromNode(XMLParser, ANode);
  const QString id = ADocument->DataID();
  // A document with a known ID, letter case ignored, replaces the earlier one and moves to the
  // end: with "a" and "b" loaded, a new "A" gives "b", "A".
  if (const qsizetype known = IndexOfFormulData(id); known >= 0) {
    TGorv2FormulData* replaced = FFormulDataList[static_cast<std::size_t>(known)].second;
    FFormulDataList.erase(FFormulDataList.begin() + known);
    BasicRelease(replaced, true);
  }
  TGorv2FormulData* document = ADocument.release();
  BasicAddRef(document);
  FFormulDataList.emplace_back(id, document);
  document->SetFormulDefinition(DefinitionForDocument(*document));
}

TGorv2FormulDefinition* TGorv2Formuls::DefinitionForDocument(TGorv2FormulData& ADocument) {
  const QString& symbol = ADocument.FormulDefSymbol();
  const QString& version = ADocument.FormulDefVersion();
  TGorv2FormulDefinition* definition = FFormulDefinitionList->GetFormulDefinition(symbol, version);
  if (definition != nullptr) {
    FFormulDefinitionList->AddRef(definition);
    return definition;
  }
  // Calling an empty std::function would throw, so the host is asked only when a handler is set.
  if (OnGetFormulDefinition) {
    OnGetFormulDefinition(this, symbol, version, definition);
    if (definition != nullptr) {
      // Add itself takes the reference that stands for this document, so no AddRef follows as it
      // does for a definition found in the list.
      FFormulDefinitionList->Add(definition);
      ConnectFieldTexts(*definition);
      return definition;
    }
  }
  ADocument.AddErr(
      QStringLiteral("Nie znaleziono definicji formularza %1 ver.%2").arg(symbol, version));
  return nullptr;
}

// Whether it came in the text or from the host, a listed definition shows
// the values of this manager's documents.
void TGorv2Formuls::ConnectFieldTexts(TGorv2FormulDefinition& ADefinition) {
  // The handler holds a plain pointer to this manager, so it must not be called once the manager
  // is gone.
  ADefinition.SetOnGetTextForField([this](TGorv2BasicComponent* Sender, const QString& DataSymbol,
                                          int32_t ASubFieldID, const QString& AFormulDataID,
                                          bool& exist, QString& Text, TRParamForFieldData& Param) {
    GetTextForField(Sender, DataSymbol, ASubFieldID, AFormulDataID, exist, Text, Param);
  });
}

// The pass can be repeated: a value that has the symbol of a field is only tied to that field
// again, and a value is created just where the document has none.
void TGorv2Formuls::LinkFieldData() {
  for (const auto& [id, document] : FFormulDataList) {
    TGorv2FormulDefinition* definition = FFormulDefinitionList->GetFormulDefinition(
        document->FormulDefSymbol(), document->FormulDefVersion());
    TGorv2FormulDesign* design = definition != nullptr ? definition->FormulDesign() : nullptr;
    TGorv2DataFieldsDefinitions* fields =
        design != nullptr ? design->DataFieldsDefinitions() : nullptr;
    if (fields == nullptr)
      continue;
    for (qsizetype i = 0; i < fields->Count(); ++i) {
      TGorv2FieldDefinition* field = fields->FieldDefinition(i);
      if (TGorv2CustomFieldData* value = document->FieldDataList().ItemBySymbol(field->Symbol())) {
        value->SetFieldDef(field);
      } else if (TGorv2CustomFieldData* created = field->CreateDataField(document)) {
        document->FieldDataList().Add(created);
      }
    }
  }
}

void TGorv2Formuls::SaveToStrings(platform::TStringList& AStrings, bool AFormulsDefinitions,
                                  bool) const {
  platform::TStringList parts;
  if (AFormulsDefinitions) {
    for (qsizetype i = 0; i < FormulDefinitionCount(); ++i)
      FormulDefinition(i)->SaveToStrings(parts, true, true);
  }
  // The text is built and checked apart from AStrings, which therefore stays unchanged when
  // CheckXML raises. Without AFormulsDefinitions the root is written empty.
  const QString text = QStringLiteral("<root>\r\n") + parts.Text() + QStringLiteral("\r\n</root>");
  platform::TStringList check;
  check.Add(text);
  TGorv2XMLParser().CheckXML(check);
  AStrings.Add(text);
}

qsizetype TGorv2Formuls::IndexOfFormulData(const QString& AID) const {
  const auto found = std::find_if(
      FFormulDataList.begin(), FFormulDataList.end(),
      [&AID](const auto& entry) { return entry.first.compare(AID, Qt::CaseInsensitive) == 0; });
  return found == FFormulDataList.end() ? -1 : found - FFormulDataList.begin();
}

TGorv2FormulData* TGorv2Formuls::FormulData(qsizetype Index) const {
  if (Index < 0 || Index >= FormulDataCount())
    return nullptr;
  return FFormulDataList[static_cast<std::size_t>(Index)].second;
}

TGorv2FormulData* TGorv2Formuls::FormulDataByID(const QString& AID) const {
  // An unknown ID gives index -1, which FormulData answers with none.
  return FormulData(IndexOfFormulData(AID));
}

bool TGorv2Formuls::FormulDataRemove(const QString& AFormulDataID) {
  const qsizetype index = IndexOfFormulData(AFormulDataID);
  if (index < 0)
    return false;
  TGorv2FormulData* document = FFormulDataList[static_cast<std::size_t>(index)].second;
  FFormulDataList.erase(FFormulDataList.begin() + index);
  // The document is released last, because its symbol and version are needed here to find the
  // definition whose reference goes back.
  if (TGorv2FormulDefinition* definition = FFormulDefinitionList->GetFormulDefinition(
          document->FormulDefSymbol(), document->FormulDefVersion()))
    FFormulDefinitionList->ReleaseRef(definition);
  BasicRelease(document, true);
  return true;
}

void TGorv2Formuls::GetTextForField(TGorv2BasicComponent*, const QString& DataSymbol,
                                    int32_t ASubFieldID, const QString& AFormulDataID, bool& exist,
                                    QString& Text, TRParamForFieldData& Param) const {
  // The outputs are reset first, so that an unknown document or field leaves exist false and
  // nothing stale.
  Text.clear();
  Param = {};
  exist = false;
  const TGorv2FormulData* document = FormulDataByID(AFormulDataID);
  const TGorv2CustomFieldData* value =
      document != nullptr ? document->FieldDataList().ItemBySymbol(DataSymbol) : nullptr;
  if (value == nullptr)
    return;
  Text = value->GetValueVisible(ASubFieldID);
  Param = value->ParamForFieldData();
  exist = true;
}

}  // namespace blankor::formdef
