// libsodium, loaded at the first signature checked or made rather than at
// every start, which does neither before its window shows.
#pragma once

#include <sodium.h>

#include <QString>

namespace blankor::modules {

// The functions of libsodium that the module signatures call.
struct TSodiumLibrary {
  decltype(&sodium_init) Init = nullptr;
  decltype(&sodium_memzero) MemZero = nullptr;
  decltype(&crypto_sign_seed_keypair) SeedKeyPair = nullptr;
  decltype(&crypto_sign_detached) SignDetached = nullptr;
  decltype(&crypto_sign_verify_detached) VerifyDetached = nullptr;
  // Why the library is missing, in Polish; empty once it is loaded.
  QString Failure;
};

// Loaded once, for the rest of the process.
const TSodiumLibrary& SodiumLibrary();

}  // namespace blankor::modules
