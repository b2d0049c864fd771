// Links between form fields and card-file data: a field's link names the
// card-file items that fill it and the form section it belongs to; the
// linked fields of a document are gathered section by section, so that a
// section can be filled from the card file or copied between documents.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TDataLink : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataLink> {
 public:
  QByteArray GetLinkSymbols(int32_t index) override;
  QString GetSectionID() override { return FSectionId; }
  QString GetSectionName() override { return FSectionName; }
  int32_t LinkSymbolCount() override { return static_cast<int32_t>(FListaSymboli.size()); }
  void ClearLinkSymbol() override { FListaSymboli.clear(); }
  int32_t DefaultDataSourceVariant() override { return FNrWar; }
  int32_t DefaultDataSourceType() override { return FTypWar; }
  QString DefaultDataSourceDataArea() override { return FDataArea; }

  void AddLinkSymbol(const QString& symbol) { FListaSymboli.push_back(symbol); }
  // Each symbol passes through the single-byte code page first.
  void AddLinkSymbols(const QStringList& symbols);
  const QString& LinkSymbol(int32_t index) const { return FListaSymboli.at(size_t(index)); }
  // Throws "Zapisanie LinkSymbol poza zakresem" outside the list.
  void SetLinkSymbols(int32_t index, const QString& symbol);
  void SetSectionID(const QString& value) { FSectionId = value; }
  void SetSectionName(const QString& value) { FSectionName = value; }
  void SetDefaultDataSource(int32_t variant, int32_t type) {
    FNrWar = variant;
    FTypWar = type;
  }
  int32_t DefaultAdresVariant() const { return FNrAdr; }
  int32_t DefaultAdresType() const { return FTypAdr; }

 private:
  std::vector<QString> FListaSymboli;
  QString FSectionId;
  QString FSectionName;
  int32_t FNrWar = 0;
  int32_t FTypWar = 0;
  int32_t FNrAdr = 0;
  int32_t FTypAdr = 0;
  QString FDataArea;
};

class TPelvor_DataLinkSection
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataLinkSection> {
 public:
  TPelvor_DataLinkSection(const QString& name, const QString& id, int32_t variant, int32_t type)
      : FSectionName(name), FSectionID(id), FNrWar(variant), FTypWar(type) {}

  int32_t DataFieldCount() override { return static_cast<int32_t>(FDataFieldsSymbol.size()); }
  QString GetDataFieldSymbol(int32_t index) override;
  bool DataFieldExists(const QString& symbol) override;
  QString GetSectionID() override { return FSectionID; }
  QString GetSectionName() override { return FSectionName; }
  int32_t DefaultDataSourceVariant() override { return FNrWar; }
  int32_t DefaultDataSourceType() override { return FTypWar; }
  // Every field of the section that both documents have takes the source's
  // exchange text, then its shown text.
  bool CopyValues(IPelvor_Doc* source, IPelvor_Doc* destination) override;

  bool DataFieldExists(IPelvor_DataField* field);
  // The document's field of the symbol when the section holds it.
  IntfPtr<IPelvor_DataField> DataFieldBySymbol(IPelvor_Doc* doc, const QString& symbol);
  IntfPtr<IPelvor_DataField> GetDataField(IPelvor_Doc* doc, int32_t index);
  void AddField(const QString& symbol, IPelvor_DataLink& link);
  // Link symbols of the section's fields with the position of their field.
  const std::map<QString, int32_t>& DataLinkSymbols() const { return FDataLinkSymbols; }

 private:
  std::vector<QString> FDataFieldsSymbol;
  std::set<QString> FDataFieldsSymbolSort;
  std::map<QString, int32_t> FDataLinkSymbols;
  QString FSectionName;
  QString FSectionID;
  int32_t FNrWar;
  int32_t FTypWar;
};

class TDataLinkSectionList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FSectionList.size()); }
  IntfPtr<TPelvor_DataLinkSection> NewSection(const QString& name, const QString& id,
                                              int32_t variant, int32_t type);
  IntfPtr<TPelvor_DataLinkSection> FindDataLinkSectionById(const QString& id) const;
  IntfPtr<TPelvor_DataLinkSection> FindDataLinkSectionByName(const QString& name) const;
  IntfPtr<TPelvor_DataLinkSection> Section(int32_t index) const;
  // False for a field without a link, without link symbols or without a
  // section.
  bool AddDataField(IPelvor_DataField& field);
  // Creation order; `withoutFormDates` leaves out the sections of the
  // form's dates and of e-filing.
  QStringList MakeSectionsIDArray(bool withoutFormDates) const;
  // The IDs of the named sections that exist, in the order of the names.
  QStringList MakeSectionsIDArray(const QStringList& names) const;
  QString MakeSectionsIDListString(bool withoutFormDates) const;
  QString MakeSectionsIDListString(const QStringList& names) const;

 private:
  std::vector<IntfPtr<TPelvor_DataLinkSection>> FSectionList;
  std::map<QString, size_t> FSectionListSortByID;
};

}  // namespace blankor::calc
