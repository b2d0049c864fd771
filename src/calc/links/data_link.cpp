/*
 * Gathers the fields of a document into sections kept by section ID and answers lookups on them.
 * AddDataField reads a field's default link, finds or creates the section it names, and has that
 * section record the field's symbol and link symbols. Sections hold symbols, not field objects, so
 * a document has to be passed in whenever a field itself is wanted. Link symbols leave a link as
 * single-byte text and become QString again when a section indexes them.
 */
#include "calc/links/data_link.h"

#include "platform/codepage.h"
#include "platform/exceptions.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// Matched against section names, not IDs, and letter case counts.
const QStringList kFormDateSections{u"DATADEKLAR"_s, u"DATAWYPEL"_s, u"EDEKLARACJE"_s};

bool InRange(int32_t index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

// An index outside the list gives an empty array here, whereas SetLinkSymbols throws for it.
QByteArray TDataLink::GetLinkSymbols(int32_t index) {
  return InRange(index, FListaSymboli.size()) ? platform::ToAnsi(FListaSymboli[size_t(index)])
                                              : QByteArray();
}

// The stored text has thus already been through the conversion that GetLinkSymbols applies;
// AddLinkSymbol and SetLinkSymbols store theirs unchanged.
void TDataLink::AddLinkSymbols(const QStringList& symbols) {
  for (const QString& symbol : symbols)
    FListaSymboli.push_back(platform::FromAnsi(platform::ToAnsi(symbol)));
}

void TDataLink::SetLinkSymbols(int32_t index, const QString& symbol) {
  if (!InRange(index, FListaSymboli.size()))
    throw platform::Exception(u"Zapisanie LinkSymbol poza zakresem"_s);
  FListaSymboli[size_t(index)] = symbol;
}

QString TPelvor_DataLinkSection::GetDataFieldSymbol(int32_t index) {
  return InRange(index, FDataFieldsSymbol.size()) ? FDataFieldsSymbol[size_t(index)] : QString();
}

bool TPelvor_DataLinkSection::DataFieldExists(const QString& symbol) {
  return FDataFieldsSymbolSort.contains(symbol);
}

bool TPelvor_DataLinkSection::DataFieldExists(IPelvor_DataField* field) {
  return field != nullptr && DataFieldExists(field->Symbol());
}

IntfPtr<IPelvor_DataField> TPelvor_DataLinkSection::DataFieldBySymbol(IPelvor_Doc* doc,
                                                                      const QString& symbol) {
  // Membership in the section is tested before the document is asked, so a field that the document
  // has but the section lacks is not returned.
  if (doc == nullptr || symbol.isEmpty() || !DataFieldExists(symbol))
    return {};
  return doc->DataFieldBySymbol(symbol);
}

IntfPtr<IPelvor_DataField> TPelvor_DataLinkSection::GetDataField(IPelvor_Doc* doc, int32_t index) {
  if (doc == nullptr || !InRange(index, FDataFieldsSymbol.size()))
    return {};
  return doc->DataFieldBySymbol(FDataFieldsSymbol[size_t(index)]);
}

void TPelvor_DataLinkSection::AddField(const QString& symbol, IPelvor_DataLink& link) {
  // Taken before the push, so it is the index the new field is about to get: 2 for the third
  // field.
  const auto position = static_cast<int32_t>(FDataFieldsSymbol.size());
  FDataFieldsSymbol.push_back(symbol);
  FDataFieldsSymbolSort.insert(symbol);
  // try_emplace keeps an existing entry, so a link symbol shared by two fields stays with the one
  // added first.
  for (int32_t i = 0; i < link.LinkSymbolCount(); ++i)
    FDataLinkSymbols.try_emplace(platform::FromAnsi(link.GetLinkSymbols(i)), position);
}

bool TPelvor_DataLinkSection::CopyValues(IPelvor_Doc* source, IPelvor_Doc* destination) {
  if (source == nullptr || destination == nullptr)
    return false;
  for (const QString& symbol : FDataFieldsSymbol) {
    const IntfPtr<IPelvor_DataField> from = source->DataFieldBySymbol(symbol);
    const IntfPtr<IPelvor_DataField> to = destination->DataFieldBySymbol(symbol);
    // A field missing from either document is passed over; the result is still true, even if
    // nothing was copied.
    if (!from || !to)
      continue;
    // Both read before either is written: source and destination may be one.
    const QString value = from->GetValueAsText();
    const QString shown = from->GetOutputText();
    to->SetValueAsText(value);
    to->SetOutputText(shown);
  }
  return true;
}

IntfPtr<TPelvor_DataLinkSection> TDataLinkSectionList::NewSection(const QString& name,
                                                                  const QString& id,
                                                                  int32_t variant, int32_t type) {
  IntfPtr<TPelvor_DataLinkSection> section(
      core::New<TPelvor_DataLinkSection>(name, id, variant, type));
  // The size before the push is the new section's index, so this must come first. With a repeated
  // ID the map keeps the earlier section while the list holds both.
  FSectionListSortByID.try_emplace(id.toUpper(), FSectionList.size());
  FSectionList.push_back(section);
  return section;
}

IntfPtr<TPelvor_DataLinkSection> TDataLinkSectionList::FindDataLinkSectionById(
    const QString& id) const {
  // IDs are stored and sought in upper case, so letter case does not matter here, unlike in the
  // search by name.
  const auto entry = FSectionListSortByID.find(id.toUpper());
  return entry == FSectionListSortByID.end() ? nullptr : FSectionList[entry->second];
}

IntfPtr<TPelvor_DataLinkSection> TDataLinkSectionList::FindDataLinkSectionByName(
    const QString& name) const {
  // Names are not indexed and may repeat; the section created first wins.
  for (const IntfPtr<TPelvor_DataLinkSection>& section : FSectionList)
    if (section->GetSectionName() == name)
      return section;
  return {};
}

IntfPtr<TPelvor_DataLinkSection> TDataLinkSectionList::Section(int32_t index) const {
  return InRange(index, FSectionList.size()) ? FSectionList[size_t(index)] : nullptr;
}

bool TDataLinkSectionList::AddDataField(IPelvor_DataField& field) {
  const IntfPtr<IPelvor_DataLink> link = field.DefaultDataLink();
  if (!link || link->LinkSymbolCount() == 0 || link->GetSectionID().isEmpty())
    return false;
  // The first field of a section fixes its name, variant and type; later fields with the same ID
  // only add their symbols.
  IntfPtr<TPelvor_DataLinkSection> section = FindDataLinkSectionById(link->GetSectionID());
  if (!section)
    section = NewSection(link->GetSectionName(), link->GetSectionID(),
                         link->DefaultDataSourceVariant(), link->DefaultDataSourceType());
  section->AddField(field.Symbol(), *link);
  return true;
}

QStringList TDataLinkSectionList::MakeSectionsIDArray(bool withoutFormDates) const {
  QStringList ids;
  for (const IntfPtr<TPelvor_DataLinkSection>& section : FSectionList)
    if (!withoutFormDates || !kFormDateSections.contains(section->GetSectionName()))
      ids.append(section->GetSectionID());
  return ids;
}

// Unknown names are dropped without notice and a repeated name repeats its ID, so positions in the
// result need not match those in `names`.
QStringList TDataLinkSectionList::MakeSectionsIDArray(const QStringList& names) const {
  QStringList ids;
  for (const QString& name : names)
    if (const IntfPtr<TPelvor_DataLinkSection> section = FindDataLinkSectionByName(name))
      ids.append(section->GetSectionID());
  return ids;
}

QString TDataLinkSectionList::MakeSectionsIDListString(bool withoutFormDates) const {
  // The line break stands only between IDs: none follows the last one, and no sections give an
  // empty string.
  return MakeSectionsIDArray(withoutFormDates).join(u"\r\n"_s);
}

QString TDataLinkSectionList::MakeSectionsIDListString(const QStringList& names) const {
  return MakeSectionsIDArray(names).join(u"\r\n"_s);
}

}  // namespace blankor::calc
