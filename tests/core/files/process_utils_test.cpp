/*
 * Starts real shell processes through RunProgramAndWait and RunProgram and checks the exit code,
 * the arguments and the process id that come back. kWriteArguments lets a script report its own id
 * and arguments in a file, which ReadLines then splits for comparing.
 */
#include "core/files/process_utils.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

const QString kShell = u"/bin/sh"_s;

// Writes each argument after the script's own on a line of `output`.
const QString kWriteArguments =
    u"out=$1; shift; printf '%s\\n' \"$$\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\""_s;

// One final newline is removed and no more, so an empty last argument still shows as an empty
// line. A file that cannot be opened gives no lines.
QStringList ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QString text = QString::fromUtf8(file.readAll());
  if (text.endsWith(u'\n'))
    text.chop(1);
  return text.split(u'\n');
}

TEST(ProcessUtils, WaitingAnswersTheExitCode) {
  EXPECT_EQ(RunProgramAndWait(kShell, {u"-c"_s, u"exit 7"_s}), 7);
  EXPECT_EQ(RunProgramAndWait(u"sh"_s, {u"-c"_s, u"exit 0"_s}), 0);  // sought in PATH
  // A program killed by a signal has no exit code of its own and answers -1, like one that could
  // not start.
  EXPECT_EQ(RunProgramAndWait(kShell, {u"-c"_s, u"kill -9 $$"_s}), -1);
}

TEST(ProcessUtils, MissingProgramIsNotStarted) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(u"brak-programu"_s);
  EXPECT_EQ(RunProgramAndWait(missing, {}), -1);
  EXPECT_EQ(RunProgram(missing, {}), 0);
}

TEST(ProcessUtils, EveryParameterArrivesAsOneArgumentUnread) {
  QTemporaryDir dir;
  const QString output = dir.filePath(u"argumenty"_s);
  const QStringList parameters = {u"a b"_s, u"\"c\" ; rm -rf x"_s, u"$HOME `id` żółw"_s, {}};
  ASSERT_EQ(RunProgramAndWait(kShell,
                              QStringList{u"-c"_s, kWriteArguments, u"sh"_s, output} + parameters),
            0);
  const QStringList lines = ReadLines(output);
  // The script's id and the four parameters, the empty one included.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines.mid(1), parameters);
}

TEST(ProcessUtils, RunProgramLeavesTheProgramRunningAndAnswersItsId) {
  QTemporaryDir dir;
  const QString output = dir.filePath(u"pid"_s);
  const qint64 pid =
      RunProgram(kShell, {u"-c"_s, u"sleep 0.2; "_s + kWriteArguments, u"sh"_s, output, u"x y"_s});
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(QFile::exists(output));  // not waited for
  // The script moves the finished file into place in one step, so once it exists it is complete;
  // the ten seconds bound the wait.
  QDeadlineTimer deadline(10000);
  while (!QFile::exists(output) && !deadline.hasExpired())
    QThread::msleep(10);
  EXPECT_EQ(ReadLines(output), QStringList({QString::number(pid), u"x y"_s}));
}

}  // namespace
}  // namespace blankor::core
