/*
 * Reads a module archive by running the separate reader program and turning its output into a
 * TArchiveReading. ReadInArchiveReader starts the program found beside this code's own binary,
 * under one deadline set from the archive's size. ReadAnswer collects the output, and only the
 * answer of a reader that ended with code 0 goes on to the parser. Every other outcome becomes a
 * failed reading with a Polish message.
 */
#include "catalogue/archive_reader_process.h"

#include <dlfcn.h>
#include <link.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "catalogue/archive_reader_answer.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// Beyond the start, the reader is given a second and as long again as the
// most its archive may unpack to takes at 64 MB a second.
constexpr qint64 kReaderStartTime = 1000;
constexpr qint64 kUnpackedPerMillisecond = qint64{64} << 10;
constexpr qint64 kMaxPackingRatio = 100;

QString ReaderFolder() {
  // The loader is asked which binary holds this function, so a library finds the reader beside
  // itself, not beside the program that loaded it.
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(reinterpret_cast<void*>(&ReadInArchiveReader), &info, reinterpret_cast<void**>(&map),
              RTLD_DL_LINKMAP) == 0 ||
      map == nullptr)
    return {};
  // The program itself has no name of its own in the loader's list.
  if (map->l_name == nullptr || map->l_name[0] == '\0')
    return QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
  return QFileInfo(QFile::decodeName(map->l_name)).absolutePath();
}

const QString& ReaderPath() {
  static const QString path =
      QDir(ReaderFolder()).filePath(QString::fromLatin1(kArchiveReaderName));
  return path;
}

qint64 ReaderTime(const QString& archivePath) {
  // An archive of 1 MiB may unpack to 104857600 bytes, which at 65536 a millisecond takes 1600 ms,
  // so 2600 ms in all, unless the content cap is lower.
  const qint64 unpacked =
      std::min(kMaxArchiveContentSize, QFileInfo(archivePath).size() * kMaxPackingRatio);
  return kReaderStartTime + unpacked / kUnpackedPerMillisecond;
}

TArchiveReading Failed(const QString& failure) {
  return {false, failure, {}};
}

// The answer within its bound, and false when the reader went past it or
// past its time; the reader is then stopped.
bool ReadAnswer(QProcess& reader, const QDeadlineTimer& deadline, QByteArray& answer) {
  for (;;) {
    answer += reader.readAllStandardOutput();
    if (answer.size() > kMaxReaderAnswerSize || deadline.hasExpired())
      break;
    // Asked after the output was taken, so what a finished reader left behind is already in the
    // answer.
    if (reader.state() == QProcess::NotRunning)
      return true;
    // A wait that brings no output may mean the reader closed it or ended; waiting for its end
    // then keeps the loop from spinning.
    if (!reader.waitForReadyRead(int(deadline.remainingTime())))
      reader.waitForFinished(int(deadline.remainingTime()));
  }
  reader.kill();
  reader.waitForFinished(-1);
  return false;
}

}  // namespace

TArchiveReading ReadInArchiveReader(const QString& archivePath, const QString& unpackFolder) {
  if (!QFileInfo(ReaderPath()).isExecutable())
    return Failed(u"brak programu odczytu archiwów %1"_s.arg(ReaderPath()));
  QStringList arguments{unpackFolder.isEmpty() ? u"list"_s : u"unpack"_s, archivePath};
  if (!unpackFolder.isEmpty())
    arguments << unpackFolder;
  const QDeadlineTimer deadline(ReaderTime(archivePath));
  QProcess reader;
  reader.setStandardInputFile(QProcess::nullDevice());
  reader.setStandardErrorFile(QProcess::nullDevice());
  reader.start(ReaderPath(), arguments, QIODevice::ReadOnly);
  if (!reader.waitForStarted(int(deadline.remainingTime())))
    return Failed(
        u"nie można uruchomić programu odczytu archiwów (%1)"_s.arg(reader.errorString()));
  QByteArray answer;
  if (!ReadAnswer(reader, deadline, answer))
    return Failed(answer.size() > kMaxReaderAnswerSize
                      ? u"nieprawidłowa odpowiedź programu odczytu archiwów"_s
                      : u"odczyt archiwum trwa dłużej niż %1 s"_s.arg(
                            (ReaderTime(archivePath) + 999) / 1000));
  // A reading that failed still exits with 0 and gives the reason in its answer; other codes mean
  // wrong arguments, no memory bound or an answer not written.
  if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
    return Failed(u"program odczytu archiwów zakończył się błędem"_s);
  const std::optional<TArchiveReading> reading = ReadReaderAnswer(answer);
  return reading ? *reading : Failed(ReaderAnswerFailure());
}

QString ReaderAnswerFailure() {
  return u"nieprawidłowa odpowiedź programu odczytu archiwów"_s;
}

}  // namespace blankor::modules
