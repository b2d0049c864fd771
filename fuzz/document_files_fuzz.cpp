// The document files named from outside, as one comma text: the names read
// back through the text written of them, and every file is either accepted
// as a document file or refused with a message, each once, without being
// changed. Names stay inside a scratch folder of document files, foreign
// files and a folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ini/fast_mem_ini_file.h"
#include "fuzz_support.h"
#include "shell/document_files.h"
#include "store/db_manager.h"
#include "store/one_file_store.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

const QStringList kFiles{u"dobry.BLANKOR"_s, u"obcy.BLANKOR"_s, u"moje dane, 2024.BLANKOR"_s};

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, QByteArrayView bytes) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly), "a scratch file opens", path);
  file.write(bytes.data(), bytes.size());
}

QString Folder() {
  static const QString folder = [] {
    const QString dir = fuzz::ScratchDir() + u"/pliki_dokumentow/"_s;
    QDir(dir).removeRecursively();
    Require(QDir().mkpath(dir + u"katalog"_s), "the scratch folder is made");
    Write(dir + kFiles[0], "[Params]\r\nVersion=6\r\n[DocList]\r\n0=D1\r\n");
    Write(dir + kFiles[1], "to nie jest plik dokumentów\r\n");
    Write(dir + kFiles[2], "[DocList]\r\n");
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QString folder = Folder();
  const QString text = fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const QStringList names = shell::FileNamesOf(text);
  for (const QString& name : names)
    if (name.contains(u'/') || name.contains(QChar(0)))
      return 0;
  Require(shell::FileNamesOf(shell::FileNamesText(names)) == names,
          "the names read back through their text", text);

  // Relative names are the folder's; the fuzzer's own paths are relative
  // to where it started.
  const QString started = QDir::currentPath();
  QDir::setCurrent(folder);
  QList<QByteArray> before;
  for (const QString& file : kFiles)
    before << Bytes(folder + file);
  const IntfPtr<store::IPelvor_DBManager> main(core::New<store::TPelvor_DBManager>(
      u"Dane"_s, folder, u"Dane"_s, folder, u"Dane"_s, folder, false, false, false));
  const shell::TDocumentFiles files = shell::CheckDocumentFiles(text, main);

  QStringList distinct;
  for (const QString& name : names)
    if (const QString path = QFileInfo(name).absoluteFilePath();
        !name.isEmpty() && !distinct.contains(path))
      distinct << path;
  Require(files.Accepted.size() + files.Refusals.size() == distinct.size(),
          "each named file is accepted or refused once", text);
  for (const QString& path : files.Accepted) {
    Require(distinct.contains(path), "an accepted file was named", path);
    const IntfPtr<store::TPelvorOneFile_DBManager> file(
        core::New<store::TPelvorOneFile_DBManager>(path, false, main));
    Require(file->CheckDataFile().isEmpty(), "an accepted file opens as a document file", path);
  }
  for (const QString& refusal : files.Refusals)
    Require(!refusal.isEmpty(), "a refusal says why");
  for (qsizetype i = 0; i < kFiles.size(); ++i)
    Require(Bytes(folder + kFiles[i]) == before[i], "a checked file stays as it was", kFiles[i]);
  core::TakeUnsavedIniChanges();
  QDir::setCurrent(started);
  return 0;
}
