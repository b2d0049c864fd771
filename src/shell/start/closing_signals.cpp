#include "shell/start/closing_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QWidget>

#include "core/app/guarded_connect.h"

namespace blankor::shell {
namespace {

Q_LOGGING_CATEGORY(lcSignals, "blankor.start.signals")

constexpr std::array kClosingSignals{SIGTERM, SIGHUP, SIGINT};
// How often the road looks whether the modal windows have gone.
constexpr int kModalLookMs = 20;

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
  FRoad.setInterval(kModalLookMs);
  core::GuardedConnect(&FRoad, &QTimer::timeout, &FRoad, [this] { TakeTheRoadWhenOutermost(); });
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
    FRoad.start();
  }
}

// A window closed inside a modal window's loop would be deleted in that
// loop, under the modal window and the code waiting after its exec(): the
// road waits for the outermost loop. Each modal window or pop-up met is
// closed once, as Esc or its close button would; one that stays is waited
// for, and a second signal still ends the program.
bool TClosingSignals::ModalWindowsClosed() {
  QWidget* open = QApplication::activePopupWidget();
  if (open == nullptr)
    open = QApplication::activeModalWidget();
  if (open != nullptr && !FClosedOnce.contains(open)) {
    FClosedOnce.push_back(open);
    open->close();
  }
  FClosedOnce.removeAll(nullptr);
  return open == nullptr && QThread::currentThread()->loopLevel() <= 1;
}

void TClosingSignals::TakeTheRoadWhenOutermost() {
  if (!ModalWindowsClosed())
    return;
  FRoad.stop();
  FClosedOnce.clear();
  CloseAll();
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
