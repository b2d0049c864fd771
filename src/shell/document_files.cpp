/*
 * Packs file names into one comma text, unpacks them again, and sorts the unpacked names into
 * accepted and refused document files. The check makes a short-lived one-file store per distinct
 * absolute path and lets it judge the file.
 */
#include "shell/document_files.h"

#include <QFileInfo>

#include "core/objects/interfaced_object.h"
#include "platform/string_list.h"
#include "store/one_file_store.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

QString FileNamesText(const QStringList& FileNames) {
  platform::TStringList files;
  for (const QString& name : FileNames)
    files.Add(name);
  return files.CommaText();
}

QStringList FileNamesOf(const QString& Text) {
  platform::TStringList files;
  files.SetDelimiter(u',');
  files.SetQuoteChar(u'"');
  // Only commas part the names: an unquoted text of a b.x,c.x gives two names, not three.
  files.SetStrictDelimiter(true);
  files.SetDelimitedText(Text);
  QStringList names;
  for (qsizetype i = 0; i < files.Count(); ++i)
    names.append(files.Strings(i));
  return names;
}

TDocumentFiles CheckDocumentFiles(const QString& FileNames,
                                  const IntfPtr<store::IPelvor_DBManager>& Main) {
  TDocumentFiles files;
  QStringList seen;
  for (const QString& name : FileNamesOf(FileNames)) {
    if (name.isEmpty())
      continue;
    const QString path = QFileInfo(name).absoluteFilePath();
    // Compared as absolute paths, so a relative and a full spelling of one file count once.
    if (seen.contains(path))
      continue;
    seen.append(path);
    const IntfPtr<store::TPelvorOneFile_DBManager> file(
        core::New<store::TPelvorOneFile_DBManager>(path, false, Main));
    if (const QString refusal = file->CheckDataFile(); refusal.isEmpty())
      files.Accepted.append(path);
    else
      files.Refusals.append(refusal);
  }
  return files;
}

}  // namespace blankor::shell
