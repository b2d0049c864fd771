// Version records read from files of any kind: a file either carries a
// record or reads as invalid, and every answer of an invalid one is empty.
#include <QBuffer>
#include <QFile>

#include "core/version/version_info.h"
#include "core/version/version_record.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

// Looks for a version record in the same bytes by two routes, first from a memory buffer and then
// from a scratch file opened by name, and requires both to agree on whether there is one. For a
// valid file the remaining getters are only called, with their answers ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  const QByteArray section = core::ReadVersionSection(buffer);
  Require(section.size() <= core::kMaxVersionRecordSize, "a record is never larger than its bound");

  // Each run reuses this path, so Truncate is needed to drop the tail of a longer earlier input.
  const QString fileName = fuzz::ScratchDir() + QStringLiteral("/module.so");
  QFile file(fileName);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
  file.write(bytes);
  // Closing flushes the bytes before the file is read again by its name.
  file.close();
  const auto info = core::VersionInfoOfFile(fileName);
  Require(bool(info), "an existing file gives version information");
  Require(info->GetValid() == !section.isEmpty(), "a file is valid exactly when it has a record");
  if (!info->GetValid()) {
    Require(info->GetFileVersion().isEmpty() && info->GetVersionNum() == 0 &&
                info->GetTranslation() == nullptr && info->GetFixedFileInfo() == nullptr,
            "an invalid file answers nothing");
    return 0;
  }
  (void)info->GetVersionLanguage();
  (void)info->GetVersionCharSet();
  (void)info->GetTranslationString();
  (void)info->GetProductVersion();
  return 0;
}
