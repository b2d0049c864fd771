/*
 * Tests how a later start finds a running instance and passes it file names: the message format,
 * the check of the peer's user, the private folder with its socket, and the hand-over itself. The
 * fixtures point XDG_RUNTIME_DIR at a temporary folder before an instance is acquired. The
 * instance receives through this thread's event loop, so blocking senders run in another thread or
 * process while the loop turns. Some tests play a sender or listener of another user in a forked
 * child, which needs administrator rights.
 */
#include "shell/start/single_instance.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "shell/start/open_files_message.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

TEST(OpenFilesMessage, NamesAndPlaceComeBackAsSent) {
  // A space and Polish letters in the names check that separators and encoding survive the round
  // trip.
  const QStringList names{u"/dom/zeznanie PIT-37.BLANKOR"_s, u"/tmp/żółć.ImportDoBLANKOR"_s};
  EXPECT_EQ(DecodeOpenFilesMessage(EncodeOpenFilesMessage(names)),
            (TOpenFilesMessage{kOpenInWindow, names}));
  EXPECT_EQ(DecodeOpenFilesMessage(EncodeOpenFilesMessage(names, kOpenInNewWindow)),
            (TOpenFilesMessage{kOpenInNewWindow, names}));
  // The largest place and an empty list are both valid: the message is then the header and the
  // place, with no names after them.
  EXPECT_EQ(DecodeOpenFilesMessage(EncodeOpenFilesMessage({}, UINT32_MAX)),
            (TOpenFilesMessage{UINT32_MAX, {}}));
}

TEST(OpenFilesMessage, DamagedMessagesAreRefused) {
  // A message is this header line, the place in decimal digits on a line of its own, and then the
  // names, each ended by a zero byte.
  const QByteArray header = "BLANKORPro open 2\n0\n";
  // Lengths are given where the bytes hold a zero, because QByteArray would otherwise stop at the
  // first one: "/a.txt" with length 7 includes its ending zero. The place 4294967296 is one more
  // than 32 bits can hold.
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
  // Both ends belong to this process, so the peer is the current user. Another user is imitated by
  // asking about the next user number, which needs no special rights.
  EXPECT_TRUE(PeerIsUser(pair[0], ::getuid()));
  EXPECT_FALSE(PeerIsUser(pair[0], ::getuid() + 1)) << "another user's peer";
  ::close(pair[0]);
  ::close(pair[1]);
  // An invalid descriptor has no peer to ask about and is refused, not accepted by default.
  EXPECT_FALSE(PeerIsUser(-1, ::getuid()));
}

// The socket at `path` as a blocking client, -1 when nobody listens there.
int ConnectAsClient(const QByteArray& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most one byte less than the field is copied, and the structure was zeroed, so the path
  // always ends with a zero byte.
  std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
  // On success the descriptor passes to the caller, who must close it.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return fd;
  ::close(fd);
  return -1;
}

// HandOver blocks, so it runs beside this thread's event loop, which takes
// the message in. True when it was sent and `arrived` came true.
bool HandOverBesideTheLoop(const QStringList& names, const std::function<bool()>& arrived) {
  std::atomic<bool> sent = false;
  // The names are copied into the thread, but `sent` is held by reference, so this function must
  // not return before the thread has ended.
  std::unique_ptr<QThread> sender(
      QThread::create([&sent, names] { sent = TSingleInstance::HandOver(names); }));
  sender->start();
  // qWaitFor keeps this thread's events running, so the instance can take the message in while
  // HandOver blocks. It needs both the sender's end and the arrival, within 10 seconds.
  const bool done = QTest::qWaitFor([&] { return sender->isFinished() && arrived(); }, 10000);
  // Also waits after a timeout: destroying a running QThread is fatal, and `sent` is final only
  // once the thread has finished.
  sender->wait();
  return done && sent;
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
  // The mask drops the file type and keeps the permission bits: the user has full access, the
  // group and others none.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A folder others may enter could hold a socket that is not ours: the
// program then runs alone, without the hand-over.
TEST_F(SingleInstanceFolderTest, AFolderOpenToOthersIsNotUsed) {
  const QString folder = runtime_.filePath(u"BLANKORPro"_s);
  ASSERT_TRUE(QDir().mkdir(folder));
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  // The existing folder's permissions are not tightened; the folder is refused, and the empty name
  // says so.
  EXPECT_TRUE(SingleInstanceFolder().isEmpty());

  TSingleInstance instance;
  EXPECT_TRUE(instance.Acquire({})) << "alone, as a first instance";
  EXPECT_FALSE(TSingleInstance::HandOver({u"/a.txt"_s}));
}

TEST_F(SingleInstanceFolderTest, ASecondAcquireInTheSameSessionHandsOver) {
  QStringList received;
  TSingleInstance first;
  // Names are delivered to this callback, which runs as the event loop turns, so `received` stays
  // empty until then.
  ASSERT_TRUE(first.Acquire(
      [&received](const TOpenFilesMessage& message) { received = message.FileNames; }));
  TSingleInstance second;
  EXPECT_FALSE(second.Acquire({}));

  EXPECT_TRUE(HandOverBesideTheLoop({u"/dane/a.BLANKOR"_s, u"b.BLANKOR"_s},
                                    [&received] { return !received.isEmpty(); }));
  // The relative name arrives as a full path, since the receiver may have another current folder
  // than the sender.
  EXPECT_EQ(received,
            (QStringList{u"/dane/a.BLANKOR"_s, QDir::current().absoluteFilePath(u"b.BLANKOR"_s)}));
}

// Another process connects to the socket and sends the message, as the user
// `uid`: it can reach the socket (its file-system id stays this user's),
// yet the socket sees the other user. Answers the process's exit code.
int SendFromProcess(const QString& socketPath, const QByteArray& message, uid_t uid) {
  // Prepared before the fork, so the child needs little more than system calls.
  const QByteArray path = QFile::encodeName(socketPath);
  const pid_t child = ::fork();
  if (child == 0) {
    // The value -1 leaves an id unchanged, so just the effective user changes, and that is what
    // the socket reports about its peer. The file-system id follows it and is set back to 0,
    // because the folder lets no other user in. The exit codes tell the steps apart: 10 for the
    // identity, 11 for the connection, 12 for the write.
    if (uid != ::getuid() && (::setresuid(uid_t(-1), uid, uid_t(-1)) != 0 || ::setfsuid(0) < 0))
      ::_exit(10);
    const int fd = ConnectAsClient(path);
    if (fd < 0)
      ::_exit(11);
    const bool written = ::write(fd, message.constData(), size_t(message.size())) == message.size();
    ::close(fd);
    ::_exit(written ? 0 : 12);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal has no exit code and gives -1, which matches none of the child's own
  // codes.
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

  // SendFromProcess waits for its child without running the event loop, so both connections queue
  // at the listening socket and are first looked at in the loop below.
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
  // One more round of events, so that a second message wrongly let through would have a chance to
  // show in the count.
  QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (TOpenFilesMessage{1, {u"/moje/dobry.BLANKOR"_s}}));
}

// A crashed start leaves its socket file; the next first start replaces it
// with its own, open to this user alone, and removes it when it ends.
TEST_F(SingleInstanceFolderTest, AStaleSocketFileIsReplaced) {
  const QByteArray path = QFile::encodeName(SingleInstanceFolder() + u"/BLANKORPro.socket"_s);
  // Binding creates the socket file and closing does not remove it, which leaves the same trace as
  // a crash. The file is then opened to everybody, so the later check shows that the new socket
  // does not keep the old permissions.
  const int crashed = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(crashed, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(crashed);
  ::chmod(path.constData(), 0777);
  {
    QStringList received;
    TSingleInstance instance;
    ASSERT_TRUE(instance.Acquire(
        [&received](const TOpenFilesMessage& message) { received = message.FileNames; }));
    struct stat info {};
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask 077 picks out the bits for the group and others; none may be set.
    EXPECT_EQ(info.st_mode & 077, 0u) << "others may use the socket";
    EXPECT_TRUE(
        HandOverBesideTheLoop({u"/dane/a.BLANKOR"_s}, [&received] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{u"/dane/a.BLANKOR"_s});
  }
  // Checked after the block, when the instance has been destroyed.
  EXPECT_FALSE(QFile::exists(QFile::decodeName(path)));
}

class RunningInstanceTest : public SingleInstanceFolderTest {
 protected:
  void SetUp() override {
    // Must come first: it sets XDG_RUNTIME_DIR, which decides where Acquire puts the socket.
    SingleInstanceFolderTest::SetUp();
    ASSERT_TRUE(instance_.Acquire(
        [this](const TOpenFilesMessage& message) { received_.push_back(message.FileNames); }));
  }

  QByteArray SocketPath() const {
    return QFile::encodeName(SingleInstanceFolder() + u"/BLANKORPro.socket"_s);
  }

  TSingleInstance instance_;
  // One entry for each message taken, so the tests notice an unwanted message as well as a missing
  // one.
  std::vector<QStringList> received_;
};

// The instance stops reading past the size cap and drops the sender, so
// the sender cannot fill its memory; it hears the next one as before.
TEST_F(RunningInstanceTest, ASenderOfTooMuchIsCutOff) {
  std::atomic<bool> finished = false;
  std::atomic<bool> allWritten = false;
  // The sender needs a thread of its own because its calls block until the instance, served by
  // this thread's loop, reads. The path is captured by value before the thread starts.
  std::thread sender([&, path = SocketPath()] {
    const int fd = ConnectAsClient(path);
    // A receiver that reads on for ever fails the test, not hangs it.
    const timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // The name alone is three times the cap, so the message is far beyond what the instance may
    // gather.
    const QByteArray message =
        EncodeOpenFilesMessage({u"/dane/"_s + QString(3 * kMaxOpenFilesMessage, u'a')});
    qsizetype written = 0;
    while (fd >= 0 && written < message.size()) {
      // A send may take just part of the data, so the loop goes on from `written`. MSG_NOSIGNAL
      // turns writing to a closed connection into an error, where SIGPIPE would end the test
      // program.
      const ssize_t count =
          ::send(fd, message.constData() + written, size_t(message.size() - written), MSG_NOSIGNAL);
      if (count < 0 && errno == EINTR)
        continue;
      if (count <= 0)
        break;
      written += count;
    }
    allWritten = written == message.size();
    ::close(fd);
    // Set last, so that whoever sees it finds allWritten settled.
    finished = true;
  });
  const bool cutOff = QTest::qWaitFor([&] { return finished.load(); }, 20000);
  // The join stands before the assertion, which may return from the test: destroying a thread that
  // was not joined ends the whole program.
  sender.join();
  ASSERT_TRUE(cutOff);
  EXPECT_FALSE(allWritten) << "the whole message was read";

  EXPECT_TRUE(HandOverBesideTheLoop({u"/dane/b.BLANKOR"_s}, [this] { return !received_.empty(); }));
  EXPECT_EQ(received_, std::vector<QStringList>{{u"/dane/b.BLANKOR"_s}});
}

// A sender that never closes holds nobody up, and its connection is
// dropped after a while without its message being taken.
TEST_F(RunningInstanceTest, ASilentSenderIsDropped) {
  const int silent = ConnectAsClient(SocketPath());
  ASSERT_GE(silent, 0);
  const QByteArray message = EncodeOpenFilesMessage({u"/cisza/a.BLANKOR"_s});
  // The message is complete and valid, but the connection stays open, so the instance never sees
  // the end of the stream.
  ASSERT_EQ(::write(silent, message.constData(), size_t(message.size())), message.size());

  // The proper sender is served while the silent connection is still open.
  EXPECT_TRUE(HandOverBesideTheLoop({u"/dane/b.BLANKOR"_s}, [this] { return !received_.empty(); }));
  const bool dropped = QTest::qWaitFor(
      [silent] {
        char byte = 0;
        // Zero means that the instance closed the connection. While it is open the call gives -1
        // at once, as MSG_DONTWAIT keeps it from blocking the loop that the instance needs.
        return ::recv(silent, &byte, 1, MSG_DONTWAIT) == 0;
      },
      15000);
  ::close(silent);
  EXPECT_TRUE(dropped);
  EXPECT_EQ(received_, std::vector<QStringList>{{u"/dane/b.BLANKOR"_s}});
}

// A later start gives its names only to a listener of its own user, even
// one at the right place.
TEST_F(SingleInstanceFolderTest, AListenerOfAnotherUserGetsNoNames) {
  if (::getuid() != 0)
    GTEST_SKIP() << "only the administrator can start a process of another user";
  const QByteArray path = QFile::encodeName(SingleInstanceFolder() + u"/BLANKORPro.socket"_s);
  // Two pipes keep the processes in step: the child reports through the first that it listens, and
  // the parent reports through the second that HandOver has returned.
  int listening[2];
  int handedOver[2];
  ASSERT_EQ(::pipe(listening), 0);
  ASSERT_EQ(::pipe(handedOver), 0);
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  if (child == 0) {
    // Exit code: 0 when nothing came, 1 when bytes came, 10+ when not set up.
    if (::setresuid(uid_t(-1), kNobody, uid_t(-1)) != 0 || ::setfsuid(0) < 0)
      ::_exit(10);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0)
      ::_exit(11);
    char byte = 0;
    if (::write(listening[1], &byte, 1) != 1 || ::read(handedOver[0], &byte, 1) != 1)
      ::_exit(12);
    // The connection has waited in the queue since HandOver. Reading it now gives 0 bytes when it
    // was closed with nothing sent, and the exit code becomes 0.
    const int connection = ::accept(fd, nullptr, nullptr);
    if (connection < 0)
      ::_exit(13);
    ::_exit(::read(connection, &byte, 1) == 0 ? 0 : 1);
  }
  char byte = 0;
  // Waiting here ensures that a listener exists. Without one HandOver would also answer false, and
  // the test would show nothing about the user check.
  ASSERT_EQ(::read(listening[0], &byte, 1), 1);
  EXPECT_FALSE(TSingleInstance::HandOver({u"/moje/tajne.BLANKOR"_s}));
  ASSERT_EQ(::write(handedOver[1], &byte, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (const int fd : {listening[0], listening[1], handedOver[0], handedOver[1]})
    ::close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  // The false from HandOver does not show that nothing was sent, so the child's exit code settles
  // it.
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the listener heard something";
}

}  // namespace
}  // namespace blankor::shell
