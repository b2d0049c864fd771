#include "platform/elf_image.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/library_loading.h"

namespace blankor::platform {
namespace {

// The bytes of a real shared library of the system.
QByteArray SystemLibraryBytes() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr)
    handle = dlopen("libcurl.so.4", RTLD_NOW);
  link_map* map = nullptr;
  if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
    return {};
  QFile file(QFile::decodeName(map->l_name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ElfImage, ALibraryCutAnywhereIsRefusedBeforeItLoads) {
  const QByteArray library = SystemLibraryBytes();
  ASSERT_GT(library.size(), 4096);
  QTemporaryDir dir;
  const auto write = [&](const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("lib%1.so").arg(bytes.size()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
  };
  const QString whole = write(library);
  EXPECT_EQ(ElfImageOfFile(whole), TElfImage::Whole);
  const TOpenedLibrary loaded = OpenLibraryByPath(whole);
  ASSERT_NE(loaded.Handle, nullptr) << loaded.Reason.toStdString();
  dlclose(loaded.Handle);
  // The last byte of the section table, its middle, the code, the headers.
  for (const qsizetype length :
       {library.size() - 1, library.size() - 100, library.size() / 2, qsizetype{100}}) {
    const QString cut = write(library.left(length));
    EXPECT_EQ(ElfImageOfFile(cut), TElfImage::CutShort) << length;
    const TOpenedLibrary refused = OpenLibraryByPath(cut);
    EXPECT_EQ(refused.Handle, nullptr) << length;
    EXPECT_TRUE(refused.Reason.contains(QStringLiteral("niepełny")))
        << refused.Reason.toStdString();
  }
  // Trailing bytes (a signature, say) leave the image whole.
  EXPECT_EQ(ElfImageOf(library + QByteArray(72, '\x01')), TElfImage::Whole);
}

TEST(ElfImage, OtherFilesAndDamagedHeadersAreNoWholeImage) {
  EXPECT_EQ(ElfImageOf("nie biblioteka"), TElfImage::NotElf);
  EXPECT_EQ(ElfImageOf(QByteArray()), TElfImage::NotElf);
  QByteArray header = SystemLibraryBytes().left(64);
  ASSERT_EQ(header.size(), 64);
  EXPECT_EQ(ElfImageOf(header.left(20)), TElfImage::CutShort);
  // A table said to lie at the end of the address space.
  QByteArray far = header;
  far.replace(0x28, 8, QByteArray(8, '\xff'));  // e_shoff
  EXPECT_EQ(ElfImageOf(far), TElfImage::CutShort);
}

}  // namespace
}  // namespace blankor::platform
