/*
 * Builds a form definition from the elements and attributes handed to it and keeps its elements
 * findable by ID. Texts and numbers become settings, while child objects are sorted by type: a
 * drawing becomes a child, and the field and section lists become references of the definition
 * even when they arrive through the drawing. Page numbers need both the drawing and the list of
 * numbers, so they are applied when either arrives. Beside the tree stand a flat list that owns
 * references, an index of bare pointers by ID, and a set that answers whether an element is
 * already listed; registering and removing must keep these in step.
 */
#include "docview/model/form_definition.h"

#include <optional>
#include <utility>

#include "docview/model/definition_registry.h"
#include "docview/model/element_values.h"

namespace blankor::docview {

using core::IKemoLIBInteger;
using core::IKemoLIBString;

namespace {

// A decimal integer, 0 when the text is none.
int32_t DecimalOrZero(const QString& text) {
  // Text that is not wholly a number fails, as does one too large for an int: "12" gives 12, while
  // "12x" and "9999999999" give 0.
  bool ok = false;
  const int32_t value = text.toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

int32_t TGorv5DefinicjaRysunkuFormularza::AddElement(const TXMLObject& element,
                                                     const QString& xmlName) {
  TGorv5ElementFormularza* child = AsFormElement(element);
  auto* fields = dynamic_cast<TGorv5DefinicjaPolDanych*>(child);
  auto* sections = dynamic_cast<TGorv5ListaDefinicjiSekcjiDanych*>(child);
  if (fields == nullptr && sections == nullptr)
    return TGorv5ElementZlozony::AddElement(element, xmlName);
  // The lists belong to the definition, so the drawing can pass one on only when it can reach its
  // definition; otherwise the element is refused.
  TGorv5DefinicjaFormularza* definition = DefinitionObject();
  if (definition == nullptr)
    return ValueRefused;
  if (fields != nullptr)
    definition->AttachFieldList(fields);
  else
    definition->AttachSectionList(sections);
  return ValueTaken;
}

int32_t TGorv5DefinicjaRysunkuFormularza::RemoveElement(TGorv5ElementFormularza* AElement) {
  if (AElement == nullptr)
    return -1;
  // These lists were never made children of the drawing, so the base class would not find them.
  // Answers 0 whether or not the definition was still holding this list.
  if (dynamic_cast<TGorv5DefinicjaPolDanych*>(AElement) != nullptr ||
      dynamic_cast<TGorv5ListaDefinicjiSekcjiDanych*>(AElement) != nullptr) {
    if (TGorv5DefinicjaFormularza* definition = DefinitionObject())
      definition->ForgetList(AElement);
    return 0;
  }
  return TGorv5ElementZlozony::RemoveElement(AElement);
}

TGorv5Layer* TGorv5DefinicjaRysunkuFormularza::GetLayers(int32_t index) const {
  if (index < 0 || index >= FLayerList.size())
    return nullptr;
  // The pointer is borrowed: it lasts only while the layer list holds the layer, and SetLayers
  // replaces that list.
  return FLayerList[index].get();
}

TGorv5Layer* TGorv5DefinicjaRysunkuFormularza::LayerBySymbol(const QString& ASymbol) const {
  for (const IntfPtr<TGorv5Layer>& layer : FLayerList) {
    if (layer->GetSymbol() == ASymbol)
      return layer.get();
  }
  return nullptr;
}

QList<TGorv5DefinicjaRysunkuStrony*> PageDefinitions(
    const IGorv5DefinicjaRysunkuFormularza& drawing) {
  QList<TGorv5DefinicjaRysunkuStrony*> pages;
  // The count is read once, so the drawing must not gain or lose children during the walk. The
  // pages returned are bare pointers and own nothing.
  for (int32_t i = 0, count = drawing.ElementyCount(); i < count; ++i) {
    if (auto* page = dynamic_cast<TGorv5DefinicjaRysunkuStrony*>(drawing.GetElementy(i)))
      pages.append(page);
  }
  return pages;
}

TGorv5DefinicjaFormularza::TGorv5DefinicjaFormularza() {
  FDefPagesNum.SetCaseSensitive(true);
  RegisterDefinicjaFormularza(this);
}

TGorv5DefinicjaFormularza::~TGorv5DefinicjaFormularza() {
  // The constructor registers the bare address, so it has to be withdrawn before the object is
  // gone.
  UnregisterDefinicjaFormularza(this);
}

bool TGorv5DefinicjaFormularza::AddAttribute(const QString& name, const QString& value) {
  if (IsName(name, {u"S", u"SYMBOL"}))
    FSymbol = value;
  else if (IsName(name, {u"V", u"VERSION"}))
    FVersion = value;
  else
    return TGorv5ElementZlozony::AddAttribute(name, value);
  return true;
}

bool TGorv5DefinicjaFormularza::TakeText(const TXMLObject& element, const QString& xmlName) {
  struct TCharField {
    std::initializer_list<QStringView> names;
    QChar* target;
  };
  struct TTextField {
    std::initializer_list<QStringView> names;
    QString* target;
  };
  const TCharField chars[] = {{{u"DC", u"DECIMALCHAR"}, &FDefaultDecimalChar},
                              {{u"TC", u"THOUSANDCHAR"}, &FDefaultThousadChar},
                              {{u"DTC", u"DATECHAR"}, &FDefaultDateChar}};
  const TTextField texts[] = {{{u"C", u"FORMULCAPTION"}, &FCaption},
                              {{u"SC", u"FORMULSHORTCAPTION"}, &FShortCaption},
                              {{u"FFSC", u"FORMULFAMILYSHORTCAPTION"}, &FFamilyShortCaption},
                              {{u"FFS", u"FORMULFAMILYSYMBOL"}, &FFamilySymbol}};
  // An element that holds no string is left for AddElement to try as a number or a child object,
  // as is a string under a name not known here.
  const std::optional<QString> text = HolderValue<IKemoLIBString>(element);
  if (!text)
    return false;
  for (const TCharField& field : chars) {
    if (IsName(xmlName, field.names)) {
      // Text without a first character keeps the character set before, yet the element still
      // counts as taken.
      if (const std::optional<QChar> first = FirstChar(*text))
        *field.target = *first;
      return true;
    }
  }
  for (const TTextField& field : texts) {
    if (IsName(xmlName, field.names)) {
      *field.target = *text;
      return true;
    }
  }
  if (IsName(xmlName, {u"DTF", u"DATEFORMAT"})) {
    // An empty format would leave dates without a pattern, so the earlier one stays, at first
    // dd-MM-yyyy.
    if (!text->isEmpty())
      FDefaultDateFormat = *text;
    return true;
  }
  if (IsName(xmlName, {u"DP", u"DEFPAGESNUM"})) {
    platform::TStringList items;
    items.SetCommaText(*text);
    // A later list replaces the earlier one whole. Each entry is turned from "12,3" into "12=3",
    // so that ApplyPageNumbers can read 12 as the element's ID with Names and 3 as its page number
    // with ValueFromIndex.
    FDefPagesNum.Clear();
    for (qsizetype i = 0; i < items.Count(); ++i)
      FDefPagesNum.Add(QString(items.Strings(i)).replace(u',', u'='));
    // Does nothing while there is no drawing; AddElement calls it again once the drawing comes.
    ApplyPageNumbers();
    return true;
  }
  if (IsName(xmlName, {u"DPL", u"DEFPAGESNUMDUALMODE"})) {
    FDefPagesNumDualMode.SetCommaText(*text);
    return true;
  }
  return false;
}

int32_t TGorv5DefinicjaFormularza::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (TakeText(element, xmlName))
    return ValueTaken;
  if (IsName(xmlName, {u"FV", u"FORMULVERSION"}))
    return TakeValue<IKemoLIBInteger>(element, FFormulInternalVersion);
  if (IsName(xmlName, {u"TV", u"TESTVERSION"})) {
    const std::optional<int32_t> test = HolderValue<IKemoLIBInteger>(element);
    if (!test)
      return ValueRefused;
    // Only 1 marks a test version; 0, 2 or a negative number clears the mark.
    FFormulTestVersion = *test == 1;
    return ValueTaken;
  }
  TGorv5ElementFormularza* child = AsFormElement(element);
  if (auto* drawing = dynamic_cast<TGorv5DefinicjaRysunkuFormularza*>(child)) {
    // The reference is set before ApplyPageNumbers, which works through it. The numbers may have
    // been read before the drawing, and this call is then the one that gives them to the pages.
    FDefinicjaRysunkuFormularza = drawing;
    const int32_t position = AppendChild(drawing);
    ApplyPageNumbers();
    return position;
  }
  if (auto* fields = dynamic_cast<TGorv5DefinicjaPolDanych*>(child)) {
    AttachFieldList(fields);
    return ValueTaken;
  }
  if (auto* sections = dynamic_cast<TGorv5ListaDefinicjiSekcjiDanych*>(child)) {
    AttachSectionList(sections);
    return ValueTaken;
  }
  return ValueRefused;
}

void TGorv5DefinicjaFormularza::AttachFieldList(TGorv5DefinicjaPolDanych* list) {
  // The list gets the definition as its parent but is not appended to the children, so walking the
  // children does not meet it. A later list takes the place of an earlier one.
  list->SetParentObject(this);
  FDefinicjaPolDanych = list;
}

void TGorv5DefinicjaFormularza::AttachSectionList(TGorv5ListaDefinicjiSekcjiDanych* list) {
  list->SetParentObject(this);
  FListaDefinicjiSekcjiDanych = list;
}

void TGorv5DefinicjaFormularza::ForgetList(const TGorv5ElementFormularza* list) {
  // Only the list held now is dropped; one already replaced changes nothing. Clearing the
  // reference may free the list, so a caller that needs it afterwards must hold its own.
  if (list == FDefinicjaPolDanych.get())
    FDefinicjaPolDanych = nullptr;
  else if (list == FListaDefinicjiSekcjiDanych.get())
    FListaDefinicjiSekcjiDanych = nullptr;
}

void TGorv5DefinicjaFormularza::ApplyPageNumbers() {
  if (FDefinicjaRysunkuFormularza == nullptr)
    return;
  // One walk of the drawing for every entry: a search of its own for each
  // would walk all the pages before the one it names again.
  QVarLengthArray<TSoughtID, 16> sought;
  // One entry is made for each page number, in the same order, because the second loop pairs them
  // by position.
  for (qsizetype i = 0; i < FDefPagesNum.Count(); ++i)
    sought.append({DecimalOrZero(FDefPagesNum.Names(i))});
  FDefinicjaRysunkuFormularza->MeetByID(sought, sought.size());
  for (qsizetype i = 0; i < sought.size(); ++i) {
    // An ID that was not found, or that names something other than a page, is passed over.
    if (auto* page = dynamic_cast<TGorv5DefinicjaRysunkuStrony*>(sought[i].found))
      page->SetPageNumber(DecimalOrZero(FDefPagesNum.ValueFromIndex(i)));
  }
}

int32_t TGorv5DefinicjaFormularza::AddElement(TGorv5ElementFormularza* Item) {
  // The item must not be null, as its ID is read here. The index keeps that ID as the key.
  return Register(Item, Item->GetID());
}

QSet<const TGorv5ElementFormularza*>& TGorv5DefinicjaFormularza::FlatMembers() {
  // Made again from the flat list, which is complete even when AddElements has left the set
  // behind. The flag must be cleared only after the set is filled.
  if (FFlatMembersStale) {
    FFlatMembers.clear();
    FFlatMembers.reserve(FListaWszystkichElementowFormularza.size());
    for (const TGorv5ElementRef& element : FListaWszystkichElementowFormularza)
      FFlatMembers.insert(element.get());
    FFlatMembersStale = false;
  }
  return FFlatMembers;
}

int32_t TGorv5DefinicjaFormularza::Register(TGorv5ElementRef item, int32_t id) {
  TGorv5ElementFormularza* element = item.get();
  QSet<const TGorv5ElementFormularza*>& members = FlatMembers();
  // Comparing sizes around the insert tests and enters the element with one lookup. With A, B and
  // C listed, registering B again leaves the size at 3 and answers its position 1, while a new D
  // makes it 4 and answers 3.
  const qsizetype count = members.size();
  members.insert(element);
  if (members.size() == count) {
    for (qsizetype i = 0; i < FListaWszystkichElementowFormularza.size(); ++i) {
      if (FListaWszystkichElementowFormularza[i].get() == element)
        return static_cast<int32_t>(i);
    }
  }
  RegisterNew(std::move(item), id);
  return static_cast<int32_t>(FListaWszystkichElementowFormularza.size() - 1);
}

void TGorv5DefinicjaFormularza::RegisterNew(TGorv5ElementRef item, int32_t id) {
  // ID 0 means no ID and stays out of the index. The bare pointer is taken before the reference is
  // moved into the flat list, which keeps the element alive for the index.
  if (id != 0)
    FListaSzybkiegoSzukaniaByID[id].append(item.get());
  FListaWszystkichElementowFormularza.append(std::move(item));
}

QList<int32_t> TGorv5DefinicjaFormularza::AddElements(QList<TIdentifiedElement> items) {
  // Into an empty list, elements that come once are all new: the set of
  // members waits until something asks it.
  const bool allNew = FListaWszystkichElementowFormularza.isEmpty();
  // RegisterNew does not look for duplicates, so this path relies on each element coming once. The
  // choice is made before the loop, since the list is no longer empty after the first item. On the
  // other path FlatMembers brings the set up to date before its size is read.
  if (allNew)
    FFlatMembersStale = true;
  else
    FlatMembers().reserve(FFlatMembers.size() + items.size());
  FListaWszystkichElementowFormularza.reserve(FListaWszystkichElementowFormularza.size() +
                                              items.size());
  FListaSzybkiegoSzukaniaByID.reserve(FListaSzybkiegoSzukaniaByID.size() + items.size());
  // Asked while the element and its entry are at hand, not in a second pass
  // over thousands of them.
  QList<int32_t> repeated;
  for (TIdentifiedElement& item : items) {
    // Taken before the reference is moved away, for the comparison below.
    const TGorv5ElementFormularza* element = item.element.get();
    if (allNew)
      RegisterNew(std::move(item.element), item.id);
    else
      Register(std::move(item.element), item.id);
    // ID 0 is left out because it is not indexed and would look like a repeat. For new elements
    // with the IDs 4, 7, 4, 0, 4 the answer is 4, 4: the third and the fifth find the first
    // element under 4.
    if (item.id != 0 && FirstElementByID(item.id) != element)
      repeated.append(item.id);
  }
  return repeated;
}

TGorv5ElementFormularza* TGorv5DefinicjaFormularza::ElementByID(int32_t AID) {
  const auto found = FListaSzybkiegoSzukaniaByID.constFind(AID);
  if (found == FListaSzybkiegoSzukaniaByID.cend() || found->isEmpty())
    return nullptr;
  // Entries stand in order of registration, so the latest answers: with A and then B under 7, this
  // gives B and FirstElementByID gives A.
  return found->last();
}

TGorv5ElementFormularza* TGorv5DefinicjaFormularza::FirstElementByID(int32_t AID) const {
  const auto found = FListaSzybkiegoSzukaniaByID.constFind(AID);
  if (found == FListaSzybkiegoSzukaniaByID.cend() || found->isEmpty())
    return nullptr;
  return found->first();
}

IntfPtr<IGorv5ElementFormularza> TGorv5DefinicjaFormularza::FindByID(int32_t AID) {
  return ElementByID(AID);
}

qsizetype TGorv5DefinicjaFormularza::MeetByID(std::span<TSoughtID> sought, qsizetype open) {
  for (TSoughtID& entry : sought) {
    // Entries found earlier are kept and not counted again, so open must be the number still
    // unfound on entry. With three open and two found here, 1 is returned.
    if (entry.found != nullptr)
      continue;
    if (TGorv5ElementFormularza* found = ElementByID(entry.id)) {
      entry.found = found;
      --open;
    }
  }
  return open;
}

int32_t TGorv5DefinicjaFormularza::RemoveElement(TGorv5ElementFormularza* AElement) {
  if (AElement == nullptr)
    return -1;
  // The element may live only in the flat list; keep it alive until it is
  // out of every list.
  const TGorv5ElementRef keep(AElement);
  // The result is the tree's answer alone; the flat list and the index are cleared whatever it
  // says.
  const int32_t result = TGorv5ElementZlozony::RemoveElement(AElement);
  if (FlatMembers().remove(AElement)) {
    FListaWszystkichElementowFormularza.removeOne(keep);
    // The entry is sought under the ID the element carries now, so that ID must still be the one
    // it was registered with.
    const auto found = FListaSzybkiegoSzukaniaByID.find(AElement->GetID());
    if (found != FListaSzybkiegoSzukaniaByID.end()) {
      // Other elements under the same ID stay and answer in its place: with A and B under 7,
      // removing B makes ElementByID give A again.
      found->removeOne(AElement);
      if (found->isEmpty())
        FListaSzybkiegoSzukaniaByID.erase(found);
    }
  }
  return result;
}

void TGorv5DefinicjaFormularza::SetHelp(const QString& url, bool exists) {
  FHelpURL = url;
  FHelpExists = exists;
}

}  // namespace blankor::docview
