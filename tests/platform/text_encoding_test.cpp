#include "platform/text_encoding.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

#include <QString>

namespace blankor::platform {
namespace {

using namespace Qt::StringLiterals;

using TLines = std::vector<std::tuple<QString, bool, bool>>;

TLines LinesOf(const QString& text) {
  TLines lines;
  ForEachLineNotingNul(text, [&lines](QStringView line, bool crlf, bool nul) {
    lines.emplace_back(line.toString(), crlf, nul);
  });
  return lines;
}

// The same split, one character at a time.
TLines PlainLinesOf(const QString& text) {
  TLines lines;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
      ++end;
    const bool crlf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
    const QString line = text.sliced(start, end - start);
    lines.emplace_back(line, crlf, line.contains(QChar(0)));
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

// Line ends and NULs at every place around the blocks of 64 characters looked
// at together, among characters that share a byte with CR, LF or NUL.
TEST(TextEncoding, LinesAreSplitAtEveryPlaceOfTheirEnds) {
  const char16_t others[] = {u'a', u'\t', u'\v', u'\u0A0D', u'\u0D0A', u'\u0100', u'\uFFFF'};
  const QString ends[] = {u"\r"_s, u"\n"_s, u"\r\n"_s, u"\n\r"_s, u"\r\r\n"_s};
  for (const char16_t other : others)
    for (const QString& end : ends)
      for (qsizetype size : {0, 1, 7, 8, 63, 64, 65, 127, 128, 130, 200})
        for (qsizetype at = 0; at <= size; ++at) {
          QString text(size, QChar(other));
          text.insert(at, end);
          // A NUL before, at and after the end, and none.
          for (const qsizetype nul : {qsizetype{-1}, at - 1, at + end.size(), qsizetype{0}}) {
            QString probed = text;
            if (nul >= 0 && nul < probed.size())
              probed[nul] = QChar(0);
            ASSERT_EQ(LinesOf(probed), PlainLinesOf(probed))
                << "size " << size << " end " << end.size() << " at " << at << " NUL at " << nul
                << " among " << static_cast<int>(other);
          }
        }
}

TEST(TextEncoding, LinesOfLongTextsWithManyEndsMatchThePlainSplit) {
  QString text;
  for (int i = 0; i < 3000; ++i) {
    text += QString(i % 71, QChar(u'x'));
    text += i % 5 == 0 ? u"\r\n"_s : i % 5 == 1 ? u"\n"_s : i % 5 == 2 ? u"\r"_s : u""_s;
    if (i % 37 == 0)
      text += QChar(0);
  }
  for (const QString& probed : {text, text + u"\r"_s, text + u"tail"_s})
    ASSERT_EQ(LinesOf(probed), PlainLinesOf(probed));
}

}  // namespace
}  // namespace blankor::platform
