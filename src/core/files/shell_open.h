// Handing files, links and e-mail messages to the desktop: the user's own
// programs open them (QDesktopServices), under the busy cursor.
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::core {

// False at once for an empty target. Files, folders and links open in the
// program the desktop chooses for their type; nothing is ever run, even a
// script with the execute bit (every file has it on FAT, NTFS and SMB
// mounts), so the parameters play no part. A caller that means to start a
// program names it to RunProgram. True when the desktop took it.
bool ShellOpen(const QString& target, const QStringList& parameters = {});
bool ShellOpenDocument(const QString& target);

// A new message in the user's mail program through a mailto: link
// (RFC 6068); every value is percent-encoded, so that no text of the
// address, subject or body can add a field. "?subject=" stands whenever
// there is a subject or a body.
bool SendMailTo(const QString& address, const QString& subject, const QString& body);

// Carriage returns dropped, the rest percent-encoded as UTF-8: a space is
// %20 and a line feed %0A; only letters, digits and "-._~" stay.
QString EncodeMailText(QStringView text);

}  // namespace blankor::core
