// What poppler's tools read from a PDF file: its page count and size, its
// fonts and its text.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace blankor::print::testing {

inline QString Poppler(const QString& Tool, QStringList Arguments) {
  QProcess tool;
  tool.start(Tool, Arguments);
  tool.waitForFinished(60000);
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// The value of one "Name:   value" line of pdfinfo.
inline QString PdfInfo(const QString& File, const QString& Name) {
  for (const QString& line : Poppler(QStringLiteral("pdfinfo"), {File}).split(u'\n'))
    if (line.startsWith(Name + u':'))
      return line.sliced(Name.size() + 1).trimmed();
  return {};
}

// The text as pdftotext lays it out, pages apart by form feeds.
inline QString PdfText(const QString& File) {
  return Poppler(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), File, QStringLiteral("-")});
}

}  // namespace blankor::print::testing
