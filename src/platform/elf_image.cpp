/*
 * Works out how far into the file an ELF64 image's headers reach and compares that with the bytes
 * present. The file header leads to the segment and section tables, whose entries push a running
 * end forward. A table that cannot be read in full, or an end past the file, makes the image cut
 * short.
 */
#include "platform/elf_image.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <limits>

#include <QFile>

namespace blankor::platform {
namespace {

template <typename T>
bool ReadAt(QByteArrayView bytes, quint64 offset, T& value) {
  // Subtracting only after the first test avoids an overflowing sum; the copy lets `offset` be
  // unaligned.
  if (offset > static_cast<quint64>(bytes.size()) ||
      sizeof(T) > static_cast<quint64>(bytes.size()) - offset)
    return false;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

// Where a part of the file ends; past every file when the sum overflows.
quint64 EndOf(quint64 offset, quint64 size) {
  return size > std::numeric_limits<quint64>::max() - offset ? std::numeric_limits<quint64>::max()
                                                             : offset + size;
}

// Reads each entry of a header table; false when the table is not all in
// the file.
template <typename Entry, typename Visit>
bool ForEachEntry(QByteArrayView file, quint64 offset, quint64 count, quint64 entrySize,
                  Visit visit) {
  // An absent table is fine, whatever its offset says.
  if (count == 0)
    return true;
  // Larger entries are accepted and stepped over by their own size; this test also keeps zero out
  // of the division below.
  if (entrySize < sizeof(Entry))
    return false;
  for (quint64 i = 0; i < count; ++i) {
    Entry entry;
    // Refuses an index whose product would overflow; a sum that overflows saturates, and the read
    // then fails.
    if (i > std::numeric_limits<quint64>::max() / entrySize ||
        !ReadAt(file, EndOf(offset, i * entrySize), entry))
      return false;
    visit(entry);
  }
  return true;
}

}  // namespace

TElfImage ElfImageOf(QByteArrayView file) {
  if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64)
    return TElfImage::NotElf;
  Elf64_Ehdr header;
  // The identification bytes already matched, so a file ending inside the header counts as cut
  // short.
  if (!ReadAt(file, 0, header))
    return TElfImage::CutShort;
  quint64 end = sizeof header;
  const auto segment = [&](const Elf64_Phdr& s) {
    end = std::max(end, EndOf(s.p_offset, s.p_filesz));
  };
  const auto section = [&](const Elf64_Shdr& s) {
    // A section without file contents, such as .bss, has a size but takes no room in the file.
    if (s.sh_type != SHT_NOBITS)
      end = std::max(end, EndOf(s.sh_offset, s.sh_size));
  };
  const bool tablesWhole =
      ForEachEntry<Elf64_Phdr>(file, header.e_phoff, header.e_phnum, header.e_phentsize, segment) &&
      ForEachEntry<Elf64_Shdr>(file, header.e_shoff, header.e_shnum, header.e_shentsize, section);
  // A segment at 4096 with 1280 bytes ends at 5376, so a file of 5000 bytes is cut short.
  return tablesWhole && end <= static_cast<quint64>(file.size()) ? TElfImage::Whole
                                                                 : TElfImage::CutShort;
}

TElfImage ElfImageOfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
    return TElfImage::NotElf;
  const uchar* bytes = file.map(0, file.size());
  if (bytes == nullptr)
    return TElfImage::NotElf;
  const TElfImage image =
      ElfImageOf(QByteArrayView(reinterpret_cast<const char*>(bytes), file.size()));
  // The result is a plain enum, so nothing refers to the mapping once it is gone.
  file.unmap(const_cast<uchar*>(bytes));
  return image;
}

}  // namespace blankor::platform
