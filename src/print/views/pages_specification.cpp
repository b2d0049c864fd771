/*
 * Turns the viewer's page choice text into document and page lists, and a page list back into
 * text. Comma text is parsed twice on the way in: the outer pass splits the documents, and the
 * value of an entry goes through the same parser again for its pages.
 */
#include "print/views/pages_specification.h"

#include <QStringList>

#include "platform/string_list.h"

namespace blankor::print {
namespace {

QList<TPageChoice> ReadPages(const QString& AText) {
  platform::TStringList entries;
  entries.SetCommaText(AText);
  QList<TPageChoice> pages;
  for (qsizetype i = 0; i < entries.Count(); ++i) {
    TPageChoice page{entries.Names(i), {}};
    // An entry without "=" has no name, so the whole entry becomes the ID.
    if (page.PageID.isEmpty())
      page.PageID = entries.Strings(i);
    // Empty parts are dropped, while a part that is no number becomes 0: "1;;x" gives 1 and 0.
    for (const QString& number : entries.ValueFromIndex(i).split(u';', Qt::SkipEmptyParts))
      page.Numbers.append(number.trimmed().toInt());
    pages.append(page);
  }
  return pages;
}

}  // namespace

QList<TDocumentChoice> ReadPagesSpecification(const QString& AText) {
  platform::TStringList entries;
  entries.SetCommaText(AText);
  QList<TDocumentChoice> documents;
  for (qsizetype i = 0; i < entries.Count(); ++i) {
    const QString id = entries.Names(i);
    if (id.isEmpty())
      documents.append({entries.Strings(i), {}});
    else
      documents.append({id, ReadPages(entries.ValueFromIndex(i))});
  }
  return documents;
}

QString PagesText(const QList<TPageChoice>& APages) {
  platform::TStringList entries;
  for (const TPageChoice& page : APages) {
    QStringList numbers;
    for (const int32_t number : page.Numbers)
      numbers.append(QString::number(number));
    entries.Add(page.PageID + u'=' + numbers.join(u';'));
  }
  return entries.CommaText();
}

}  // namespace blankor::print
