// Archives whose header asks libarchive for gigabytes, given to the archive
// reader past the header check: what the reader takes at most (its peak
// resident size) and how long it runs, listing and unpacking. The archives
// are those of the module_archive fuzz corpus, past the first byte.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "catalogue/archive_reader_process.h"

namespace {

using namespace Qt::StringLiterals;
using blankor::modules::ReadInArchiveReader;

void ReaderRun(benchmark::State& state, const char* name, bool unpack) {
  QFile corpus(QStringLiteral(MODULE_ARCHIVE_CORPUS "/") + QString::fromLatin1(name));
  if (!corpus.open(QIODevice::ReadOnly)) {
    state.SkipWithError("no corpus file");
    return;
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(u"PACK.KXZ"_s);
  QFile archive(path);
  if (!archive.open(QIODevice::WriteOnly) || archive.write(corpus.readAll().mid(1)) <= 0) {
    state.SkipWithError("archive not written");
    return;
  }
  archive.close();
  const QString folder = dir.filePath(u"unpacked"_s);
  QDir().mkpath(folder);
  bool refused = true;
  for (auto _ : state)
    refused = !ReadInArchiveReader(path, unpack ? folder : QString()).ok && refused;
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["reader_peak_MB"] = double(children.ru_maxrss) / 1024;
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["archive_KB"] = double(archive.size()) / 1024;
}

}  // namespace

// Each in a process of its own: the peak is the reader's largest so far.
BENCHMARK_CAPTURE(ReaderRun, bcj2_list, "bcj2_folder_of_gigabyte_streams.7z", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReaderRun, bcj2_unpack, "bcj2_folder_of_gigabyte_streams.7z", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReaderRun, archive_property_list, "archive_property_hiding_files.7z", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReaderRun, archive_property_unpack, "archive_property_hiding_files.7z", true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
