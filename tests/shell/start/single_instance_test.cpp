#include "shell/start/single_instance.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "shell/start/open_files_message.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

TEST(OpenFilesMessage, NamesAndPlaceComeBackAsSent) {
  const QStringList names{u"/dom/zeznanie PIT-37.BLANKOR"_s, u"/tmp/żółć.ImportDoBLANKOR"_s};
  EXPECT_EQ(DecodeOpenFilesMessage(EncodeOpenFilesMessage(names)),
            (TOpenFilesMessage{kOpenInWindow, names}));
  EXPECT_EQ(DecodeOpenFilesMessage(EncodeOpenFilesMessage(names, kOpenInNewWindow)),
            (TOpenFilesMessage{kOpenInNewWindow, names}));
  EXPECT_EQ(DecodeOpenFilesMessage(EncodeOpenFilesMessage({}, UINT32_MAX)),
            (TOpenFilesMessage{UINT32_MAX, {}}));
}

TEST(OpenFilesMessage, DamagedMessagesAreRefused) {
  const QByteArray header = "BLANKORPro open 2\n0\n";
  const struct {
    const char* what;
    QByteArray message;
  } cases[] = {
      {"no header", QByteArray("/a.txt", 7)},
      {"older header", QByteArray("BLANKORPro open 1\n/a.txt\0", 25)},
      {"no place", QByteArray("BLANKORPro open 2\n/a.txt\0", 25)},
      {"place not a number", QByteArray("BLANKORPro open 2\n-1\n/a.txt\0", 28)},
      {"place too large", QByteArray("BLANKORPro open 2\n4294967296\n")},
      {"place with a leading zero", QByteArray("BLANKORPro open 2\n01\n")},
      {"name not ended", header + "/a.txt"},
      {"empty name", header + QByteArray("\0/a.txt\0", 8)},
      {"no UTF-8", header + QByteArray("/\xff\xfe\0", 4)},
      {"too large", header + QByteArray(kMaxOpenFilesMessage, 'a') + QByteArray(1, '\0')},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(DecodeOpenFilesMessage(c.message)) << c.what;
}

TEST(PeerCheck, OnlyTheSameUserIsAccepted) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(PeerIsUser(pair[0], ::getuid()));
  EXPECT_FALSE(PeerIsUser(pair[0], ::getuid() + 1)) << "another user's peer";
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_FALSE(PeerIsUser(-1, ::getuid()));
}

class SingleInstanceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

  QTemporaryDir runtime_;
  QByteArray saved_;
};

TEST_F(SingleInstanceFolderTest, IsMadeForTheUserAlone) {
  const QString folder = SingleInstanceFolder();
  ASSERT_EQ(folder, runtime_.filePath(u"BLANKORPro"_s));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A folder others may enter could hold a socket that is not ours: the
// program then runs alone, without the hand-over.
TEST_F(SingleInstanceFolderTest, AFolderOpenToOthersIsNotUsed) {
  const QString folder = runtime_.filePath(u"BLANKORPro"_s);
  ASSERT_TRUE(QDir().mkdir(folder));
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  EXPECT_TRUE(SingleInstanceFolder().isEmpty());

  TSingleInstance instance;
  EXPECT_TRUE(instance.Acquire({})) << "alone, as a first instance";
  EXPECT_FALSE(TSingleInstance::HandOver({u"/a.txt"_s}));
}

TEST_F(SingleInstanceFolderTest, ASecondAcquireInTheSameSessionHandsOver) {
  QStringList received;
  TSingleInstance first;
  ASSERT_TRUE(first.Acquire(
      [&received](const TOpenFilesMessage& message) { received = message.FileNames; }));
  TSingleInstance second;
  EXPECT_FALSE(second.Acquire({}));

  // The sender blocks, so it runs beside this thread's event loop.
  bool sent = false;
  QThread* sender = QThread::create([&sent] {
    sent = TSingleInstance::HandOver({u"/dane/a.BLANKOR"_s, u"b.BLANKOR"_s});
  });
  sender->start();
  QElapsedTimer waited;
  waited.start();
  while ((!sender->isFinished() || received.isEmpty()) && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  sender->wait();
  delete sender;
  EXPECT_TRUE(sent);
  EXPECT_EQ(received,
            (QStringList{u"/dane/a.BLANKOR"_s, QDir::current().absoluteFilePath(u"b.BLANKOR"_s)}));
}

// Another process connects to the socket and sends the message, as the user
// `uid`: it can reach the socket (its file-system id stays this user's),
// yet the socket sees the other user. Answers the process's exit code.
int SendFromProcess(const QString& socketPath, const QByteArray& message, uid_t uid) {
  const QByteArray path = QFile::encodeName(socketPath);
  const pid_t child = ::fork();
  if (child == 0) {
    if (uid != ::getuid() && (::setresuid(uid_t(-1), uid, uid_t(-1)) != 0 || ::setfsuid(0) < 0))
      ::_exit(10);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      ::_exit(11);
    const bool written = ::write(fd, message.constData(), size_t(message.size())) == message.size();
    ::close(fd);
    ::_exit(written ? 0 : 12);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SingleInstanceFolderTest, AProcessOfAnotherUserIsNotHeard) {
  if (::getuid() != 0)
    GTEST_SKIP() << "only the administrator can start a process of another user";
  std::vector<TOpenFilesMessage> received;
  TSingleInstance instance;
  ASSERT_TRUE(instance.Acquire(
      [&received](const TOpenFilesMessage& message) { received.push_back(message); }));
  const QString socket = SingleInstanceFolder() + u"/BLANKORPro.socket"_s;
  constexpr uid_t kNobody = 65534;

  EXPECT_EQ(SendFromProcess(socket, EncodeOpenFilesMessage({u"/obcy/zly.BLANKOR"_s}), kNobody), 0)
      << "connected and sent";
  EXPECT_EQ(
      SendFromProcess(socket, EncodeOpenFilesMessage({u"/moje/dobry.BLANKOR"_s}, 1), ::getuid()),
      0);
  // Connections are taken in their order: the other user's went first.
  QElapsedTimer waited;
  waited.start();
  while (received.empty() && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (TOpenFilesMessage{1, {u"/moje/dobry.BLANKOR"_s}}));
}

}  // namespace
}  // namespace blankor::shell
