/*
 * Checks that TSystemLibrary finds functions by name in a shared library and explains its
 * failures. Each test loads a library, resolves one name and then reads Loaded and Failure.
 * libcurl.so.4 has to be installed for the first two tests to pass.
 */
#include "platform/system_library.h"

#include <gtest/gtest.h>

namespace blankor::platform {
namespace {

using FInit = void* (*)();

TEST(SystemLibrary, ResolvesTheLibrarysOwnFunctions) {
  TSystemLibrary library("libcurl.so.4");
  FInit init = nullptr;
  library.Resolve("curl_easy_init", init);
  EXPECT_NE(init, nullptr);
  EXPECT_TRUE(library.Loaded()) << library.Failure().toStdString();
}

// A name that only a library it links defines is not the library's own.
TEST(SystemLibrary, RefusesAFunctionOfALibraryItLinks) {
  TSystemLibrary library("libcurl.so.4");
  // Starts as a non-null pointer, so the test shows that a failed Resolve clears it and leaves no
  // stale address to call.
  FInit found = reinterpret_cast<FInit>(1);
  library.Resolve("malloc", found);
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(library.Failure(), QStringLiteral("Biblioteka libcurl.so.4 nie ma funkcji malloc."));
}

TEST(SystemLibrary, SaysWhyAMissingLibraryDidNotLoad) {
  TSystemLibrary library("libblankor-absent.so.0");
  FInit found = reinterpret_cast<FInit>(1);
  library.Resolve("curl_easy_init", found);
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(library.Loaded());
  EXPECT_TRUE(library.Failure().startsWith(
      QStringLiteral("Nie można wczytać biblioteki libblankor-absent.so.0: ")))
      << library.Failure().toStdString();
}

}  // namespace
}  // namespace blankor::platform
