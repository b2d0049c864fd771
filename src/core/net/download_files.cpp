/*
 * Fetches listed files over HTTP and brings the results back to the list. Download gives each
 * TKemoLIBDownloadThread a slice, which Execute works through with one HTTP client. The client's
 * callbacks store counts in the worker's own fields and call Report through Synchronize. The
 * worker stands still while Report copies those fields into the file and asks the progress handler
 * whether to go on, so they need no lock. Suspension has its own mutex, and the end flag is atomic
 * because reports of other workers read it.
 */
#include "core/net/download_files.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include "core/app/guarded_connect.h"
#include "core/net/http_client.h"

namespace blankor::core {
namespace {

// A name with a ".." step could leave the folder its caller meant.
bool SafeDestination(const QString& fileName) {
  if (fileName.isEmpty() || QFileInfo(fileName).fileName().isEmpty())
    return false;
  // Whole steps are compared, so "raport..txt" passes while "dane/../x" does not.
  const QStringList steps = QDir::fromNativeSeparators(fileName).split(u'/');
  return !steps.contains(QStringLiteral(".."));
}

}  // namespace

std::pair<int32_t, int32_t> DownloadSlice(int32_t fileCount, int32_t threadCount,
                                          int32_t threadIndex) {
  // Ten files for three threads make a share of 3 and the slices 0-2, 3-5 and 6-9. An empty list
  // with one thread gives 0 and -1, which the constructor's loop skips.
  const int32_t share = threadCount > 0 ? fileCount / threadCount : 0;
  const int32_t first = threadIndex * share;
  const int32_t last = threadIndex == threadCount - 1 ? fileCount - 1 : first + share - 1;
  return {first, last};
}

TKemoLIBDownloadFile::TKemoLIBDownloadFile(const QString& AURL, int64_t ASize,
                                           const QString& DestFileName)
    : FDestFileName(DestFileName), FURL(AURL), FSize(ASize) {}

void TKemoLIBDownloadFile::SetInternetSettings(const TKemoLIBInternetSettings* settings) {
  FISettings.SetAsString(settings != nullptr ? settings->asString() : QByteArray());
}

// A positive size is kept and returned at once. Otherwise each call sends a request and blocks
// until it is answered; a failed probe leaves FSize as it was.
int64_t TKemoLIBDownloadFile::GetSize() {
  if (FSize > 0)
    return FSize;
  if (const std::optional<int64_t> probed = ProbeSize(FURL, FISettings.asString()))
    FSize = *probed;
  return FSize;
}

std::optional<int64_t> TKemoLIBDownloadFile::ProbeSize(const QString& url,
                                                       const QByteArray& settingsText) {
  try {
    const auto http =
        CreateHTTPClientFromText(settingsText, url.startsWith(QLatin1StringView("https:")));
    http->RedirectsStayOnOrigin = true;
    // A negative length becomes 0, so that only an empty optional means that the request failed.
    return std::max<int64_t>(http->Head(url), 0);
  } catch (const platform::Exception&) {
    return std::nullopt;
  }
}

// Runs before the members are destroyed, so the handler can still read the list, but it must not
// keep the pointer.
TKemoLIBDownloadFiles::~TKemoLIBDownloadFiles() {
  if (OnDestroy)
    OnDestroy(this);
}

// The list shares ownership of the file. Entries are added only here and are of this class, which
// the downcasts in the worker's constructor and in Report rely on.
int32_t TKemoLIBDownloadFiles::AddDownloadFile(TKemoLIBDownloadFile* AFile) {
  FDownloadFileList.emplace_back(AFile);
  return GetFileCount() - 1;
}

void TKemoLIBDownloadFiles::DoProgress(int32_t FileIndex, bool& BreakFile, bool& BreakAll) {
  if (FOnProgress)
    FOnProgress(this, FileIndex, BreakFile, BreakAll);
}

int32_t TKemoLIBDownloadFiles::AddFile(const QString& URL, int64_t AFileSize,
                                       const QString& DestFileName) {
  auto* file = New<TKemoLIBDownloadFile>(URL, AFileSize, DestFileName);
  // The file's copy serves GetSize. Settings changed on the list later reach new workers, but not
  // the size requests of files already added.
  file->SetInternetSettings(&FISettings);
  return AddDownloadFile(file);
}

IntfPtr<IKemoLIBDownloadFile> TKemoLIBDownloadFiles::GetFiles(int32_t Index) {
  if (Index < 0 || Index >= GetFileCount())
    return nullptr;
  return FDownloadFileList[static_cast<std::size_t>(Index)];
}

// True does not mean that the files arrived: a failed transfer is recorded in its file's error.
bool TKemoLIBDownloadFiles::Download(bool Modal) {
  try {
    if (Modal) {
      // This thread object is never started; Execute runs directly on the caller's thread. It is
      // listed so that Report and SuspendAll find it, and the guard empties the list before the
      // object is deleted.
      auto thread = std::make_unique<TKemoLIBDownloadThread>(true, 1, 0, this);
      FDownloadThreadList = {thread.get()};
      const auto forget = qScopeGuard([this] { FDownloadThreadList.clear(); });
      thread->Execute();
      return true;
    }
    // At least one worker, but no more than there are files: a limit of 4 with 2 files gives 2. An
    // empty list starts none, so no closing report with index -1 follows.
    const int32_t count = std::min(std::max(FMaxThreadCount, 1), GetFileCount());
    for (int32_t index = 0; index < count; ++index) {
      auto* thread = new TKemoLIBDownloadThread(false, count, index, this);
      // Attached before the thread can end, so that every worker leaves the list.
      core::GuardedConnect(thread, &QThread::finished, QCoreApplication::instance(),
                           [this, thread] {
                             ThreadOnTerminate(thread);
                             thread->deleteLater();
                           });
      FDownloadThreadList.push_back(thread);
      thread->start();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TKemoLIBDownloadFiles::ThreadOnTerminate(TKemoLIBDownloadThread* thread) {
  std::erase(FDownloadThreadList, thread);
  // Only the last worker to leave sends the closing report; what the handler writes into the two
  // flags is dropped.
  if (!FDownloadThreadList.empty())
    return;
  bool breakFile = false;
  bool breakAll = true;
  DoProgress(-1, breakFile, breakAll);
}

bool TKemoLIBDownloadFiles::GetFinished() {
  // Also true for an empty list, so before the first download as well.
  return std::all_of(FDownloadThreadList.begin(), FDownloadThreadList.end(),
                     [](const TKemoLIBDownloadThread* thread) { return thread->isFinished(); });
}

int64_t TKemoLIBDownloadFiles::GetProgressAll() {
  int64_t all = 0;
  for (const IntfPtr<IKemoLIBDownloadFile>& file : FDownloadFileList)
    all += file->GetProgressPosition();
  return all;
}

int64_t TKemoLIBDownloadFiles::GetSizeAll() {
  int64_t all = 0;
  // GetSize may send a request for each file of unknown size, so this can block the caller for
  // long.
  for (const IntfPtr<IKemoLIBDownloadFile>& file : FDownloadFileList)
    all += std::max<int64_t>(file->GetSize(), 0);
  return all;
}

// Only sets a flag: a worker stops at its next received data or before its next file.
void TKemoLIBDownloadFiles::SuspendAll() {
  for (TKemoLIBDownloadThread* thread : FDownloadThreadList)
    thread->Suspend();
}

void TKemoLIBDownloadFiles::ResumeAll() {
  for (TKemoLIBDownloadThread* thread : FDownloadThreadList)
    thread->Resume();
}

// The counted reference keeps the downloader alive as long as the worker, while the raw pointer
// gives access to its private members.
TKemoLIBDownloadThread::TKemoLIBDownloadThread(bool AModal, int32_t threadCount,
                                               int32_t threadIndex,
                                               TKemoLIBDownloadFiles* downloader)
    : FModal(AModal),
      FKemoLIBDownloadFiles(downloader),
      FDownloader(downloader),
      FSettingsText(downloader->GetInternetSettings()) {
  std::tie(FLIndex, FHIndex) = DownloadSlice(downloader->GetFileCount(), threadCount, threadIndex);
  for (int32_t index = FLIndex; index <= FHIndex; ++index) {
    const auto& file =
        static_cast<TKemoLIBDownloadFile&>(*downloader->FDownloadFileList[std::size_t(index)]);
    // FSize is read directly because GetSize could send a request from here.
    FFiles.push_back({file.FURL, file.FDestFileName, file.FSize});
  }
}

TKemoLIBDownloadThread::~TKemoLIBDownloadThread() {
  // A suspended worker would never end, and wait() would then block forever. The wait itself is
  // needed because a running thread still uses these members.
  Resume();
  wait();
}

void TKemoLIBDownloadThread::Suspend() {
  const std::lock_guard guard(FSuspendLock);
  FSuspended = true;
}

void TKemoLIBDownloadThread::Resume() {
  {
    // Changed under the lock so that a worker between testing the flag and falling asleep cannot
    // miss the wake-up.
    const std::lock_guard guard(FSuspendLock);
    FSuspended = false;
  }
  FResumed.notify_all();
}

void TKemoLIBDownloadThread::WaitWhileSuspended() {
  std::unique_lock lock(FSuspendLock);
  FResumed.wait(lock, [this] { return !FSuspended; });
}

// Modal, the calling thread is the user-interface thread's stand-in.
void TKemoLIBDownloadThread::Synchronize(const std::function<void()>& step) {
  QCoreApplication* application = QCoreApplication::instance();
  // A blocking queued call to the thread already running would deadlock, so the step is called
  // directly there. From a worker the call returns only after the step has run, so the handler's
  // answers can be read right after it. The user-interface thread must therefore not wait for a
  // worker that still has reports to make.
  if (FModal || application == nullptr || QThread::currentThread() == application->thread())
    step();
  else
    core::GuardedInvoke(application, step, Qt::BlockingQueuedConnection);
}

void TKemoLIBDownloadThread::Execute() {
  TKemoLIBInternetSettings settings;
  settings.SetAsString(FSettingsText);
  const std::unique_ptr<TMainIdHTTP> http = CreateHTTPClient(&settings, false);
  // A file comes from the server it was listed on, or not at all.
  http->RedirectsStayOnOrigin = true;
  http->OnWorkBegin = [this](TIdHTTP&, TIdWorkMode mode, int64_t countMax) {
    if (mode != TIdWorkMode::wmRead)
      return;
    FWorkCountMax = std::max<int64_t>(countMax, 0);
    FEndDownload = false;
    FReaded = 0;
    Synchronize([this] { Report(); });
  };
  http->OnWork = [this](TIdHTTP&, TIdWorkMode mode, int64_t count) {
    if (mode != TIdWorkMode::wmRead)
      return;
    // Waiting inside the callback holds up the transfer itself.
    WaitWhileSuspended();
    // The count is a running total, so it replaces the old value.
    FReaded = count;
    Synchronize([this] { Report(); });
  };
  http->OnWorkEnd = [this](TIdHTTP&, TIdWorkMode mode) {
    if (mode != TIdWorkMode::wmRead)
      return;
    // Ends the transfer, not the work on the file: Fetch still compares sizes and commits, and
    // DownloadFile reports once more.
    FEndDownload = true;
    Synchronize([this] { Report(); });
  };
  // A transfer that waits for data still reports, so that the handler
  // may break it.
  http->OnWaiting = [this](TIdHTTP&) { Synchronize([this] { Report(); }); };
  http->OnStatus = [](TIdHTTP&, TIdStatus) {};
  // Lets Report disconnect the client; cleared below before the client is destroyed.
  HTTP = http.get();
  for (std::size_t slot = 0; slot < FFiles.size() && !FBreakAll; ++slot) {
    WaitWhileSuspended();
    DownloadFile(*http, FLIndex + static_cast<int32_t>(slot), FFiles[slot]);
  }
  HTTP = nullptr;
}

// Only records the failure; the report at the end of DownloadFile delivers it.
void TKemoLIBDownloadThread::Fail(const QString& message) {
  FErrorCode = 1;
  FErrorMessage = message;
  FBreakFile = true;
  FEndDownload = true;
}

void TKemoLIBDownloadThread::DownloadFile(TMainIdHTTP& http, int32_t index,
                                          const TSliceFile& file) {
  // Whatever stayed from the previous file would be reported for this one; an old FWorkCountMax or
  // FProbedSize would even become its size.
  FEndDownload = false;
  FBreakFile = false;
  FBreakAll = false;
  FErrorCode = 0;
  FErrorMessage.clear();
  FFileIndex = index;
  FReaded = 0;
  FWorkCountMax = 0;
  FProbedSize.reset();
  // Written under a temporary name in the same folder, renamed when whole.
  QSaveFile target(file.destination);
  if (!SafeDestination(file.destination))
    Fail(QStringLiteral("Nieprawidłowa nazwa pliku docelowego: %1").arg(file.destination));
  else if (!target.open(QIODevice::WriteOnly))
    Fail(QStringLiteral("Nie udało się zapisać pliku %1: %2")
             .arg(file.destination, target.errorString()));
  else
    Fetch(http, file, target);
  Synchronize([this] { Report(); });
}

void TKemoLIBDownloadThread::Fetch(TMainIdHTTP& http, const TSliceFile& file, QSaveFile& target) {
  // A listed size bounds the transfer; the server's own word may not.
  http.MaxResponseSize = file.size > 0 ? file.size : kMostUnlistedFileSize;
  int64_t received = 0;
  try {
    received = http.Get(file.url, target);
  } catch (const platform::Exception& e) {
    Fail(e.Message());
    return;
  }
  FReaded = received;
  // Leaving without commit() makes QSaveFile discard the temporary file.
  if (FBreakAll)
    return;
  // The announced length goes before the listed size, and the server is asked again only when both
  // are missing. With 1000 expected, 900 received is a failure; with nothing known, 900 is
  // accepted. An empty answer fails in either case.
  int64_t expected = FWorkCountMax > 0 ? FWorkCountMax : file.size;
  if (expected <= 0) {
    FProbedSize = TKemoLIBDownloadFile::ProbeSize(file.url, FSettingsText);
    expected = FProbedSize.value_or(0);
  }
  // An answer of unknown size that came whole is taken as it is.
  const bool whole = expected > 0 ? received == expected : received > 0;
  if (!whole && received > 0)
    Fail(QStringLiteral("Pliku %1 nie udało się pobrać w całości. Pobrano %2 B zamiast %3 B")
             .arg(file.url)
             .arg(received)
             .arg(expected));
  else if (!whole)
    Fail(QStringLiteral("Pliku %1 nie udało się pobrać").arg(file.url));
  else if (!target.commit())
    Fail(QStringLiteral("Nie udało się zapisać pliku %1: %2")
             .arg(file.destination, target.errorString()));
  else
    FEndDownload = true;
}

// On the user-interface thread: the file takes what the thread learnt.
void TKemoLIBDownloadThread::Report() {
  // FFileIndex counts in the whole list, not in the slice.
  auto& file =
      static_cast<TKemoLIBDownloadFile&>(*FDownloader->FDownloadFileList[std::size_t(FFileIndex)]);
  if (!file.FLastError)
    file.FLastError = New<TKemoLIBDownloadFilesError>(FErrorCode, FErrorMessage);
  else {
    // The error object is updated in place, so whoever holds it sees later results too.
    file.FLastError->SetErrorCode(FErrorCode);
    file.FLastError->SetErrorMessage(FErrorMessage);
  }
  // Follows the file that reported last, even when its code is 0.
  FDownloader->FLastError = file.FLastError;
  if (FWorkCountMax > 0)
    file.FSize = FWorkCountMax;
  else if (FProbedSize)
    file.FSize = *FProbedSize;
  file.FProgressPosition = FReaded;
  file.FEndDownload = FEndDownload;
  if (FEndDownload)
    FBreakFile = true;
  // Once this worker is told to stop, the handler hears from it again only when every listed
  // worker has its end flag set.
  if (FBreakAll) {
    const std::vector<TKemoLIBDownloadThread*>& threads = FDownloader->FDownloadThreadList;
    if (std::all_of(threads.begin(), threads.end(),
                    [](const TKemoLIBDownloadThread* thread) { return thread->EndDownload(); }))
      FDownloader->DoProgress(FFileIndex, FBreakFile, FBreakAll);
    return;
  }
  FDownloader->DoProgress(FFileIndex, FBreakFile, FBreakAll);
  // The handler has just asked to stop, so the connection is closed rather than left to finish the
  // file.
  if (FBreakAll)
    if (TMainIdHTTP* http = HTTP)
      http->Disconnect();
}

}  // namespace blankor::core
