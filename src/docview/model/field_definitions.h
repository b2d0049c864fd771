// The definitions of a form's data fields, their typed subclasses, the list
// that holds them and the data sections. A field definition is matched with
// the calculation engine's field by symbol.
#pragma once

#include <cstdint>

#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include "docview/model/form_element.h"
#include "docview/model/graphic_element.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace blankor::docview {

class IGorv5DefinicjaSekcjiDanych : public IGorv5ElementFormularza {
 public:
  virtual const QString& Nazwa() const = 0;
  virtual const QString& IDSection() const = 0;

 protected:
  ~IGorv5DefinicjaSekcjiDanych() = default;
};

// Its ID attribute is its text identifier, its element text its name.
class TGorv5DefinicjaSekcjiDanych
    : public TGorv5ElementImplements<TGorv5ElementFormularza, IGorv5DefinicjaSekcjiDanych> {
 public:
  bool AddAttribute(const QString& name, const QString& value) override;
  bool AddValue(const QString& value) override;
  const QString& Nazwa() const override { return FName; }
  const QString& IDSection() const override { return FIDSection; }

 private:
  QString FName;
  QString FIDSection;
};

class IGorv5ListaDefinicjiSekcjiDanych : public IGorv5ElementZlozony {
 public:
  // The first section of exactly this identifier, or null.
  virtual IGorv5DefinicjaSekcjiDanych* FindByIDSection(const QString& AIDSection) const = 0;

 protected:
  ~IGorv5ListaDefinicjiSekcjiDanych() = default;
};

class TGorv5ListaDefinicjiSekcjiDanych
    : public TGorv5CompositeImplements<TGorv5ElementZlozony, IGorv5ListaDefinicjiSekcjiDanych> {
 public:
  TGorv5DefinicjaSekcjiDanych* FindByIDSection(const QString& AIDSection) const override;
};

class IGorv5DefinicjaPolaDanych : public IGorv5ElementFormularza {
 public:
  virtual int32_t ElementSkojarzonyCount() const = 0;
  virtual const QString& GetCaptionForUser() const = 0;
  virtual const QString& GetDataLinkSymbols() const = 0;
  virtual const QString& GetDataSectionSymbol() const = 0;
  // The section of the definition's list named by the section symbol.
  virtual IGorv5DefinicjaSekcjiDanych* GetDataSection() const = 0;
  virtual const QString& GetDefaultText() const = 0;
  // Null outside the list.
  virtual IGorv5ElementGraficzny* GetElementSkojarzony(int32_t Index) const = 0;
  virtual bool GetNoEdit() const = 0;
  virtual const QString& GetSymbol() const = 0;
  virtual const QString& GetSymbolForUser() const = 0;
  virtual void SetDataLinkSymbols(const QString& Value) = 0;
  virtual void SetDataSectionSymbol(const QString& Value) = 0;

 protected:
  ~IGorv5DefinicjaPolaDanych() = default;
};

enum class TGorv5RoundType : uint8_t { rt_Nearest, rt_Down, rt_Up, rt_Trunc };

class TGorv5DefinicjaPolaDanych
    : public TGorv5ElementImplements<TGorv5ElementFormularza, IGorv5DefinicjaPolaDanych> {
 public:
  // The common texts, NOEDIT and GRAPHICID.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void Assign(TGorv5ElementFormularza* source) override;

  int32_t ElementSkojarzonyCount() const override {
    return static_cast<int32_t>(FListaSkojarzonychElementow.size());
  }
  TGorv5ElementGraficzny* GetElementSkojarzony(int32_t index) const override;
  const QString& GetCaptionForUser() const override { return FCaptionForUser; }
  void SetCaptionForUser(const QString& value) { FCaptionForUser = value; }
  const QString& GetDataLinkSymbols() const override { return FDataLinkSymbols; }
  void SetDataLinkSymbols(const QString& value) override { FDataLinkSymbols = value; }
  const QString& GetDataSectionSymbol() const override { return FDataSectionSymbol; }
  void SetDataSectionSymbol(const QString& value) override { FDataSectionSymbol = value; }
  TGorv5DefinicjaSekcjiDanych* GetDataSection() const override;
  const QString& GetDefaultText() const override { return FDefaultText; }
  bool GetNoEdit() const override { return FNoEdit; }
  const QString& GetSymbol() const override { return FSymbol; }
  void SetSymbol(const QString& value) { FSymbol = value; }
  const QString& GetSymbolForUser() const override { return FSymbolForUser; }
  void SetSymbolForUser(const QString& value) { FSymbolForUser = value; }
  // Null until GRAPHICID is read.
  const TIntegerArray& GetTempGraphicsID() const { return FTempGraphicsID; }
  void AppendGraphicID(int32_t id);

  // Associates the elements GRAPHICID names; a field rectangle among them
  // is linked back to this definition. Answers the IDs that name no
  // graphic element.
  QList<int32_t> LinkGraphicElements(TGorv5DefinicjaFormularza& definition);
  // A field rectangle over the field's elements, when it has none.
  void MakeMissingFieldRectangle();
  void AddElementSkojarzony(TGorv5ElementGraficzny* element);

 private:
  bool IsSkojarzony(const TGorv5ElementGraficzny* element);

  QString FCaptionForUser;
  QString FDataLinkSymbols;
  QString FDataSectionSymbol;
  QString FDefaultText;
  // A field is mostly shown by a few elements, kept without a block of their own.
  QVarLengthArray<IntfPtr<TGorv5ElementGraficzny>, 4> FListaSkojarzonychElementow;
  QSet<const TGorv5ElementGraficzny*> FSkojarzone;
  bool FNoEdit = false;
  QString FSymbol;
  QString FSymbolForUser;
  TIntegerArray FTempGraphicsID;
};

class TGorv5StringField : public TGorv5DefinicjaPolaDanych {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;

  QString FDefaultValue;
  QString FMask;
  int32_t FMaxLength = 0;
};

// The number conventions shared by float and amount fields.
class TGorv5NumberFieldBase : public TGorv5DefinicjaPolaDanych {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;

  int32_t FDec = 0;
  QString FDecimalChar;
  double FRound = 0;
  TGorv5RoundType FRoundType = TGorv5RoundType::rt_Nearest;
  QString FThousandChar;

 protected:
  // VALUE, MIN and MAX in the field's own type.
  virtual int32_t TakeLimit(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                            const QString& xmlName) = 0;
};

class TGorv5FloatField : public TGorv5NumberFieldBase {
 public:
  double FDefaultValue = 0;
  double FMax = 0;
  double FMin = 0;

 protected:
  int32_t TakeLimit(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                    const QString& xmlName) override;
};

// Limits in fixed point of four decimals.
class TGorv5CurrencyField : public TGorv5NumberFieldBase {
 public:
  platform::Currency FDefaultValue;
  platform::Currency FMax;
  platform::Currency FMin;

 protected:
  int32_t TakeLimit(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                    const QString& xmlName) override;
};

class TGorv5OrdinalField : public TGorv5DefinicjaPolaDanych {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;

  int32_t FDefaultValue = 0;
  int32_t FMax = 0;
  int32_t FMin = 0;
  QString FThousandChar;
};

class TGorv5DateField : public TGorv5DefinicjaPolaDanych {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;

  QString FDateChar;
  QString FDateFormat;
  platform::TDateTime FDefaultValue = 0;
  platform::TDateTime FMax = 0;
  platform::TDateTime FMin = 0;
};

class TGorv5BooleanField : public TGorv5DefinicjaPolaDanych {
 public:
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  void SetBitsID(int32_t value) { FBitsID = value; }
  void SetGroup(int32_t value) { FGroup = value; }

  int32_t FBitsID = 0;
  bool FDefaultValue = false;
  int32_t FGroup = 0;
};

class IGorv5DefinicjaPolDanych : public IGorv5ElementFormularza {
 public:
  virtual int32_t ElementyCount() const = 0;
  // The first definition of exactly this symbol, or null.
  virtual IGorv5DefinicjaPolaDanych* FindBySymbol(const QString& ASymbol) const = 0;
  virtual void RemoveBySymbol(const QString& ASymbol) = 0;
  // Null outside the list.
  virtual TGorv5ElementFormularza* GetElementy(int32_t Index) const = 0;

 protected:
  ~IGorv5DefinicjaPolDanych() = default;
};

class TGorv5DefinicjaPolDanych
    : public TGorv5ElementImplements<TGorv5ElementZlozony, IGorv5DefinicjaPolDanych> {
 public:
  int32_t ElementyCount() const override { return TGorv5ElementZlozony::ElementyCount(); }
  TGorv5DefinicjaPolaDanych* FindBySymbol(const QString& ASymbol) const override;
  void RemoveBySymbol(const QString& ASymbol) override;
  TGorv5ElementFormularza* GetElementy(int32_t Index) const override {
    return TGorv5ElementZlozony::GetElementy(Index);
  }
  TGorv5DefinicjaPolaDanych* GetField(int32_t index) const;
};

}  // namespace blankor::docview
