// The run-time library's abstract INI file: sections of name=value lines,
// with the typed operations built over ReadString and WriteString in the
// text forms that INI files keep.
#pragma once

#include <cstdint>

#include <QIODevice>
#include <QString>

#include "platform/date_time.h"
#include "platform/string_list.h"

namespace blankor::platform {

class TCustomIniFile {
 public:
  explicit TCustomIniFile(QString fileName) : fileName_(std::move(fileName)) {}
  virtual ~TCustomIniFile() = default;
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  virtual QString FileName() const { return fileName_; }

  virtual QString ReadString(const QString& section, const QString& ident,
                             const QString& fallback) = 0;
  virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
  // Decimal, or hexadecimal after "0x"; the fallback for anything else.
  virtual int32_t ReadInteger(const QString& section, const QString& ident, int32_t fallback);
  virtual void WriteInteger(const QString& section, const QString& ident, int32_t value);
  // Any non-zero number is true; written as "1" or "0".
  virtual bool ReadBool(const QString& section, const QString& ident, bool fallback);
  virtual void WriteBool(const QString& section, const QString& ident, bool value);
  // Two hexadecimal digits a byte, read up to the first pair that is not;
  // the bytes go to `value` at its position. Answers their number.
  virtual qint64 ReadBinaryStream(const QString& section, const QString& name, QIODevice& value);
  virtual TDateTime ReadDate(const QString& section, const QString& name, TDateTime fallback) = 0;
  virtual TDateTime ReadDateTime(const QString& section, const QString& name,
                                 TDateTime fallback) = 0;
  virtual double ReadFloat(const QString& section, const QString& name, double fallback) = 0;
  virtual TDateTime ReadTime(const QString& section, const QString& name, TDateTime fallback) = 0;
  // The bytes from the stream's position to its end, in upper-case digits.
  virtual void WriteBinaryStream(const QString& section, const QString& name, QIODevice& value);
  virtual void WriteDate(const QString& section, const QString& name, TDateTime value) = 0;
  virtual void WriteDateTime(const QString& section, const QString& name, TDateTime value) = 0;
  virtual void WriteFloat(const QString& section, const QString& name, double value) = 0;
  virtual void WriteTime(const QString& section, const QString& name, TDateTime value) = 0;
  // Every list is cleared before it is filled.
  virtual void ReadSection(const QString& section, TStringList& strings) = 0;
  virtual void ReadSections(TStringList& strings) = 0;
  // The sections named `section` + "\" + a name, by that name.
  virtual void ReadSections(const QString& section, TStringList& strings);
  // As ReadSections of a section; with `recurse` every deeper level too, as
  // paths joined with "\", each before its own sub-sections.
  virtual void ReadSubSections(const QString& section, TStringList& strings, bool recurse = false);
  virtual void ReadSectionValues(const QString& section, TStringList& strings) = 0;
  virtual void EraseSection(const QString& section) = 0;
  virtual void DeleteKey(const QString& section, const QString& ident) = 0;
  virtual void UpdateFile() = 0;
  virtual bool ValueExists(const QString& section, const QString& ident);

  // A section without lines does not exist.
  bool SectionExists(const QString& section);

 private:
  QString fileName_;
};

}  // namespace blankor::platform
