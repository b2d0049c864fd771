/*
 * Holds the definitions of a form's data fields: what is read from the XML, and the links from
 * each field to the graphic elements that show it. While loading, AddElement of the concrete field
 * type tries its own names and passes the rest to the base class, which only notes the graphic
 * IDs. LinkGraphicElements then turns these IDs into references, and MakeMissingFieldRectangle,
 * which works on those links, must follow it. Fields and data sections are found by a linear
 * search for an exact symbol.
 */
#include "docview/model/field_definitions.h"

#include <algorithm>
#include <optional>

#include "core/objects/cached_cast.h"
#include "docview/model/element_values.h"
#include "docview/model/form_definition.h"
#include "docview/model/shapes.h"

namespace blankor::docview {

using core::IKemoLIBBoolean;
using core::IKemoLIBDouble;
using core::IKemoLIBInteger;
using core::IKemoLIBIntegerDynArray;
using core::IKemoLIBString;
using core::IKemoLIBTDateTime;

// The last stop for names that the derived field types do not take; what is unknown here too is
// refused.
int32_t TGorv5DefinicjaPolaDanych::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"S", u"SYMBOL"}))
    return TakeValue<IKemoLIBString>(element, FSymbol);
  if (IsName(xmlName, {u"SV", u"SYMBOLVISIBLE"}))
    return TakeValue<IKemoLIBString>(element, FSymbolForUser);
  if (IsName(xmlName, {u"TV", u"TEXTVISIBLE"}))
    return TakeValue<IKemoLIBString>(element, FDefaultText);
  if (IsName(xmlName, {u"CP", u"CAPTION"}))
    return TakeValue<IKemoLIBString>(element, FCaptionForUser);
  if (IsName(xmlName, {u"LS", u"DATALINKSYMBOLS"}))
    return TakeValue<IKemoLIBString>(element, FDataLinkSymbols);
  if (IsName(xmlName, {u"DS", u"DATASECTION"}))
    return TakeValue<IKemoLIBString>(element, FDataSectionSymbol);
  if (IsName(xmlName, {u"NE", u"NOEDIT"}))
    return TakeValue<IKemoLIBBoolean>(element, FNoEdit);
  if (IsName(xmlName, {u"GID", u"GRAPHICID"})) {
    // The holder's array itself is kept, not a copy of its items. The IDs are resolved later, in
    // LinkGraphicElements, when the definition can look up its elements.
    TIntegerArray ids = HolderOf<IKemoLIBIntegerDynArray>(element);
    if (ids == nullptr)
      return ValueRefused;
    FTempGraphicsID = std::move(ids);
    return ValueTaken;
  }
  return ValueRefused;
}

// A source that is not a field gives only what the base class copies. Texts and flags are
// overwritten, while the linked elements are added to those already here, without duplicates.
void TGorv5DefinicjaPolaDanych::Assign(TGorv5ElementFormularza* source) {
  TGorv5ElementFormularza::Assign(source);
  auto* field = dynamic_cast<TGorv5DefinicjaPolaDanych*>(source);
  if (field == nullptr)
    return;
  FCaptionForUser = field->FCaptionForUser;
  FDefaultText = field->FDefaultText;
  FNoEdit = field->FNoEdit;
  FSymbol = field->FSymbol;
  FSymbolForUser = field->FSymbolForUser;
  for (const IntfPtr<TGorv5ElementGraficzny>& element : field->FListaSkojarzonychElementow)
    AddElementSkojarzony(element.get());
  FTempGraphicsID = nullptr;
  if (field->FTempGraphicsID) {
    // A new array object is made, so that AppendGraphicID on one field does not change the IDs of
    // the other.
    FTempGraphicsID = core::New<core::TKemoLIBIntegerDynArray>();
    FTempGraphicsID->Assign(field->FTempGraphicsID);
  }
}

// An index out of range gives null. The list keeps the reference, so the returned pointer is good
// only as long as the element stays linked or is held elsewhere.
TGorv5ElementGraficzny* TGorv5DefinicjaPolaDanych::GetElementSkojarzony(int32_t index) const {
  if (index < 0 || index >= FListaSkojarzonychElementow.size())
    return nullptr;
  return FListaSkojarzonychElementow[index].get();
}

void TGorv5DefinicjaPolaDanych::AppendGraphicID(int32_t id) {
  // The array exists only once an ID is known; a null array means that there is nothing to link.
  if (!FTempGraphicsID)
    FTempGraphicsID = core::New<core::TKemoLIBIntegerDynArray>();
  FTempGraphicsID->Add(id);
}

bool TGorv5DefinicjaPolaDanych::IsSkojarzony(const TGorv5ElementGraficzny* element) {
  // A field is mostly shown by a few elements: those are looked through, and
  // only a longer list is kept in a set as well.
  constexpr qsizetype kLookedThrough = 8;
  // Up to 8 elements the set stays empty. The first question asked with 9 or more fills it from
  // the list, and from then on AddElementSkojarzony must keep both in step.
  if (FListaSkojarzonychElementow.size() <= kLookedThrough)
    return std::ranges::any_of(FListaSkojarzonychElementow,
                               [element](const auto& known) { return known.get() == element; });
  if (FSkojarzone.isEmpty()) {
    for (const IntfPtr<TGorv5ElementGraficzny>& known : FListaSkojarzonychElementow)
      FSkojarzone.insert(known.get());
  }
  return FSkojarzone.contains(element);
}

void TGorv5DefinicjaPolaDanych::AddElementSkojarzony(TGorv5ElementGraficzny* element) {
  if (element == nullptr || IsSkojarzony(element))
    return;
  // An empty set has not been built yet and must stay empty: one element put in now would keep
  // IsSkojarzony from filling in the others. The ninth element goes to the list only; adding the
  // tenth first builds the set from nine, then inserts here.
  if (!FSkojarzone.isEmpty())
    FSkojarzone.insert(element);
  FListaSkojarzonychElementow.append(element);
}

// Looked up anew on each call, so it follows changes of the section list; null when the field
// names no section or has no definition to search.
TGorv5DefinicjaSekcjiDanych* TGorv5DefinicjaPolaDanych::GetDataSection() const {
  if (FDataSectionSymbol.isEmpty())
    return nullptr;
  const TGorv5DefinicjaFormularza* definition = DefinitionObject();
  if (definition == nullptr || definition->GetListaDefinicjiSekcjiDanych() == nullptr)
    return nullptr;
  return definition->GetListaDefinicjiSekcjiDanych()->FindByIDSection(FDataSectionSymbol);
}

// Returns the IDs that could not be linked, in their order. With IDs 3, 7 and 9, and no element 7,
// the elements 3 and 9 are linked and the result is 7 alone. The IDs are kept, and a repeated call
// does not link the same element twice.
QList<int32_t> TGorv5DefinicjaPolaDanych::LinkGraphicElements(
    TGorv5DefinicjaFormularza& definition) {
  QList<int32_t> missing;
  if (FTempGraphicsID == nullptr)
    return missing;
  // Room for a field rectangle made afterwards, too.
  FListaSkojarzonychElementow.reserve(FListaSkojarzonychElementow.size() +
                                      FTempGraphicsID->Count() + 1);
  for (int32_t i = 0, count = FTempGraphicsID->Count(); i < count; ++i) {
    const int32_t id = FTempGraphicsID->GetItem(i);
    auto* element = core::CachedCast<TGorv5ElementGraficzny>(definition.ElementByID(id));
    // An ID that belongs to something other than a graphic element counts as missing too.
    if (element == nullptr) {
      missing.append(id);
      continue;
    }
    AddElementSkojarzony(element);
    // A field rectangle also points back to its field; when several fields name the same
    // rectangle, the one linked last is kept there.
    if (auto* field = core::CachedCast<TGorv5FieldRectangle>(element))
      field->SetDefinicjaPolaDanych(this);
  }
  return missing;
}

// Gives a field that is shown only by other elements a rectangle of its own, covering all their
// non-empty boxes. It does nothing when no linked element has a box or when no parent can take the
// new rectangle.
void TGorv5DefinicjaPolaDanych::MakeMissingFieldRectangle() {
  // Looked for before any box is measured: most fields have their own.
  if (std::ranges::any_of(FListaSkojarzonychElementow, [](const auto& element) {
        return core::CachedCast<TGorv5FieldRectangle>(element.get()) != nullptr;
      }))
    return;
  TRect united;
  TGorv5ElementGraficznyZlozony* parent = nullptr;
  for (const IntfPtr<TGorv5ElementGraficzny>& element : FListaSkojarzonychElementow) {
    const TRect rect = element->GetRect();
    if (rect.IsEmpty())
      continue;
    // Still empty means that this is the first element with a box, and its parent will receive the
    // rectangle. Boxes reaching from 10 to 50 and from 60 to 90 across are united to 10 to 90.
    if (united.IsEmpty())
      parent = core::CachedCast<TGorv5ElementGraficznyZlozony>(element->ParentObject());
    united = UnionRect(united, rect);
  }
  if (united.IsEmpty() || parent == nullptr)
    return;
  // The local reference keeps the new rectangle alive until the parent and the list have it. Box
  // and field are set before it is appended, so the parent never receives it half filled.
  IntfPtr<TGorv5FieldRectangle> field(core::New<TGorv5FieldRectangle>());
  field->SetRect(united);
  field->SetDefinicjaPolaDanych(this);
  parent->AppendChild(field);
  AddElementSkojarzony(field.get());
}

int32_t TGorv5StringField::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"V", u"VALUE"}))
    return TakeValue<IKemoLIBString>(element, FDefaultValue);
  if (IsName(xmlName, {u"M", u"MASK"}))
    return TakeValue<IKemoLIBString>(element, FMask);
  if (IsName(xmlName, {u"ML", u"MAXLENGTH"}))
    return TakeValue<IKemoLIBInteger>(element, FMaxLength);
  return TGorv5DefinicjaPolaDanych::AddElement(element, xmlName);
}

// The default and the limits go to the virtual TakeLimit because the derived types store them
// differently: doubles for a float field, Currency for an amount.
int32_t TGorv5NumberFieldBase::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"V", u"VALUE", u"N", u"MIN", u"X", u"MAX"}))
    return TakeLimit(element, xmlName);
  if (IsName(xmlName, {u"D", u"DEC"}))
    return TakeValue<IKemoLIBInteger>(element, FDec);
  if (IsName(xmlName, {u"DC", u"DECCHAR"}))
    return TakeValue<IKemoLIBString>(element, FDecimalChar);
  if (IsName(xmlName, {u"TC", u"THOUSANDCHAR"}))
    return TakeValue<IKemoLIBString>(element, FThousandChar);
  if (IsName(xmlName, {u"R", u"ROUND"}))
    return TakeValue<IKemoLIBDouble>(element, FRound);
  if (IsName(xmlName, {u"RT", u"ROUNDTYPE"})) {
    const std::optional<int32_t> type = HolderValue<IKemoLIBInteger>(element);
    // The range is tested before the cast, so FRoundType never gets a number beyond rt_Trunc; a
    // refused one leaves the earlier type in place.
    if (!type || *type < 0 || *type > static_cast<int32_t>(TGorv5RoundType::rt_Trunc))
      return ValueRefused;
    FRoundType = static_cast<TGorv5RoundType>(*type);
    return ValueTaken;
  }
  return TGorv5DefinicjaPolaDanych::AddElement(element, xmlName);
}

namespace {

// VALUE, MIN or MAX of `xmlName` in `fields`, in that order.
template <class T>
T& LimitOf(const QString& xmlName, T& value, T& min, T& max) {
  if (IsName(xmlName, {u"N", u"MIN"}))
    return min;
  if (IsName(xmlName, {u"X", u"MAX"}))
    return max;
  // Any name but the two above ends here, so callers must have checked the name first. The result
  // is a reference, and the caller writes through it straight into the field's member.
  return value;
}

}  // namespace

int32_t TGorv5FloatField::TakeLimit(const TXMLObject& element, const QString& xmlName) {
  return TakeValue<IKemoLIBDouble>(element, LimitOf(xmlName, FDefaultValue, FMin, FMax));
}

int32_t TGorv5CurrencyField::TakeLimit(const TXMLObject& element, const QString& xmlName) {
  // Not read with TakeValue, which would only cast: the double has to go through
  // Currency::FromUnits. The kind is checked first, so a refused value changes no limit.
  const std::optional<double> number = HolderValue<IKemoLIBDouble>(element);
  if (!number)
    return ValueRefused;
  LimitOf(xmlName, FDefaultValue, FMin, FMax) = platform::Currency::FromUnits(*number);
  return ValueTaken;
}

// Whole numbers take their limits directly as integers and know a thousands character, but no
// decimals or rounding.
int32_t TGorv5OrdinalField::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"V", u"VALUE", u"N", u"MIN", u"X", u"MAX"}))
    return TakeValue<IKemoLIBInteger>(element, LimitOf(xmlName, FDefaultValue, FMin, FMax));
  if (IsName(xmlName, {u"TC", u"THOUSANDCHAR"}))
    return TakeValue<IKemoLIBString>(element, FThousandChar);
  return TGorv5DefinicjaPolaDanych::AddElement(element, xmlName);
}

int32_t TGorv5DateField::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"V", u"VALUE", u"N", u"MIN", u"X", u"MAX"}))
    return TakeValue<IKemoLIBTDateTime>(element, LimitOf(xmlName, FDefaultValue, FMin, FMax));
  // "DC" is the date separator here, while in TGorv5NumberFieldBase the same short name is the
  // decimal character; the field type decides the meaning.
  if (IsName(xmlName, {u"DC", u"DATECHAR"}))
    return TakeValue<IKemoLIBString>(element, FDateChar);
  if (IsName(xmlName, {u"F", u"DATEFORMAT"}))
    return TakeValue<IKemoLIBString>(element, FDateFormat);
  return TGorv5DefinicjaPolaDanych::AddElement(element, xmlName);
}

// There is no minimum or maximum: "N" and "X" fall through to the base class, which refuses them.
int32_t TGorv5BooleanField::AddElement(const TXMLObject& element, const QString& xmlName) {
  if (IsName(xmlName, {u"V", u"VALUE"}))
    return TakeValue<IKemoLIBBoolean>(element, FDefaultValue);
  if (IsName(xmlName, {u"G", u"GROUP"}))
    return TakeValue<IKemoLIBInteger>(element, FGroup);
  if (IsName(xmlName, {u"BI", u"BITSID"}))
    return TakeValue<IKemoLIBInteger>(element, FBitsID);
  return TGorv5DefinicjaPolaDanych::AddElement(element, xmlName);
}

TGorv5DefinicjaPolaDanych* TGorv5DefinicjaPolDanych::GetField(int32_t index) const {
  // An element of another kind gives null, so callers looping over the list have to test for it.
  return core::CachedCast<TGorv5DefinicjaPolaDanych>(GetElementy(index));
}

// The first match wins, so a later field with the same symbol is not reachable this way.
TGorv5DefinicjaPolaDanych* TGorv5DefinicjaPolDanych::FindBySymbol(const QString& ASymbol) const {
  for (int32_t i = 0, count = ElementyCount(); i < count; ++i) {
    TGorv5DefinicjaPolaDanych* field = GetField(i);
    if (field != nullptr && field->GetSymbol() == ASymbol)
      return field;
  }
  return nullptr;
}

// Removes one field at most, the first with this symbol; an unknown symbol changes nothing.
void TGorv5DefinicjaPolDanych::RemoveBySymbol(const QString& ASymbol) {
  if (TGorv5DefinicjaPolaDanych* field = FindBySymbol(ASymbol))
    RemoveElement(field);
}

bool TGorv5DefinicjaSekcjiDanych::AddAttribute(const QString& name, const QString& value) {
  // Compared exactly, so only the upper-case "ID" is taken here; other attributes are left to the
  // base class.
  if (name != u"ID")
    return TGorv5ElementFormularza::AddAttribute(name, value);
  FIDSection = value;
  return true;
}

bool TGorv5DefinicjaSekcjiDanych::AddValue(const QString& value) {
  // The element's own text is the section's name; a further value would replace it.
  FName = value;
  return true;
}

// GetDataSection resolves a field's section symbol through this search; the first section with the
// ID is returned, or null.
TGorv5DefinicjaSekcjiDanych* TGorv5ListaDefinicjiSekcjiDanych::FindByIDSection(
    const QString& AIDSection) const {
  for (int32_t i = 0, count = ElementyCount(); i < count; ++i) {
    auto* section = dynamic_cast<TGorv5DefinicjaSekcjiDanych*>(GetElementy(i));
    if (section != nullptr && section->IDSection() == AIDSection)
      return section;
  }
  return nullptr;
}

}  // namespace blankor::docview
