// Handing files, links and e-mail messages to the desktop: the desktop's
// opener (xdg-open) hands them to the user's own programs.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace blankor::core {

// Called on the user-interface thread when an opening that was begun
// failed: no opener, no program for the target, or the program failed.
using TOpenFailed = std::function<void()>;

// False at once for an empty target or a missing file. Files, folders and
// links open in the program the desktop chooses for their type; nothing is
// ever run, even a script with the execute bit (every file has it on FAT,
// NTFS and SMB mounts), so the parameters play no part. A caller that means
// to start a program names it to RunProgram. The opener is started under
// the busy cursor and not waited for; when it fails, Failed is called, or
// without one a Polish message names what could not be opened.
bool ShellOpen(const QString& target, const QStringList& parameters = {}, TOpenFailed Failed = {});
bool ShellOpenDocument(const QString& target);

// A new message in the user's mail program through a mailto: link
// (RFC 6068); every value is percent-encoded, so that no text of the
// address, subject or body can add a field. "?subject=" stands whenever
// there is a subject or a body. A failure is told as ShellOpen's.
bool SendMailTo(const QString& address, const QString& subject, const QString& body);

// Carriage returns dropped, the rest percent-encoded as UTF-8: a space is
// %20 and a line feed %0A; only letters, digits and "-._~" stay.
QString EncodeMailText(QStringView text);

// The Polish text telling that What could not be opened.
QString CannotOpenText(const QString& What);

}  // namespace blankor::core
