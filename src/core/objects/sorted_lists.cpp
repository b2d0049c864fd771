/*
 * Implements bisection, insertion and sorting over pointer slots, and a growing bit array for
 * 16-bit values. In a sorted list Add and Remove go through Find, and Find and Sort order items by
 * the virtual Compare, so TIntegerList changes the order by overriding that one method. Bisection
 * relies on the order already present, so changing the compare function or overwriting an item
 * calls for Sort before the next Find. The set shares nothing with the lists; SetTo and Clear keep
 * its bytes, smallest member and count in step.
 */
#include "core/objects/sorted_lists.h"

#include <algorithm>
#include <utility>

#include "platform/exceptions.h"
#include "platform/number_conversion.h"

namespace blankor::core {

namespace {

// Compares rather than subtracts, because a difference such as INT32_MIN - 1 would overflow.
template <class T>
int32_t CompareValues(T a, T b) {
  if (a == b)
    return 0;
  return a > b ? 1 : -1;
}

// The value itself becomes the pointer, which must never be dereferenced. Equal integers give
// equal pointers, so the unsorted IndexOf and Remove work on them too.
void* IntegerToItem(int32_t value) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

int32_t ItemToInteger(const void* item) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(item));
}

}  // namespace

int32_t TSortedList::Compare(const void* item1, const void* item2) const {
  if (FCompareProc != nullptr)
    return FCompareProc(item1, item2);
  return CompareValues(reinterpret_cast<intptr_t>(item1), reinterpret_cast<intptr_t>(item2));
}

// On [5, 5, 5] with key 5 the first middle is 1. Under dupAccept the search goes on to the left
// and ends with index 0; otherwise `low` is set to 1 while `high` is 0, which ends the loop with
// index 1.
bool TSortedList::Find(const void* key, qsizetype& index) const {
  if (!FSorted) {
    index = IndexOf(key);
    return index >= 0;
  }
  qsizetype low = 0;
  qsizetype high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const qsizetype middle = (low + high) / 2;
    const int32_t c = Compare(TList::Items(middle), key);
    if (c < 0) {
      low = middle + 1;
      continue;
    }
    high = middle - 1;
    if (c == 0) {
      found = true;
      // Any equal item will do, so the search ends here.
      if (FDuplicates != TDuplicates::dupAccept)
        low = middle;
    }
  }
  index = low;
  return found;
}

bool TSortedList::Find(const void* key) const {
  qsizetype index;
  return Find(key, index);
}

qsizetype TSortedList::Add(void* item) {
  if (!FSorted)
    return TList::Add(item);
  qsizetype index;
  if (Find(item, index)) {
    if (FDuplicates == TDuplicates::dupIgnore)
      return -1;
    if (FDuplicates == TDuplicates::dupError)
      throw platform::Exception(QStringLiteral("Powtórzony element listy."));
  }
  // `index` is where Find ended, so inserting there keeps the order; under dupAccept a new item
  // goes before its equals.
  Insert(index, item);
  return index;
}

qsizetype TSortedList::Remove(const void* item) {
  if (!FSorted)
    return TList::Remove(item);
  qsizetype index;
  if (!Find(item, index))
    return -1;
  Delete(index);
  return index;
}

void TSortedList::Sort() {
  std::vector<void*> items(begin(), end());
  QuickSort(items, 0, static_cast<qsizetype>(items.size()) - 1);
  Clear();
  // The qualified call appends without the duplicate check, so equal items already in the list
  // survive sorting whatever Duplicates says.
  for (void* item : items)
    TList::Add(item);
}

void TSortedList::QuickSort(std::vector<void*>& items, qsizetype left, qsizetype right) const {
  while (left < right) {
    qsizetype i = left;
    qsizetype j = right;
    // A copy of the pointer, since the swaps below may move the pivot's own slot.
    const void* pivot = items[(left + right) / 2];
    do {
      // The bounds keep a Compare that contradicts itself inside the list.
      while (i < right && Compare(items[i], pivot) < 0)
        ++i;
      while (j > left && Compare(items[j], pivot) > 0)
        --j;
      if (i <= j)
        std::swap(items[i++], items[j--]);
    } while (i <= j);
    // The shorter part recursively, the longer one by looping, so that the
    // stack stays shallow whatever the order.
    if (j - left < right - i) {
      QuickSort(items, left, j);
      left = i;
    } else {
      QuickSort(items, i, right);
      right = j;
    }
  }
}

int32_t TIntegerList::Compare(const void* item1, const void* item2) const {
  return CompareValues(ItemToInteger(item1), ItemToInteger(item2));
}

qsizetype TIntegerList::Add(int32_t item) {
  return TSortedList::Add(IntegerToItem(item));
}

// Adding 5 and then 3 to an empty sorted list answers 0 and 0, although 5 ends at index 1.
QList<qsizetype> TIntegerList::Add(std::span<const int32_t> items) {
  QList<qsizetype> indices;
  indices.reserve(static_cast<qsizetype>(items.size()));
  for (const int32_t item : items)
    indices.append(Add(item));
  return indices;
}

bool TIntegerList::Find(int32_t key, qsizetype& index) const {
  return TSortedList::Find(IntegerToItem(key), index);
}

bool TIntegerList::Find(int32_t key) const {
  return TSortedList::Find(IntegerToItem(key));
}

int32_t TIntegerList::Items(qsizetype index) const {
  return ItemToInteger(TSortedList::Items(index));
}

// The old item goes first, so the insertion fills its gap; neither step checks duplicates.
void TIntegerList::SetItems(qsizetype index, int32_t value) {
  Delete(index);
  Insert(index, IntegerToItem(value));
}

QString TIntegerList::CommaText() const {
  platform::TStringList texts;
  for (const void* item : *this)
    texts.Add(QString::number(ItemToInteger(item)));
  return texts.CommaText();
}

void TIntegerList::SetCommaText(const QString& text) {
  Clear();
  platform::TStringList parts;
  parts.SetCommaText(text);
  // Each part goes through the ordinary Add, so a sorted list turns "3,1,2" into 1, 2, 3 and the
  // duplicate rule applies.
  for (qsizetype i = 0; i < parts.Count(); ++i)
    Add(platform::StrToInt(parts.Strings(i)));
}

// For 20 the byte is 2 and the bit 1 << 4; an empty array grows to 2 + 16 + 1 = 19 bytes. New
// bytes are zero, so growth adds no members.
void TSetOfWord::SetTo(uint16_t i) noexcept {
  const std::size_t byte = i / 8;
  const auto bit = static_cast<uint8_t>(1u << (i % 8));
  if (byte >= FArray.size())
    FArray.resize(byte + BytesStep + 1, 0);
  // A repeated value must not be counted twice.
  if ((FArray[byte] & bit) != 0)
    return;
  FArray[byte] |= bit;
  ++FCount;
  FMin = std::min(FMin, i);
}

void TSetOfWord::SetTo(std::span<const uint16_t> values) noexcept {
  for (const uint16_t value : values)
    SetTo(value);
}

bool TSetOfWord::InSet(uint16_t i) noexcept {
  const std::size_t byte = i / 8;
  return byte < FArray.size() && (FArray[byte] & (1u << (i % 8))) != 0;
}

bool TSetOfWord::InSet(std::span<const uint16_t> values, uint8_t mode) noexcept {
  const auto member = [this](uint16_t value) { return InSet(value); };
  switch (mode) {
    case AllInSet:
      return std::all_of(values.begin(), values.end(), member);
    case AnyInSet:
      return std::any_of(values.begin(), values.end(), member);
    default:
      return false;
  }
}

void TSetOfWord::Clear() noexcept {
  FArray.clear();
  FMin = UINT16_MAX;
  FCount = 0;
}

QList<uint16_t> TSetOfWord::AsWordArray() const {
  QList<uint16_t> members;
  members.reserve(static_cast<qsizetype>(FCount));
  // Starts at the byte of the smallest member, for example byte 2 when that is 20. In an empty set
  // the array has no bytes and the loop does not run.
  for (std::size_t byte = FMin / 8; byte < FArray.size(); ++byte) {
    for (unsigned bit = 0; bit < 8; ++bit) {
      if ((FArray[byte] & (1u << bit)) != 0)
        members.append(static_cast<uint16_t>(byte * 8 + bit));
    }
  }
  return members;
}

}  // namespace blankor::core
