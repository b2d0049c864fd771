// The store's tables are read and rewritten whole: loading a 5,000-section
// table (about 700 KB) against a plain line scan and against QSettings, and
// changing one value and merging it back against writing the file once.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "platform/shared_file.h"

namespace {

using blankor::core::TFastMemIniFile;
using namespace Qt::StringLiterals;

constexpr int kSections = 5000;

QByteArray GenerateTable() {
  QByteArray table = "\xEF\xBB\xBF";
  for (int i = 0; i < kSections; ++i) {
    table += QStringLiteral(
                 "[Dokument %1]\r\nSymbol=PIT-37\r\nNazwa=Zeznanie o wysokości osiągniętego "
                 "dochodu\r\nData=31-12-2024\r\nKwota=%2.55\r\nStatus=1\r\nPlik=dok%1.dta\r\n\r\n")
                 .arg(i, 5, 10, QChar(u'0'))
                 .arg(i * 37)
                 .toUtf8();
  }
  return table;
}

struct Table {
  Table() : bytes(GenerateTable()), path(dir.filePath(u"Dokumenty.dta"_s)) { Restore(); }
  void Restore() const { blankor::platform::ReplaceFile(path, bytes); }

  QTemporaryDir dir;
  QByteArray bytes;
  QString path;
};

const Table& TheTable() {
  static const Table table;
  return table;
}

// What any loader must at least do: read the bytes, decode and split lines.
void BM_PlainLineScan(benchmark::State& state) {
  const Table& table = TheTable();
  for (auto _ : state) {
    QFile file(table.path);
    file.open(QIODevice::ReadOnly);
    const QString text = QStringDecoder(QStringConverter::Utf8).decode(file.readAll());
    qsizetype lines = 0;
    for (qsizetype start = 0; start < text.size();) {
      qsizetype end = text.indexOf(u'\n', start);
      end = end < 0 ? text.size() : end;
      QString line = text.sliced(start, end - start);
      benchmark::DoNotOptimize(line);
      ++lines;
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

void BM_FastMemIniFileLoad(benchmark::State& state) {
  const Table& table = TheTable();
  for (auto _ : state) {
    TFastMemIniFile ini(table.path, false, blankor::platform::TEncoding::UTF8);
    benchmark::DoNotOptimize(ini.ReadString(u"Dokument 02500"_s, u"Kwota"_s, {}));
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
  const Table& table = TheTable();
  for (auto _ : state)
    blankor::platform::ReplaceFile(table.path, table.bytes);
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

void BM_ChangeOneValueAndMerge(benchmark::State& state) {
  const Table& table = TheTable();
  table.Restore();
  TFastMemIniFile ini(table.path, false, blankor::platform::TEncoding::UTF8);
  int round = 0;
  for (auto _ : state) {
    ini.WriteString(u"Dokument 02500"_s, u"Status"_s, QString::number(++round % 2));
    ini.UpdateFile();
  }
  state.SetBytesProcessed(state.iterations() * table.bytes.size());
}

BENCHMARK(BM_PlainLineScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastMemIniFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettingsLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheFileOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeOneValueAndMerge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
