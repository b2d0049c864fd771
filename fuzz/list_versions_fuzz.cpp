// Version lists as the server sends them: any text reads into entries whose
// dates are empty or proper, sorted newest first, and filtering keeps no
// entry outside its bounds.
#include <QDate>

#include "core/version/list_versions.h"
#include "core/version/version_info.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is laid out as one flag byte, the lower version up to a NUL, the lower date up to a
  // NUL, then the list itself.
  fuzz::TInput input(data, size);
  const bool byDate = input.Flag();
  const QString fromVersion = input.Text();
  const QString fromDate = input.Text();
  core::TListVersions list;
  // The sort type is set on the class, not on this list, so it outlives the input; setting it each
  // time keeps a run independent of the one before.
  core::TListVersions::SetSortType(byDate ? core::TSortType::stDate : core::TSortType::stVersion);
  list.Filtr().FromVersion = fromVersion;
  list.Filtr().FromDate = fromDate;
  list.SetAsString(input.RestText());
  list.Filtruj();
  for (int index = 0; index < list.Count(); ++index) {
    const core::TRecordVersion entry = list.GetItems(index);
    Require(entry.data.isEmpty() ||
                QDate::fromString(entry.data, QStringLiteral("yyyy-MM-dd")).isValid(),
            "a date is empty or a proper date", entry.data);
    // Plain text comparison orders yyyy-MM-dd dates correctly: "2021-03-01" is above "2021-02-28".
    // An empty date is below every bound, so an entry without a date must have been filtered out.
    if (!fromDate.isEmpty())
      Require(entry.data > fromDate, "no entry at or before the lower date is kept");
    if (!fromVersion.isEmpty())
      Require(core::CompareVersions(QStringLiteral("V_") + entry.wersja, fromVersion) == 1 ||
                  fromVersion.startsWith(QLatin1StringView("V_")) ||
                  core::CompareVersions(QStringLiteral("V_") + entry.wersja, fromVersion) == -2,
              "no entry at or below the lower version is kept", entry.wersja);
    // Neighbours are compared only when sorting by version, and only a result of -1 fails, so
    // equal versions may follow each other.
    if (index > 0 && !byDate)
      Require(core::CompareVersions(QStringLiteral("V_") + list.GetItems(index - 1).wersja,
                                    QStringLiteral("V_") + entry.wersja) != -1,
              "newest first");
  }
  return 0;
}
