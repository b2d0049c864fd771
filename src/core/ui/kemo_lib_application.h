// The program's application object: every event it delivers passes the
// window hooks, so that their after-steps follow the whole delivery.
#pragma once

#include <QApplication>

namespace blankor::core {

class TKemoLibApplication : public QApplication {
 public:
  TKemoLibApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace blankor::core
