// Handing a written PDF file to the user's mail program as the attachment
// of a new message (xdg-email), the texts its failures are shown with, and
// the files given to it, which stay until the program ends because the mail
// program reads them after xdg-email has returned.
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
// ("UWAGA!", error icon). Answers the running process (it frees itself
// when it ends), or none when no mail program started, after showing
// "Nie udało się otworzyć programu pocztowego.".
QProcess* MailFileAsAttachment(const QString& Subject, const QString& Body,
                               const QString& FileName);

// Deleted when the program ends.
void DeleteAtProgramEnd(const QString& FileName);
// Deletes them now; the program's end runs it.
void DeleteFilesLeftForMail();

}  // namespace blankor::print
