/*
 * Keeps strings with attached object pointers in one vector and tells listeners about changes.
 * Each change of the items runs between Changing and Changed, which stay silent while an update
 * bracket is open, so a bulk change is reported once. While the list is sorted, AddObject picks
 * the place by bisection, and edits that name a place or replace a text are refused. Parsers and
 * loaders clear the list and feed each piece through Add, so sorting and the duplicates rule apply
 * to them too. The encoding found by a load stays behind as the default for the next save.
 */
#include "platform/string_list.h"

#include <algorithm>
#include <numeric>

#include <QDir>
#include <QFile>

namespace blankor::platform {
namespace {

EStringListError SortedListError() {
  return EStringListError(QStringLiteral("Operation not allowed on sorted list"));
}

// Like the original's try/finally around BeginUpdate/EndUpdate: the bracket
// closes, and OnChange runs, even when the change fails half way.
template <class Change>
void InUpdate(TStringList& list, Change&& change) {
  // Outside any other bracket this fires OnChanging, and EndUpdate fires OnChange, even if
  // `change` alters nothing. Inside an outer bracket it only moves the counter.
  list.BeginUpdate();
  try {
    change();
  } catch (...) {
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}

bool IsBlank(QChar c) {
  // NUL does not count as blank here; SplitDelimited has already cut the text at the first one.
  return c.unicode() >= 1 && c.unicode() <= u' ';
}

// `p` stands on the opening quote and ends after the closing one; doubled
// quotes stand for one, and an unterminated item takes the rest.
QString ExtractQuoted(QStringView text, qsizetype& p, QChar quote) {
  QString result;
  ++p;
  while (p < text.size()) {
    // The run up to the next quote in one piece, not character by character.
    const qsizetype at = text.indexOf(quote, p);
    const qsizetype end = at < 0 ? text.size() : at;
    result += text.sliced(p, end - p);
    p = end;
    if (p == text.size())
      break;
    // A quote followed by another is data: `"a""b"` gives a"b. Any other quote closes the item,
    // and `p` is left just behind it for the caller to look for a delimiter.
    if (p + 1 < text.size() && text[p + 1] == quote) {
      result += quote;
      p += 2;
      continue;
    }
    ++p;
    break;
  }
  return result;
}

QString Decode(QByteArrayView bytes, TEncoding& encoding) {
  encoding = EncodingOfMark(bytes);
  return DecodeText(bytes, encoding);
}

}  // namespace

int TStringList::CompareStrings(QStringView a, QStringView b) const {
  // Qt folds case per character, without the locale: the same order everywhere.
  return a.compare(b, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TStringList::CheckIndex(qsizetype index) const {
  // Valid indexes run from 0 to Count() - 1. Callers check before Changing, so a bad index throws
  // with the list untouched and no callback run.
  if (index < 0 || index >= Count())
    throw EListError::IndexOutOfBounds(index);
}

void TStringList::Changing() {
  if (updateCount_ == 0 && OnChanging)
    OnChanging();
}

void TStringList::BeginUpdate() {
  // Changing comes before the counter goes up, since it is silent for a count above zero.
  Changing();
  ++updateCount_;
}

void TStringList::Changed() {
  if (updateCount_ == 0 && OnChange)
    OnChange();
}

void TStringList::EndUpdate() {
  // Only the outermost EndUpdate reports the change. One without a matching BeginUpdate is
  // ignored, so the count never goes below zero.
  if (updateCount_ > 0 && --updateCount_ == 0)
    Changed();
}

void TStringList::InsertItem(qsizetype index, const QString& s, void* object) {
  Changing();
  // The Item is built before the vector shifts its elements, so `s` may refer to a string of this
  // list.
  items_.insert(items_.begin() + index, Item{s, object});
  Changed();
}

qsizetype TStringList::AddObject(const QString& s, void* object) {
  qsizetype index = Count();
  // In an unsorted list `index` stays at the end and duplicates are not looked for. In a sorted
  // one Find sets `index` even when it returns false, and that is where the new item goes.
  if (sorted_ && Find(s, index)) {
    switch (duplicates_) {
      case TDuplicates::dupIgnore:
        // The existing item keeps its own object; the one passed in is dropped.
        return index;
      case TDuplicates::dupError:
        throw EStringListError(QStringLiteral("String list does not allow duplicates"));
      case TDuplicates::dupAccept:
        // An accepted duplicate goes in front of the equal items, because Find gives the first of
        // them.
        break;
    }
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::AddStrings(const TStringList& source) {
  // A copy first: the source may be this list.
  const std::vector<Item> added = source.items_;
  InUpdate(*this, [&] {
    for (const Item& item : added)
      AddObject(item.string, item.object);
  });
}

void TStringList::Insert(qsizetype index, const QString& s) {
  if (sorted_)
    throw SortedListError();
  // Unlike CheckIndex this admits Count(), which appends.
  if (index < 0 || index > Count())
    throw EListError::IndexOutOfBounds(index);
  InsertItem(index, s, nullptr);
}

void TStringList::Delete(qsizetype index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty())
    return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(qsizetype index1, qsizetype index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(items_[index1], items_[index2]);
  Changed();
}

void TStringList::Move(qsizetype curIndex, qsizetype newIndex) {
  if (curIndex == newIndex)
    return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (sorted_)
    throw SortedListError();
  Changing();
  const auto at = [this](qsizetype i) { return items_.begin() + i; };
  // A rotation shifts the items in between by one place and keeps their order. With a b c d,
  // Move(0, 2) gives b c a d, and Move(2, 0) gives c a b d.
  if (curIndex < newIndex)
    std::rotate(at(curIndex), at(curIndex + 1), at(newIndex + 1));
  else
    std::rotate(at(newIndex), at(curIndex), at(curIndex + 1));
  Changed();
}

qsizetype TStringList::IndexOf(const QString& s) const {
  // Both ways give the first match under the current case rule; the sorted list finds it without a
  // full scan.
  if (sorted_) {
    qsizetype index = 0;
    return Find(s, index) ? index : -1;
  }
  for (qsizetype i = 0; i < Count(); ++i)
    if (CompareStrings(items_[i].string, s) == 0)
      return i;
  return -1;
}

qsizetype TStringList::IndexOfObject(const void* object) const {
  for (qsizetype i = 0; i < Count(); ++i)
    if (items_[i].object == object)
      return i;
  return -1;
}

qsizetype TStringList::IndexOfName(const QString& name) const {
  for (qsizetype i = 0; i < Count(); ++i) {
    const QString& s = items_[i].string;
    // The name ends at the first separator, and an item without one has no name and is passed
    // over. Case counts only if the list is case sensitive.
    const qsizetype separator = s.indexOf(nameValueSeparator_);
    if (separator >= 0 && CompareStrings(QStringView(s).left(separator), name) == 0)
      return i;
  }
  return -1;
}

const QString& TStringList::Strings(qsizetype index) const {
  // The returned reference points into the list, so it holds only until the items change.
  CheckIndex(index);
  return items_[index].string;
}

void TStringList::SetStrings(qsizetype index, const QString& s) {
  if (sorted_)
    throw SortedListError();
  CheckIndex(index);
  Changing();
  items_[index].string = s;
  Changed();
}

void* TStringList::Objects(qsizetype index) const {
  CheckIndex(index);
  return items_[index].object;
}

void TStringList::SetObjects(qsizetype index, void* object) {
  CheckIndex(index);
  // Allowed in a sorted list too, since objects play no part in the order.
  Changing();
  items_[index].object = object;
  Changed();
}

QString TStringList::Names(qsizetype index) const {
  const QString& s = Strings(index);
  const qsizetype separator = s.indexOf(nameValueSeparator_);
  return separator < 0 ? QString() : s.left(separator);
}

QString TStringList::Values(const QString& name) const {
  const qsizetype index = IndexOfName(name);
  // An absent name and an entry with nothing after the separator both give an empty string;
  // IndexOfName tells them apart.
  return index < 0 ? QString() : ValueFromIndex(index);
}

void TStringList::SetValues(const QString& name, const QString& value) {
  const qsizetype index = IndexOfName(name);
  if (value.isEmpty()) {
    if (index >= 0)
      Delete(index);
    return;
  }
  // The original refused to rewrite an item of a sorted list; refuse before
  // changing anything.
  if (sorted_)
    throw SortedListError();
  const QString item = name + nameValueSeparator_ + value;
  if (index >= 0)
    SetStrings(index, item);
  else
    Add(item);
}

QString TStringList::ValueFromIndex(qsizetype index) const {
  if (index < 0)
    return QString();
  const QString& s = Strings(index);
  const qsizetype separator = s.indexOf(nameValueSeparator_);
  // Only the first separator splits, so "a=b=c" has the value "b=c".
  return separator < 0 ? QString() : s.mid(separator + 1);
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_)
    return;
  caseSensitive_ = caseSensitive;
  // The order depends on the comparison, so a sorted list sorts again.
  if (sorted_) {
    // The flag must drop first: with it set, both SetSorted(true) and Sort would return without
    // sorting.
    sorted_ = false;
    SetSorted(true);
  }
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_)
    return;
  // Sort runs before the flag is set because it skips a list marked sorted. An OnChange fired from
  // it therefore still sees Sorted() as false. Turning sorting off leaves the items in their
  // present order.
  if (sorted)
    Sort();
  sorted_ = sorted;
}

bool TStringList::Find(const QString& s, qsizetype& index) const {
  qsizetype low = 0;
  qsizetype high = Count();
  // Everything before `low` sorts below `s`, and everything from `high` on does not, so the loop
  // ends at the first item not below `s`. The result means something only if the items stand in
  // CompareStrings order.
  while (low < high) {
    const qsizetype middle = low + (high - low) / 2;
    if (CompareStrings(items_[middle].string, s) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  index = low;
  return low < Count() && CompareStrings(items_[low].string, s) == 0;
}

void TStringList::SortItems() {
  // Stable, so texts that differ only in case keep their relative order when case is ignored.
  std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
    return CompareStrings(a.string, b.string) < 0;
  });
}

void TStringList::Sort() {
  if (sorted_ || items_.size() < 2)
    return;
  Changing();
  SortItems();
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (sorted_ || items_.size() < 2)
    return;
  // Sorting a permutation keeps the list whole while `compare` reads it by
  // index, and whole as it was when `compare` throws.
  std::vector<qsizetype> order(items_.size());
  std::iota(order.begin(), order.end(), qsizetype{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return compare(*this, a, b) < 0; });
  // Announced only after `compare` has finished, so a throwing `compare` causes no callback. If c
  // a b is to become a b c, `order` is 1 2 0; each index occurs once, so no item is moved from
  // twice.
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (const qsizetype i : order)
    sorted.push_back(std::move(items_[i]));
  items_ = std::move(sorted);
  Changed();
}

QString TStringList::JoinDelimited(QChar delimiter, QChar quoteChar, bool strict) const {
  // A lone empty item must not read back as an empty list.
  if (items_.size() == 1 && items_[0].string.isEmpty())
    return QString(2, quoteChar);
  QString result;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0)
      result += delimiter;
    const QString& s = items_[i].string;
    // Without `strict`, blanks and control characters force quotes too, as SplitDelimited would
    // end an unquoted item there. Quotes inside are doubled: a"b becomes "a""b".
    const bool quoted = std::any_of(s.begin(), s.end(), [&](QChar c) {
      return c == quoteChar || c == delimiter || (!strict && c.unicode() <= u' ');
    });
    if (!quoted) {
      result += s;
      continue;
    }
    result += quoteChar;
    for (const QChar c : s) {
      if (c == quoteChar)
        result += quoteChar;
      result += c;
    }
    result += quoteChar;
  }
  return result;
}

void TStringList::SplitDelimited(const QString& given, QChar delimiter, QChar quoteChar,
                                 bool strict) {
  // Held apart: the text may be one of this list's own strings, which the
  // list is about to clear.
  const QString text = given;
  // The original read a C string, so a NUL ends the text.
  const qsizetype nul = text.indexOf(QChar(0));
  const QStringView value = nul < 0 ? QStringView(text) : QStringView(text).left(nul);
  InUpdate(*this, [&] {
    Clear();
    qsizetype p = 0;
    const auto skipBlanks = [&] {
      while (!strict && p < value.size() && IsBlank(value[p]))
        ++p;
    };
    skipBlanks();
    // Each pass adds one item and steps over at most one delimiter. Without `strict`, blanks also
    // separate, so `a b,"c,d"` gives a, b and c,d, while a,,b gives an empty item in the middle.
    while (p < value.size()) {
      if (value[p] == quoteChar) {
        Add(ExtractQuoted(value, p, quoteChar));
      } else {
        const qsizetype start = p;
        while (p < value.size() && value[p] != delimiter && (strict || value[p].unicode() > u' '))
          ++p;
        Add(value.sliced(start, p - start).toString());
      }
      skipBlanks();
      if (p < value.size() && value[p] == delimiter) {
        // A delimiter at the very end has an empty item after it, which the loop would not reach:
        // "a," gives a and an empty string.
        if (p + 1 == value.size())
          Add(QString());
        ++p;
        skipBlanks();
      }
    }
  });
}

QString TStringList::DelimitedText() const {
  return JoinDelimited(delimiter_, quoteChar_, strictDelimiter_);
}

void TStringList::SetDelimitedText(const QString& text) {
  SplitDelimited(text, delimiter_, quoteChar_, strictDelimiter_);
}

QString TStringList::CommaText() const {
  return JoinDelimited(u',', u'"', false);
}

void TStringList::SetCommaText(const QString& text) {
  SplitDelimited(text, u',', u'"', false);
}

QString TStringList::Text() const {
  // The exact length is summed first so that the result is allocated once.
  qsizetype size = 0;
  for (const Item& item : items_)
    size += item.string.size() + lineBreak_.size();
  QString result;
  result.reserve(size);
  for (const Item& item : items_) {
    result += item.string;
    result += lineBreak_;
  }
  return result;
}

void TStringList::SetText(const QString& given) {
  const QString text = given;  // may be one of this list's own strings
  InUpdate(*this, [&] {
    Clear();
    // An empty LineBreak must not enter the loop below, where `p` would stop advancing. A break at
    // the end adds no empty line: with "|", "a||b|" gives a, an empty line and b.
    if (lineBreak_ != u"\r\n" && !lineBreak_.isEmpty()) {
      for (qsizetype p = 0; p < text.size();) {
        qsizetype end = text.indexOf(lineBreak_, p);
        if (end < 0)
          end = text.size();
        Add(text.sliced(p, end - p));
        p = end + lineBreak_.size();
      }
      return;
    }
    ForEachLine(QStringView(text), [this](QStringView line, bool) { Add(line.toString()); });
  });
}

void TStringList::LoadFromStream(QIODevice& stream) {
  const QByteArray bytes = stream.readAll();
  TEncoding encoding = TEncoding::Ansi;
  const QString text = Decode(bytes, encoding);
  // Stored only once decoding has returned; saves without an explicit encoding use it.
  encoding_ = encoding;
  SetText(text);
}

void TStringList::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
  LoadFromStream(file);
}

void TStringList::SaveToStream(QIODevice& stream, std::optional<TEncoding> encoding) const {
  const QByteArray bytes = EncodeText(Text(), encoding.value_or(encoding_), writeBOM_);
  if (stream.write(bytes) != bytes.size())
    throw Exception(QStringLiteral("Stream write error"));
}

void TStringList::SaveToFile(const QString& path, std::optional<TEncoding> encoding) const {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
  const QByteArray bytes = EncodeText(Text(), encoding.value_or(encoding_), writeBOM_);
  // QFile buffers what it is given, so an error such as a full disk may show only at the flush.
  if (file.write(bytes) != bytes.size() || !file.flush())
    throw Exception(QStringLiteral("Cannot write file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

}  // namespace blankor::platform
