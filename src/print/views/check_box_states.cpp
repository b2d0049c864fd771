/*
 * Keeps a switch field's states as "filters=name" strings; stepping compares and returns just the
 * part before the first equals sign.
 */
#include "print/views/check_box_states.h"

namespace blankor::print {
namespace {

QString StateName(const QString& AEntry) {
  return AEntry.section(u'=', 0, 0);
}

}  // namespace

void TCheckBoxStates::Add(const QString& AVisibleFilter, const QString& AFilterName) {
  const QString entry = AVisibleFilter + u'=' + AFilterName;
  if (!FStates.contains(entry))
    FStates.append(entry);
}

QString TCheckBoxStates::Next(const QString& AText) const {
  if (FStates.isEmpty())
    return AText;
  // With "A=x" and "B=y", "B" sits at index 1 and gives (1 + 1) % 2 = 0, "A".
  for (qsizetype i = 0; i < FStates.size(); ++i)
    if (StateName(FStates[i]) == AText)
      return StateName(FStates[(i + 1) % FStates.size()]);
  return StateName(FStates.first());
}

}  // namespace blankor::print
