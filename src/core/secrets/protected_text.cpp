/*
 * Seals bytes with AES-256-GCM and opens them again. A sealed text is a prefix followed by the
 * Base64 of nonce, ciphertext and tag, and opening cuts it apart by the same fixed sizes. Both
 * directions get the key from UserKey, which makes the key file when there is none, and call
 * OpenSSL through a table of functions filled once. The helpers throw on failure; ProtectForUser
 * and UnprotectForUser turn a platform::Exception into an empty text or false.
 */
#include "core/secrets/protected_text.h"

#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/exceptions.h"
#include "platform/system_library.h"

namespace blankor::core {
namespace {

// Texts already stored carry this mark. Under another prefix they would count as unprotected and
// be handed back still sealed.
constexpr QLatin1StringView kPrefix("BLANKOR-PROTECTED-1:");
constexpr int kKeySize = 32;
// The nonce length OpenSSL assumes for GCM, so no call sets it; another size would need one in
// both directions.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

// libcrypto, loaded at the first sealing or opening rather than at every
// start, which it made 4 % longer.
struct TCrypto {
  // decltype takes just the type from the OpenSSL header and never evaluates the name, so these
  // members do not tie the program to libcrypto at link time.
  decltype(&EVP_CIPHER_CTX_new) CipherContextNew = nullptr;
  decltype(&EVP_CIPHER_CTX_free) CipherContextFree = nullptr;
  decltype(&EVP_CIPHER_CTX_ctrl) CipherContextCtrl = nullptr;
  decltype(&EVP_aes_256_gcm) Aes256Gcm = nullptr;
  decltype(&EVP_EncryptInit_ex) EncryptInit = nullptr;
  decltype(&EVP_EncryptUpdate) EncryptUpdate = nullptr;
  decltype(&EVP_EncryptFinal_ex) EncryptFinal = nullptr;
  decltype(&EVP_DecryptInit_ex) DecryptInit = nullptr;
  decltype(&EVP_DecryptUpdate) DecryptUpdate = nullptr;
  decltype(&EVP_DecryptFinal_ex) DecryptFinal = nullptr;
  decltype(&RAND_bytes) RandomBytes = nullptr;
  QString failure;
};

TCrypto LoadCrypto() {
  platform::TSystemLibrary library("libcrypto.so.3");
  TCrypto f;
  library.Resolve("EVP_CIPHER_CTX_new", f.CipherContextNew);
  library.Resolve("EVP_CIPHER_CTX_free", f.CipherContextFree);
  library.Resolve("EVP_CIPHER_CTX_ctrl", f.CipherContextCtrl);
  library.Resolve("EVP_aes_256_gcm", f.Aes256Gcm);
  library.Resolve("EVP_EncryptInit_ex", f.EncryptInit);
  library.Resolve("EVP_EncryptUpdate", f.EncryptUpdate);
  library.Resolve("EVP_EncryptFinal_ex", f.EncryptFinal);
  library.Resolve("EVP_DecryptInit_ex", f.DecryptInit);
  library.Resolve("EVP_DecryptUpdate", f.DecryptUpdate);
  library.Resolve("EVP_DecryptFinal_ex", f.DecryptFinal);
  library.Resolve("RAND_bytes", f.RandomBytes);
  f.failure = library.Failure();
  return f;
}

// Raises when the system has no libcrypto: nothing can be sealed or opened.
const TCrypto& Crypto() {
  // Filled once per process. A failure is kept as well, so later calls throw the same message
  // without trying to load again.
  static const TCrypto crypto = LoadCrypto();
  if (!crypto.failure.isEmpty())
    throw platform::Exception(crypto.failure);
  return crypto;
}

using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

TCipherContext NewContext() {
  // The deleter is the function found at run time, so the context is freed on every way out,
  // exceptions included.
  TCipherContext context(Crypto().CipherContextNew(), Crypto().CipherContextFree);
  if (!context)
    throw std::bad_alloc();
  return context;
}

QByteArray RandomBytes(int count) {
  QByteArray bytes(count, Qt::Uninitialized);
  if (Crypto().RandomBytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
    throw platform::Exception(QStringLiteral("Brak liczb losowych do ochrony ustawień."));
  return bytes;
}

// Made with the file's final rights in one step, so that it is never
// readable by others, not even for a moment.
void WriteNewKey(const QString& fileName, const QByteArray& key) {
  const QByteArray path = QFile::encodeName(fileName);
  // O_EXCL refuses a file that already exists: overwriting a key would leave all that was sealed
  // under it unreadable. Other failures return quietly too and show up when UserKey opens the
  // file.
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return;  // another process made it meanwhile; it is read below
  const bool written = ::write(fd, key.constData(), key.size()) == key.size();
  ::close(fd);
  // A partly written key would fail the size check at every later use; with the file removed, the
  // next call can make a new one.
  if (!written) {
    ::unlink(path.constData());
    throw platform::Exception(
        QStringLiteral("Nie można zapisać klucza ochrony ustawień: %1").arg(fileName));
  }
}

QByteArray UserKey() {
  const QString fileName = UserKeyFileName();
  const QString folder = QFileInfo(fileName).absolutePath();
  QDir().mkpath(folder);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  if (!QFile::exists(fileName))
    WriteNewKey(fileName, RandomBytes(kKeySize));
  // Even a key made just now is read back from the file, so a process that lost the race to create
  // it uses the winner's key and not its own.
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception(
        QStringLiteral("Nie można odczytać klucza ochrony ustawień: %1").arg(fileName));
  // One byte more than a key is asked for, so that a file that is too long gives 33 bytes and is
  // refused like one that is too short.
  const QByteArray key = file.read(kKeySize + 1);
  if (key.size() != kKeySize)
    throw platform::Exception(
        QStringLiteral("Klucz ochrony ustawień jest uszkodzony: %1").arg(fileName));
  return key;
}

const unsigned char* Bytes(const QByteArray& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.constData());
}
unsigned char* Bytes(QByteArray& bytes) {
  return reinterpret_cast<unsigned char*>(bytes.data());
}

QString Seal(const QByteArray& text) {
  const QByteArray key = UserKey();
  // GCM loses its protection when a nonce repeats under the same key, so each sealing draws a new
  // one.
  const QByteArray nonce = RandomBytes(kNonceSize);
  // GCM does not pad: the ciphertext is exactly as long as the text.
  QByteArray sealed(text.size(), Qt::Uninitialized);
  QByteArray tag(kTagSize, Qt::Uninitialized);
  const TCipherContext context = NewContext();
  const TCrypto& crypto = Crypto();
  int length = 0;
  int last = 0;
  // The order is fixed: the tag covers the whole text and can be fetched only after EncryptFinal.
  if (crypto.EncryptInit(context.get(), crypto.Aes256Gcm(), nullptr, Bytes(key), Bytes(nonce)) !=
          1 ||
      crypto.EncryptUpdate(context.get(), Bytes(sealed), &length, Bytes(text),
                           static_cast<int>(text.size())) != 1 ||
      crypto.EncryptFinal(context.get(), Bytes(sealed) + length, &last) != 1 ||
      crypto.CipherContextCtrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
    throw platform::Exception(QStringLiteral("Nie można zaszyfrować ustawień."));
  // For a text of 5 bytes this encodes 12 + 5 + 16 = 33 bytes, which makes 44 Base64 characters
  // after the prefix.
  return kPrefix + QString::fromLatin1((nonce + sealed + tag).toBase64());
}

}  // namespace

QString UserKeyFileName() {
  QString folder = qEnvironmentVariable("BLANKOR_USER_KEY_DIR");
  if (folder.isEmpty())
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/Blankor32Pro");
  return folder + QStringLiteral("/user.key");
}

bool IsProtectedText(const QString& stored) {
  return stored.startsWith(kPrefix);
}

QString ProtectForUser(const QByteArray& text, QString* error) {
  try {
    // A sealed text starts with the prefix, so an empty answer can only mean failure.
    return Seal(text);
  } catch (const platform::Exception& e) {
    if (error != nullptr)
      *error = e.Message();
    return {};
  }
}

bool UnprotectForUser(const QString& stored, QByteArray& text) {
  text.clear();
  if (!IsProtectedText(stored)) {
    text = stored.toLatin1();
    return true;
  }
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      QStringView(stored).mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // Nonce and tag alone take 28 bytes. With fewer, the length passed to mid below would be
  // negative, which Qt reads as "up to the end".
  if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
    return false;
  const QByteArray& bytes = decoded.decoded;
  const QByteArray nonce = bytes.left(kNonceSize);
  const QByteArray sealed = bytes.mid(kNonceSize, bytes.size() - kNonceSize - kTagSize);
  QByteArray tag = bytes.right(kTagSize);
  QByteArray key;
  const TCrypto* crypto = nullptr;
  try {
    // Makes a new key when the file is gone, so a text sealed under a lost key gets past this
    // point and is turned down by the tag check.
    key = UserKey();
    crypto = &Crypto();
  } catch (const platform::Exception&) {
    return false;  // a damaged or unreadable key, or no libcrypto, opens nothing
  }
  QByteArray plain(sealed.size(), Qt::Uninitialized);
  const TCipherContext context = NewContext();
  int length = 0;
  int last = 0;
  // The expected tag has to be set before DecryptFinal, which compares it and fails if the key,
  // nonce, ciphertext or tag differs.
  const bool opened =
      crypto->DecryptInit(context.get(), crypto->Aes256Gcm(), nullptr, Bytes(key), Bytes(nonce)) ==
          1 &&
      crypto->DecryptUpdate(context.get(), Bytes(plain), &length, Bytes(sealed),
                            static_cast<int>(sealed.size())) == 1 &&
      crypto->CipherContextCtrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
      crypto->DecryptFinal(context.get(), Bytes(plain) + length, &last) == 1;
  if (!opened)
    return false;
  // DecryptUpdate fills `plain` before the tag is compared, so the bytes are passed on only after
  // DecryptFinal has agreed.
  text = plain;
  return true;
}

}  // namespace blankor::core
