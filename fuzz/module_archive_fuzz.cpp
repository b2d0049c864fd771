// Packed modules: any bytes list as an archive of bare names of the kinds a
// module brings, or are refused, without raising. Unpacked into a forms
// folder, they leave there only the files the check let in, within the
// bounds of a module archive, and nothing beside it; a refused archive
// leaves nothing at all. The first byte answers the check, one bit per module
// file in turn.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "catalogue/module_archive.h"
#include "fuzz_support.h"
#include "modules/field_corrections_file.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

constexpr qint64 kRatioFreeSize = qint64{1} << 20;
constexpr qint64 kMaxPackingRatio = 100;

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

void CheckUnpacking(const QByteArray& archive, uint8_t answers,
                    const std::optional<QStringList>& listed) {
  const QString scratch = fuzz::ScratchDir();
  const QString forms = QDir(scratch).filePath(u"forms"_s);
  const QString path = QDir(scratch).filePath(u"PACK.KXZ"_s);
  QDir(forms).removeRecursively();
  QDir().mkpath(forms);
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size(),
          "the archive is written");
  file.close();
  int asked = 0;
  const auto check = [&](const QString& unpacked) {
    Require(QFileInfo(unpacked).absolutePath() != QFileInfo(forms).absoluteFilePath(),
            "a module file is checked before it is moved into the folder", unpacked);
    return ((answers >> (asked++ % 8)) & 1) != 0;
  };
  // Read here as the reader reads it, once its header was let through.
  if (listed) {
    const modules::TArchiveReading inProcess = modules::ReadModuleArchive(path);
    Require(!inProcess.ok || inProcess.names == *listed, "the reader lists what is read here");
  }
  const modules::TArchiveResult result = modules::ExtractModuleArchive(path, forms, true, check);
  const QStringList present = Entries(forms);
  if (!result.ok) {
    Require(!result.failure.isEmpty(), "a refused archive says why");
    Require(present.isEmpty(), "a refused archive moves nothing", present.join(u' '));
    Require(Entries(scratch) == QStringList{u"PACK.KXZ"_s, u"forms"_s},
            "a refused archive stays and leaves nothing beside the folder",
            Entries(scratch).join(u' '));
    return;
  }
  Require(listed.has_value(), "an archive that unpacks is listed");
  Require(Entries(scratch) == QStringList{u"forms"_s},
          "an unpacked archive is deleted and leaves nothing beside the folder",
          Entries(scratch).join(u' '));
  QStringList moved = result.names;
  moved.sort();
  Require(present == moved && result.moveErrors.isEmpty(),
          "the folder holds exactly the files moved", present.join(u' '));
  qint64 total = 0;
  qint64 companions = 0;
  for (const QString& name : present) {
    Require(listed->contains(name), "a moved file is listed", name);
    Require(!result.refused.contains(name) && !result.withheld.contains(name),
            "a refused or withheld file is not moved", name);
    const QFileInfo info(QDir(forms).filePath(name));
    Require(info.isFile(), "a moved file is a plain file", name);
    if (info.suffix().compare(u"KOR"_s, Qt::CaseInsensitive) == 0)
      Require(info.size() <= modules::kMaxFieldsCorrectionsFileSize,
              "a corrections file keeps its bound", name);
    else if (info.suffix().compare(u"KXF"_s, Qt::CaseInsensitive) != 0)
      Require(info.size() <= modules::kMaxArchiveCompanionSize,
              "a module's other file keeps its bound", name);
    if (info.suffix().compare(u"KXF"_s, Qt::CaseInsensitive) != 0)
      companions += info.size();
    total += info.size();
  }
  Require(present.size() <= modules::kMaxArchiveMembers,
          "an archive brings at most its count of files");
  Require(total <= modules::kMaxArchiveContentSize, "an archive brings at most its bound of bytes");
  Require(companions <= modules::kMaxArchiveCompanionsSize,
          "a module's other files keep their bound together");
  Require(total <= std::max(kRatioFreeSize, kMaxPackingRatio * archive.size()),
          "the files brought keep the packing ratio together");
}

}  // namespace

// libarchive allocates what an archive's header declares before it reads it:
// past what the system gives, the program's allocation fails and the archive
// is refused as damaged, and so it does here.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const uint8_t answers = input.Byte();
  const QByteArray archive = input.RestBytes().toByteArray();
  const auto names = modules::ListArchiveData(archive);
  if (names) {
    for (const QString& name : *names)
      Require(modules::IsModuleArchiveMember(name) && !name.contains(u'/') && !name.contains(u'\\'),
              "a listed name is a bare file name of a module's kind", name);
  }
  CheckUnpacking(archive, answers, names);
  return 0;
}
