// A real forwarding proxy for the tests of the proxy login: tinyproxy on a
// free loopback port with a configuration of its own, asking for a basic
// login when given one. Skips the test when tinyproxy is not installed.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace blankor::test {

class TTinyproxy {
 public:
  // An empty user asks for no login.
  explicit TTinyproxy(const QByteArray& user = {}, const QByteArray& password = {});
  ~TTinyproxy();
  TTinyproxy(const TTinyproxy&) = delete;
  TTinyproxy& operator=(const TTinyproxy&) = delete;

  static bool Installed();
  // False when it did not start listening.
  bool Running() const { return FRunning; }
  uint16_t Port() const { return FPort; }

 private:
  QTemporaryDir FFolder;
  QProcess FProcess;
  uint16_t FPort = 0;
  bool FRunning = false;
};

}  // namespace blankor::test
