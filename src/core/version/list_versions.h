// The program's version history as the maker's server sends it: one comma
// text line per version (version, file, description, DOS date, application),
// rebuilt, sorted and filtered on request.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

namespace blankor::core {

struct TRecordVersion {
  QString wersja;
  QString url;
  QString opis;
  // "yyyy-mm-dd", or empty.
  QString data;
  QString AppName;
};

enum class TSortType { stVersion, stDate };

// Empty bounds bind nothing; dates are given as "yyyy-mm-dd".
class TFiltr {
 public:
  void Clear();

  QString FromVersion;
  QString ToVersion;
  QString FromDate;
  QString ToDate;
};

class TListVersions {
 public:
  // Sets the sort order of every list back to stVersion.
  TListVersions();

  // Nothing is read until Filtruj.
  void SetAsString(const QString& text) { FMainText = text; }
  // One order for every list of the process.
  static TSortType SortType();
  static void SetSortType(TSortType sortType);
  TFiltr& Filtr() { return FFiltr; }

  // Rebuilds the entries from the text, sorts them and keeps those within
  // the filter: versions above FromVersion up to ToVersion, dates strictly
  // between the two dates. A date that is no DOS date leaves that entry's
  // date empty.
  void Filtruj();

  int Count() const { return static_cast<int>(FVerList.size()); }
  TRecordVersion GetItems(int index) const { return FVerList.at(static_cast<std::size_t>(index)); }

 private:
  void Read();
  void Sort();
  void Filter();

  QString FMainText;
  std::vector<TRecordVersion> FVerList;
  TFiltr FFiltr;
};

// The date of a DOS file date-and-time value as "yyyy-mm-dd"; empty when the
// value is no valid date.
QString DosDateText(int32_t dosDateTime);

}  // namespace blankor::core
