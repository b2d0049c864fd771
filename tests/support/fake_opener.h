// The desktop's opener of the test's own: while the object lives, an
// "xdg-open" script comes first on PATH, notes each call's arguments on a
// line of its own and ends with the exit code set (3, as the real one when
// it finds no program for the target).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace blankor::test {

class TFakeOpener {
 public:
  explicit TFakeOpener(int ExitCode = 0) : path_(qgetenv("PATH")) { SetExitCode(ExitCode); }
  ~TFakeOpener() { qputenv("PATH", path_); }
  TFakeOpener(const TFakeOpener&) = delete;
  TFakeOpener& operator=(const TFakeOpener&) = delete;

  // Also brings the opener back after Remove().
  void SetExitCode(int ExitCode) {
    QFile script(bin_.filePath(QStringLiteral("xdg-open")));
    if (!script.open(QIODevice::WriteOnly))
      return;
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nexit %2\n")
                     .arg(bin_.filePath(QStringLiteral("otwarte")))
                     .arg(ExitCode)
                     .toUtf8());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin_.path().toLocal8Bit() + ':' + path_);
  }
  // No opener at all: PATH holds only an empty folder.
  void Remove() { qputenv("PATH", bin_.filePath(QStringLiteral("pusty")).toLocal8Bit()); }

  // What the opener was given, waiting up to 10 s for Count calls.
  QStringList Opened(qsizetype Count = 0) const {
    QStringList calls;
    (void)QTest::qWaitFor(
        [&] {
          QFile file(bin_.filePath(QStringLiteral("otwarte")));
          calls = file.open(QIODevice::ReadOnly)
                      ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                      : QStringList();
          return calls.size() >= Count;
        },
        10000);
    return calls;
  }

 private:
  QByteArray path_;
  QTemporaryDir bin_;
};

}  // namespace blankor::test
