// The version record each of our deliverables carries, in place of the
// original's version resource: a text of name=value lines in the file's
// ELF section ".blankor_version" (cmake: blankor_version_record). Its names:
// FixedFileVersion and FixedProductVersion (a.b.c.d), Translation (language
// and code page in eight hexadecimal digits, as 041504E2) and the version
// strings (CompanyName, FileDescription, FileVersion, ...).
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace blankor::core {

inline constexpr char kVersionSectionName[] = ".blankor_version";
// Larger sections are not version records.
inline constexpr qint64 kMaxVersionRecordSize = 64 * 1024;

// The section's bytes, or empty when the file is no ELF file, has no such
// section or a damaged one.
QByteArray ReadVersionSection(QIODevice& file);
QByteArray ReadVersionSectionOfFile(const QString& fileName);

}  // namespace blankor::core
