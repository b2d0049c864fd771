// A large file goes to disk while the user-interface thread goes on
// answering: its bytes are already built and its writers' lock is held, so a
// worker thread does only the write, its flush and the rename, and the
// caller waits in an event loop of its own meanwhile.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace blankor::core {

// platform::ReplaceFile of `bytes`, with its result and error; off the
// user-interface thread when called there for a large file.
bool ReplaceFileAnswering(const QString& path, const QByteArray& bytes,
                          QFileDevice::FileError* error);

// A write of ReplaceFileAnswering waits in its event loop: what that loop
// runs must not start another save of the store's tables.
bool AnsweringWriteUnderway();

}  // namespace blankor::core
