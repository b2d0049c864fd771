// The document files ("*.BLANKOR") named from outside: on the command line,
// by a later start of the program, in the file dialog or by another
// program. Their names travel as one comma text; each file is read as a
// document file before anything of it is shown, and a file that is not one
// is refused with the reason.
#pragma once

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "store/pelvor_db_intf.h"

namespace blankor::shell {

// One entry per file; an entry with commas, blanks or quotes in quotes.
QString FileNamesText(const QStringList& FileNames);
// The entries of such a text; blanks belong to the names.
QStringList FileNamesOf(const QString& Text);

struct TDocumentFiles {
  // Absolute paths, each once, in the order given.
  QStringList Accepted;
  // A message for the user per refused file.
  QStringList Refusals;
};

// The files of the text, each checked as a document file over `Main` (the
// store whose profiles a document file borrows). Empty entries are left out.
TDocumentFiles CheckDocumentFiles(const QString& FileNames,
                                  const IntfPtr<store::IPelvor_DBManager>& Main);

}  // namespace blankor::shell
