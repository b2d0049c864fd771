#include "core/files/answering_write.h"

#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "core/app/guarded_connect.h"
#include "platform/shared_file.h"

namespace blankor::core {
namespace {

// A smaller file is written before a click would wait for it.
constexpr qsizetype kAnsweringSize = 1024 * 1024;
int gUnderway = 0;

}  // namespace

bool ReplaceFileAnswering(const QString& path, const QByteArray& bytes,
                          QFileDevice::FileError* error) {
  const QCoreApplication* application = QCoreApplication::instance();
  if (bytes.size() < kAnsweringSize || application == nullptr ||
      QThread::currentThread() != application->thread())
    return platform::ReplaceFile(path, bytes, error);
  QEventLoop loop;
  bool written = false;
  QFileDevice::FileError fault = QFileDevice::NoError;
  ++gUnderway;
  std::thread worker([&] {
    written = platform::ReplaceFile(path, bytes, &fault);
    // Queued: it ends the loop even when the write ends before the loop starts.
    core::GuardedInvoke(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  --gUnderway;
  if (!written && error != nullptr)
    *error = fault;
  return written;
}

bool AnsweringWriteUnderway() {
  return gUnderway > 0;
}

}  // namespace blankor::core
