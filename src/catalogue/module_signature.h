// The maker's signature that a form module file carries: an Ed25519
// signature over the file's bytes before it, in a trailer at the file's end
// that the library loader never reads.
#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace blankor::modules {

inline constexpr qsizetype kSignatureSize = 64;
inline constexpr qsizetype kSigningKeySize = 32;
// "BLKSIG" and the trailer's version.
inline constexpr char kSignatureMagic[8] = {'B', 'L', 'K', 'S', 'I', 'G', '0', '1'};
inline constexpr qsizetype kSignatureTrailerSize = kSignatureSize + sizeof kSignatureMagic;

struct TSignatureTrailer {
  // The bytes the signature covers.
  QByteArrayView signedData;
  QByteArrayView signature;
};

// None when the data ends in no trailer.
std::optional<TSignatureTrailer> ReadSignatureTrailer(QByteArrayView data);

enum class TSignatureCheck { Valid, Missing, Invalid };

// `publicKey` is the 32-byte key; a key of another size refuses everything.
TSignatureCheck CheckModuleSignature(QByteArrayView data, QByteArrayView publicKey);
TSignatureCheck CheckModuleFile(const QString& path, QByteArrayView publicKey);

// The key from its hexadecimal text; none when it is not 64 hexadecimal digits.
std::optional<QByteArray> PublicKeyFromHex(const QString& text);

// The public key of a 32-byte seed.
QByteArray PublicKeyOfSeed(QByteArrayView seed);
// The data with its trailer, replacing one it already ends in.
QByteArray SignModuleData(QByteArrayView data, QByteArrayView seed);

// The Polish text naming a refused file.
QString SignatureRefusal(const QString& fileName, TSignatureCheck check);

}  // namespace blankor::modules
