/*
 * Parses an INI text into a vector of sections, lets callers read and change its lines, and builds
 * the text again. Each section and the object itself pair a vector, which keeps the order, with a
 * hash from the folded name to a position in it. Parsing and single writes end in the same Write,
 * so a repeated name replaces the earlier value. The positions in a hash must match its vector at
 * all times.
 */
#include "core/ini/mem_ini_text.h"

namespace blankor::core {
namespace {

constexpr qsizetype kLinesPerProgress = 4096;

// Names differ only in letter case when their folded forms are equal.
QString Folded(const QString& name) {
  return name.toCaseFolded();
}

}  // namespace

void TMemIniText::SetText(const QString& text, const std::function<void(qsizetype)>& progress) {
  FSections.clear();
  FSectionIndex.clear();
  Section* open = nullptr;
  qsizetype read = 0;
  qsizetype lines = 0;
  for (const QString& raw : text.split(QChar(u'\n'))) {
    read += raw.size() + 1;
    // `read` counts a line feed after the last line too, so it can pass the text's length by one;
    // the call after the loop gives the exact length.
    if (progress && ++lines % kLinesPerProgress == 0)
      progress(read);
    const QString line = QString(raw).remove(QChar(u'\r')).trimmed();
    if (line.isEmpty())
      continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      // A section named twice is opened again and its lines join the earlier ones. `open` points
      // into the vector and is set anew at each header, the one place in this loop where the
      // vector can grow and move.
      open = &FindOrAdd(line.mid(1, line.size() - 2).trimmed());
      continue;
    }
    if (!open)
      continue;
    // "a=b=c" gives the name "a" and the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    const QString name = eq < 0 ? line : line.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
    Write(*open, name, value);
  }
  if (progress)
    progress(text.size());
}

QString TMemIniText::Text() const {
  QString text;
  for (const Section& section : FSections) {
    text += u'[' + section.Name + QStringLiteral("]\r\n");
    for (const auto& [name, value] : section.Lines)
      text += name + u'=' + value + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
  }
  return text;
}

QStringList TMemIniText::Sections() const {
  QStringList names;
  for (const Section& section : FSections)
    names << section.Name;
  return names;
}

bool TMemIniText::SectionExists(const QString& section) const {
  return Find(section) != nullptr;
}

QStringList TMemIniText::SectionLines(const QString& section) const {
  QStringList lines;
  if (const Section* found = Find(section))
    for (const auto& [name, value] : found->Lines)
      lines << name + u'=' + value;
  return lines;
}

QString TMemIniText::ReadString(const QString& section, const QString& name,
                                const QString& fallback) const {
  const Section* found = Find(section);
  if (!found)
    return fallback;
  const auto line = found->LineIndex.constFind(Folded(name));
  return line == found->LineIndex.constEnd() ? fallback : found->Lines[*line].second;
}

void TMemIniText::WriteString(const QString& section, const QString& name, const QString& value) {
  Write(FindOrAdd(section), name, value);
}

void TMemIniText::EraseSection(const QString& section) {
  const auto found = FSectionIndex.constFind(Folded(section));
  if (found == FSectionIndex.constEnd())
    return;
  // Sections after the erased one move down by one, so their stored positions would be wrong
  // without the rebuild.
  FSections.erase(FSections.begin() + *found);
  FSectionIndex.clear();
  for (size_t i = 0; i < FSections.size(); ++i)
    FSectionIndex.insert(Folded(FSections[i].Name), i);
}

// A known name keeps the spelling of its first line, even if it is written again in other letter
// case.
void TMemIniText::Write(Section& section, const QString& name, const QString& value) {
  const QString key = Folded(name);
  if (const auto line = section.LineIndex.constFind(key); line != section.LineIndex.constEnd()) {
    section.Lines[*line].second = value;
    return;
  }
  section.LineIndex.insert(key, section.Lines.size());
  section.Lines.emplace_back(name, value);
}

const TMemIniText::Section* TMemIniText::Find(const QString& section) const {
  const auto found = FSectionIndex.constFind(Folded(section));
  return found == FSectionIndex.constEnd() ? nullptr : &FSections[*found];
}

TMemIniText::Section& TMemIniText::FindOrAdd(const QString& section) {
  const QString key = Folded(section);
  if (const auto found = FSectionIndex.constFind(key); found != FSectionIndex.constEnd())
    return FSections[*found];
  // The size before the push is the position the new section gets.
  FSectionIndex.insert(key, FSections.size());
  FSections.push_back({section, {}, {}});
  return FSections.back();
}

}  // namespace blankor::core
