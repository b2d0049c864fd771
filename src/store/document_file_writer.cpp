/*
 * Saves a document file in two phases. The constructor prepares the working copy and opens a store
 * over it; the caller writes through that store, and Commit flushes it, reads the copy back and
 * replaces the file with its bytes. The destructor clears the working copy away, committed or not.
 */
#include "store/document_file_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/objects/interfaced_object.h"
#include "platform/exceptions.h"
#include "platform/shared_file.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

// Hidden, beside the file, so that the rename stays on one filesystem; the
// process number keeps two programs saving to one name apart.
QString WorkingCopyOf(const QFileInfo& file) {
  // For example, "/dane/umowa.abc" in process 42 gives "/dane/.umowa.abc.42.zapis".
  return file.absolutePath() + u"/."_s + file.fileName() + u'.' +
         QString::number(QCoreApplication::applicationPid()) + u".zapis"_s;
}

}  // namespace

TDocumentFileWriter::TDocumentFileWriter(const QString& AFileName, bool Replace,
                                         IntfPtr<IPelvor_DBManager> AMainDBManager)
    : FFileName(QFileInfo(AFileName).absoluteFilePath()),
      FWorkingCopy(WorkingCopyOf(QFileInfo(AFileName))) {
  // A leftover of an earlier process with the same number would mix into the new content, and
  // QFile::copy refuses to overwrite an existing file.
  QFile::remove(FWorkingCopy);
  if (!Replace && QFile::exists(FFileName) && !QFile::copy(FFileName, FWorkingCopy))
    Fail(u"nie można odczytać jego obecnej treści"_s);
  FStore = core::New<TPelvorOneFile_DBManager>(FWorkingCopy, true, std::move(AMainDBManager));
}

TDocumentFileWriter::~TDocumentFileWriter() {
  // The store is let go before the files are removed, so that what it writes on release cannot
  // bring the working copy back.
  FStore = nullptr;
  QFile::remove(FWorkingCopy);
  QFile::remove(FWorkingCopy + u".lock"_s);
}

void TDocumentFileWriter::Commit() {
  try {
    // Must come before the read below, which takes the bytes from the disk and not from the store.
    FStore->Flush();
  } catch (const platform::Exception&) {
    Fail(u"folder nie pozwala na zapis albo na dysku brakuje miejsca"_s);
  }
  QByteArray bytes;
  if (platform::ReadWholeFile(FWorkingCopy, bytes) != platform::TFileRead::Read)
    Fail(u"nie można odczytać kopii roboczej"_s);
  QFileDevice::FileError error = QFileDevice::NoError;
  if (!platform::ReplaceFile(FFileName, bytes, &error))
    Fail(error == QFileDevice::ResourceError ? u"na dysku brakuje miejsca"_s
                                             : u"folder nie pozwala na zapis"_s);
}

void TDocumentFileWriter::Fail(const QString& reason) const {
  throw platform::Exception(
      u"Nie można zapisać pliku „%1”: %2. Plik pozostał bez zmian."_s.arg(FFileName, reason));
}

}  // namespace blankor::store
