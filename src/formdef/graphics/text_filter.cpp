#include "formdef/graphics/text_filter.h"

#include "platform/string_list.h"

namespace blankor::formdef {

bool TTextFilter::Contains(const QString& text) const {
  return FEntries && FEntries->contains(text, Qt::CaseInsensitive);
}

TVariants TTextFilter::Values() const {
  TVariants values;
  if (FEntries) {
    for (const QString& entry : *FEntries)
      values.append(entry);
  }
  return values;
}

// The form conversion writes its list of entries in quotes, which the
// parameter reader takes as one value; its entries are the words of that
// value, as the page view reads the same text.
void TTextFilter::SetValues(const TVariants& values) {
  FEntries = QStringList();
  for (const QVariant& value : values) {
    const QString entry = value.toString();
    if (!entry.contains(u',')) {
      FEntries->append(entry);
      continue;
    }
    platform::TStringList words;
    words.SetCommaText(entry);
    for (qsizetype i = 0; i < words.Count(); ++i)
      FEntries->append(words.Strings(i));
  }
}

QString TTextFilter::CommaText() const {
  platform::TStringList list;
  if (FEntries) {
    for (const QString& entry : *FEntries)
      list.Add(entry);
  }
  return list.CommaText();
}

void TTextFilter::SetCommaText(const QString& text) {
  platform::TStringList list;
  list.SetCommaText(text);
  FEntries = QStringList();
  for (qsizetype i = 0; i < list.Count(); ++i)
    FEntries->append(list.Strings(i));
}

}  // namespace blankor::formdef
