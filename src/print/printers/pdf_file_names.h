// The names of the PDF files the PDF printer writes: the folder they go to,
// a given name made unique by a number in brackets, a name made up from the
// time, and the bare file name that a document's title may give.
#pragma once

#include <QDateTime>
#include <QString>

namespace blankor::print {

struct TPdfFolderChoice {
  bool TempFolderPDF = true;
  bool SendEmail = false;
  bool AutoLaunch = false;
  bool OpenFolderAfterSave = true;
  QString FolderPDF;
};

// Where a PDF the user keeps goes by default: the chosen folder, but the
// user's documents folder in place of the temporary one or of none; a
// relative folder lies in the documents folder.
QString KeptPdfFolder(bool TempFolderPDF, const QString& FolderPDF);
// Makes the folder of a kept PDF: one in the user's documents folder whole,
// the documents folder too, which a fresh account may not have; elsewhere
// the last level only, a deeper missing folder making the writer fail.
void MakeKeptPdfFolder(const QString& Folder);
// KeptPdfFolder, made as the PDF printer makes it for its file, so that a
// file dialog offers the name there and not in the nearest folder that
// happens to exist.
QString OfferedPdfFolder(bool TempFolderPDF, const QString& FolderPDF);

// The mail folder in the temporary one when the file only goes into an
// e-mail (MailedPdfFolder); otherwise the kept file's folder
// (KeptPdfFolder). Ends with "/".
QString PdfOutputFolder(const TPdfFolderChoice& Choice);

// The given name with ".PDF" unless it ends so in any letter case, placed
// in Folder unless it names its own; with ForMail the commas of the file
// name (not of the folder) become spaces, since mail programs split
// attachment lists at them. An existing file gives way to "(1)", "(2)" ...
// before the extension.
QString UniquePdfFileName(const QString& Name, const QString& Folder, bool ForMail);

// "PDFFormul_<day-month-year>g<hours>m<minutes>.PDF" in Folder, from the
// second try on with "(2)", "(3)" ... until no such file exists; a name
// without a folder lies in the current folder.
QString StampedPdfFileName(const QString& Folder, const QDateTime& Now);

// A document's title as a file name that cannot leave the folder it is
// joined to: no separators, drive, leading dots or characters file names
// may not hold.
QString BareFileName(const QString& Title);

}  // namespace blankor::print
