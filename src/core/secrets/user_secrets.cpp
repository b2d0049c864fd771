// libsecret's headers come first: Qt's keyword macros would break them.
#include "core/secrets/user_secrets.h"

#include <libsecret/secret.h>

#include <QUuid>

#include "core/secrets/protected_text.h"
#include "platform/system_library.h"

namespace blankor::core {
namespace {

constexpr QLatin1StringView kKeyringPrefix("BLANKOR-KEYRING-1:");

const SecretSchema* Schema() {
  // Static, as libsecret gets a pointer to it. Entries are found by the schema name together with
  // the "entry" attribute, so changing either would cut off the ones already stored. The null name
  // ends the attribute list.
  static const SecretSchema schema = {
      "pl.blankor.Blankor32Pro.Secret",
      SECRET_SCHEMA_NONE,
      {{"entry", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// libsecret, loaded at the first use of the keyring rather than at every
// start, which its loading and the libraries it brings (GIO, libgcrypt) made
// a twentieth longer. Without it there is no keyring, as without a running
// service.
struct TSecretLibrary {
  decltype(&secret_password_store_sync) StoreSync = nullptr;
  decltype(&secret_password_lookup_sync) LookupSync = nullptr;
  decltype(&secret_password_clear_sync) ClearSync = nullptr;
  decltype(&secret_password_free) Free = nullptr;
};

std::optional<TSecretLibrary> LoadSecretLibrary() {
  TSecretLibrary functions;
  platform::TSystemLibrary library("libsecret-1.so.0");
  library.Resolve("secret_password_store_sync", functions.StoreSync);
  library.Resolve("secret_password_lookup_sync", functions.LookupSync);
  library.Resolve("secret_password_clear_sync", functions.ClearSync);
  library.Resolve("secret_password_free", functions.Free);
  if (!library.Loaded())
    return std::nullopt;
  return functions;
}

const TSecretLibrary* SecretLibrary() {
  // Tried once per process; a failed load is remembered, and every later call answers null.
  static const std::optional<TSecretLibrary> library = LoadSecretLibrary();
  return library ? &*library : nullptr;
}

bool KeyringAllowed() {
  // Only the exact value "off" counts: unset, empty or "OFF" all leave the keyring in use.
  return qEnvironmentVariable("BLANKOR_SECRET_SERVICE") != QLatin1StringView("off");
}

bool IsKeyringReference(const QString& stored) {
  return stored.startsWith(kKeyringPrefix);
}

QByteArray EntryOf(const QString& stored) {
  // Cuts by length without looking at the prefix, so callers check IsKeyringReference first.
  return QStringView(stored).mid(kKeyringPrefix.size()).toLatin1();
}

// The error says only that the service did not answer; it is dropped, as
// the caller falls back to the sealed form.
void Drop(GError* error) {
  if (error != nullptr)
    g_error_free(error);
}

bool StoreInKeyring(const QByteArray& entry, const QString& label, const QByteArray& secret) {
  const TSecretLibrary* secrets = SecretLibrary();
  if (secrets == nullptr)
    return false;
  GError* error = nullptr;
  // libsecret takes a zero-terminated string; Base64 lets a secret hold any bytes, zeros included.
  const QByteArray text = secret.toBase64();
  // The call blocks until the service has answered. The arguments after the error are attribute
  // names and values, closed by a null.
  const gboolean stored =
      secrets->StoreSync(Schema(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
                         text.constData(), nullptr, &error, "entry", entry.constData(), nullptr);
  Drop(error);
  return stored != FALSE;
}

bool ReadFromKeyring(const QByteArray& entry, QByteArray& secret) {
  const TSecretLibrary* secrets = SecretLibrary();
  if (secrets == nullptr)
    return false;
  GError* error = nullptr;
  gchar* text = secrets->LookupSync(Schema(), nullptr, &error, "entry", entry.constData(), nullptr);
  Drop(error);
  // Null stands for a missing entry as well as for a failed lookup; both read as false.
  if (text == nullptr)
    return false;
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(QByteArray(text), QByteArray::AbortOnBase64DecodingErrors);
  // The decoded bytes are a copy of their own, so the text can go back to libsecret before the
  // result is checked, and no return skips it.
  secrets->Free(text);
  if (!decoded)
    return false;
  secret = decoded.decoded;
  return true;
}

}  // namespace

std::optional<QString> StoreUserSecret(const QString& label, const QByteArray& secret,
                                       QString& error) {
  // An empty string inside the optional is a success, unlike nullopt, which reports that the
  // secret could not be kept.
  if (secret.isEmpty())
    return QString();
  if (KeyringAllowed()) {
    // Each store gets a new entry name, so an earlier entry is never overwritten; it stays in the
    // keyring until ForgetUserSecret is called with its reference.
    const QByteArray entry = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    if (StoreInKeyring(entry, label, secret))
      return kKeyringPrefix + QString::fromLatin1(entry);
  }
  // Reached when the keyring is switched off, cannot be loaded or did not take the secret.
  QString sealed = ProtectForUser(secret, &error);
  if (sealed.isEmpty())
    return std::nullopt;
  return sealed;
}

bool ReadUserSecret(const QString& stored, QByteArray& secret) {
  secret.clear();
  if (!IsKeyringReference(stored))
    return UnprotectForUser(stored, secret);
  // A reference holds no secret itself, so with the keyring switched off or the entry gone there
  // is nothing to fall back on.
  return KeyringAllowed() && ReadFromKeyring(EntryOf(stored), secret);
}

bool IsSecretInTheClear(const QString& stored) {
  // An empty text has nothing to hide and so does not count, though it carries neither prefix.
  return !stored.isEmpty() && !IsKeyringReference(stored) && !IsProtectedText(stored);
}

void ForgetUserSecret(const QString& stored) {
  const TSecretLibrary* secrets = SecretLibrary();
  if (!IsKeyringReference(stored) || !KeyringAllowed() || secrets == nullptr)
    return;
  GError* error = nullptr;
  secrets->ClearSync(Schema(), nullptr, &error, "entry", EntryOf(stored).constData(), nullptr);
  Drop(error);
}

}  // namespace blankor::core
