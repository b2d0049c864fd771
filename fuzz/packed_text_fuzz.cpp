// Packed texts of stored settings: whatever a settings file holds either
// unpacks or is refused, both readers agree, and every text packs and
// unpacks to itself.
#include <algorithm>

#include "core/text/packed_text.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString asText = QString::fromLatin1(bytes);

  QString unpacked = QStringLiteral("stale");
  const bool unpacks = core::UnpackText(asText, unpacked);
  Require(unpacks || unpacked.isEmpty(), "a refused packed text leaves the text empty");
  Require(unpacked.size() <= core::kMaxUnpackedTextLength,
          "a packed text unpacks to no more than the bound");

  // Both readers take the same steps on ASCII, which the code page leaves
  // as it is; only the way they fail differs.
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    QString ansiUnpacked;
    const bool ansiUnpacks = fuzz::CompletesOr<platform::EZDecompressionError>(
        [&] { ansiUnpacked = core::UnpackAnsiText(bytes); });
    Require(ansiUnpacks == unpacks, "UnpackAnsiText raises exactly where UnpackText refuses");
    Require(ansiUnpacked == unpacked, "both readers unpack the same text");
  }

  if (unpacks) {
    QString again;
    Require(
        core::UnpackText(QString::fromLatin1(core::PackText(unpacked)), again) && again == unpacked,
        "an unpacked text packs and unpacks to itself");
  }

  const QString text = fuzz::Utf8Text(bytes);
  const QByteArray packed = core::PackText(text);
  Require(packed.isEmpty() == text.isEmpty(), "only the empty text packs to nothing");
  Require(QByteArray::fromBase64(packed).toBase64() == packed,
          "the packed text is one Base64 line");
  QString back;
  Require(core::UnpackText(QString::fromLatin1(packed), back) && back == text,
          "a text packs and unpacks to itself", text);
  return 0;
}
