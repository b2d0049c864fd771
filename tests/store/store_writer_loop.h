// The writer of the store's data-safety tests: saves new documents one after
// another and reports "<document ID> <counter>" on a file descriptor once
// each save has returned. Without one form to save into, documents alternate
// between two forms and every save into the first also stores the counter in
// the document "<prefix>_licznik". A save the store refused is reported on
// standard error and ends the writer with code 2.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace blankor::store::test {

inline const QString kCounterSuffix = QStringLiteral("_licznik");

// A count of 0 writes until the process is killed.
void WriteDocuments(const QString& dir, const QString& prefix, int count, const QString& oneForm,
                    int reportFd);

// Saves `count` documents into one form and removes every other one right
// after the next is saved; reports "saved <ID>" and "removed <ID>" once the
// store took the change, "refused <ID>" when it was refused (the change then
// waits in the store for a later save).
void SaveAndRemove(const QString& dir, const QString& prefix, int count, const QString& form,
                   int reportFd);

// Adds documents one at a time to the document file `path` (each through its
// own TDocumentFileWriter, as the main window saves to a file) until killed;
// reports "<document ID>" once each save has returned.
[[noreturn]] void AddToDocumentFile(const QString& path, const QString& prefix, int reportFd);

// What a store's table of `form` holds against what the writers reported.
struct TStoreCheck {
  int removedBack = 0;          // reported removed, still listed or recorded
  int lost = 0;                 // reported saved, never removed, not there
  int withoutSymbolOrData = 0;  // listed without a whole record
  int unlisted = 0;             // a record that the list does not name
  QStringList examples;

  bool Clean() const { return removedBack + lost + withoutSymbolOrData + unlisted == 0; }
  QString Summary() const;
};

TStoreCheck CheckStore(const QString& dir, const QString& form, const QSet<QString>& saved,
                       const QSet<QString>& removed);

}  // namespace blankor::store::test
