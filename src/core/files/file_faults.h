// Why a file could not be written, in the words the user reads: one place
// for the store's tables and the files the program makes.
#pragma once

#include <QFileDevice>
#include <QString>

#include "platform/shared_file.h"

namespace blankor::core {

// What stands after the file's name: "brak miejsca na dysku" and the like.
QString FileFaultReason(const QString& path, platform::TFileFault fault);

// The fault behind a failed write of `path`: a full disk as the system
// said it, otherwise what the place shows, or the system's own error.
platform::TFileFault WriteFaultOf(const QString& path, QFileDevice::FileError error);

}  // namespace blankor::core
