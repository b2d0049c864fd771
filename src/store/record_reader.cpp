#include "store/record_reader.h"

#include <algorithm>

#include "core/ini/fast_string_list.h"
#include "platform/case_folding.h"
#include "platform/date_time_text.h"
#include "platform/number_conversion.h"

namespace blankor::store {

namespace {

constexpr char16_t kNotAscii = 0xFFFF;
constexpr std::size_t kUsualKeys = 32;

// The first letter of a name as an ASCII letter matches it whatever its
// case; other names are compared whole.
char16_t FirstLetter(QStringView name) {
  if (name.isEmpty() || name.front().unicode() >= 0x80)
    return kNotAscii;
  return platform::AsciiLower(name.front().unicode());
}

// A kept record is each line's name and value, each after its size in two
// characters, as the texts may hold any character.
char16_t* PutSized(char16_t* out, QStringView part) {
  const auto size = static_cast<uint32_t>(part.size());
  *out++ = static_cast<char16_t>(size & 0xFFFF);
  *out++ = static_cast<char16_t>(size >> 16);
  return std::copy(part.utf16(), part.utf16() + part.size(), out);
}

QStringView TakeSized(QStringView& rest) {
  const qsizetype size = rest[0].unicode() | qsizetype{rest[1].unicode()} << 16;
  const QStringView part = rest.sliced(2, size);
  rest = rest.sliced(2 + size);
  return part;
}

}  // namespace

TRecordReader::TRecordReader(core::IIniDataBase& db, const QString& table, const QString& section,
                             const platform::TFormatSettings& settings)
    : FDB(&db), FTable(&table), FSection(section), FSettings(settings) {
  FLines.reserve(kUsualKeys);
  FWhole = db.ReadSectionLines(table, FSection, [this](QStringView name, QStringView value) {
    FLines.push_back({name, value, FirstLetter(name)});
  });
}

TRecordReader::TRecordReader(const QString& kept, const platform::TFormatSettings& settings)
    : FSettings(settings), FWhole(true), FKept(kept) {
  FLines.reserve(kUsualKeys);
  for (QStringView rest = FKept; !rest.isEmpty();) {
    const QStringView name = TakeSized(rest);
    FLines.push_back({name, TakeSized(rest), FirstLetter(name)});
  }
}

QString TRecordReader::Kept() const {
  qsizetype size = 0;
  for (const TLine& line : FLines)
    size += 4 + line.name.size() + line.value.size();
  QString kept(size, Qt::Uninitialized);
  auto* out = reinterpret_cast<char16_t*>(kept.data());
  for (const TLine& line : FLines)
    out = PutSized(PutSized(out, line.name), line.value);
  return kept;
}

// Names that differ in size or in an ASCII first letter are never the same;
// the rest are compared as the database compares them.
const TRecordReader::TLine* TRecordReader::Find(const QString& key) const {
  const qsizetype size = key.size();
  const char16_t letter = FirstLetter(key);
  for (auto line = FLines.rbegin(); line != FLines.rend(); ++line) {
    if (line->name.size() != size ||
        (line->letter != letter && line->letter != kNotAscii && letter != kNotAscii))
      continue;
    if (core::SameName(line->name, key))
      return &*line;
  }
  return nullptr;
}

QString TRecordReader::String(const QString& key, const QString& fallback) const {
  if (!FWhole)
    return FDB->ReadString(*FTable, FSection, key, fallback);
  const TLine* line = Find(key);
  return line != nullptr ? line->value.toString() : fallback;
}

QString TRecordReader::String(const QString& key, const QString& fallback,
                              const QString& likely) const {
  if (!FWhole)
    return String(key, fallback);
  const TLine* line = Find(key);
  if (line == nullptr)
    return fallback;
  return line->value == likely ? likely : line->value.toString();
}

QChar TRecordReader::Char(const QString& key, QChar fallback) const {
  if (!FWhole)
    return FDB->ReadChar(*FTable, FSection, key, fallback);
  const TLine* line = Find(key);
  return line != nullptr ? core::IniChar(line->value) : core::IniChar(QString(fallback));
}

// A file table's Boolean is its text as an integer, not 0.
bool TRecordReader::Bool(const QString& key, bool fallback) const {
  if (!FWhole)
    return FDB->ReadBool(*FTable, FSection, key, fallback);
  const TLine* line = Find(key);
  return platform::StrToIntDef(line != nullptr ? line->value : QStringView(), fallback ? 1 : 0) !=
         0;
}

// A file table's date that does not read in its settings gives the fallback.
platform::TDateTime TRecordReader::DateTime(const QString& key,
                                            platform::TDateTime fallback) const {
  if (!FWhole)
    return FDB->ReadDateTime(*FTable, FSection, key, fallback);
  const TLine* line = Find(key);
  platform::TDateTime value = 0;
  return line != nullptr && !line->value.isEmpty() &&
                 platform::TryStrToDateTime(line->value, value, FSettings)
             ? value
             : fallback;
}

}  // namespace blankor::store
