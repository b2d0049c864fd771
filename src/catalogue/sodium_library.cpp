/*
 * Resolves the libsodium functions by name into one table of pointers, together with the text of
 * any load failure.
 */
#include "catalogue/sodium_library.h"

#include "platform/system_library.h"

namespace blankor::modules {
namespace {

TSodiumLibrary LoadSodiumLibrary() {
  platform::TSystemLibrary library("libsodium.so.23");
  TSodiumLibrary f;
  library.Resolve("sodium_init", f.Init);
  library.Resolve("sodium_memzero", f.MemZero);
  library.Resolve("crypto_sign_seed_keypair", f.SeedKeyPair);
  library.Resolve("crypto_sign_detached", f.SignDetached);
  library.Resolve("crypto_sign_verify_detached", f.VerifyDetached);
  f.Failure = library.Failure();
  return f;
}

}  // namespace

const TSodiumLibrary& SodiumLibrary() {
  // Initialised on the first call, even when threads race here; a failed load is kept too and not
  // retried.
  static const TSodiumLibrary library = LoadSodiumLibrary();
  return library;
}

}  // namespace blankor::modules
