// Whether a shared library file holds all that its own ELF headers say it
// holds. A library cut short may still load: the system maps what is there
// and faults only when a missing page is touched, so a cut file is told from
// its headers before it is loaded.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace blankor::platform {

enum class TElfImage { NotElf, CutShort, Whole };

// Of the whole file's bytes.
TElfImage ElfImageOf(QByteArrayView file);
// The same for a file on disk, read through a mapping; NotElf when it
// cannot be read.
TElfImage ElfImageOfFile(const QString& path);

}  // namespace blankor::platform
