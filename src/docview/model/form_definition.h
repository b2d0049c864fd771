// The form definition: the root of the tree read from fifth-generation
// form-definition XML, with its captions and number and date conventions,
// the drawing of its pages, its data fields and sections, and the flat list
// and ID index of every element in it.
#pragma once

#include <cstdint>

#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "docview/model/drawing_attributes.h"
#include "docview/model/field_definitions.h"
#include "docview/model/form_element.h"
#include "docview/model/graphic_element.h"
#include "docview/services/catalogue_services.h"
#include "platform/string_list.h"

namespace blankor::docview {

class IGorv5DefinicjaRysunkuFormularza : public IGorv5ElementFormularza {
 public:
  virtual int32_t ElementyCount() const = 0;
  // Null outside the list.
  virtual TGorv5ElementFormularza* GetElementy(int32_t Index) const = 0;
  virtual IGorv5Layer* GetLayers(int32_t Index) const = 0;
  // Exactly this symbol; the first such layer.
  virtual IGorv5Layer* LayerBySymbol(const QString& ASymbol) const = 0;
  virtual int32_t LayerCount() const = 0;
  virtual int32_t RemoveElement(TGorv5ElementFormularza* AElement) = 0;

 protected:
  ~IGorv5DefinicjaRysunkuFormularza() = default;
};

// The page drawings among the drawing's children, in order.
QList<TGorv5DefinicjaRysunkuStrony*> PageDefinitions(
    const IGorv5DefinicjaRysunkuFormularza& drawing);

class IGorv5DefinicjaFormularza : public IGorv5ElementZlozony {
 public:
  static constexpr TGUID IID = MakeGUID("{E818A4AE-1D8A-4E9E-9AA0-D6A5E335FAE8}");

  // Enters an element in the flat list and, with a non-zero ID, the index;
  // its position.
  virtual int32_t AddElement(TGorv5ElementFormularza* Item) = 0;
  virtual QString DefinitionByXML() = 0;
  virtual IntfPtr<IFormParam_ver1_0> FormXJQ_Param() = 0;
  virtual QString GetCaption() = 0;
  virtual QChar GetDefaultDateChar() = 0;
  virtual QString GetDefaultDateFormat() = 0;
  virtual QChar GetDefaultDecimalChar() = 0;
  virtual bool GetDefaultTerminatesAmountWithoutDecimal() = 0;
  virtual QChar GetDefaultThousadChar() = 0;
  virtual bool GetDefaultUseThousandChar() = 0;
  virtual IGorv5DefinicjaPolDanych* GetDefinicjaPolDanych() = 0;
  virtual IGorv5DefinicjaRysunkuFormularza* GetDefinicjaRysunkuFormularza() = 0;
  virtual QString GetFamilyShortCaption() = 0;
  virtual QString GetFamilySymbol() = 0;
  virtual int32_t GetFormulInternalVersion() = 0;
  virtual bool GetFormulTestVersion() = 0;
  virtual QString GetHelpURL() = 0;
  virtual IGorv5ListaDefinicjiSekcjiDanych* GetListaDefinicjiSekcjiDanych() = 0;
  virtual QString GetShortCaption() = 0;
  virtual QString GetSymbol() = 0;
  virtual QString GetVersion() = 0;
  virtual bool HelpExists() = 0;
  virtual int32_t NewID() = 0;
  // From the index, never by walking the tree; null for an unknown ID.
  virtual TGorv5ElementFormularza* ElementByID(int32_t AID) = 0;
  virtual TGorv5DefinicjaFormularza* Definition() = 0;

 protected:
  ~IGorv5DefinicjaFormularza() = default;
};

// Figures and pages in document order, and the layers in order of first
// appearance.
class TGorv5DefinicjaRysunkuFormularza
    : public TGorv5ElementImplements<TGorv5ElementZlozony, IGorv5DefinicjaRysunkuFormularza> {
 public:
  // A data-field or section list goes to the definition, not to the children.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  int32_t RemoveElement(TGorv5ElementFormularza* AElement) override;
  int32_t ElementyCount() const override { return TGorv5ElementZlozony::ElementyCount(); }
  TGorv5ElementFormularza* GetElementy(int32_t Index) const override {
    return TGorv5ElementZlozony::GetElementy(Index);
  }

  TGorv5Layer* GetLayers(int32_t index) const override;
  int32_t LayerCount() const override { return static_cast<int32_t>(FLayerList.size()); }
  TGorv5Layer* LayerBySymbol(const QString& ASymbol) const override;
  void SetLayers(QList<IntfPtr<TGorv5Layer>> layers) { FLayerList = std::move(layers); }

 private:
  QList<IntfPtr<TGorv5Layer>> FLayerList;
};

class TGorv5DefinicjaFormularza
    : public TGorv5ElementImplements<TGorv5ElementZlozony, IGorv5DefinicjaFormularza> {
 public:
  // Enters the live definitions.
  TGorv5DefinicjaFormularza();
  ~TGorv5DefinicjaFormularza() override;

  bool AddAttribute(const QString& name, const QString& value) override;
  using TGorv5ElementZlozony::AddElement;
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  int32_t AddElement(TGorv5ElementFormularza* Item) override;
  IntfPtr<IGorv5ElementFormularza> FindByID(int32_t AID) override;
  qsizetype MeetByID(std::span<TSoughtID> sought, qsizetype open) override;
  TGorv5ElementFormularza* ElementByID(int32_t AID) override;
  // The element registered first under the ID, or null.
  TGorv5ElementFormularza* FirstElementByID(int32_t AID) const;
  // An element with the ID it carries, read while the element was at hand.
  struct TIdentifiedElement {
    TGorv5ElementRef element;
    int32_t id;
  };
  // Registers each in turn, as AddElement does, keeping the references
  // given; the IDs of those that are not the first under their ID, in turn.
  // The elements themselves are not read again: a large form's no longer
  // fit the cache by then. Each element comes once.
  QList<int32_t> AddElements(QList<TIdentifiedElement> items);
  int32_t ElementyCount() const override { return TGorv5ElementZlozony::ElementyCount(); }
  TGorv5ElementFormularza* GetElementy(int32_t Index) const override {
    return TGorv5ElementZlozony::GetElementy(Index);
  }
  // Out of the tree, the flat list and the index; -1 when not found.
  int32_t RemoveElement(TGorv5ElementFormularza* AElement) override;
  TGorv5DefinicjaFormularza* Definition() override { return this; }

  QString DefinitionByXML() override { return FDefinitionByXML; }
  IntfPtr<IFormParam_ver1_0> FormXJQ_Param() override { return FFormXJQ_Param; }
  QString GetCaption() override { return FCaption; }
  QChar GetDefaultDateChar() override { return FDefaultDateChar; }
  QString GetDefaultDateFormat() override { return FDefaultDateFormat; }
  QChar GetDefaultDecimalChar() override { return FDefaultDecimalChar; }
  QChar GetDefaultDecimalChar() const { return FDefaultDecimalChar; }
  bool GetDefaultTerminatesAmountWithoutDecimal() override {
    return FDefaultTerminatesAmountWithoutDecimal;
  }
  QChar GetDefaultThousadChar() override { return FDefaultThousadChar; }
  bool GetDefaultUseThousandChar() override { return FDefaultUseThousandChar; }
  TGorv5DefinicjaPolDanych* GetDefinicjaPolDanych() override { return FDefinicjaPolDanych.get(); }
  TGorv5DefinicjaRysunkuFormularza* GetDefinicjaRysunkuFormularza() override {
    return FDefinicjaRysunkuFormularza.get();
  }
  QString GetFamilyShortCaption() override { return FFamilyShortCaption; }
  QString GetFamilySymbol() override { return FFamilySymbol; }
  int32_t GetFormulInternalVersion() override { return FFormulInternalVersion; }
  bool GetFormulTestVersion() override { return FFormulTestVersion; }
  QString GetHelpURL() override { return FHelpURL; }
  TGorv5ListaDefinicjiSekcjiDanych* GetListaDefinicjiSekcjiDanych() override {
    return FListaDefinicjiSekcjiDanych.get();
  }
  TGorv5ListaDefinicjiSekcjiDanych* GetListaDefinicjiSekcjiDanych() const {
    return FListaDefinicjiSekcjiDanych.get();
  }
  QString GetShortCaption() override { return FShortCaption; }
  QString GetSymbol() override { return FSymbol; }
  QString GetVersion() override { return FVersion; }
  bool HelpExists() override { return FHelpExists; }
  int32_t NewID() override { return ++FMaxID; }

  // Set by the loader entry and by the loader.
  void SetDefinitionByXML(const QString& value) { FDefinitionByXML = value; }
  void SetFormXJQ_Param(IFormParam_ver1_0* value) { FFormXJQ_Param = value; }
  void SetHelp(const QString& url, bool exists);
  void SetMaxID(int32_t value) { FMaxID = value; }
  int32_t MaxID() const { return FMaxID; }
  // Clears the definition's own reference, for a drawing giving it up.
  void ForgetList(const TGorv5ElementFormularza* list);
  void AttachFieldList(TGorv5DefinicjaPolDanych* list);
  void AttachSectionList(TGorv5ListaDefinicjiSekcjiDanych* list);
  const platform::TStringList& DefPagesNum() const { return FDefPagesNum; }
  const platform::TStringList& DefPagesNumDualMode() const { return FDefPagesNumDualMode; }
  qsizetype FlatElementCount() const { return FListaWszystkichElementowFormularza.size(); }

 private:
  void ApplyPageNumbers();
  bool TakeText(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                const QString& xmlName);

  QString FCaption;
  QChar FDefaultDateChar{u'-'};
  QString FDefaultDateFormat = QStringLiteral("dd-MM-yyyy");
  QChar FDefaultDecimalChar{u','};
  bool FDefaultTerminatesAmountWithoutDecimal = false;
  QChar FDefaultThousadChar{u'.'};
  bool FDefaultUseThousandChar = false;
  IntfPtr<TGorv5DefinicjaPolDanych> FDefinicjaPolDanych;
  IntfPtr<TGorv5DefinicjaRysunkuFormularza> FDefinicjaRysunkuFormularza;
  QString FDefinitionByXML;
  platform::TStringList FDefPagesNum;
  platform::TStringList FDefPagesNumDualMode;
  QString FFamilyShortCaption;
  QString FFamilySymbol;
  IntfPtr<IFormParam_ver1_0> FFormXJQ_Param;
  int32_t FFormulInternalVersion = 0;
  bool FFormulTestVersion = false;
  IntfPtr<TGorv5ListaDefinicjiSekcjiDanych> FListaDefinicjiSekcjiDanych;
  // ID to the elements registered under it, the last one answering; a
  // search by halving over a sorted list would give the same answers. An ID
  // mostly names one element, which is kept without a block of its own.
  QHash<int32_t, QVarLengthArray<TGorv5ElementFormularza*, 1>> FListaSzybkiegoSzukaniaByID;
  QList<TGorv5ElementRef> FListaWszystkichElementowFormularza;
  // AddElement with the reference the flat list keeps and the element's ID.
  int32_t Register(TGorv5ElementRef item, int32_t id);
  // Enters an element that is in neither list yet.
  void RegisterNew(TGorv5ElementRef item, int32_t id);
  // The elements of the flat list, made again first when AddElements left it out.
  QSet<const TGorv5ElementFormularza*>& FlatMembers();
  QSet<const TGorv5ElementFormularza*> FFlatMembers;
  // The loader's thousands of new elements need no set while it loads.
  bool FFlatMembersStale = false;
  int32_t FMaxID = 0;
  QString FShortCaption;
  QString FSymbol;
  QString FVersion;
  QString FHelpURL;
  bool FHelpExists = false;
};

}  // namespace blankor::docview
