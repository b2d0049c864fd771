/*
 * Checks the non-blocking reads and writes on local stream sockets, and the failures to connect or
 * listen. The reading and writing tests use a connected pair inside this process: Near goes to the
 * function under test, while Far plays the peer by writing, closing or staying silent. The last
 * test needs no peer and looks for invalid handles.
 */
#include "shell/start/local_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace blankor::shell {
namespace {

// Both ends non-blocking, as the instance's own sockets are.
struct TSocketPair {
  TSocketPair() {
    int ends[2] = {-1, -1};
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends);
    Near = TSocketHandle(ends[0]);
    Far = TSocketHandle(ends[1]);
  }
  TSocketHandle Near;
  TSocketHandle Far;
};

TEST(LocalSocket, ReadingGathersPiecesUntilThePeerCloses) {
  TSocketPair pair;
  ASSERT_TRUE(pair.Near.IsValid());
  QByteArray received;
  EXPECT_EQ(ReadAvailable(pair.Near.Get(), received, 100), TReading::More) << "nothing yet";
  ASSERT_EQ(::write(pair.Far.Get(), "ab", 2), 2);
  EXPECT_EQ(ReadAvailable(pair.Near.Get(), received, 100), TReading::More);
  ASSERT_EQ(::write(pair.Far.Get(), "cd", 2), 2);
  // Closing before the read leaves "cd" in the socket: it must still be delivered before the end
  // is reported.
  pair.Far.Close();
  EXPECT_EQ(ReadAvailable(pair.Near.Get(), received, 100), TReading::Ended);
  EXPECT_EQ(received, "abcd");
}

TEST(LocalSocket, ReadingStopsOneBytePastTheLimit) {
  TSocketPair pair;
  ASSERT_EQ(::write(pair.Far.Get(), "abcdef", 6), 6);
  QByteArray received;
  // Six bytes wait and the limit is 4. The fifth is kept as the sign that the limit was passed,
  // and the sixth is not taken.
  EXPECT_EQ(ReadAvailable(pair.Near.Get(), received, 4), TReading::Failed);
  EXPECT_EQ(received, "abcde");
}

// A peer that reads nothing, or has gone, ends the write in time and
// without SIGPIPE, which would end this test program.
TEST(LocalSocket, WritingFailsAtTheDeadlineOrWhenThePeerHasGone) {
  // Eight megabytes, meant to exceed what the socket buffers take, so that the write has to wait
  // for a reader.
  const QByteArray large(8 << 20, 'a');
  TSocketPair silent;
  EXPECT_FALSE(WriteAll(silent.Near.Get(), large, QDeadlineTimer(100)));

  TSocketPair gone;
  gone.Far.Close();
  EXPECT_FALSE(WriteAll(gone.Near.Get(), "abc", QDeadlineTimer(100)));

  TSocketPair reading;
  // Three bytes fit in the socket's buffer, so the write succeeds although Far reads nothing.
  EXPECT_TRUE(WriteAll(reading.Near.Get(), "abc", QDeadlineTimer(100)));
}

TEST(LocalSocket, NobodyListeningIsNoConnection) {
  EXPECT_FALSE(ConnectTo("/nonexistent/BLANKORPro.socket").IsValid());
  // A Linux socket address holds 108 bytes of path, so 200 cannot fit.
  EXPECT_FALSE(ConnectTo(QByteArray(200, 'a')).IsValid()) << "longer than a socket address";
  EXPECT_FALSE(ListenAt(QByteArray(200, 'a')).IsValid());
}

}  // namespace
}  // namespace blankor::shell
