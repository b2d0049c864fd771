// Module archives from outside are read by the archive reader, a program of
// the build beside the one that holds this code: its memory is bounded
// whatever the archive's header asks, and it is given up past its time.
#pragma once

#include "catalogue/module_archive_reading.h"

namespace blankor::modules {

inline constexpr char kArchiveReaderName[] = "blankor-archive-reader";

// The archive's files of the kinds a module brings, as the reader found
// them; with a folder, the reader wrote each into it.
TArchiveReading ReadInArchiveReader(const QString& archivePath, const QString& unpackFolder = {});

// Why an answer that is not one the reader gives is refused, in Polish.
QString ReaderAnswerFailure();

}  // namespace blankor::modules
