// The header of a 7-Zip archive, read before libarchive is given the
// archive: libarchive allocates and fills what the header declares (its
// entries and streams, the unpacked header, coder properties, dictionaries)
// before any bound of ours holds, so a few hundred bytes could ask it for
// gigabytes. An archive whose header declares more than a module archive
// can need is refused here.
#pragma once

#include <QIODevice>
#include <QString>

namespace blankor::modules {

// The header keeps within 1 MB unpacked, within 4096 entries and streams,
// each stream within 256 MB, a folder within two coders, coder properties
// within a few bytes and dictionaries within 32 MB: what the archive reader
// is given beside what it needs to start (module_archive_reading.h).
inline constexpr quint64 kMaxSevenZipHeaderSize = quint64{1} << 20;
inline constexpr quint64 kMaxSevenZipEntries = 4096;
inline constexpr quint64 kMaxSevenZipStreamSize = quint64{256} << 20;
inline constexpr quint64 kMaxSevenZipCoders = 2;
inline constexpr quint64 kMaxSevenZipDictionary = quint64{32} << 20;

// Why the archive is refused, in Polish; empty when its header keeps
// within the bounds. Reads the device from its start.
QString SevenZipHeaderFailure(QIODevice& archive);

}  // namespace blankor::modules
