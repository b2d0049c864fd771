// The texts that would end, split or change the meaning of a line of a
// line-based file, shared by the tests of every writer of one: what a writer
// stores of them must read back as it was given.
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::test {

inline QStringList LineBreakValues() {
  return {QStringLiteral("A\rB"),
          QStringLiteral("A\nB"),
          QStringLiteral("A\r\nB"),
          QStringLiteral("\r\n[x]\r\n"),
          QStringLiteral("[x]"),
          QStringLiteral("a=b"),
          QStringLiteral(";"),
          QStringLiteral("Tytuł\r\n[Form_FAKE]\r\nID=FAKE"),
          QStringLiteral("50% i %0D%0A%25 jak napisano"),
          QString(100'000, QChar(u'x')) + QStringLiteral("\r\nKONIEC")};
}

}  // namespace blankor::test
