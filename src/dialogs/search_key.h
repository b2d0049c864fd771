// The key by which the choosers match a typed search text against titles:
// only digits, Latin capitals and the nine Polish capitals count, so
// "pit-11 a" and "PIT11A" match alike.
#pragma once

#include <QString>

namespace blankor::dialogs {

// Upper-cases `text` first.
QString MakeSearchKey(const QString& text);

// True when the key is empty or occurs in the key of `title`.
bool MatchesSearchKey(const QString& key, const QString& title);

}  // namespace blankor::dialogs
