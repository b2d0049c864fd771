// The bases of a filled-in document: the value of one field, the list of a
// document's values by field symbol, the document with its table of outside
// objects, the form definition with its calculator, and the records that
// tell the painting code how a value is shown and which number and date
// conventions a document uses.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QFlags>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include "formdef/drawing/colors.h"
#include "formdef/engine/counted_ref.h"
#include "formdef/engine/engine_component.h"
#include "formdef/graphics/graphic_attributes.h"

namespace blankor::formdef {

class TGorv2CustomFormulData;
class TGorv2FieldDefinition;

enum class TDataState : uint8_t {
  // The visible text was set and is shown instead of the value.
  ds_SetValueVisible = 1 << 0,
  ds_SetFormula = 1 << 1,
  ds_Modified = 1 << 2,
  ds_ModifiedVisible = 1 << 3,
  ds_Calculated = 1 << 4,
};
using TDataStates = QFlags<TDataState>;

struct TRParamForFieldData {
  TColor DataColor = 0;
  QString FontName;
  TFontStyles FontStyles;
};

struct TRDefaultParams {
  QString ThousandChar;
  QString DecimalChar;
  QString DateFormat;
  QString DateChar;
};

// The index argument of the value operations belongs to their signatures
// and is not used by the base.
class TGorv2CustomFieldData : public TGorv2Basic {
 public:
  // Holds a reference on the definition, none on the document.
  TGorv2CustomFieldData(TGorv2FieldDefinition* AFieldDef, TGorv2CustomFormulData* AFormulData);
  ~TGorv2CustomFieldData() override;

  // Keeps the last text only.
  void AddErr(const QString& AErrText) override;
  const QString& ErrTx() const { return FErrTx; }

  virtual QVariant GetValue(int32_t Index) const;
  // The visible text when one was set, else the value as text.
  virtual QString GetValueVisible(int32_t Index) const;
  // Always drops a visible text that was set.
  virtual void SetValue(int32_t Index, const QVariant& NewValue);
  virtual void SetValueVisible(int32_t Index, const QString& NewValue);
  // The base shows the current value as plain text.
  virtual QString FormatValueVisible(const QVariant& AValue) const;

  // The formula when one was set, else the visible text.
  QString GetFormula(int32_t Index) const;
  void SetFormula(int32_t Index, const QString& Value);
  void ClearModified();
  bool Modified() const;

  TGorv2FieldDefinition* FieldDef() const { return FFieldDef.get(); }
  void SetFieldDef(TGorv2FieldDefinition* Value);
  TGorv2CustomFormulData* FormulData() const { return FFormulData; }
  void SetFormulData(TGorv2CustomFormulData* Value) { FFormulData = Value; }
  const TRParamForFieldData& ParamForFieldData() const { return FParamForFieldData; }
  void SetParamForFieldData(const TRParamForFieldData& Value) { FParamForFieldData = Value; }
  TDataStates State() const { return FState; }
  void SetState(TDataStates Value) { FState = Value; }
  // Set it before the value enters a list: the list indexes it by it.
  const QString& Symbol() const { return FSymbol; }
  void SetSymbol(const QString& Value) { FSymbol = Value; }

 protected:
  // For the kinds, which keep and convert the value themselves.
  const QVariant& StoredValue() const { return FValue; }
  const QString& StoredValueVisible() const { return FValueVisible; }
  void StoreValue(const QVariant& Value) { FValue = Value; }
  // A text made from the value is kept for later reads; it changes no flag
  // but ds_SetValueVisible.
  void KeepValueVisible(const QString& Value) const;
  void DropValueVisible();

 private:
  QString FErrTx;
  TGorv2CustomFormulData* FFormulData;
  TRParamForFieldData FParamForFieldData;
  TCountedRef<TGorv2FieldDefinition> FFieldDef;
  QString FFormula;
  mutable TDataStates FState;
  QString FSymbol;
  QVariant FValue;
  mutable QString FValueVisible;
};

// Owns its values outright: Clear destroys them whoever else counts them.
class TGorv2DataList {
 public:
  TGorv2DataList() = default;
  virtual ~TGorv2DataList();
  TGorv2DataList(const TGorv2DataList&) = delete;
  TGorv2DataList& operator=(const TGorv2DataList&) = delete;

  virtual qsizetype Add(TGorv2CustomFieldData* AData);
  virtual void Clear();
  virtual void Insert(qsizetype Index, TGorv2CustomFieldData* AData);

  qsizetype Count() const { return static_cast<qsizetype>(FIDList.size()); }
  // Raise platform::EListError for an index outside the list.
  TGorv2CustomFieldData* Items(qsizetype Index) const;
  void SetItems(qsizetype Index, TGorv2CustomFieldData* Value);
  void Delete(qsizetype Index);
  qsizetype IndexOf(const TGorv2CustomFieldData* AData) const;
  // Letter case ignored; of equal symbols the value added last.
  TGorv2CustomFieldData* ItemBySymbol(const QString& ASymbol) const;
  qsizetype Remove(TGorv2CustomFieldData* AData);

 private:
  void Index(TGorv2CustomFieldData* AData);
  void Unindex(const TGorv2CustomFieldData* AData);
  void CheckIndex(qsizetype Index) const;

  std::vector<TGorv2CustomFieldData*> FIDList;
  std::multimap<QString, TGorv2CustomFieldData*> FIDSortedList;
};

// Named outside objects of a document, not owned; names ignore case.
class TGorv2CustomExternalData : public TGorv2Basic {
 public:
  QObject* Objects(const QString& AName) const;
  void SetObjects(const QString& AName, QObject* AObject);

 private:
  QMap<QString, QObject*> FObjects;
};

class TGorv2CustomFormulData : public TGorv2BasicManager {
 public:
  explicit TGorv2CustomFormulData(TGorv2BasicComponent* AOwner = nullptr);

  virtual void GetDefaultParams(TRDefaultParams& RDefaultParams) = 0;

  // A document without one gets a unique one at the first read and keeps it.
  // (The numeric ID of the engine object is another thing.)
  const QString& DataID();
  void SetDataID(const QString& Value) { FID = Value; }
  TGorv2CustomExternalData* ExternalData() const { return FExternalData.get(); }
  void SetExternalData(TGorv2CustomExternalData* Value) { FExternalData.Reset(Value); }
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }
  const QString& TitleShort() const { return FTitleShort; }
  void SetTitleShort(const QString& Value) { FTitleShort = Value; }

 private:
  TCountedRef<TGorv2CustomExternalData> FExternalData;
  QString FID;
  QString FTitle;
  QString FTitleShort;
};

class TGorv2CustomFormulCalculate : public TGorv2BasicComponent {
 public:
  using TGorv2BasicComponent::TGorv2BasicComponent;
};

class TGorv2CustomFormulDefinition : public TGorv2BasicManager {
 public:
  using TGorv2BasicManager::TGorv2BasicManager;

  TGorv2CustomFormulCalculate* FormulCalculate() const { return FFormulCalculate.get(); }

 protected:
  void SetFormulCalculate(std::unique_ptr<TGorv2CustomFormulCalculate> Value) {
    FFormulCalculate = std::move(Value);
  }

 private:
  std::unique_ptr<TGorv2CustomFormulCalculate> FFormulCalculate;
};

}  // namespace blankor::formdef

Q_DECLARE_OPERATORS_FOR_FLAGS(blankor::formdef::TDataStates)
