// The file downloader: a list of files fetched over HTTP into local files,
// in the calling thread (modal) or by worker threads that each take a
// contiguous slice of the list. Every progress step and file result is
// reported to the handler on the user-interface thread, which may stop a
// thread. A file is written under a temporary name and appears under its
// own only when complete.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QThread>

class QSaveFile;

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/net/internet_settings.h"
#include "core/objects/interfaced_object.h"

namespace blankor::core {

class TKemoLIBDownloadFiles;
class TKemoLIBDownloadThread;
class TMainIdHTTP;

// The most a file added without a size may take; a listed size bounds its
// own file.
inline constexpr int64_t kMostUnlistedFileSize = int64_t{512} * 1024 * 1024;

// FileIndex -1 with BreakAll set is the end of a download by threads.
using IKemoLIBDownloadFilesProgressEvent = std::function<void(
    TKemoLIBDownloadFiles* sender, int32_t FileIndex, bool& BreakFile, bool& BreakAll)>;

class IKemoLIBDownloadFilesError : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{ACDAF214-E66A-4C57-8DF8-FB12A6F4B68C}");

  // 0 success, 1 failure.
  virtual int32_t GetErrorCode() = 0;
  virtual QString GetErrorMessage() = 0;
  virtual void SetErrorCode(int32_t value) = 0;
  virtual void SetErrorMessage(const QString& value) = 0;
};

class IKemoLIBDownloadFile : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetDestFileName() = 0;
  virtual bool GetDownloadIsEnd() = 0;
  // None until the file's first report.
  virtual IntfPtr<IKemoLIBDownloadFilesError> GetLastError() = 0;
  virtual int64_t GetProgressPosition() = 0;
  // An unknown size (0 or less) is asked from the server first.
  virtual int64_t GetSize() = 0;
  virtual QString GetURL() = 0;
};

class IKemoLIBDownloadFiles : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{0B48A4C5-B8B1-44F1-B57F-66B39AEF6215}");

  // A size of 0 or less is unknown.
  virtual int32_t AddFile(const QString& URL, int64_t AFileSize, const QString& DestFileName) = 0;
  // False when setting up raised; not modal, the download goes on.
  virtual bool Download(bool Modal) = 0;
  virtual int32_t GetFileCount() = 0;
  // None outside the list.
  virtual IntfPtr<IKemoLIBDownloadFile> GetFiles(int32_t Index) = 0;
  virtual bool GetFinished() = 0;
  virtual QByteArray GetInternetSettings() = 0;
  virtual IntfPtr<IKemoLIBDownloadFilesError> GetLastError() = 0;
  virtual int32_t GetMaxThreadCount() = 0;
  virtual IKemoLIBDownloadFilesProgressEvent GetOnProgress() = 0;
  virtual int64_t GetProgressAll() = 0;
  virtual int64_t GetSizeAll() = 0;
  virtual void ResumeAll() = 0;
  virtual void SetInternetSettings(const QByteArray& value) = 0;
  virtual void SetMaxThreadCount(int32_t value) = 0;
  virtual void SetOnProgress(IKemoLIBDownloadFilesProgressEvent value) = 0;
  virtual void SuspendAll() = 0;
};

class TKemoLIBDownloadFilesError
    : public Implements<TKemoLibInterfacedObject, IKemoLIBDownloadFilesError> {
 public:
  TKemoLIBDownloadFilesError(int32_t code, const QString& message)
      : FErrorCode(code), FErrorMessage(message) {}

  int32_t GetErrorCode() override { return FErrorCode; }
  QString GetErrorMessage() override { return FErrorMessage; }
  void SetErrorCode(int32_t value) override { FErrorCode = value; }
  void SetErrorMessage(const QString& value) override { FErrorMessage = value; }

 private:
  int32_t FErrorCode;
  QString FErrorMessage;
};

// Its progress, end flag, error and size change only on the user-interface
// thread, in the reports of the thread that fetches it.
class TKemoLIBDownloadFile : public Implements<TKemoLibInterfacedObject, IKemoLIBDownloadFile> {
 public:
  TKemoLIBDownloadFile(const QString& AURL, int64_t ASize, const QString& DestFileName);

  QString GetDestFileName() override { return FDestFileName; }
  bool GetDownloadIsEnd() override { return FEndDownload; }
  IntfPtr<IKemoLIBDownloadFilesError> GetLastError() override { return FLastError; }
  int64_t GetProgressPosition() override { return FProgressPosition; }
  int64_t GetSize() override;
  QString GetURL() override { return FURL; }
  // The size known so far, without asking the server; 0 or less when unknown.
  int64_t KnownSize() const { return FSize; }

  // Copies the settings through their text; none gives empty settings.
  void SetInternetSettings(const TKemoLIBInternetSettings* settings);
  // The size the server announces in the answer's head, or nothing when it
  // cannot be asked; 0 when the head names no size.
  static std::optional<int64_t> ProbeSize(const QString& url, const QByteArray& settingsText);

 private:
  friend class TKemoLIBDownloadThread;

  QString FDestFileName;
  QString FURL;
  int64_t FProgressPosition = 0;
  bool FEndDownload = false;
  IntfPtr<IKemoLIBDownloadFilesError> FLastError;
  int64_t FSize;
  TKemoLIBInternetSettings FISettings;
};

class TKemoLIBDownloadFiles : public Implements<TKemoLibInterfacedObject, IKemoLIBDownloadFiles> {
 public:
  TKemoLIBDownloadFiles() = default;
  ~TKemoLIBDownloadFiles() override;

  virtual int32_t AddDownloadFile(TKemoLIBDownloadFile* AFile);
  virtual void DoProgress(int32_t FileIndex, bool& BreakFile, bool& BreakAll);
  int32_t AddFile(const QString& URL, int64_t AFileSize, const QString& DestFileName) override;

  bool Download(bool Modal) override;
  int32_t GetFileCount() override { return static_cast<int32_t>(FDownloadFileList.size()); }
  IntfPtr<IKemoLIBDownloadFile> GetFiles(int32_t Index) override;
  bool GetFinished() override;
  QByteArray GetInternetSettings() override { return FISettings.asString(); }
  IntfPtr<IKemoLIBDownloadFilesError> GetLastError() override { return FLastError; }
  int32_t GetMaxThreadCount() override { return FMaxThreadCount; }
  IKemoLIBDownloadFilesProgressEvent GetOnProgress() override { return FOnProgress; }
  int64_t GetProgressAll() override;
  int64_t GetSizeAll() override;
  void ResumeAll() override;
  void SetInternetSettings(const QByteArray& value) override { FISettings.SetAsString(value); }
  void SetMaxThreadCount(int32_t value) override { FMaxThreadCount = value; }
  void SetOnProgress(IKemoLIBDownloadFilesProgressEvent value) override {
    FOnProgress = std::move(value);
  }
  void SuspendAll() override;

  std::function<void(TKemoLIBDownloadFiles* sender)> OnDestroy;

 protected:
  // The end of a worker, on the user-interface thread.
  void ThreadOnTerminate(TKemoLIBDownloadThread* thread);

 private:
  friend class TKemoLIBDownloadThread;

  std::vector<IntfPtr<IKemoLIBDownloadFile>> FDownloadFileList;
  IKemoLIBDownloadFilesProgressEvent FOnProgress;
  int32_t FMaxThreadCount = 1;
  IntfPtr<IKemoLIBDownloadFilesError> FLastError;
  std::vector<TKemoLIBDownloadThread*> FDownloadThreadList;
  TKemoLIBInternetSettings FISettings;
};

// One slice of the list. Its files, sizes and settings are taken when it is
// made, on the user-interface thread; what it learns reaches the files only
// through its reports.
class TKemoLIBDownloadThread : public QThread {
 public:
  TKemoLIBDownloadThread(bool AModal, int32_t threadCount, int32_t threadIndex,
                         TKemoLIBDownloadFiles* downloader);
  ~TKemoLIBDownloadThread() override;

  void Execute();
  bool EndDownload() const { return FEndDownload; }
  void Suspend();
  void Resume();

 protected:
  void run() override { Execute(); }

 private:
  struct TSliceFile {
    QString url;
    QString destination;
    int64_t size = 0;
  };

  void DownloadFile(TMainIdHTTP& http, int32_t index, const TSliceFile& file);
  void Fetch(TMainIdHTTP& http, const TSliceFile& file, QSaveFile& target);
  void Fail(const QString& message);
  void Synchronize(const std::function<void()>& step);
  void Report();
  void WaitWhileSuspended();

  int64_t FReaded = 0;
  int32_t FFileIndex = -1;
  bool FModal;
  bool FBreakFile = false;
  bool FBreakAll = false;
  std::atomic<bool> FEndDownload{false};
  int32_t FLIndex;
  int32_t FHIndex;
  int32_t FErrorCode = 0;
  QString FErrorMessage;
  IntfPtr<IKemoLIBDownloadFiles> FKemoLIBDownloadFiles;
  TKemoLIBDownloadFiles* FDownloader;
  int64_t FWorkCountMax = 0;
  std::optional<int64_t> FProbedSize;
  std::vector<TSliceFile> FFiles;
  QByteArray FSettingsText;
  std::atomic<TMainIdHTTP*> HTTP{nullptr};
  std::mutex FSuspendLock;
  std::condition_variable FResumed;
  bool FSuspended = false;
};

// The slice of thread `threadIndex` of `threadCount`: first and last index,
// the last thread taking the rest; empty when last < first.
std::pair<int32_t, int32_t> DownloadSlice(int32_t fileCount, int32_t threadCount,
                                          int32_t threadIndex);

}  // namespace blankor::core
