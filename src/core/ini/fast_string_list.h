// The indexed lines of an INI file: lines found by the name they start with,
// without regard to letter case, the last of equal names answering.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

namespace blankor::core {

// Equal names compare equal without regard to letter case, non-ASCII
// letters included.
bool SameName(QStringView a, QStringView b);

// A case-insensitive index from a name to the last position that holds it.
// A short list is searched from its end, which is quicker than any index; a
// longer one builds its index on the first lookup, so that a whole file loads
// at the speed of a line scan and only the parts that are looked up pay for
// their index. It keys positions by a hash of the case-folded name in an
// open-addressed table; a lookup checks the name found and searches the list
// itself in the rare case that another name has the same hash. Unbuilt, the
// index is one null pointer, which every short section of a file carries.
class TNameIndex {
 public:
  static constexpr qsizetype kSearchedListSize = 16;

  TNameIndex() = default;
  // A copy indexes the same names: it shares the table until one of them
  // adds a name, so that a copied long list is not indexed again.
  TNameIndex(const TNameIndex& other) : table_(other.table_) {}
  TNameIndex& operator=(const TNameIndex& other) {
    table_ = other.table_;
    lastFound_ = -1;
    return *this;
  }
  TNameIndex(TNameIndex&&) noexcept = default;
  TNameIndex& operator=(TNameIndex&&) noexcept = default;

  template <class NameAt>
  qsizetype Find(QStringView name, qsizetype count, NameAt nameAt) const {
    if (count <= kSearchedListSize)
      return LastOf(name, count, nameAt);
    if (!table_) {
      auto built = std::make_shared<TTable>();
      built->Reserve(count);
      for (qsizetype i = 0; i < count; ++i)
        built->Insert(FoldedHash(nameAt(i)), i);
      table_ = std::move(built);
    }
    const TTable& table = *table_;
    // Names read in their order are found beside the last one, which holds
    // while no two names share a hash.
    if (table.distinct)
      for (const qsizetype near : {lastFound_ + 1, lastFound_})
        if (near >= 0 && near < count && SameName(nameAt(near), name))
          return lastFound_ = near;
    const qsizetype found = table.Lookup(FoldedHash(name));
    if (found < 0 || SameName(nameAt(found), name))
      return found < 0 ? found : lastFound_ = found;
    return LastOf(name, count, nameAt);
  }
  // `position` is after every position already indexed.
  void Added(QStringView name, qsizetype position) {
    if (!table_)
      return;
    if (table_.use_count() > 1)
      table_ = std::make_shared<TTable>(*table_);
    table_->Reserve(table_->used + 1);
    table_->Insert(FoldedHash(name), position);
  }
  bool Built() const { return table_ != nullptr; }
  // After a change that moves positions or renames an entry.
  void Invalidate() {
    table_.reset();
    lastFound_ = -1;
  }

 private:
  struct TSlot {
    size_t hash;
    qsizetype position;  // -1: free
  };
  struct TTable {
    // Keeps the table at most three quarters full.
    void Reserve(qsizetype entries);
    // A later position of the same hash replaces the earlier one.
    void Insert(size_t hash, qsizetype position);
    qsizetype Lookup(size_t hash) const;

    std::vector<TSlot> slots;  // a power of two of them
    qsizetype used = 0;
    bool distinct = true;  // no two positions indexed share a hash
  };

  template <class NameAt>
  static qsizetype LastOf(QStringView name, qsizetype count, NameAt nameAt) {
    for (qsizetype i = count - 1; i >= 0; --i)
      if (SameName(nameAt(i), name))
        return i;
    return -1;
  }
  static size_t FoldedHash(QStringView name);

  mutable std::shared_ptr<TTable> table_;
  mutable qsizetype lastFound_ = -1;
};

// A line as a place in a text.
struct TLine {
  qsizetype start;
  qsizetype size;
};

// A text with the places of its lines: a file's, shared by the sections
// read from it, or a changed list's own.
struct TSharedLines {
  QString text;
  std::vector<TLine> lines;
};

// The lines of one section, a run of lines of a shared text. Read from a
// file, they are a run of the file's lines, so that a loaded section costs no
// memory of its own; the first change gives the list a text of its own, and
// copies share it until one of them changes.
class TFastStringList {
 public:
  TFastStringList() = default;
  TFastStringList(std::shared_ptr<TSharedLines> shared, qsizetype first, qsizetype count)
      : shared_(std::move(shared)), first_(first), count_(count) {}

  qsizetype Count() const { return count_; }
  QStringView Strings(qsizetype index) const {
    const TLine& line = LineAt(index);
    return QStringView(shared_->text).sliced(line.start, line.size);
  }
  QStringView Names(qsizetype index) const { return NameOf(Strings(index)); }
  // The text after the first "=", null for a line without one.
  QStringView Values(qsizetype index) const { return NameAndValue(index).second; }
  // Both in one look at the line.
  std::pair<QStringView, QStringView> NameAndValue(qsizetype index) const {
    const QStringView line = Strings(index);
    const QStringView name = NameOf(line);
    return {name, name.size() == line.size() ? QStringView() : line.sliced(name.size() + 1)};
  }

  void Add(QStringView line);
  void SetStrings(qsizetype index, QStringView line);
  void Delete(qsizetype index);
  // As IndexOfName and Delete for each name in turn, in one pass over the
  // lines: each name takes the last line of it that the earlier ones left.
  void DeleteLastOfEach(const QStringList& names);
  // Every line of each name, in one pass over the lines.
  void DeleteEveryLineOf(const QStringList& names);
  void Clear();
  // The last line of that name, or -1.
  qsizetype IndexOfName(QStringView name) const;
  // `same` holds the same lines: the index either of them built serves both.
  void ShareIndexWith(const TFastStringList& same) const {
    if (!index_.Built())
      index_ = same.index_;
    else if (!same.index_.Built())
      same.index_ = index_;
  }

  friend bool operator==(const TFastStringList& a, const TFastStringList& b);

  // The text before the first "=", or the whole line when it has none.
  static QStringView NameOf(QStringView line) {
    // Names are short: a plain loop beats a vectorised search here.
    return line.first(std::find(line.begin(), line.end(), u'=') - line.begin());
  }

 private:
  const TLine& LineAt(qsizetype index) const { return shared_->lines[first_ + index]; }
  // A short list's search, without finding each line's name first.
  qsizetype LastOfName(QStringView name) const;
  // Makes the text the list's alone before a change; answers the shared
  // lines it leaves, for the caller to keep while a line it was given may
  // view them.
  std::shared_ptr<TSharedLines> MakeOwn();
  // Text left behind by changed and deleted lines is dropped once it
  // outweighs the lines themselves.
  void DropUnusedText();
  // Takes out the lines marked, one for each line.
  void DeleteMarked(const std::vector<bool>& gone);

  std::shared_ptr<TSharedLines> shared_;
  qsizetype first_ = 0;
  qsizetype count_ = 0;
  qsizetype unusedChars_ = 0;  // of an own text
  mutable TNameIndex index_;
};

}  // namespace blankor::core
