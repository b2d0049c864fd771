// The store's tables are read and rewritten whole: loading a table of 1,000
// to 20,000 sections (5,000 make about 700 KB), alone and with one key of
// every section read, against a plain line scan of the same file, with each style of
// line ends; against QSettings; and changing one value and merging it back
// against writing the file once.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "platform/heap_policy.h"
#include "platform/shared_file.h"

namespace {

using blankor::core::TFastMemIniFile;
using namespace Qt::StringLiterals;

constexpr int kSections = 5000;

enum LineEnds { kCrLf, kLf, kCr, kMixed };

QByteArray LineEnd(LineEnds style, int line) {
  static const QByteArray ends[] = {"\r\n", "\n", "\r"};
  return style == kMixed ? ends[line % 3] : ends[style == kCrLf ? 0 : style == kLf ? 1 : 2];
}

QString SectionName(int i) {
  return u"Dokument %1"_s.arg(i, 5, 10, QChar(u'0'));
}

QByteArray GenerateTable(int sections, LineEnds style) {
  QByteArray table = "\xEF\xBB\xBF";
  int line = 0;
  for (int i = 0; i < sections; ++i) {
    const QStringList lines = {
        u'[' + SectionName(i) + u']',
        u"Symbol=PIT-37"_s,
        u"Nazwa=Zeznanie o wysokości osiągniętego dochodu"_s,
        u"Data=31-12-2024"_s,
        u"Kwota=%1.55"_s.arg(i * 37),
        u"Status=1"_s,
        u"Plik=dok%1.dta"_s.arg(i, 5, 10, QChar(u'0')),
        QString(),
    };
    for (const QString& text : lines)
      table += text.toUtf8() + LineEnd(style, line++);
  }
  return table;
}

struct Table {
  Table(int sections, LineEnds style)
      : bytes(GenerateTable(sections, style)), path(dir.filePath(u"Dokumenty.dta"_s)) {
    for (int i = 0; i < sections; ++i)
      names.append(SectionName(i));
    Restore();
  }
  void Restore() const { blankor::platform::ReplaceFile(path, bytes); }

  QTemporaryDir dir;
  QByteArray bytes;
  QString path;
  QStringList names;
};

const Table& TheTable(int sections = kSections, LineEnds style = kCrLf) {
  static std::map<std::pair<int, LineEnds>, std::unique_ptr<Table>> tables;
  std::unique_ptr<Table>& table = tables[{sections, style}];
  if (!table)
    table = std::make_unique<Table>(sections, style);
  return *table;
}

// The least any loader does: read the file's bytes, decode them to text and
// walk its lines once.
void BM_PlainLineScan(benchmark::State& state) {
  const Table& table = TheTable(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QFile file(table.path);
    file.open(QIODevice::ReadOnly);
    const QString text = QStringDecoder(QStringConverter::Utf8).decode(file.readAll());
    const QStringView view(text);
    qsizetype lines = 0;
    for (qsizetype start = 0; start < view.size();) {
      qsizetype end = view.indexOf(u'\n', start);
      end = end < 0 ? view.size() : end;
      benchmark::DoNotOptimize(view.sliced(start, end - start));
      ++lines;
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

// Loading the file alone, against the plain line scan.
void BM_LoadOnly(benchmark::State& state) {
  const Table& table =
      TheTable(static_cast<int>(state.range(0)), static_cast<LineEnds>(state.range(1)));
  for (auto _ : state) {
    TFastMemIniFile ini(table.path, false, blankor::platform::TEncoding::UTF8);
    benchmark::DoNotOptimize(ini);
  }
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

// Loading the file and reading one key of every section.
void BM_ReadOneKeyOfEverySection(benchmark::State& state) {
  const Table& table =
      TheTable(static_cast<int>(state.range(0)), static_cast<LineEnds>(state.range(1)));
  for (auto _ : state) {
    TFastMemIniFile ini(table.path, false, blankor::platform::TEncoding::UTF8);
    for (const QString& name : table.names)
      benchmark::DoNotOptimize(ini.ReadString(name, u"Kwota"_s, {}));
  }
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

// QSettings keeps parsed files between instances while their time stamp
// holds, so each round gives the file a new one.
void BM_QSettingsLoad(benchmark::State& state) {
  const Table& table = TheTable();
  QDateTime stamp = QDateTime::currentDateTime();
  for (auto _ : state) {
    state.PauseTiming();
    stamp = stamp.addSecs(1);
    {
      QFile file(table.path);
      file.open(QIODevice::ReadWrite);
      file.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    state.ResumeTiming();
    QSettings settings(table.path, QSettings::IniFormat);
    benchmark::DoNotOptimize(settings.value(u"Dokument 02500/Kwota"_s));
  }
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

void BM_WriteTheFileOnce(benchmark::State& state) {
  const Table& table = TheTable(static_cast<int>(state.range(0)));
  for (auto _ : state)
    blankor::platform::ReplaceFile(table.path, table.bytes);
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

void BM_ChangeOneValueAndMerge(benchmark::State& state) {
  const Table& table = TheTable(static_cast<int>(state.range(0)));
  table.Restore();
  TFastMemIniFile ini(table.path, false, blankor::platform::TEncoding::UTF8);
  const QString middle = table.names[table.names.size() / 2];
  int round = 0;
  for (auto _ : state) {
    ini.WriteString(middle, u"Status"_s, QString::number(++round % 2));
    ini.UpdateFile();
  }
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

const std::vector<int64_t> kTableSizes = {1000, 5000, 20000};

BENCHMARK(BM_PlainLineScan)
    ->ArgName("sections")
    ->ArgsProduct({kTableSizes})
    ->Unit(benchmark::kMillisecond);
// ends: 0 CR LF, 1 LF, 2 CR, 3 mixed.
BENCHMARK(BM_LoadOnly)
    ->ArgNames({"sections", "ends"})
    ->ArgsProduct({kTableSizes, {kCrLf, kLf, kCr, kMixed}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneKeyOfEverySection)
    ->ArgNames({"sections", "ends"})
    ->ArgsProduct({kTableSizes, {kCrLf, kLf, kCr, kMixed}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettingsLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheFileOnce)
    ->ArgName("sections")
    ->ArgsProduct({kTableSizes})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeOneValueAndMerge)
    ->ArgName("sections")
    ->ArgsProduct({kTableSizes})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Every table is made before the first measurement, so that each benchmark
// meets the allocator in the same state, and none pays for making one. The
// heap keeps freed memory as the program's start-up tells it to.
int main(int argc, char** argv) {
  blankor::platform::KeepFreedHeapForReuse();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  for (const int64_t sections : kTableSizes)
    for (const LineEnds style : {kCrLf, kLf, kCr, kMixed})
      TheTable(static_cast<int>(sections), style);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
