// Handing files, links and e-mail messages to the desktop: the user's own
// programs open them (QDesktopServices), under the busy cursor.
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::core {

// False at once for an empty target. An executable file is started with the
// parameters, one argument each; any other file, folder or link opens in the
// program the desktop chooses for it, and the parameters play no part, as
// with documents on Windows. True when the desktop took it.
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
