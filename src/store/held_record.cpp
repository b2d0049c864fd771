#include "store/held_record.h"

#include <QString>

#include "core/text/packed_text.h"
#include "store/record_check.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

// The held lines up to where the disk's end, the last of them cut anywhere.
bool StartOf(const core::TFastStringList& disk, const core::TFastStringList& held) {
  const qsizetype count = disk.Count();
  if (count == 0 || count > held.Count())
    return false;
  for (qsizetype i = 0; i + 1 < count; ++i)
    if (disk.Strings(i) != held.Strings(i))
      return false;
  return held.Strings(count - 1).startsWith(disk.Strings(count - 1));
}

QStringView Value(const core::TFastStringList& lines, const QString& key) {
  const qsizetype i = lines.IndexOfName(key);
  return i >= 0 ? lines.Values(i) : QStringView();
}

// As a load judges it: a record without data and check value has nothing to check.
bool PassesItsCheck(const core::TFastStringList& lines) {
  QString data;
  if (!core::UnpackText(Value(lines, u"Data"_s), data))
    return false;
  const QStringView check = Value(lines, u"SK"_s);
  return (data.isEmpty() && check.isEmpty()) ||
         DocumentCheckValue(Value(lines, u"DateCreate"_s), Value(lines, u"DateModify"_s), data) ==
             check;
}

// Every record this program writes has its data line: one without it, where
// the held record has one, was cut and then saved by a program that read it
// so.
bool LacksTheData(const core::TFastStringList& disk, const core::TFastStringList& held) {
  return held.IndexOfName(u"Data"_s) >= 0 && disk.IndexOfName(u"Data"_s) < 0;
}

}  // namespace

TDiskRecord JudgeDiskRecord(const std::optional<core::TFastStringList>& disk,
                            const core::TFastStringList& held) {
  if (!disk || disk->Count() == 0)
    return TDiskRecord::Damaged;
  if (*disk == held)
    return TDiskRecord::AsHeld;
  if (StartOf(*disk, held) || LacksTheData(*disk, held) || !PassesItsCheck(*disk))
    return TDiskRecord::Damaged;
  return TDiskRecord::ChangedElsewhere;
}

}  // namespace blankor::store
