#include "store/record_reader.h"

#include <optional>

#include "core/ini/fast_string_list.h"
#include "platform/case_folding.h"
#include "platform/date_time_text.h"
#include "platform/number_conversion.h"

namespace blankor::store {

namespace {

constexpr char16_t kNotAscii = 0xFFFF;

// The first letter of a name as an ASCII letter matches it whatever its
// case; other names are compared whole.
char16_t FirstLetter(QStringView name) {
  if (name.isEmpty() || name.front().unicode() >= 0x80)
    return kNotAscii;
  return platform::AsciiLower(name.front().unicode());
}

}  // namespace

TRecordReader::TRecordReader(core::IIniDataBase& db, const QString& table, const QString& section,
                             const platform::TFormatSettings& settings)
    : FDB(&db), FTable(&table), FSection(section), FSettings(settings) {
  if (std::optional<core::TFastStringList> lines = db.SectionSnapshot(table, FSection)) {
    FWhole = true;
    FKept = std::move(*lines);
    TakeLines();
  }
}

bool TRecordReader::Missing() const {
  return FWhole ? FKept.Count() == 0 : !FDB->SectionExists(*FTable, FSection);
}

TRecordReader::TRecordReader(core::TFastStringList kept, const platform::TFormatSettings& settings)
    : FSettings(settings), FWhole(true), FKept(std::move(kept)) {
  TakeLines();
}

void TRecordReader::TakeLines() {
  FLines.reserve(static_cast<std::size_t>(FKept.Count()));
  for (qsizetype i = 0; i < FKept.Count(); ++i) {
    const auto [name, value] = FKept.NameAndValue(i);
    FLines.push_back({name, value, FirstLetter(name)});
  }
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
