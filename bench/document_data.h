// The data text of a saved document of the store benchmarks: 40 amount
// fields, packed as the store keeps it, different for every document.
#pragma once

#include <QString>

namespace blankor::bench {

inline QString DocumentData(int document) {
  using namespace Qt::StringLiterals;
  QString data = u"#DataVersion=1"_s;
  for (int field = 1; field <= 40; ++field)
    data += u"\r\nP%1=V=%2,%3"_s.arg(field).arg(document * 37 + field).arg(field % 100);
  return data;
}

}  // namespace blankor::bench
