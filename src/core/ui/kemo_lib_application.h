// The program's application object: every event it delivers passes the
// window hooks, so that their after-steps follow the whole delivery, and no
// failure of a command leaves the delivery: it is reported and the program
// goes on with its documents. Under a calling program's own application
// object nothing of this wraps the delivery: the slots of ours catch
// themselves (guarded_slot.h).
#pragma once

#include <QApplication>

namespace blankor::core {

class TKemoLibApplication : public QApplication {
 public:
  TKemoLibApplication(int& argc, char** argv);
  ~TKemoLibApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace blankor::core
