// The keys of one record (a section of a table) as the database reads them:
// where the table hands its section over in one go, the record is read once
// and each key taken from it, which a load of ten thousand records needs;
// elsewhere key by key. A whole record can be kept, sharing its table's
// text, and read later as it stood, whatever became of its table meanwhile.
#pragma once

#include <vector>

#include <QString>
#include <QStringView>

#include "core/ini/fast_string_list.h"
#include "core/ini/ini_database.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace blankor::store {

class TRecordReader {
 public:
  // `settings` are the database's format settings, which its file tables
  // read dates in. Nothing may change the table while the reader is used.
  TRecordReader(core::IIniDataBase& db, const QString& table, const QString& section,
                const platform::TFormatSettings& settings);
  // Reads a record that Kept gave.
  TRecordReader(core::TFastStringList kept, const platform::TFormatSettings& settings);
  TRecordReader(const TRecordReader&) = delete;
  TRecordReader& operator=(const TRecordReader&) = delete;

  // The table handed the record over whole.
  bool Whole() const { return FWhole; }
  // The table holds no line of the record.
  bool Missing() const;
  // The whole record's lines, for the constructor above.
  const core::TFastStringList& Kept() const { return FKept; }
  // As ReadString, ReadChar, ReadBool and ReadDateTime of the database.
  QString String(const QString& key, const QString& fallback = {}) const;
  // A text equal to `likely` is `likely` itself, shared rather than copied,
  // as the texts that all records of a table hold alike.
  QString String(const QString& key, const QString& fallback, const QString& likely) const;
  QChar Char(const QString& key, QChar fallback) const;
  bool Bool(const QString& key, bool fallback) const;
  platform::TDateTime DateTime(const QString& key, platform::TDateTime fallback) const;

 private:
  struct TLine {
    QStringView name;
    QStringView value;
    char16_t letter;  // as FirstLetter gives it
  };
  void TakeLines();
  // The last line of that name, as the database finds a key; null when none.
  const TLine* Find(const QString& key) const;

  // The record's table, read key by key unless the record is whole; none
  // for a kept record.
  core::IIniDataBase* FDB = nullptr;
  const QString* FTable = nullptr;
  QString FSection;
  const platform::TFormatSettings& FSettings;
  bool FWhole = false;          // the lines below are the whole record
  core::TFastStringList FKept;  // of a whole record, which the lines point into
  std::vector<TLine> FLines;
};

}  // namespace blankor::store
