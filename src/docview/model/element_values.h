// Reading the value holders that the loader hands to an element: a name and
// a holder of the expected kind give the value; anything else is refused.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include <QString>
#include <QStringList>

#include "core/objects/cached_cast.h"
#include "core/xml/xml_value_holders.h"

namespace blankor::docview {

using TXMLObject = IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>;

// What AddElement answers for a value taken or refused.
inline constexpr int32_t ValueTaken = 0;
inline constexpr int32_t ValueRefused = -1;

// The lengths and the first letters first: most names an element is asked
// about differ there, and a name of one letter is then known, all without a
// call for each of the thousands of children a definition has.
inline bool IsName(const QString& xmlName, std::initializer_list<QStringView> names) {
  for (const QStringView name : names) {
    if (xmlName.size() == name.size() && xmlName.front() == name.front() &&
        (name.size() == 1 || xmlName == name))
      return true;
  }
  return false;
}

// The value of a holder of interface `Holder`, or none for another kind.
template <class Holder>
std::optional<typename Holder::ValueType> HolderValue(const TXMLObject& element) {
  if (element == nullptr)
    return std::nullopt;
  auto* holder = core::CachedCast<Holder>(element->MainObject());
  if (holder == nullptr)
    return std::nullopt;
  return holder->GetValue();
}

// The holder itself, for arrays that an element keeps.
template <class Holder>
IntfPtr<Holder> HolderOf(const TXMLObject& element) {
  if (element == nullptr)
    return nullptr;
  return core::CachedCast<Holder>(element->MainObject());
}

// Takes a holder's value into `target`, or refuses another kind.
template <class Holder, class T>
int32_t TakeValue(const TXMLObject& element, T& target) {
  const std::optional<typename Holder::ValueType> value = HolderValue<Holder>(element);
  if (!value)
    return ValueRefused;
  target = static_cast<T>(std::move(*value));
  return ValueTaken;
}

// The items of a text list, or none for another kind.
std::optional<QStringList> TextListValue(const TXMLObject& element);

// One style word and the bit it sets.
struct TStyleWord {
  const char16_t* word;
  unsigned bit;
};

// A style list: a single item starting with a digit or "#" is the set as a
// number (its low `bits` bits); otherwise each word adds its bit, and an
// unknown word refuses the value, keeping the words read before it.
bool ReadStyle(const QStringList& items, std::initializer_list<TStyleWord> words, unsigned bits,
               uint32_t& style);

// The first character, or none for an empty text.
std::optional<QChar> FirstChar(const QString& text);

}  // namespace blankor::docview
