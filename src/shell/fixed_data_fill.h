// Fixed data from the card file: the documents' fields registered with the
// card-file driver and filled by it. The driver writes into our field
// objects; those writes are held until its whole answer was checked, so a
// damaged or oversized answer leaves every open form as it was.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"
#include "platform/date_time.h"

namespace blankor::shell {

// The dates given to card-file queries; 0 means no date.
class TKartotekaPodmiotowQAInData
    : public core::Implements<core::TKemoLibInterfacedObject, IKartotekaPodmiotowQAInData> {
 public:
  TKartotekaPodmiotowQAInData(platform::TDateTime ADateDoc, platform::TDateTime ADateDocFrom,
                              platform::TDateTime ADateDocTo, platform::TDateTime ADateCurrent)
      : FDateDoc(ADateDoc),
        FDateDocFrom(ADateDocFrom),
        FDateDocTo(ADateDocTo),
        FDateCurrent(ADateCurrent) {}

  double GetDateDoc() noexcept override { return FDateDoc; }
  double GetDateDocFrom() noexcept override { return FDateDocFrom; }
  double GetDateDocTo() noexcept override { return FDateDocTo; }
  double GetDateCurrent() noexcept override { return FDateCurrent; }

 private:
  platform::TDateTime FDateDoc;
  platform::TDateTime FDateDocFrom;
  platform::TDateTime FDateDocTo;
  platform::TDateTime FDateCurrent;
};

// A document's field as the driver sees it; a value the driver writes waits
// in Pending until the fill applies it.
class TKartotekaDataField
    : public core::Implements<core::TKemoLibInterfacedObject, IKartotekaDataField> {
 public:
  explicit TKartotekaDataField(IntfPtr<calc::IPelvor_DataField> field) : FField(std::move(field)) {}

  BSTR Symbol() noexcept override;
  BSTR UserSymbol() noexcept override;
  BSTR Caption() noexcept override;
  int32_t LinkSymbolCount() noexcept override;
  BSTR GetLinkSymbol(int32_t Index) noexcept override;
  BSTR GetValueAsText() noexcept override;
  void SetValueAsText(const char16_t* Value) noexcept override;

  calc::IPelvor_DataField& Field() const { return *FField; }
  // The driver may keep the object after the series; it then holds no
  // field of a document that may be gone.
  void Detach() { FField = nullptr; }
  bool HasPending() const { return FHasPending; }
  const QString& Pending() const { return FPending; }
  void DropPending() { FHasPending = false; }

 private:
  IntfPtr<calc::IPelvor_DataField> FField;
  QString FPending;
  bool FHasPending = false;
};

// The fields handed to the driver for editing their settings.
class TKartotekaDataFieldList
    : public core::Implements<core::TKemoLibInterfacedObject, IKartotekaDataFieldList> {
 public:
  explicit TKartotekaDataFieldList(const std::vector<IntfPtr<calc::IPelvor_DataField>>& fields);
  int32_t Count() noexcept override { return static_cast<int32_t>(FFields.size()); }
  IKartotekaDataField* GetField(int32_t Index) noexcept override;

 private:
  std::vector<IntfPtr<TKartotekaDataField>> FFields;
};

// Longest value a card file may give one field.
inline constexpr qsizetype kMaxFixedDataValueLength = 4000;

// Why a value from the card file cannot go into a field, in Polish; empty
// when it can. The field is named by its user symbol.
QString CheckFixedDataValue(const QString& value, const QString& fieldName);

// One series of fields registered with the driver and, when asked, filled.
class TFixedDataFill {
 public:
  struct TResult {
    // Fields whose value the driver gave and that took it.
    int32_t Written = 0;
    // Why nothing was written, in Polish; empty when the answer was sound.
    QString Problem;
  };

  // Starts a new series (StartDataFields) in the context (Locate).
  TFixedDataFill(IKarotekaPodmiotowQuickAccess_Intf& Access, const QString& Context);
  // The fields handed to the driver are detached.
  ~TFixedDataFill();
  TFixedDataFill(const TFixedDataFill&) = delete;
  TFixedDataFill& operator=(const TFixedDataFill&) = delete;

  // Registers the field, and each switch of a group, with its section in
  // the document.
  void Register(const QString& FormSymbol, calc::IPelvor_Doc& Doc, calc::IPelvor_DataField& Field,
                bool Flag1, bool Flag2);
  // Every field of the document but those whose symbol holds "~".
  void RegisterDocument(const QString& FormSymbol, calc::IPelvor_Doc& Doc, bool Flag1, bool Flag2);

  // The driver fills the registered fields; its values are written only
  // when every one is sound and taken, else every field keeps its value.
  TResult Fill(IKartotekaPodmiotowQAInData* InData);

 private:
  void RegisterOne(const QString& FormSymbol, calc::IPelvor_Doc& Doc,
                   calc::IPelvor_DataField& Field, bool Flag1, bool Flag2);
  QString Apply(const std::vector<TKartotekaDataField*>& Written);

  IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> FAccess;
  std::vector<IntfPtr<TKartotekaDataField>> FFields;
};

// The field's data-link section in the document, or null.
IntfPtr<calc::IPelvor_DataLinkSection> SectionOf(calc::IPelvor_Doc& Doc,
                                                 calc::IPelvor_DataField& Field);

}  // namespace blankor::shell
