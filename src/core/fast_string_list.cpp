/*
 * Keeps "name=value" lines in order and finds them by name through an index, which additions
 * extend and other changes to names or positions invalidate.
 */
#include "core/fast_string_list.h"

namespace blankor::core {

QStringView TFastStringList::NameOf(QStringView line) {
  const qsizetype separator = line.indexOf(u'=');
  return separator < 0 ? line : line.first(separator);
}

QStringView TFastStringList::Values(qsizetype index) const {
  // The first "=" divides the line: "a=b=c" has the value "b=c". The view points into the stored
  // line and must not outlive it.
  const QStringView line = lines_[index];
  const qsizetype separator = line.indexOf(u'=');
  return separator < 0 ? QStringView() : line.sliced(separator + 1);
}

void TFastStringList::Add(const QString& line) {
  lines_.push_back(line);
  index_.Added(NameOf(line), Count() - 1);
}

void TFastStringList::SetStrings(qsizetype index, const QString& line) {
  // Compared before the line is overwritten; a new value under the same name leaves the index
  // valid.
  if (NameOf(line).compare(Names(index), Qt::CaseInsensitive) != 0)
    index_.Invalidate();
  lines_[index] = line;
}

void TFastStringList::Delete(qsizetype index) {
  lines_.erase(lines_.begin() + index);
  index_.Invalidate();
}

void TFastStringList::Clear() {
  lines_.clear();
  index_.Invalidate();
}

qsizetype TFastStringList::IndexOfName(QStringView name) const {
  return index_.Find(name, Count(), [this](qsizetype i) { return Names(i); });
}

}  // namespace blankor::core
