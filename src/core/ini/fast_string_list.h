// The indexed lines of an INI file: lines found by the name they start with,
// without regard to letter case, the last of equal names answering.
#pragma once

#include <vector>

#include <QHash>
#include <QString>

namespace blankor::core {

// A case-insensitive index from a name to the last position that holds it.
// It is built on the first lookup, so that a whole file loads at the speed of
// a line scan and only the parts that are looked up pay for their index. It
// keys positions by a hash of the case-folded name, which costs no
// allocation; a lookup checks the name found and searches the list itself in
// the rare case that another name has the same hash.
class TNameIndex {
 public:
  template <class NameAt>
  qsizetype Find(QStringView name, qsizetype count, NameAt nameAt) const {
    if (!built_) {
      positions_.reserve(count);
      for (qsizetype i = 0; i < count; ++i)
        positions_.insert(FoldedHash(nameAt(i)), i);
      built_ = true;
    }
    const qsizetype found = positions_.value(FoldedHash(name), -1);
    if (found < 0 || nameAt(found).compare(name, Qt::CaseInsensitive) == 0)
      return found;
    for (qsizetype i = count - 1; i >= 0; --i)
      if (nameAt(i).compare(name, Qt::CaseInsensitive) == 0)
        return i;
    return -1;
  }
  // `position` is after every position already indexed.
  void Added(QStringView name, qsizetype position) {
    if (built_)
      positions_.insert(FoldedHash(name), position);
  }
  // After a change that moves positions or renames an entry.
  void Invalidate() {
    built_ = false;
    positions_.clear();
  }

 private:
  static size_t FoldedHash(QStringView name);

  mutable QHash<size_t, qsizetype> positions_;
  mutable bool built_ = false;
};

// The lines of one section; the name of a line is its text before the first
// "=", or the whole line when it has none.
class TFastStringList {
 public:
  TFastStringList() = default;
  explicit TFastStringList(std::vector<QString> lines) : lines_(std::move(lines)) {}

  qsizetype Count() const { return static_cast<qsizetype>(lines_.size()); }
  const QString& Strings(qsizetype index) const { return lines_[index]; }
  QStringView Names(qsizetype index) const { return NameOf(lines_[index]); }
  // The text after the first "=", empty for a line without one.
  QStringView Values(qsizetype index) const;

  void Add(const QString& line);
  void SetStrings(qsizetype index, const QString& line);
  void Delete(qsizetype index);
  void Clear();
  // The last line of that name, or -1.
  qsizetype IndexOfName(QStringView name) const;

  friend bool operator==(const TFastStringList& a, const TFastStringList& b) {
    return a.lines_ == b.lines_;
  }

  static QStringView NameOf(QStringView line);

 private:
  std::vector<QString> lines_;
  TNameIndex index_;
};

}  // namespace blankor::core
