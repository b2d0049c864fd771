#include "core/ini/fast_string_list.h"

namespace blankor::core {

size_t TNameIndex::FoldedHash(QStringView name) {
  size_t hash = 14695981039346656037ULL;  // FNV-1a over case-folded code points
  for (qsizetype i = 0; i < name.size(); ++i) {
    char32_t c = name[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
      c = QChar::surrogateToUcs4(static_cast<char16_t>(c), name[++i].unicode());
    if (c < 0x80)
      c = c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    else
      c = QChar::toCaseFolded(c);
    hash = (hash ^ c) * 1099511628211ULL;
  }
  return hash;
}

QStringView TFastStringList::NameOf(QStringView line) {
  const qsizetype separator = line.indexOf(u'=');
  return separator < 0 ? line : line.first(separator);
}

QStringView TFastStringList::Values(qsizetype index) const {
  const QStringView line = lines_[index];
  const qsizetype separator = line.indexOf(u'=');
  return separator < 0 ? QStringView() : line.sliced(separator + 1);
}

void TFastStringList::Add(const QString& line) {
  lines_.push_back(line);
  index_.Added(NameOf(line), Count() - 1);
}

void TFastStringList::SetStrings(qsizetype index, const QString& line) {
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
