/*
 * Splits a text into lines through a string list, and compares two lists by count first, then in
 * order up to the first difference.
 */
#include "store/table_lines.h"

namespace blankor::store {

platform::TStringList LinesOf(const QString& text) {
  platform::TStringList lines;
  lines.SetText(text);
  return lines;
}

bool SameLines(const platform::TStringList& a, const platform::TStringList& b) {
  if (a.Count() != b.Count())
    return false;
  for (qsizetype i = 0; i < a.Count(); ++i)
    if (a.Strings(i) != b.Strings(i))
      return false;
  return true;
}

}  // namespace blankor::store
