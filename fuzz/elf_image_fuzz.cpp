// ELF headers of library files of any kind: the check reads only within
// the file, and what it finds whole stays whole with bytes after it.
#include <cstring>

#include "fuzz_support.h"
#include "platform/elf_image.h"

using namespace blankor;
using fuzz::Require;
using platform::TElfImage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const TElfImage image = platform::ElfImageOf(bytes);
  const bool elf64 = size >= 16 && std::memcmp(data, "\177ELF", 4) == 0 && data[4] == 2;
  Require((image == TElfImage::NotElf) == !elf64, "only a 64-bit ELF file is read as one");
  if (image == TElfImage::Whole)
    Require(platform::ElfImageOf(bytes + QByteArray(72, '\0')) == TElfImage::Whole,
            "bytes after a whole image leave it whole");
  return 0;
}
