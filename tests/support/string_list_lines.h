// The lines of a string list, for comparing with an expected QStringList.
#pragma once

#include <QStringList>

#include "platform/string_list.h"

namespace blankor::test {

inline QStringList LinesOf(const platform::TStringList& list) {
  QStringList lines;
  for (qsizetype i = 0; i < list.Count(); ++i)
    lines.append(list.Strings(i));
  return lines;
}

}  // namespace blankor::test
