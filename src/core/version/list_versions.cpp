/*
 * Turns the comma text of a version history into a sorted, filtered list. Filtruj runs Read, Sort
 * and Filter in that order. Read parses the whole text again, so a changed filter or sort order
 * takes effect at the next Filtruj, and a wider filter brings entries back. The sort order is one
 * value shared by the process, and creating a list resets it.
 */
#include "core/version/list_versions.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <QDate>

#include "core/version/version_info.h"
#include "platform/string_list.h"

namespace blankor::core {
namespace {

std::atomic<TSortType> gSortType{TSortType::stVersion};

const QString kHeader = QStringLiteral("wersja,plik,opis,data");
const QString kDroppedFromDescription = QStringLiteral("05.06.2013 - wersja 1.1.1.0 - ");

// An unreadable version counts as lower than any other; "V_" is no prefix
// here, unlike CompareVersions.
bool Above(const QString& version, const QString& bound) {
  int64_t a = 0;
  int64_t b = 0;
  if (!TryPackVersion(version, a))
    return false;
  // Every readable version is above an unreadable bound: such a FromVersion lets them all pass,
  // such a ToVersion shuts them all out.
  return !TryPackVersion(bound, b) || a > b;
}

bool VersionLower(const QString& a, const QString& b) {
  int64_t packedA = 0;
  int64_t packedB = 0;
  const bool readA = TryPackVersion(a, packedA);
  const bool readB = TryPackVersion(b, packedB);
  // Unreadable versions are equal among themselves and below the readable ones, which keeps the
  // strict weak ordering std::stable_sort requires.
  if (readA != readB)
    return !readA;
  return readA && packedA < packedB;
}

bool OutsideVersions(const TFiltr& filtr, const QString& version) {
  const bool from = !filtr.FromVersion.isEmpty();
  const bool to = !filtr.ToVersion.isEmpty();
  if (from && !Above(version, filtr.FromVersion))
    return true;
  return to && Above(version, filtr.ToVersion);
}

bool OutsideDates(const TFiltr& filtr, const QString& date) {
  // Comparing as text works because the year comes first and the widths are fixed. An entry with
  // an empty date fails a FromDate but passes a ToDate.
  if (!filtr.FromDate.isEmpty() && !(date > filtr.FromDate))
    return true;
  return !filtr.ToDate.isEmpty() && !(date < filtr.ToDate);
}

}  // namespace

void TFiltr::Clear() {
  FromVersion.clear();
  ToVersion.clear();
  FromDate.clear();
  ToDate.clear();
}

TListVersions::TListVersions() {
  gSortType = TSortType::stVersion;
}

TSortType TListVersions::SortType() {
  return gSortType;
}

void TListVersions::SetSortType(TSortType sortType) {
  gSortType = sortType;
}

QString DosDateText(int32_t dosDateTime) {
  const auto value = static_cast<uint32_t>(dosDateTime);
  // The unsigned copy keeps the shift from spreading the sign bit, which is set from the year 2044
  // on. A high word of 0x42C5 splits into 33, 6 and 5, hence 2013-06-05.
  const uint32_t date = value >> 16;
  const uint32_t time = value & 0xFFFF;
  const QDate day(static_cast<int>(1980 + (date >> 9)), static_cast<int>((date >> 5) & 0x0F),
                  static_cast<int>(date & 0x1F));
  // Seconds are stored halved, so 30 and 31 are invalid; a bad time discards the date as well.
  const bool timeValid = (time >> 11) < 24 && ((time >> 5) & 0x3F) < 60 && (time & 0x1F) * 2 < 60;
  return day.isValid() && timeValid ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void TListVersions::Filtruj() {
  if (FMainText.isEmpty())
    return;
  Read();
  Sort();
  Filter();
}

void TListVersions::Read() {
  FVerList.clear();
  platform::TStringList lines;
  lines.SetText(FMainText);
  for (qsizetype index = 0; index < lines.Count(); ++index) {
    const QString& line = lines.Strings(index);
    if (line.startsWith(kHeader))
      continue;
    // Quoted as comma texts are, but only commas separate.
    platform::TStringList fields;
    fields.SetDelimiter(u',');
    fields.SetStrictDelimiter(true);
    fields.SetDelimitedText(line);
    const auto field = [&](qsizetype at) {
      return at < fields.Count() ? fields.Strings(at) : QString();
    };
    TRecordVersion entry{field(0), field(1), field(2), QString(), field(4)};
    const qsizetype dropped = entry.opis.indexOf(kDroppedFromDescription);
    if (dropped >= 0)
      entry.opis.remove(dropped, kDroppedFromDescription.size());
    // Text that is no number converts to 0, whose month and day are 0, so the date stays empty.
    if (fields.Count() > 3)
      entry.data = DosDateText(field(3).toInt());
    FVerList.push_back(std::move(entry));
  }
}

// Newest first.
void TListVersions::Sort() {
  // The swapped arguments make the order descending, and the stable sort leaves equal entries in
  // the order of the text. By date, entries without one come last.
  if (SortType() == TSortType::stVersion)
    std::stable_sort(FVerList.begin(), FVerList.end(),
                     [](const TRecordVersion& a, const TRecordVersion& b) {
                       return VersionLower(b.wersja, a.wersja);
                     });
  else
    std::stable_sort(
        FVerList.begin(), FVerList.end(),
        [](const TRecordVersion& a, const TRecordVersion& b) { return a.data > b.data; });
}

void TListVersions::Filter() {
  std::erase_if(FVerList, [this](const TRecordVersion& entry) {
    return OutsideVersions(FFiltr, entry.wersja) || OutsideDates(FFiltr, entry.data);
  });
}

}  // namespace blankor::core
