/*
 * Keeps a vocabulary of names for engine classes and their parameter keys, and answers lookups in
 * both directions. A class is registered first, then its keys and its factory, which attach to the
 * entry already present. The records sit in vectors, and hash tables hold positions into them by
 * name, class or code. Names pass through AsciiUpper both when stored and when looked up. Failed
 * lookups answer an empty, zero, false or null result rather than raising.
 */
#include "formdef/engine/classes_register.h"

#include <utility>

#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

// The plain upper-casing of the Latin letters that the stored names were
// registered with.
QString AsciiUpper(const QString& text) {
  // Letters beyond a to z stay as they are: "żyto" becomes "żYTO". Names that differ in the case
  // of such a letter therefore remain different keys.
  QString upper = text;
  for (QChar& c : upper) {
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - (u'a' - u'A'));
  }
  return upper;
}

[[noreturn]] void RaiseTakenName(const QString& name) {
  throw platform::Exception(
      QStringLiteral("Classes Register: Wartość klucza '%1' powtarza się!").arg(name));
}

// Upper-cases `names`, refusing any that `taken` or an earlier one of them holds.
template <class TakenMap>
QStringList UniqueUpperNames(const QStringList& names, const TakenMap& taken) {
  // Builds a separate list and leaves `taken` alone, so a refusal comes before the caller has
  // stored anything. "Pen" followed by "PEN" is refused at the second, since the list built so far
  // is checked too.
  QStringList upper;
  for (const QString& name : names) {
    const QString key = AsciiUpper(name);
    if (taken.contains(key) || upper.contains(key))
      RaiseTakenName(name);
    upper.append(key);
  }
  return upper;
}

}  // namespace

void TGorv2ClassesRegister::RegisterClass(const TGorv2BasicClass& BasicClass,
                                          const QStringList& KeyNames, bool Duplicate) {
  if (FClassByClass.contains(BasicClass))
    throw platform::Exception(
        QStringLiteral("Classes Register: Ta klasa jest już zarejestrowana!"));
  TEntry entry;
  entry.registered.KeyNames = UniqueUpperNames(KeyNames, FClassByKeyName);
  entry.registered.BasicClass = BasicClass;
  entry.registered.Duplicate = Duplicate;
  // The position the entry will have after push_back. Positions are stored rather than pointers
  // because the vector may move its entries as it grows.
  const qsizetype index = static_cast<qsizetype>(RegisteredClassesList.size());
  for (const QString& name : entry.registered.KeyNames)
    FClassByKeyName.insert(name, index);
  FClassByClass.insert(BasicClass, index);
  RegisteredClassesList.push_back(std::move(entry));
}

void TGorv2ClassesRegister::RegisterValuesKey(const TGorv2BasicClass& BasicClass,
                                              int32_t ValueKeyCode, uint16_t ValueType,
                                              const QStringList& ValueKeyNames) {
  const auto found = FClassByClass.constFind(BasicClass);
  if (found == FClassByClass.cend())
    return;
  TEntry& entry = RegisteredClassesList[static_cast<std::size_t>(*found)];
  TRegisteredVal value;
  // Uniqueness is checked within this class alone, so two classes may use the same key name with
  // different codes and types.
  value.ValueKeyNames = UniqueUpperNames(ValueKeyNames, entry.valueByName);
  value.ValueKeyCode = ValueKeyCode;
  value.ValueType = ValueType;
  const qsizetype index = static_cast<qsizetype>(entry.registered.RegisteredValues.size());
  for (const QString& name : value.ValueKeyNames)
    entry.valueByName.insert(name, index);
  // Codes may repeat; the first key with a code answers for it.
  if (!entry.valueByCode.contains(ValueKeyCode))
    entry.valueByCode.insert(ValueKeyCode, index);
  entry.registered.RegisteredValues.push_back(std::move(value));
}

void TGorv2ClassesRegister::RegisterFactory(const TGorv2BasicClass& BasicClass,
                                            TGorv2ClassFactory Factory) {
  const auto found = FClassByClass.constFind(BasicClass);
  // The class must be registered beforehand, as `found` is dereferenced next. A second call for
  // the same class replaces the first factory.
  platform::Assert(found != FClassByClass.cend(), u"UGorv2Classes",
                   QStringLiteral("Klasa %1 nie jest zarejestrowana").arg(BasicClass));
  RegisteredClassesList[static_cast<std::size_t>(*found)].factory = std::move(Factory);
}

const TGorv2ClassesRegister::TEntry* TGorv2ClassesRegister::EntryByKeyName(
    const QString& KeyName) const {
  // The pointer answered leads into RegisteredClassesList, so it must not be kept across a
  // RegisterClass call, which can move the entries.
  const auto found = FClassByKeyName.constFind(AsciiUpper(KeyName));
  return found == FClassByKeyName.cend() ? nullptr
                                         : &RegisteredClassesList[static_cast<std::size_t>(*found)];
}

const TGorv2ClassesRegister::TEntry* TGorv2ClassesRegister::EntryByClass(
    const TGorv2BasicClass& BasicClass) const {
  const auto found = FClassByClass.constFind(BasicClass);
  return found == FClassByClass.cend() ? nullptr
                                       : &RegisteredClassesList[static_cast<std::size_t>(*found)];
}

const TRegisteredVal* TGorv2ClassesRegister::ValueByName(const TGorv2BasicClass& BasicClass,
                                                         const QString& ValueKeyName) const {
  const TEntry* entry = EntryByClass(BasicClass);
  if (entry == nullptr)
    return nullptr;
  const auto found = entry->valueByName.constFind(AsciiUpper(ValueKeyName));
  return found == entry->valueByName.cend()
             ? nullptr
             : &entry->registered.RegisteredValues[static_cast<std::size_t>(*found)];
}

TGorv2BasicClass TGorv2ClassesRegister::ClassByKeyName(const QString& KeyName) const {
  const TEntry* entry = EntryByKeyName(KeyName);
  return entry == nullptr ? TGorv2BasicClass() : entry->registered.BasicClass;
}

TGorv2Basic* TGorv2ClassesRegister::CreateByKeyName(const QString& KeyName) const {
  const TEntry* entry = EntryByKeyName(KeyName);
  // An unknown name and a class without a factory both end in null here; ClassByKeyName tells them
  // apart.
  return entry == nullptr || !entry->factory ? nullptr : entry->factory();
}

bool TGorv2ClassesRegister::DuplicateByKeyName(const QString& KeyName) const {
  const TEntry* entry = EntryByKeyName(KeyName);
  return entry != nullptr && entry->registered.Duplicate;
}

QString TGorv2ClassesRegister::GetShortestName(const QStringList& Names) {
  QString shortest;
  // Starting at 100 with a strict comparison leaves out names of 100 characters or more and keeps
  // the first of equals: "STYLE", "ST", "SL" gives "ST". With no name short enough the result is
  // empty.
  qsizetype bestLength = 100;
  for (const QString& name : Names) {
    if (name.size() < bestLength) {
      shortest = name;
      bestLength = name.size();
    }
  }
  return shortest;
}

QString TGorv2ClassesRegister::KeyNameByClass(const TGorv2BasicClass& BasicClass) const {
  const TEntry* entry = EntryByClass(BasicClass);
  return entry == nullptr ? QString() : GetShortestName(entry->registered.KeyNames);
}

int32_t TGorv2ClassesRegister::ValueIDByName(const TGorv2BasicClass& BasicClass,
                                             const QString& ValueKeyName) const {
  const TRegisteredVal* value = ValueByName(BasicClass, ValueKeyName);
  // A key registered with code 0 gives the same answer as an absent key, so a caller that tests
  // for 0, as LoadParamsFromNode does, cannot tell them apart.
  return value == nullptr ? 0 : value->ValueKeyCode;
}

QString TGorv2ClassesRegister::ValueNameByID(const TGorv2BasicClass& BasicClass,
                                             int32_t ValueKeyCode) const {
  const TEntry* entry = EntryByClass(BasicClass);
  if (entry == nullptr)
    return {};
  // With key A and then key B registered under code 7, the answer comes from A's names, even if
  // one of B's is shorter.
  const auto found = entry->valueByCode.constFind(ValueKeyCode);
  if (found == entry->valueByCode.cend())
    return {};
  return GetShortestName(
      entry->registered.RegisteredValues[static_cast<std::size_t>(*found)].ValueKeyNames);
}

uint16_t TGorv2ClassesRegister::ValueTypeByName(const TGorv2BasicClass& BasicClass,
                                                const QString& ValueKeyName) const {
  const TRegisteredVal* value = ValueByName(BasicClass, ValueKeyName);
  return value == nullptr ? 0 : value->ValueType;
}

}  // namespace blankor::formdef
