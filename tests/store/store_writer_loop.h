// The writer of the store's data-safety tests: saves new documents one after
// another and reports "<document ID> <counter>" on a file descriptor once
// each save has returned. Without one form to save into, documents alternate
// between two forms and every save into the first also stores the counter in
// the document "<prefix>_licznik".
#pragma once

#include <QString>

namespace blankor::store::test {

inline const QString kCounterSuffix = QStringLiteral("_licznik");

// A count of 0 writes until the process is killed.
void WriteDocuments(const QString& dir, const QString& prefix, int count, const QString& oneForm,
                    int reportFd);

}  // namespace blankor::store::test
