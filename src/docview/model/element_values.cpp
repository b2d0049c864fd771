/*
 * Turns text lists into plain values: a list holder becomes a QStringList, and such a list becomes
 * a style mask. Missing or unsuitable input is reported by the return value.
 */
#include "docview/model/element_values.h"

#include "core/text/hex_text.h"

namespace blankor::docview {

std::optional<QStringList> TextListValue(const TXMLObject& element) {
  const IntfPtr<core::IKemoLIBStringDynArray> list =
      HolderOf<core::IKemoLIBStringDynArray>(element);
  if (list == nullptr)
    return std::nullopt;
  QStringList items;
  for (int32_t i = 0, count = list->Count(); i < count; ++i)
    items.append(list->GetItem(i));
  return items;
}

bool ReadStyle(const QStringList& items, std::initializer_list<TStyleWord> words, unsigned bits,
               uint32_t& style) {
  // For 8 bits the mask is 255; `bits` must stay below 32, the width of the shifted number.
  const uint32_t mask = (1u << bits) - 1;
  if (items.size() == 1 && !items[0].isEmpty() && (items[0][0].isDigit() || items[0][0] == u'#')) {
    int32_t number = 0;
    // A number that cannot be read leaves `style` untouched, unlike an unknown word further down.
    if (!core::TryStrToIntHex(items[0].trimmed(), number))
      return false;
    style = static_cast<uint32_t>(number) & mask;
    return true;
  }
  // Words describe the whole set, so the earlier style is dropped; an empty list therefore gives 0
  // and succeeds.
  style = 0;
  for (const QString& item : items) {
    const QString word = item.trimmed().toUpper();
    bool known = false;
    for (const TStyleWord& candidate : words) {
      if (word == QStringView(candidate.word)) {
        style |= 1u << candidate.bit;
        known = true;
        break;
      }
    }
    if (!known)
      return false;
  }
  return true;
}

std::optional<QChar> FirstChar(const QString& text) {
  if (text.isEmpty())
    return std::nullopt;
  return text[0];
}

}  // namespace blankor::docview
