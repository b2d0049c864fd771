// The search of the list and check-list windows, without a window: which
// entries a phrase shows and by what text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace blankor::core {

// The value part of a name=value entry, or the whole entry when that is empty.
QString ShownText(const QString& entry);
// One lower-cased shown text per entry; the check-list window also drops
// spaces, double quotes and hyphens.
QStringList SearchTexts(const QStringList& strings, bool ignorePunctuation);
// The positions of the entries whose search text contains the phrase.
QList<int> MatchingEntries(const QStringList& searchTexts, const QString& phrase,
                           bool ignorePunctuation);
// The keys that move through a list, which a search field hands on to it.
bool IsListMovementKey(int key);

}  // namespace blankor::core
