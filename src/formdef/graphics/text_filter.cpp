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

void TTextFilter::SetValues(const TVariants& values) {
  FEntries = QStringList();
  for (const QVariant& value : values)
    FEntries->append(value.toString());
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
