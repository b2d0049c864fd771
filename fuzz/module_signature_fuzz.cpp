// The signature trailer of a module file: any bytes are refused unless they
// carry a trailer, and no change of a signed file keeps its signature valid.
#include "catalogue/module_signature.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QByteArray seed(modules::kSigningKeySize, '\x2A');
  static const QByteArray key = modules::PublicKeyOfSeed(seed);
  const QByteArray bytes = input.RestBytes().toByteArray();
  const auto check = modules::CheckModuleSignature(bytes, key);
  Require(check != modules::TSignatureCheck::Missing || !modules::ReadSignatureTrailer(bytes),
          "only data without a trailer counts as unsigned");
  const QByteArray signedData = modules::SignModuleData(bytes, seed);
  Require(modules::CheckModuleSignature(signedData, key) == modules::TSignatureCheck::Valid,
          "signed data passes");
  if (!signedData.isEmpty()) {
    QByteArray changed = signedData;
    changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x01);
    Require(modules::CheckModuleSignature(changed, key) != modules::TSignatureCheck::Valid,
            "a changed byte breaks the signature");
  }
  return 0;
}
