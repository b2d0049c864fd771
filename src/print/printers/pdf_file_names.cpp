/*
 * Chooses folders and file names for PDF output. A kept file goes to the configured folder or the
 * documents folder, one meant only for mail to the mail folder. The naming functions look at the
 * disk and add a number in brackets until the name is free, but create no file.
 */
#include "print/printers/pdf_file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/files/path_policy.h"
#include "print/printers/pdf_mail.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// Must stay upper-case: UniquePdfFileName compares it with the upper-cased name.
const QString kPdfExtension = u".PDF"_s;

bool IsInsideFolder(const QString& Path, const QString& Folder) {
  const QString folder = QDir::cleanPath(Folder);
  const QString path = QDir::cleanPath(Path);
  // The added slash keeps a sibling such as Documents2 from counting as inside Documents.
  return path == folder || path.startsWith(folder + u'/');
}

QString Numbered(const QString& WithoutExtension, int32_t Number) {
  return WithoutExtension + u'(' + QString::number(Number) + u')' + kPdfExtension;
}

}  // namespace

QString KeptPdfFolder(bool TempFolderPDF, const QString& FolderPDF) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (TempFolderPDF || FolderPDF.isEmpty())
    return documents;
  // Never wherever the program happened to be started from.
  return QDir::isAbsolutePath(FolderPDF) ? FolderPDF : QDir(documents).filePath(FolderPDF);
}

void MakeKeptPdfFolder(const QString& Folder) {
  // Under the documents folder missing parents are made too; elsewhere only the last level is, so
  // a path whose parent is absent is not built up.
  if (IsInsideFolder(Folder, KeptPdfFolder(true, {})))
    QDir().mkpath(Folder);
  else
    QDir().mkdir(Folder);
}

QString OfferedPdfFolder(bool TempFolderPDF, const QString& FolderPDF) {
  const QString folder = KeptPdfFolder(TempFolderPDF, FolderPDF);
  MakeKeptPdfFolder(folder);
  return folder;
}

QString PdfOutputFolder(const TPdfFolderChoice& Choice) {
  // Opening the file or its folder afterwards needs a kept copy, so either option rules out the
  // mail folder.
  const bool mailOnly = Choice.SendEmail && !Choice.AutoLaunch && !Choice.OpenFolderAfterSave;
  if (mailOnly)
    return core::AddPathDelimiter(MailedPdfFolder());
  return core::AddPathDelimiter(KeptPdfFolder(Choice.TempFolderPDF, Choice.FolderPDF));
}

QString UniquePdfFileName(const QString& Name, const QString& Folder, bool ForMail) {
  QString name = Name;
  if (!name.toUpper().endsWith(kPdfExtension))
    name += kPdfExtension;
  // Folder must already end in a delimiter, as PdfOutputFolder returns it; a name with its own
  // path ignores it.
  if (!name.contains(core::PathDelimiter))
    name = Folder + name;
  if (ForMail) {
    // Only the file's own name loses its commas: /a,b/c,d.PDF becomes /a,b/c d.PDF, still in the
    // same folder.
    const qsizetype split = name.lastIndexOf(core::PathDelimiter) + 1;
    name = name.first(split) + name.sliced(split).replace(u',', u' ');
  }
  if (!QFileInfo::exists(name))
    return name;
  const QString withoutExtension = name.first(name.size() - kPdfExtension.size());
  int32_t number = 1;
  while (QFileInfo::exists(Numbered(withoutExtension, number)))
    ++number;
  return Numbered(withoutExtension, number);
}

QString StampedPdfFileName(const QString& Folder, const QDateTime& Now) {
  // The stamp stops at the minute, 14:07 becoming g14m07, so a second file in that minute gets
  // (2).
  const QString stamp = Now.toString(u"dd-MM-yyyy hh:mm"_s).replace(u':', u'm').replace(u' ', u'g');
  const QString first =
      QFileInfo(Folder + u"PDFFormul_"_s + stamp + kPdfExtension).absoluteFilePath();
  if (!QFileInfo::exists(first))
    return first;
  const QString base = QFileInfo(Folder + u"PDFFormul_"_s + stamp).absoluteFilePath();
  int32_t counter = 2;
  while (QFileInfo::exists(Numbered(base, counter)))
    ++counter;
  return Numbered(base, counter);
}

QString BareFileName(const QString& Title) {
  QString name = Title;
  name.replace(u'/', u' ').replace(u'\\', u' ');
  name = core::CleanFileName(name).trimmed();
  // Trimming after each dot also removes dots parted by spaces; a title of dots alone ends up
  // empty.
  while (name.startsWith(u'.'))
    name = name.sliced(1).trimmed();
  return name;
}

}  // namespace blankor::print
