#include "core/ini/mem_ini_text.h"

#include <algorithm>

namespace blankor::core {
namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

void TMemIniText::SetText(const QString& text) {
  FSections.clear();
  Section* open = nullptr;
  for (const QString& raw : text.split(QChar(u'\n'))) {
    const QString line = QString(raw).remove(QChar(u'\r')).trimmed();
    if (line.isEmpty())
      continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      open = &FindOrAdd(line.mid(1, line.size() - 2).trimmed());
      continue;
    }
    if (!open)
      continue;
    const qsizetype eq = line.indexOf(u'=');
    const QString name = eq < 0 ? line : line.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
    WriteString(open->Name, name, value);
  }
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
  if (const Section* found = Find(section))
    for (const auto& [key, value] : found->Lines)
      if (SameName(key, name))
        return value;
  return fallback;
}

void TMemIniText::WriteString(const QString& section, const QString& name, const QString& value) {
  Section& target = FindOrAdd(section);
  for (auto& [key, old] : target.Lines)
    if (SameName(key, name)) {
      old = value;
      return;
    }
  target.Lines.emplace_back(name, value);
}

void TMemIniText::EraseSection(const QString& section) {
  std::erase_if(FSections, [&](const Section& s) { return SameName(s.Name, section); });
}

const TMemIniText::Section* TMemIniText::Find(const QString& section) const {
  const auto found = std::find_if(FSections.begin(), FSections.end(),
                                  [&](const Section& s) { return SameName(s.Name, section); });
  return found == FSections.end() ? nullptr : &*found;
}

TMemIniText::Section& TMemIniText::FindOrAdd(const QString& section) {
  for (Section& s : FSections)
    if (SameName(s.Name, section))
      return s;
  FSections.push_back({section, {}});
  return FSections.back();
}

}  // namespace blankor::core
