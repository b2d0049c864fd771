/*
 * Finds the version section of an ELF file by name and returns its text. SectionOf checks the file
 * header, loads the table of section names, then walks the section headers until the name matches;
 * ReadVersionSection cuts the bytes at the first null. Failures along the way come back as an
 * empty array, so callers cannot tell a damaged file from one without a record.
 */
#include "core/version/version_record.h"

#include <cstring>
#include <elf.h>

#include <QFile>

namespace blankor::core {
namespace {

// A short read counts as a failure, though value may then be partly overwritten.
template <class T>
bool ReadAt(QIODevice& file, qint64 offset, T& value) {
  return offset >= 0 && file.seek(offset) &&
         file.read(reinterpret_cast<char*>(&value), sizeof value) == qint64(sizeof value);
}

QByteArray ReadRange(QIODevice& file, qint64 offset, qint64 size, qint64 limit) {
  // The limit is checked before reading, so a damaged header cannot cause a huge allocation.
  if (offset < 0 || size < 0 || size > limit || !file.seek(offset))
    return {};
  QByteArray bytes = file.read(size);
  return bytes.size() == size ? bytes : QByteArray();
}

// 64-bit little-endian ELF files, those this program builds.
QByteArray SectionOf(QIODevice& file) {
  Elf64_Ehdr header{};
  // The last test also turns away files without section headers, where both numbers are 0.
  if (!ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
    return {};
  const auto sectionAt = [&](qint64 index, Elf64_Shdr& section) {
    return ReadAt(file, qint64(header.e_shoff) + index * qint64(sizeof(Elf64_Shdr)), section);
  };
  Elf64_Shdr names{};
  if (!sectionAt(header.e_shstrndx, names))
    return {};
  const QByteArray nameTable =
      ReadRange(file, qint64(names.sh_offset), qint64(names.sh_size), 1024 * 1024);
  for (qint64 index = 0; index < header.e_shnum; ++index) {
    Elf64_Shdr section{};
    // If the name table could not be read, its size is 0 and the first section ends the search
    // here.
    if (!sectionAt(index, section) || section.sh_name >= uint64_t(nameTable.size()))
      return {};
    // The table is a QByteArray, so even a name left open ends at its end.
    if (std::strcmp(nameTable.constData() + section.sh_name, kVersionSectionName) != 0)
      continue;
    // Such a section occupies no bytes in the file, so its offset and size describe nothing to
    // read.
    if (section.sh_type == SHT_NOBITS)
      return {};
    return ReadRange(file, qint64(section.sh_offset), qint64(section.sh_size),
                     kMaxVersionRecordSize);
  }
  return {};
}

}  // namespace

QByteArray ReadVersionSection(QIODevice& file) {
  QByteArray section = SectionOf(file);
  // The record is a C string: its terminating null is no part of the text.
  const qsizetype end = section.indexOf('\0');
  return end < 0 ? section : section.left(end);
}

QByteArray ReadVersionSectionOfFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return ReadVersionSection(file);
}

}  // namespace blankor::core
