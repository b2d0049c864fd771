// What poppler's tools read from a PDF file: its page count and size, its
// fonts, its text and where a word of it stands.
#pragma once

#include <QPointF>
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

// The top left corner, in points from the page's top left, of the first
// word on the page that reads so; (-1, -1) when there is none.
inline QPointF WordTopLeft(const QString& File, int Page, const QString& Word) {
  const QString boxes =
      Poppler(QStringLiteral("pdftotext"),
              {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(Page),
               QStringLiteral("-l"), QString::number(Page), File, QStringLiteral("-")});
  const auto attribute = [](const QString& line, const QString& name) {
    const qsizetype at = line.indexOf(name + QStringLiteral("=\"")) + name.size() + 2;
    return line.mid(at, line.indexOf(u'"', at) - at).toDouble();
  };
  for (const QString& line : boxes.split(u'\n'))
    if (line.contains(u'>' + Word + QStringLiteral("</word>")))
      return {attribute(line, QStringLiteral("xMin")), attribute(line, QStringLiteral("yMin"))};
  return {-1, -1};
}

}  // namespace blankor::print::testing
