#include "core/ini/fast_string_list.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <QHash>
#include <QSet>

#include "platform/case_folding.h"

namespace blankor::core {

bool SameName(QStringView a, QStringView b) {
  if (a.size() != b.size())
    return false;
  // Names are mostly read as they were written, in the same case: compared
  // here, as short names are, without a call into the library.
  if (std::equal(a.utf16(), a.utf16() + a.size(), b.utf16()))
    return true;
  // Most names are ASCII: compare those letters directly and leave Qt only
  // the rest of a name from its first non-ASCII character.
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode();
    char16_t y = b[i].unicode();
    if (x >= 0x80 || y >= 0x80)
      return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive) == 0;
    if (x == y)
      continue;
    if (platform::AsciiLower(x) != platform::AsciiLower(y))
      return false;
  }
  return true;
}

void TNameIndex::TTable::Reserve(qsizetype entries) {
  std::size_t size = std::max<std::size_t>(slots.size(), 2 * kSearchedListSize);
  while (size * 3 < 4 * static_cast<std::size_t>(entries))
    size *= 2;
  if (size == slots.size())
    return;
  std::vector<TSlot> old = std::exchange(slots, std::vector<TSlot>(size, TSlot{0, -1}));
  used = 0;
  for (const TSlot& slot : old)
    if (slot.position >= 0)
      Insert(slot.hash, slot.position);
}

void TNameIndex::TTable::Insert(size_t hash, qsizetype position) {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    TSlot& slot = slots[i];
    if (slot.position < 0) {
      slot = {hash, position};
      ++used;
      return;
    }
    if (slot.hash == hash) {
      slot.position = std::max(slot.position, position);
      distinct = false;
      return;
    }
  }
}

qsizetype TNameIndex::TTable::Lookup(size_t hash) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = slots[i];
    if (slot.position < 0 || slot.hash == hash)
      return slot.position;
  }
}

// The case-folded code points, sixteen bits of each, go four to a word into a
// multiplicative mix. Four ASCII characters are folded and mixed at once:
// they make the word that folding them one by one makes.
size_t TNameIndex::FoldedHash(QStringView name) {
  constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDULL;
  uint64_t hash = 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(name.size());
  const auto mix = [&hash](uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  };
  const char16_t* chars = name.utf16();
  const qsizetype size = name.size();
  uint64_t word = 0;
  int filled = 0;
  for (qsizetype i = 0; i < size;) {
    if constexpr (std::endian::native == std::endian::little) {
      uint64_t four = 0;
      if (filled == 0 && i + 4 <= size &&
          (std::memcpy(&four, chars + i, sizeof four), four & 0xFF80FF80FF80FF80ULL) == 0) {
        // Bit 7 of a lane marks 'A' to 'Z': at least 65 and below 91.
        const uint64_t upper = (four + 0x003F003F003F003FULL) & ~(four + 0x0025002500250025ULL) &
                               0x0080008000800080ULL;
        mix(four | upper >> 2);
        i += 4;
        continue;
      }
    }
    char32_t c = chars[i++];
    if (c < 0x80) {
      c = platform::AsciiLower(static_cast<char16_t>(c));
    } else {
      if (QChar::isHighSurrogate(c) && i < size && QChar::isLowSurrogate(chars[i]))
        c = QChar::surrogateToUcs4(static_cast<char16_t>(c), chars[i++]);
      c = QChar::toCaseFolded(c);
    }
    word |= static_cast<uint64_t>(c & 0xFFFF) << (16 * filled);
    if (++filled == 4) {
      mix(word);
      word = 0;
      filled = 0;
    }
  }
  if (filled > 0)
    mix(word);
  // The table takes the low bits.
  return static_cast<size_t>(hash ^ (hash >> 32));
}

void TFastStringList::Add(QStringView line) {
  const auto left = MakeOwn();
  QString& text = shared_->text;
  const qsizetype start = text.size();
  text.append(line);  // safe even when `line` views this text
  shared_->lines.push_back({start, line.size()});
  ++count_;
  index_.Added(Names(count_ - 1), count_ - 1);
}

void TFastStringList::SetStrings(qsizetype index, QStringView line) {
  if (!SameName(NameOf(line), Names(index)))
    index_.Invalidate();
  const auto left = MakeOwn();
  QString& text = shared_->text;
  TLine& at = shared_->lines[index];
  if (line.size() <= at.size) {
    // A view into this very text may overlap its target.
    std::char_traits<char16_t>::move(reinterpret_cast<char16_t*>(text.data()) + at.start,
                                     line.utf16(), line.size());
    unusedChars_ += at.size - line.size();
  } else {
    unusedChars_ += at.size;
    at.start = text.size();
    text.append(line);
  }
  at.size = line.size();
  DropUnusedText();
}

void TFastStringList::Delete(qsizetype index) {
  const auto left = MakeOwn();
  std::vector<TLine>& lines = shared_->lines;
  unusedChars_ += lines[index].size;
  lines.erase(lines.begin() + index);
  --count_;
  index_.Invalidate();
  DropUnusedText();
}

void TFastStringList::DeleteLastOfEach(const QStringList& names) {
  if (names.size() <= 1 || Count() <= TNameIndex::kSearchedListSize) {
    for (const QString& name : names)
      if (const qsizetype i = IndexOfName(name); i >= 0)
        Delete(i);
    return;
  }
  QHash<platform::TNoCaseName, qsizetype> wanted;
  wanted.reserve(names.size());
  for (const QString& name : names)
    ++wanted[platform::TNoCaseName(name)];
  std::vector<bool> gone(static_cast<std::size_t>(count_));
  for (qsizetype i = count_ - 1; i >= 0 && !wanted.isEmpty(); --i)
    if (const auto found = wanted.find(platform::TNoCaseName(Names(i))); found != wanted.end()) {
      gone[static_cast<std::size_t>(i)] = true;
      if (--found.value() == 0)
        wanted.erase(found);
    }
  DeleteMarked(gone);
}

void TFastStringList::DeleteEveryLineOf(const QStringList& names) {
  if (names.isEmpty())
    return;
  QSet<platform::TNoCaseName> wanted;
  wanted.reserve(names.size());
  for (const QString& name : names)
    wanted.insert(platform::TNoCaseName(name));
  std::vector<bool> gone(static_cast<std::size_t>(count_));
  for (qsizetype i = 0; i < count_; ++i)
    gone[static_cast<std::size_t>(i)] = wanted.contains(platform::TNoCaseName(Names(i)));
  DeleteMarked(gone);
}

void TFastStringList::DeleteMarked(const std::vector<bool>& gone) {
  if (std::find(gone.begin(), gone.end(), true) == gone.end())
    return;
  const auto left = MakeOwn();
  std::vector<TLine>& lines = shared_->lines;
  qsizetype kept = 0;
  for (qsizetype i = 0; i < count_; ++i)
    if (gone[static_cast<std::size_t>(i)])
      unusedChars_ += lines[i].size;
    else
      lines[kept++] = lines[i];
  lines.resize(static_cast<std::size_t>(kept));
  count_ = kept;
  index_.Invalidate();
  DropUnusedText();
}

void TFastStringList::Clear() {
  *this = TFastStringList();
}

qsizetype TFastStringList::IndexOfName(QStringView name) const {
  if (Count() <= TNameIndex::kSearchedListSize)
    return LastOfName(name);
  return index_.Find(name, Count(), [this](qsizetype i) { return Names(i); });
}

// A line holds the name when the name's size of its text is the name and an
// "=" or the line's end follows; a line's name never holds an "=", which no
// other character folds to.
qsizetype TFastStringList::LastOfName(QStringView name) const {
  if (NameOf(name).size() != name.size())
    return -1;
  const qsizetype size = name.size();
  for (qsizetype i = Count() - 1; i >= 0; --i) {
    const QStringView line = Strings(i);
    if (line.size() >= size && (line.size() == size || line[size] == u'=') &&
        SameName(line.first(size), name))
      return i;
  }
  return -1;
}

bool operator==(const TFastStringList& a, const TFastStringList& b) {
  if (a.Count() != b.Count())
    return false;
  if (a.shared_ == b.shared_ && a.first_ == b.first_)
    return true;
  for (qsizetype i = 0; i < a.Count(); ++i)
    if (a.Strings(i) != b.Strings(i))
      return false;
  return true;
}

// Only the run's own lines are copied, never the rest of a file's text.
std::shared_ptr<TSharedLines> TFastStringList::MakeOwn() {
  if (shared_ && shared_.use_count() == 1 && first_ == 0 &&
      count_ == static_cast<qsizetype>(shared_->lines.size()))
    return nullptr;
  auto own = std::make_shared<TSharedLines>();
  qsizetype size = 0;
  for (qsizetype i = 0; i < count_; ++i)
    size += LineAt(i).size;
  own->text.reserve(size);
  own->lines.reserve(static_cast<std::size_t>(count_));
  for (qsizetype i = 0; i < count_; ++i) {
    own->lines.push_back({own->text.size(), LineAt(i).size});
    own->text.append(Strings(i));
  }
  first_ = 0;
  unusedChars_ = 0;
  return std::exchange(shared_, std::move(own));
}

void TFastStringList::DropUnusedText() {
  constexpr qsizetype kTolerated = 256;
  QString& text = shared_->text;
  if (unusedChars_ <= kTolerated || unusedChars_ < text.size() / 2)
    return;
  QString used;
  used.reserve(text.size() - unusedChars_);
  for (TLine& line : shared_->lines) {
    const qsizetype start = used.size();
    used.append(QStringView(text).sliced(line.start, line.size));
    line.start = start;
  }
  text = std::move(used);
  unusedChars_ = 0;
}

}  // namespace blankor::core
