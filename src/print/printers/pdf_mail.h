// Handing a written PDF file to the user's mail program as the attachment
// of a new message (xdg-email), the texts its failures are shown with, and
// the folder of the files made for it, emptied at the program's next start.
#pragma once

#include <cstdint>

#include <QString>

class QProcess;

namespace blankor::print {

// The text of a mail failure by its Simple MAPI code; none for 1 (the user
// cancelled).
QString MailErrorText(int32_t Code);
// The Simple MAPI code that an exit code of xdg-email stands for.
int32_t MailCodeOfExit(int32_t ExitCode);

// Starts the mail program; a failure it reports later is shown in a box
// (an error box). Answers the running process (it frees itself
// when it ends), or none when no mail program started, after showing
// "Nie udało się otworzyć programu pocztowego.".
QProcess* MailFileAsAttachment(const QString& Subject, const QString& Body,
                               const QString& FileName);

// Where PDF files made only for a mail are written: this run's folder in a
// folder of the user's own in the temporary folder, readable by the user
// alone.
QString MailedPdfFolder();
// Makes both for the user alone when missing; fails with a Polish message
// when the user's folder belongs to someone else.
void MakeMailedPdfFolder();
// Removes the folders of runs that have ended: the mail program reads an
// attachment after xdg-email has returned, at its own pace, so a file stays
// until the program starts again. The program body calls it at its start.
void DeleteMailedPdfsOfEarlierRuns();

}  // namespace blankor::print
