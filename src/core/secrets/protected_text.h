// Texts that hold secrets (the internet settings with the proxy password),
// protected for the current user wherever they are written to disk: sealed
// with AES-256-GCM under a key of the user's own, kept in a file that only
// the user may read. It stands for the original's per-user data protection.
#pragma once

#include <QByteArray>
#include <QString>

namespace blankor::core {

// The key lives in $BLANKOR_USER_KEY_DIR when set, else in the user's
// configuration folder under Blankor32Pro; it is made on first use.
QString UserKeyFileName();

// One line of printable text; a new random nonce every time. Empty, with
// `error` saying why in Polish, when the user's key cannot be made or read:
// nothing is ever sealed with a damaged key.
QString ProtectForUser(const QByteArray& text, QString* error = nullptr);
// A text stored unprotected earlier is read as it stands. False, with `text`
// empty, for a protected text that does not open (damaged, or sealed for
// another user or with a lost key).
bool UnprotectForUser(const QString& stored, QByteArray& text);
bool IsProtectedText(const QString& stored);

}  // namespace blankor::core
