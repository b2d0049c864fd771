// Small ordered containers: a pointer list kept in order by a comparison, a
// list of 32-bit integers with a comma-text form, and a counted set of 16-bit
// values held as a bit array.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QList>
#include <QString>

#include <blankor/interface.h>

#include "core/objects/interfaced_object.h"
#include "platform/lists.h"
#include "platform/string_list.h"

namespace blankor::core {

using platform::TDuplicates;

// Negative, 0 or positive as item1 goes before, with or after item2.
using TCompareProc = int32_t (*)(const void* item1, const void* item2);

// Keeps its items in the order of Compare while Sorted, and finds them by
// bisection; unsorted it is a plain list. Only Sort reorders existing items,
// so a list made unsorted and sorted again needs Sort before Find can be
// trusted.
class TSortedList : public platform::TList<void> {
 public:
  virtual ~TSortedList() = default;

  // Without a compare function the pointer values are compared, signed.
  virtual int32_t Compare(const void* item1, const void* item2) const;

  // Sorted: with dupAccept `index` is the first item not less than `key`;
  // otherwise the equal item met, or where `key` would go. Unsorted: the
  // first item that is the same pointer, or -1.
  bool Find(const void* key, qsizetype& index) const;
  bool Find(const void* key) const;
  // The index the item now stands at; -1 when dupIgnore refused it. Raises
  // Exception "Powtórzony element listy." under dupError.
  qsizetype Add(void* item);
  // Sorted: deletes the item found equal to `item`, not necessarily the same
  // pointer. Answers the former index or -1.
  qsizetype Remove(const void* item);
  // Equal items do not keep their order.
  void Sort();

  TCompareProc CompareProc() const { return FCompareProc; }
  void SetCompareProc(TCompareProc compareProc) { FCompareProc = compareProc; }
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
  bool Sorted() const { return FSorted; }
  // Does not sort.
  void SetSorted(bool sorted) { FSorted = sorted; }

 private:
  void QuickSort(std::vector<void*>& items, qsizetype left, qsizetype right) const;

  TCompareProc FCompareProc = nullptr;
  TDuplicates FDuplicates = TDuplicates::dupAccept;
  bool FSorted = true;
};

// The items are signed 32-bit integers carried in the pointer slots; the
// compare function is never consulted.
class TIntegerList : public TSortedList {
 public:
  int32_t Compare(const void* item1, const void* item2) const override;

  qsizetype Add(int32_t item);
  // Each item's index as its own Add answered it; later items of the same
  // call may have moved it since.
  QList<qsizetype> Add(std::span<const int32_t> items);
  bool Find(int32_t key, qsizetype& index) const;
  bool Find(int32_t key) const;

  int32_t Items(qsizetype index) const;
  // Overwrites in place; the order is not restored.
  void SetItems(qsizetype index, int32_t value);

  QString CommaText() const;
  // Raises EConvertError at the first part that is not an integer; the parts
  // before it stay added.
  void SetCommaText(const QString& text);
};

// Declared without an identity of its own (the null GUID): it is handed
// over, never asked for.
class ISetOfWord : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void SetTo(uint16_t i) noexcept = 0;
  virtual bool InSet(uint16_t i) noexcept = 0;
  virtual void Clear() noexcept = 0;

 protected:
  ~ISetOfWord() = default;
};

// Bit b of byte n stands for the value n * 8 + b. Values can be added but
// not taken out one by one.
class TSetOfWord : public Implements<TKemoLibInterfacedObject, ISetOfWord> {
 public:
  enum InSetMode : uint8_t { AllInSet = 0, AnyInSet = 1 };

  void SetTo(uint16_t i) noexcept override;
  void SetTo(std::span<const uint16_t> values) noexcept;
  bool InSet(uint16_t i) noexcept override;
  // AllInSet: every value is a member (true when there are none); AnyInSet:
  // at least one is; any other mode answers false.
  bool InSet(std::span<const uint16_t> values, uint8_t mode) noexcept;
  void Clear() noexcept override;

  // All 65536 values fit, hence wider than a 16-bit value.
  uint32_t Count() const { return FCount; }
  // The members in ascending order.
  QList<uint16_t> AsWordArray() const;

 private:
  // Spare bytes added whenever the array grows.
  static constexpr std::size_t BytesStep = 16;

  std::vector<uint8_t> FArray;
  uint16_t FMin = UINT16_MAX;
  uint32_t FCount = 0;
};

}  // namespace blankor::core
