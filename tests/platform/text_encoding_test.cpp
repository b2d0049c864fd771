#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace blankor::platform {
namespace {

// Every place of a line end, in texts longer and shorter than the eight
// characters looked at together, among characters that share a byte with CR
// or LF or sit below them.
TEST(TextEncoding, LineEndAfterFindsTheFirstCrOrLfFromAnyPlace) {
  const char16_t others[] = {u'a',      u'\t',     u'\0',    u'\v', u'\f', u'č' /* 0x010D */,
                             u'\u0A0D', u'\u0D0A', u'\uFFFF'};
  for (const char16_t end : {u'\r', u'\n'})
    for (const char16_t other : others)
      for (qsizetype size = 0; size <= 20; ++size)
        for (qsizetype at = 0; at <= size; ++at) {
          QString text(size, QChar(other));
          if (at < size)
            text[at] = QChar(end);
          for (qsizetype from = 0; from <= size; ++from) {
            const qsizetype expected = from <= at ? at : size;
            ASSERT_EQ(LineEndAfter(text, from), expected)
                << "size " << size << " end at " << at << " from " << from << " among "
                << static_cast<int>(other);
          }
        }
}

}  // namespace
}  // namespace blankor::platform
