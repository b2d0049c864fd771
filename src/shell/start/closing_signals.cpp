#include "shell/start/closing_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QTimer>

#include "core/app/guarded_connect.h"

namespace blankor::shell {
namespace {

Q_LOGGING_CATEGORY(lcSignals, "blankor.start.signals")

constexpr std::array kClosingSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe's two ends; the handler knows only the writing one.
int gPipe[2] = {-1, -1};
struct sigaction gFormer[kClosingSignals.size()];

extern "C" void HandOverSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // A full pipe already holds a signal to act on.
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

TClosingSignals::TClosingSignals(std::function<void()> closeAll) : FCloseAll(std::move(closeAll)) {
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    qCWarning(lcSignals) << "no pipe for the closing signals:" << std::strerror(errno);
    gPipe[0] = gPipe[1] = -1;
    return;
  }
  FNotifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  core::GuardedConnect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                       [this] { Receive(); });
  struct sigaction action = {};
  action.sa_handler = &HandOverSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kClosingSignals.size(); ++i)
    ::sigaction(kClosingSignals[i], &action, &gFormer[i]);
}

TClosingSignals::~TClosingSignals() {
  if (!FNotifier)
    return;
  for (size_t i = 0; i < kClosingSignals.size(); ++i)
    ::sigaction(kClosingSignals[i], &gFormer[i], nullptr);
  FNotifier.reset();
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

void TClosingSignals::Receive() {
  unsigned char number = 0;
  while (::read(gPipe[0], &number, 1) == 1) {
    if (FClosing) {
      qCInfo(lcSignals) << "signal" << int(number) << "again: the program ends now";
      std::_Exit(128 + number);
    }
    FClosing = true;
    // The road's question opens its own loop: not inside this notifier's
    // call, which must be able to run again meanwhile.
    core::GuardedSingleShot(0, FNotifier.get(), [this] { CloseAll(); });
  }
}

// When the road is stopped (a question cancelled, a save that failed) the
// program goes on, and a later signal asks again.
void TClosingSignals::CloseAll() {
  try {
    FCloseAll();
  } catch (...) {
    FClosing = false;
    throw;
  }
  FClosing = false;
}

}  // namespace blankor::shell
