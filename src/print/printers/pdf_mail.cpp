/*
 * Passes a finished PDF file to xdg-email and turns a bad exit code into an error box, through a
 * table of texts indexed by mail code. Files made only for a mail lie two levels below the
 * temporary folder: a folder per user, and in it one per process id. Both must be made before a
 * file is written there. A later start removes the folders whose process is gone, and so relies on
 * the folder name being nothing but that number.
 */
#include "print/printers/pdf_mail.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// These codes are positions in the table of MailErrorText: 2 is the text about the mail program,
// 11 the one about an attachment that was not located.
constexpr int32_t kCannotOpenMailProgram = 2;
constexpr int32_t kAttachmentNotFound = 11;
constexpr int32_t kUnknown = 0;

// Code 1 has an empty text, so no box appears for it.
void ShowMailError(int32_t Code) {
  const QString text = MailErrorText(Code);
  if (!text.isEmpty())
    core::MessageBoxByIcon(text, platform::MB_OK | platform::MB_ICONERROR);
}

}  // namespace

// The code is the position in the table, so inserting or removing a text would shift the meaning
// of the codes after it.
QString MailErrorText(int32_t Code) {
  static const std::array<QString, 27> texts = {
      u"Nieznany błąd."_s,
      QString(),
      u"Nie udało się otworzyć programu pocztowego."_s,
      u"There was no default logon, and the user failed to log on successfully when the logon "
      "dialog box was displayed."_s,
      u"Za mało miejsca na dysku na zapisanie załacznika."_s,
      u"There was insufficient memory to proceed."_s,
      u"Dostęp zabroniony."_s,
      u"Nieznany błąd."_s,
      u"The user had too many sessions open simultaneously."_s,
      u"There were too many file attachments in the message."_s,
      u"There were too many recipients of the message."_s,
      u"An attachment could not be located at the specified path. Either the drive letter was "
      "invalid, the path was not found on that drive, or the file was not found in that path."_s,
      u"The specified attachment could not be opened."_s,
      u"An attachment could not be written to a temporary file. Check directory permissions."_s,
      u"The recipient could not be resolved to any address. The recipient might not exist or "
      "might be unknown."_s,
      u"The recipient type in the message was invalid."_s,
      u"A matching message could not be found."_s,
      u"An invalid message identifier."_s,
      u"The text in the message was too large."_s,
      u"An invalid session handle."_s,
      u"Type not supported."_s,
      u"The recipient requested has not been or could not be resolved to a unique address list "
      "entry."_s,
      u"Message in use."_s,
      u"Błąd sieciowy"_s,
      u"The value of the EditFields parameter was outside the range of 0 through 4."_s,
      u"One or more of the recipients in the address list was not valid."_s,
      u"The operation was not supported by the underlying messaging system."_s,
  };
  // Codes outside 0 to 26, such as -1 or 27, get the text for an unknown error.
  return Code >= 0 && Code < int32_t(texts.size()) ? texts[Code] : texts[kUnknown];
}

int32_t MailCodeOfExit(int32_t ExitCode) {
  switch (ExitCode) {
    case 2:  // a file named does not exist
      return kAttachmentNotFound;
    case 3:  // no mail program is set up
    case 4:  // the mail program failed to start
      return kCannotOpenMailProgram;
    default:
      return kUnknown;
  }
}

QProcess* MailFileAsAttachment(const QString& Subject, const QString& Body,
                               const QString& FileName) {
  auto* mail = new QProcess(QCoreApplication::instance());
  // A process that fails to start does not emit finished; that case is handled after
  // waitForStarted, so one failure shows one box. A crash leaves no usable exit code and counts as
  // a mail program that could not be opened.
  core::GuardedConnect(mail, &QProcess::finished, mail,
                       [mail](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                           ShowMailError(status == QProcess::NormalExit ? MailCodeOfExit(exitCode)
                                                                        : kCannotOpenMailProgram);
                         mail->deleteLater();
                       });
  mail->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // xdg-email refuses an option with an empty text; the PDF actions give
  // no title.
  QStringList arguments{u"--utf8"_s};
  for (const auto& [option, text] :
       {std::pair{u"--subject"_s, Subject}, std::pair{u"--body"_s, Body}}) {
    if (!text.isEmpty())
      arguments << option << text;
  }
  // The arguments go to the program as a list, without a shell, so spaces or quotes in the file
  // name need no escaping.
  mail->start(u"xdg-email"_s, arguments << u"--attach"_s << FileName);
  if (mail->waitForStarted())
    return mail;
  delete mail;
  ShowMailError(kCannotOpenMailProgram);
  return nullptr;
}

namespace {

QString MailFoldersRoot() {
  return QDir(QDir::tempPath()).filePath(u"Blankor32Pro-poczta-%1"_s.arg(getuid()));
}

void MakeUsersOwnFolder(const QString& folder) {
  // mkdir fails when the folder is already there, which is the usual case; the owner check that
  // follows decides whether the folder may be used.
  QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (QFileInfo(folder).ownerId() != getuid())
    throw platform::Exception(
        u"Folder \"%1\" na pliki PDF do wysłania należy do innego użytkownika."_s.arg(folder));
}

// A folder named by the number of a process that has ended.
bool LeftByAnEndedRun(const QFileInfo& entry) {
  bool number = false;
  const pid_t pid = entry.fileName().toInt(&number);
  // Zero and negative numbers would make kill address process groups. Signal 0 sends nothing and
  // only tests for the process; ESRCH means there is none, while a process of another user gives
  // EPERM and its folder stays.
  return number && pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

// Each run has a folder of its own, so that one run's start never takes
// away the attachments another running one has handed to the mail program.
QString MailedPdfFolder() {
  return QDir(MailFoldersRoot()).filePath(QString::number(getpid()));
}

void MakeMailedPdfFolder() {
  // The outer folder comes first, because mkdir makes one level only.
  MakeUsersOwnFolder(MailFoldersRoot());
  MakeUsersOwnFolder(MailedPdfFolder());
}

void DeleteMailedPdfsOfEarlierRuns() {
  const QDir root(MailFoldersRoot());
  // A root that does not exist gives an empty list, and nothing is done.
  for (const QFileInfo& entry : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                   QDir::Hidden | QDir::NoSymLinks)) {
    // Only what is this user's own: the root's name could be taken.
    if (entry.ownerId() != getuid())
      continue;
    if (entry.isDir() && LeftByAnEndedRun(entry))
      QDir(entry.filePath()).removeRecursively();
  }
}

}  // namespace blankor::print
