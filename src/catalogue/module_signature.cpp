/*
 * Signs form module data and checks such signatures through libsodium, loaded at run time. Signing
 * and checking agree on one layout: the body, then the signature over it, then the magic that
 * marks the trailer. A check first splits off the trailer and only then asks the library, so data
 * without a trailer is reported as missing its signature even when the library cannot be had. Once
 * a trailer and a key of the right size are there, a library that fails to load or start raises an
 * exception instead of giving a result.
 */
#include "catalogue/module_signature.h"

#include <cctype>
#include <cstring>

#include <QFile>

#include "catalogue/sodium_library.h"
#include "platform/exceptions.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// The library, started; without it nothing is signed and nothing passes.
const TSodiumLibrary& RequireSodium() {
  const TSodiumLibrary& sodium = SodiumLibrary();
  // Looked at before Init, which is called through the library that this text says could not be
  // had.
  if (!sodium.Failure.isEmpty())
    throw platform::Exception(sodium.Failure);
  // sodium_init returns 1 when it has already run, so repeated calls pass and only a negative
  // result is a failure.
  if (sodium.Init() < 0)
    throw platform::Exception(u"Nie można uruchomić biblioteki kryptograficznej."_s);
  return sodium;
}

const auto* Bytes(QByteArrayView view) {
  return reinterpret_cast<const unsigned char*>(view.data());
}

}  // namespace

std::optional<TSignatureTrailer> ReadSignatureTrailer(QByteArrayView data) {
  if (data.size() < kSignatureTrailerSize)
    return std::nullopt;
  const QByteArrayView magic = data.last(sizeof kSignatureMagic);
  if (std::memcmp(magic.data(), kSignatureMagic, sizeof kSignatureMagic) != 0)
    return std::nullopt;
  // The trailer is 72 bytes: data of 1072 bytes gives 1000 signed bytes, the signature at 1000 to
  // 1063 and the magic at 1064. Both parts are views into `data`, which must outlive them.
  const qsizetype signedSize = data.size() - kSignatureTrailerSize;
  return TSignatureTrailer{data.first(signedSize), data.sliced(signedSize, kSignatureSize)};
}

TSignatureCheck CheckModuleSignature(QByteArrayView data, QByteArrayView publicKey) {
  const auto trailer = ReadSignatureTrailer(data);
  if (!trailer)
    return TSignatureCheck::Missing;
  // The library takes the key as a bare pointer and reads its full length, so a shorter one must
  // not get that far.
  if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
    return TSignatureCheck::Invalid;
  const int verified = RequireSodium().VerifyDetached(
      Bytes(trailer->signature), Bytes(trailer->signedData),
      static_cast<unsigned long long>(trailer->signedData.size()), Bytes(publicKey));
  return verified == 0 ? TSignatureCheck::Valid : TSignatureCheck::Invalid;
}

TSignatureCheck CheckModuleFile(const QString& path, QByteArrayView publicKey) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < kSignatureTrailerSize)
    return TSignatureCheck::Missing;
  // Checked over the file itself, mapped, not over a copy in memory.
  const uchar* bytes = file.map(0, file.size());
  if (bytes == nullptr)
    return TSignatureCheck::Missing;
  // The check works on views into the mapping, so it has to finish before the unmapping below.
  const TSignatureCheck result = CheckModuleSignature(
      QByteArrayView(reinterpret_cast<const char*>(bytes), file.size()), publicKey);
  file.unmap(const_cast<uchar*>(bytes));
  return result;
}

std::optional<QByteArray> PublicKeyFromHex(const QString& text) {
  const QByteArray hex = text.trimmed().toLatin1();
  if (hex.size() != 2 * crypto_sign_PUBLICKEYBYTES)
    return std::nullopt;
  // QByteArray::fromHex skips characters that are not hexadecimal, which would give a short key;
  // each one is therefore checked first.
  for (char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
  }
  return QByteArray::fromHex(hex);
}

QByteArray PublicKeyOfSeed(QByteArrayView seed) {
  const TSodiumLibrary& sodium = RequireSodium();
  if (seed.size() != crypto_sign_SEEDBYTES)
    throw platform::Exception(u"Klucz podpisu musi mieć 32 bajty."_s);
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  sodium.SeedKeyPair(publicKey, secretKey, Bytes(seed));
  // Only the public half is returned; the secret half is wiped from the stack by a call the
  // compiler does not optimise away.
  sodium.MemZero(secretKey, sizeof secretKey);
  return QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey);
}

QByteArray SignModuleData(QByteArrayView data, QByteArrayView seed) {
  const TSodiumLibrary& sodium = RequireSodium();
  if (seed.size() != crypto_sign_SEEDBYTES)
    throw platform::Exception(u"Klucz podpisu musi mieć 32 bajty."_s);
  // Data that already ends in a trailer is signed without it, so signing again covers the same
  // body and the trailers do not pile up.
  const QByteArrayView body =
      ReadSignatureTrailer(data) ? data.first(data.size() - kSignatureTrailerSize) : data;
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  sodium.SeedKeyPair(publicKey, secretKey, Bytes(seed));
  unsigned char signature[crypto_sign_BYTES];
  sodium.SignDetached(signature, nullptr, Bytes(body), static_cast<unsigned long long>(body.size()),
                      secretKey);
  sodium.MemZero(secretKey, sizeof secretKey);
  QByteArray signedData = body.toByteArray();
  signedData.append(reinterpret_cast<const char*>(signature), sizeof signature);
  signedData.append(kSignatureMagic, sizeof kSignatureMagic);
  return signedData;
}

QString SignatureRefusal(const QString& fileName, TSignatureCheck check) {
  return check == TSignatureCheck::Missing
             ? u"Plik %1 pobrany z serwera nie ma podpisu cyfrowego producenta i został usunięty."_s
                   .arg(fileName)
             : u"Podpis cyfrowy pliku %1 pobranego z serwera jest nieprawidłowy; plik został "
               u"usunięty."_s.arg(fileName);
}

}  // namespace blankor::modules
