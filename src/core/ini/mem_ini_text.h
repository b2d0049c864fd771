// An INI text held in memory only: sections in the order they were first
// written, each with its name=value lines; names of sections and lines are
// compared without regard to letter case. Nothing is read from or written
// to a file.
#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace blankor::core {

class TMemIniText {
 public:
  // "[name]" lines open sections; other lines of an open section are split
  // at their first "=" (a line without one is a name with an empty value);
  // empty lines and lines before the first section are left out. `progress`
  // is told, now and then, how many characters have been read.
  void SetText(const QString& text, const std::function<void(qsizetype)>& progress = {});
  // "[name]", the lines, an empty line; CR LF after each line.
  QString Text() const;

  QStringList Sections() const;
  bool SectionExists(const QString& section) const;
  // The section's lines as "name=value".
  QStringList SectionLines(const QString& section) const;
  QString ReadString(const QString& section, const QString& name, const QString& fallback) const;
  // A new line goes at the end of its section, a known one is replaced in
  // place; a new section goes at the end.
  void WriteString(const QString& section, const QString& name, const QString& value);
  void EraseSection(const QString& section);

 private:
  // Lines and sections are found by their names' folded forms, so that a
  // long text reads in time linear in its length.
  struct Section {
    QString Name;
    std::vector<std::pair<QString, QString>> Lines;
    QHash<QString, size_t> LineIndex;
  };
  static void Write(Section& section, const QString& name, const QString& value);
  const Section* Find(const QString& section) const;
  Section& FindOrAdd(const QString& section);

  std::vector<Section> FSections;
  QHash<QString, size_t> FSectionIndex;
};

}  // namespace blankor::core
