// The run-time library's string list: texts with attached objects, name=value
// pairs, comma text, sorting with a duplicates rule, and loading and saving
// text files with their byte-order mark.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QIODevice>
#include <QString>

#include "platform/exceptions.h"
#include "platform/text_encoding.h"

namespace blankor::platform {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;

// Negative when the item at `index1` goes before the one at `index2`. The
// list does not change while it is being sorted.
using TStringListSortCompare =
    std::function<int(const TStringList& list, qsizetype index1, qsizetype index2)>;

class TStringList {
 public:
  // Called before and after every change, once per outermost
  // BeginUpdate/EndUpdate.
  std::function<void()> OnChanging;
  std::function<void()> OnChange;

  qsizetype Count() const { return static_cast<qsizetype>(items_.size()); }

  // Objects are not owned; callers attach pointers or small integers.
  qsizetype Add(const QString& s) { return AddObject(s, nullptr); }
  qsizetype AddObject(const QString& s, void* object);
  // Adds every line of `source` with its object, in one update.
  void AddStrings(const TStringList& source);
  void Insert(qsizetype index, const QString& s);
  void Delete(qsizetype index);
  void Clear();
  void Exchange(qsizetype index1, qsizetype index2);
  void Move(qsizetype curIndex, qsizetype newIndex);

  qsizetype IndexOf(const QString& s) const;
  qsizetype IndexOfObject(const void* object) const;
  qsizetype IndexOfName(const QString& name) const;

  const QString& Strings(qsizetype index) const;
  void SetStrings(qsizetype index, const QString& s);
  void* Objects(qsizetype index) const;
  void SetObjects(qsizetype index, void* object);

  void BeginUpdate();
  void EndUpdate();

  // Names and values: "name=value" items.
  QChar NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(QChar separator) { nameValueSeparator_ = separator; }
  QString Names(qsizetype index) const;
  QString Values(const QString& name) const;
  // An empty value deletes the entry; a missing name is added.
  void SetValues(const QString& name, const QString& value);
  // Empty for a negative index, so that ValueFromIndex(IndexOfName(n)) is safe.
  QString ValueFromIndex(qsizetype index) const;

  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  // Bisection: true when found; `index` is the first match or where `s` would go.
  bool Find(const QString& s, qsizetype& index) const;
  // Both leave a list that is already Sorted as it is.
  void Sort();
  void CustomSort(const TStringListSortCompare& compare);

  QChar Delimiter() const { return delimiter_; }
  void SetDelimiter(QChar delimiter) { delimiter_ = delimiter; }
  QChar QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(QChar quoteChar) { quoteChar_ = quoteChar; }
  bool StrictDelimiter() const { return strictDelimiter_; }
  void SetStrictDelimiter(bool strict) { strictDelimiter_ = strict; }
  QString DelimitedText() const;
  void SetDelimitedText(const QString& text);
  // Always ',' and '"', never strict.
  QString CommaText() const;
  void SetCommaText(const QString& text);

  const QString& LineBreak() const { return lineBreak_; }
  void SetLineBreak(const QString& lineBreak) { lineBreak_ = lineBreak; }
  // Every line followed by LineBreak.
  QString Text() const;
  // With the default LineBreak splits at CR, LF or CR LF; otherwise at LineBreak.
  void SetText(const QString& text);

  // The encoding found by the last load; Ansi before any.
  TEncoding Encoding() const { return encoding_; }
  bool WriteBOM() const { return writeBOM_; }
  void SetWriteBOM(bool writeBOM) { writeBOM_ = writeBOM; }
  // Read from the current position to the end.
  void LoadFromStream(QIODevice& stream);
  void LoadFromFile(const QString& path);
  // Without an encoding the one of the last load is used.
  void SaveToStream(QIODevice& stream, std::optional<TEncoding> encoding = std::nullopt) const;
  void SaveToFile(const QString& path, std::optional<TEncoding> encoding = std::nullopt) const;

 private:
  struct Item {
    QString string;
    void* object = nullptr;
  };

  int CompareStrings(QStringView a, QStringView b) const;
  void InsertItem(qsizetype index, const QString& s, void* object);
  void CheckIndex(qsizetype index) const;
  void Changing();
  void Changed();
  void SortItems();
  QString JoinDelimited(QChar delimiter, QChar quoteChar, bool strict) const;
  void SplitDelimited(const QString& text, QChar delimiter, QChar quoteChar, bool strict);

  std::vector<Item> items_;
  int updateCount_ = 0;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
  QChar nameValueSeparator_ = u'=';
  QChar delimiter_ = u',';
  QChar quoteChar_ = u'"';
  bool strictDelimiter_ = false;
  QString lineBreak_ = QStringLiteral("\r\n");
  TEncoding encoding_ = TEncoding::Ansi;
  bool writeBOM_ = true;
};

}  // namespace blankor::platform
