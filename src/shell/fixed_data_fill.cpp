/*
 * Fills a document's fields with values from the card file, all of them or none. Each field is
 * wrapped for the driver, and what the driver writes into a wrapper only waits there as a pending
 * value. Fill then checks the waiting values and writes them to the real fields in one pass,
 * putting the old ones back when a field refuses. The order is fixed: construct for a context,
 * register fields, fill; the destructor detaches the wrappers.
 */
#include "shell/fixed_data_fill.h"

#include "platform/exceptions.h"
#include "platform/wide_text.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using platform::FromWide;
using platform::ToBSTR;

BSTR TKartotekaDataField::Symbol() noexcept {
  return FField ? ToBSTR(FField->Symbol()) : nullptr;
}

BSTR TKartotekaDataField::UserSymbol() noexcept {
  return FField ? ToBSTR(FField->UserSymbol()) : nullptr;
}

BSTR TKartotekaDataField::Caption() noexcept {
  return FField ? ToBSTR(FField->Caption()) : nullptr;
}

int32_t TKartotekaDataField::LinkSymbolCount() noexcept {
  const IntfPtr<calc::IPelvor_DataLink> link = FField ? FField->DefaultDataLink() : nullptr;
  return link ? link->LinkSymbolCount() : 0;
}

BSTR TKartotekaDataField::GetLinkSymbol(int32_t Index) noexcept {
  const IntfPtr<calc::IPelvor_DataLink> link = FField ? FField->DefaultDataLink() : nullptr;
  return link ? ToBSTR(QString::fromLatin1(link->GetLinkSymbols(Index))) : nullptr;
}

BSTR TKartotekaDataField::GetValueAsText() noexcept {
  // The driver reads back what it has just written, although the document does not have it yet.
  if (FHasPending)
    return ToBSTR(FPending);
  return FField ? ToBSTR(FField->GetValueAsText()) : nullptr;
}

void TKartotekaDataField::SetValueAsText(const char16_t* Value) noexcept {
  if (!FField)
    return;
  // Nothing reaches the document here. A second write to the same field replaces the first.
  FPending = FromWide(Value);
  FHasPending = true;
}

TKartotekaDataFieldList::TKartotekaDataFieldList(
    const std::vector<IntfPtr<calc::IPelvor_DataField>>& fields) {
  for (const IntfPtr<calc::IPelvor_DataField>& field : fields)
    FFields.emplace_back(core::New<TKartotekaDataField>(field));
}

IKartotekaDataField* TKartotekaDataFieldList::GetField(int32_t Index) noexcept {
  if (Index < 0 || Index >= Count())
    return nullptr;
  IKartotekaDataField* field = FFields[Index].get();
  // The caller gets a reference of its own and must release it.
  field->_AddRef();
  return field;
}

namespace {

// The driver's view of a document's data-link section.
class TKartotekaDataLinkSection
    : public core::Implements<core::TKemoLibInterfacedObject, IKartotekaDataLinkSection> {
 public:
  explicit TKartotekaDataLinkSection(IntfPtr<calc::IPelvor_DataLinkSection> section)
      : FSection(std::move(section)) {}
  BSTR SectionID() noexcept override { return ToBSTR(FSection->GetSectionID()); }
  BSTR SectionName() noexcept override { return ToBSTR(FSection->GetSectionName()); }
  int32_t DefaultDataSourceVariant() noexcept override {
    return FSection->DefaultDataSourceVariant();
  }
  int32_t DefaultDataSourceType() noexcept override { return FSection->DefaultDataSourceType(); }

 private:
  IntfPtr<calc::IPelvor_DataLinkSection> FSection;
};

// Moves i onto the second half of a valid surrogate pair, so that the caller's loop steps past
// both: a pair at 3 and 4 leaves i at 4 and the loop goes on at 5. A half without its partner is
// broken.
bool IsBrokenCharacter(QStringView text, qsizetype& i) {
  const QChar c = text[i];
  if (c.isHighSurrogate()) {
    if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      return false;
    }
    return true;
  }
  // A byte-order mark is the card file's encoding leaking into the value; a
  // leading one would also be lost once the value is stored as UTF-8.
  if (c.isLowSurrogate() || c.unicode() == 0xFEFF || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
    return true;
  return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
}

}  // namespace

QString CheckFixedDataValue(const QString& value, const QString& fieldName) {
  if (value.size() > kMaxFixedDataValueLength)
    return u"Kartoteka podała zbyt długą wartość pola %1 (%2 znaków, najwyżej %3)."_s.arg(
        fieldName, QString::number(value.size()), QString::number(kMaxFixedDataValueLength));
  // The position in the message starts at 1: a control character at index 2 is reported as 3. An
  // empty value passes, as the loop never runs.
  for (qsizetype i = 0; i < value.size(); ++i)
    if (IsBrokenCharacter(value, i))
      return u"Kartoteka podała uszkodzoną wartość pola %1 (niedozwolony znak na pozycji %2)."_s
          .arg(fieldName, QString::number(i + 1));
  return {};
}

IntfPtr<calc::IPelvor_DataLinkSection> SectionOf(calc::IPelvor_Doc& Doc,
                                                 calc::IPelvor_DataField& Field) {
  const IntfPtr<calc::IPelvor_DataLink> link = Field.DefaultDataLink();
  // No link means no section, and the field is then registered with a null one.
  return link ? Doc.DefaultDataLinkSectionByID(link->GetSectionID()) : nullptr;
}

TFixedDataFill::TFixedDataFill(IKarotekaPodmiotowQuickAccess_Intf& Access, const QString& Context)
    : FAccess(&Access) {
  // Both calls come before any field is added, so the object serves one context for its whole
  // life.
  FAccess->StartDataFields();
  FAccess->Locate(reinterpret_cast<const char16_t*>(Context.utf16()));
}

TFixedDataFill::~TFixedDataFill() {
  for (const IntfPtr<TKartotekaDataField>& field : FFields)
    field->Detach();
}

void TFixedDataFill::RegisterOne(const QString& FormSymbol, calc::IPelvor_Doc& Doc,
                                 calc::IPelvor_DataField& Field, bool Flag1, bool Flag2) {
  const IntfPtr<TKartotekaDataField> field(core::New<TKartotekaDataField>(&Field));
  const IntfPtr<calc::IPelvor_DataLinkSection> section = SectionOf(Doc, Field);
  const IntfPtr<IKartotekaDataLinkSection> driverSection(
      section ? core::New<TKartotekaDataLinkSection>(section) : nullptr);
  FFields.push_back(field);
  FAccess->AddDataField(reinterpret_cast<const char16_t*>(FormSymbol.utf16()), field.get(),
                        driverSection.get(), Flag1 ? kWordTrue : 0, Flag2 ? kWordTrue : 0);
}

void TFixedDataFill::Register(const QString& FormSymbol, calc::IPelvor_Doc& Doc,
                              calc::IPelvor_DataField& Field, bool Flag1, bool Flag2) {
  // The field itself goes first, then its bits as fields of their own: a value of 3 bits makes up
  // to 4 registrations.
  RegisterOne(FormSymbol, Doc, Field, Flag1, Flag2);
  const IntfPtr<calc::IPelvor_Value> value = Field.GetFieldValue();
  if (!value || value->ValueType() != calc::TPelvor_ValueType::vt_Bits)
    return;
  if (const IntfPtr<calc::IPelvor_BitsValue> bits = value.Query<calc::IPelvor_BitsValue>())
    for (int32_t i = 0; i < bits->CountBits(); ++i)
      if (const IntfPtr<calc::IPelvor_DataField> bit = bits->GetBit(i))
        RegisterOne(FormSymbol, Doc, *bit, Flag1, Flag2);
}

void TFixedDataFill::RegisterDocument(const QString& FormSymbol, calc::IPelvor_Doc& Doc, bool Flag1,
                                      bool Flag2) {
  for (int32_t i = 0; i < Doc.DataFieldCount(); ++i) {
    const IntfPtr<calc::IPelvor_DataField> field = Doc.GetDataFields(i);
    // Fields with a tilde in the symbol are left out here; Register itself does not test for it.
    if (field && !field->Symbol().contains(u'~'))
      Register(FormSymbol, Doc, *field, Flag1, Flag2);
  }
}

TFixedDataFill::TResult TFixedDataFill::Fill(IKartotekaPodmiotowQAInData* InData) {
  // A value written to a wrapper outside a fill would otherwise count as part of this one.
  for (const IntfPtr<TKartotekaDataField>& field : FFields)
    field->DropPending();
  FAccess->FillDataFields(InData);
  // Only fields the driver wrote take part; an empty text counts as written too.
  std::vector<TKartotekaDataField*> written;
  for (const IntfPtr<TKartotekaDataField>& field : FFields)
    if (field->HasPending())
      written.push_back(field.get());
  TResult result;
  // The checks run to the end before the first value is applied, so a bad one found here needs no
  // putting back.
  for (TKartotekaDataField* field : written) {
    result.Problem = CheckFixedDataValue(field->Pending(), field->Field().UserSymbol());
    if (!result.Problem.isEmpty())
      break;
  }
  if (result.Problem.isEmpty())
    result.Problem = Apply(written);
  for (TKartotekaDataField* field : written)
    field->DropPending();
  // Written counts the fields the driver gave a value, also those that already had the same one;
  // on a problem it is not set.
  if (result.Problem.isEmpty())
    result.Written = static_cast<int32_t>(written.size());
  else
    result.Problem += u" Dane stałe nie zostały pobrane, formularze pozostały bez zmian."_s;
  return result;
}

// All or nothing: a field that refuses its value puts back every value
// written before it.
QString TFixedDataFill::Apply(const std::vector<TKartotekaDataField*>& Written) {
  // All old values are read before the first write, both for the comparison and for putting back.
  QStringList old;
  for (TKartotekaDataField* field : Written)
    old << field->Field().GetValueAsText();
  for (size_t i = 0; i < Written.size(); ++i) {
    // The same value is not written again: that would mark the form changed.
    if (Written[i]->Pending() == old[static_cast<qsizetype>(i)])
      continue;
    try {
      Written[i]->Field().SetValueAsText(Written[i]->Pending());
    } catch (const platform::Exception& error) {
      // The refusing field is put back too: when the third of five fails, the first three get
      // their old values and the last two were never written.
      for (size_t back = 0; back <= i; ++back)
        Written[back]->Field().SetValueAsText(old[static_cast<qsizetype>(back)]);
      return u"Pole %1 nie przyjęło wartości z kartoteki: %2"_s.arg(
          Written[i]->Field().UserSymbol(), error.Message());
    }
  }
  return {};
}

}  // namespace blankor::shell
