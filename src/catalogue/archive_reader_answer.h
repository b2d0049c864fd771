// What the archive reader answers the program over its output: "ok" and the
// names taken, or "failure" and why, a line each in UTF-8. The program reads
// the answer as outside input: within its bound, or not at all.
#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>

#include "catalogue/module_archive_reading.h"

namespace blankor::modules {

// 256 names of at most 255 bytes, or one reason, with room to spare.
inline constexpr qsizetype kMaxReaderAnswerSize = qsizetype{128} << 10;
inline constexpr qsizetype kMaxReaderFailureLength = 1024;

QByteArray ReaderAnswer(const TArchiveReading& reading);

// None when the answer is not one the reader gives.
std::optional<TArchiveReading> ReadReaderAnswer(QByteArrayView answer);

}  // namespace blankor::modules
