// Writes documents into a document file so that the file changes once and
// whole: they go into a working copy beside it (a copy of the file when they
// are added to it, an empty file when they replace it), which then takes the
// file's place. A kill or a failed write leaves the file as it was; the old
// file is never deleted before the new one is whole.
#pragma once

#include <QString>

#include <blankor/intf_ptr.h>

#include "store/one_file_store.h"

namespace blankor::store {

class TDocumentFileWriter {
 public:
  // Throws platform::Exception when the working copy cannot be made.
  TDocumentFileWriter(const QString& AFileName, bool Replace,
                      IntfPtr<IPelvor_DBManager> AMainDBManager);
  // Removes the working copy; the file stays as it was unless committed.
  ~TDocumentFileWriter();
  TDocumentFileWriter(const TDocumentFileWriter&) = delete;
  TDocumentFileWriter& operator=(const TDocumentFileWriter&) = delete;

  // The store over the working copy, to write the documents into.
  const IntfPtr<TPelvorOneFile_DBManager>& Store() const { return FStore; }
  // Flushes the working copy and puts it in the file's place. Throws
  // platform::Exception with a Polish message when either fails.
  void Commit();

 private:
  void Fail(const QString& reason) const;

  QString FFileName;
  QString FWorkingCopy;
  IntfPtr<TPelvorOneFile_DBManager> FStore;
};

}  // namespace blankor::store
