// The archive reader's answer is read as outside input: only the answers
// the reader writes are taken.
#include "catalogue/archive_reader_answer.h"

#include <gtest/gtest.h>

namespace blankor::modules::test {
namespace {

using namespace Qt::StringLiterals;

// An answer is either `ok` with one file name per line, or `failure` with a single line of reason.
// An `ok` without names is valid too.
TEST(ArchiveReaderAnswer, OnlyTheAnswersTheReaderWritesAreRead) {
  // Counting up to and including kMaxArchiveMembers writes exactly one name too many.
  QByteArray many = "ok\n"_ba;
  for (int i = 0; i <= kMaxArchiveMembers; ++i)
    many += "P" + QByteArray::number(i) + ".PDF\n";
  // The rows about length pass their limit narrowly: the reason is one character too long, and the
  // oversized answer exceeds kMaxReaderAnswerSize by the 9 bytes of its first line and final line
  // end.
  const struct {
    const char* what;
    QByteArray answer;
  } refused[] = {
      {"nothing", ""},
      {"no last line end", "ok\nA.KXF"},
      {"a name twice", "ok\nA.KXF\nA.KXF\n"},
      {"a path", "ok\ninner/A.KXF\n"},
      {"a file of another kind", "ok\nA.EXE\n"},
      {"a name not in UTF-8", "ok\nA\xFF.KXF\n"},
      {"more names than an archive holds", many},
      {"a failure without a reason", "failure\n\n"},
      {"a failure of two lines", "failure\na\nb\n"},
      {"a reason too long", "failure\n" + QByteArray(kMaxReaderFailureLength + 1, 'x') + "\n"},
      {"an answer past its bound", "failure\n" + QByteArray(kMaxReaderAnswerSize, 'x') + "\n"},
      {"another word", "maybe\n"},
  };
  for (const auto& [what, answer] : refused) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(ReadReaderAnswer(answer));
  }
  const TArchiveReading written[] = {
      {true, {}, {}},
      {true, {}, {u"A.KXF"_s, u"Pomoc ż.HTM"_s}},
      {false, u"plik A.PDF jest zbyt duży"_s, {}},
  };
  for (const TArchiveReading& reading : written) {
    const std::optional<TArchiveReading> read = ReadReaderAnswer(ReaderAnswer(reading));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ok, reading.ok);
    EXPECT_EQ(read->failure, reading.failure);
    EXPECT_EQ(read->names, reading.names);
  }
  // A reason quoting libarchive keeps to one line.
  const auto quoted = ReadReaderAnswer(ReaderAnswer({false, u"Bad\nheader"_s, {}}));
  // ReaderAnswer must turn the line break into a space, since a reason of two lines would be
  // refused as in the list above.
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->failure, u"Bad header"_s);
}

}  // namespace
}  // namespace blankor::modules::test
