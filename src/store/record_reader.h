// The keys of one record (a section of a table) as the database reads them:
// where the table hands its section over in one go, the record is read once
// and each key taken from it, which a load of ten thousand records needs;
// elsewhere key by key.
#pragma once

#include <vector>

#include <QString>
#include <QStringView>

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
  TRecordReader(const TRecordReader&) = delete;
  TRecordReader& operator=(const TRecordReader&) = delete;

  const QString& Section() const { return FSection; }
  // As ReadString, ReadChar, ReadBool and ReadDateTime of the database.
  QString String(const QString& key, const QString& fallback = {}) const;
  QChar Char(const QString& key, QChar fallback) const;
  bool Bool(const QString& key, bool fallback) const;
  platform::TDateTime DateTime(const QString& key, platform::TDateTime fallback) const;

 private:
  struct TLine {
    QStringView name;
    QStringView value;
    char16_t letter;  // as FirstLetter gives it
  };
  // The last line of that name, as the database finds a key; null when none.
  const TLine* Find(const QString& key) const;

  core::IIniDataBase& FDB;
  const QString& FTable;
  QString FSection;
  const platform::TFormatSettings& FSettings;
  bool FWhole = false;  // the lines below are the whole record
  std::vector<TLine> FLines;
};

}  // namespace blankor::store
