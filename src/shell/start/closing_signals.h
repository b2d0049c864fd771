// The signals that end a program from outside (a logout or shut-down
// without a session manager, a closed terminal, Ctrl+C) take the road of
// "Koniec", which asks about unsaved documents. A handler may do almost
// nothing: it writes the signal's number into a pipe, and the event loop
// reads it. The road waits until no modal window runs, closing each once
// as its close button would (a box answers its Cancel, No or only button).
// A second signal while that road is still under way (a window or its
// question open) ends the program at once with 128 + the signal's number;
// the store writes each file whole or not at all, so nothing is left half
// written.
#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

class QWidget;

namespace blankor::shell {

class TClosingSignals {
 public:
  // `closeAll` runs from the event loop, once for each first signal.
  explicit TClosingSignals(std::function<void()> closeAll);
  // The signals' former handlers come back.
  ~TClosingSignals();
  TClosingSignals(const TClosingSignals&) = delete;
  TClosingSignals& operator=(const TClosingSignals&) = delete;

 private:
  void Receive();
  bool ModalWindowsClosed();
  void TakeTheRoadWhenOutermost();
  void CloseAll();

  std::function<void()> FCloseAll;
  std::unique_ptr<QSocketNotifier> FNotifier;
  QTimer FRoad;
  QList<QPointer<QWidget>> FClosedOnce;
  bool FClosing = false;
};

}  // namespace blankor::shell
