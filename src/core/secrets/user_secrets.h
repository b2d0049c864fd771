// Secrets among the settings (proxy logins, driver parameters with
// passwords), kept for the current user and never in the clear: in the
// desktop's Secret Service where one answers, the settings then holding only
// a reference to its entry; otherwise sealed with the user's key file
// (protected_text.h). Nothing here logs or shows a secret.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace blankor::core {

// The text to write into the settings in place of `secret`; an empty secret
// stays empty. `label` names the keyring entry and must hold no secret.
// $BLANKOR_SECRET_SERVICE=off keeps every secret in the sealed form. None,
// with `error` saying why in Polish, when the secret cannot be kept
// protected (no keyring, and a key file that is damaged or cannot be made).
std::optional<QString> StoreUserSecret(const QString& label, const QByteArray& secret,
                                       QString& error);
// Any stored form: a keyring reference, a sealed text, or a text written in
// the clear by an earlier version (read as it stands). False, with `secret`
// empty, when the entry or the seal does not open.
bool ReadUserSecret(const QString& stored, QByteArray& secret);
// True for a text that is neither a keyring reference nor sealed.
bool IsSecretInTheClear(const QString& stored);
// Removes the keyring entry that `stored` refers to; other forms hold
// nothing outside the settings.
void ForgetUserSecret(const QString& stored);

}  // namespace blankor::core
