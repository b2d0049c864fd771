// The viewer's page choice text: comma text of document entries "ID=pages",
// the pages comma text of "page ID=numbers" with the numbers separated by
// ";". A document without pages stands for its default pages. Example:
// D1=3=1;4,D2 shows page 3 of D1 as pages 1 and 4 and all pages of D2.
#pragma once

#include <cstdint>

#include <QList>
#include <QString>

namespace blankor::print {

struct TPageChoice {
  // As written: an ID that is no number is skipped by the viewer.
  QString PageID;
  QList<int32_t> Numbers;
};

struct TDocumentChoice {
  QString DocumentID;
  // Empty: all default pages.
  QList<TPageChoice> Pages;
};

QList<TDocumentChoice> ReadPagesSpecification(const QString& AText);
// The page list of an entry, in the text's own form.
QString PagesText(const QList<TPageChoice>& APages);

}  // namespace blankor::print
