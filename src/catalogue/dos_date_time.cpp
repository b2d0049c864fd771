/*
 * Packs local moments into 32-bit DOS values and unpacks them, with the date in the high half and
 * the time in the low.
 */
#include "catalogue/dos_date_time.h"

namespace blankor::modules {

int32_t DateTimeToDosDateTime(const QDateTime& moment) {
  const QDate date = moment.date();
  const QTime time = moment.time();
  if (!moment.isValid() || date.year() < 1980 || date.year() > 2107)
    return 0;
  // 2024-03-15 10:30:20 gives the date 0x586F and the time 0x53CA, together 0x586F53CA. Seconds
  // are halved, so 21 comes back as 20.
  const uint32_t dosDate =
      (uint32_t(date.year() - 1980) << 9) | (uint32_t(date.month()) << 5) | uint32_t(date.day());
  const uint32_t dosTime =
      (uint32_t(time.hour()) << 11) | (uint32_t(time.minute()) << 5) | uint32_t(time.second() / 2);
  return static_cast<int32_t>((dosDate << 16) | dosTime);
}

std::optional<QDateTime> DosDateTimeToDateTime(int32_t value) {
  // Years from 2044 on set the sign bit, so the shifts work on the unsigned value.
  const auto packed = static_cast<uint32_t>(value);
  const QDate date(int((packed >> 25) & 0x7F) + 1980, int((packed >> 21) & 0x0F),
                   int((packed >> 16) & 0x1F));
  const QTime time(int((packed >> 11) & 0x1F), int((packed >> 5) & 0x3F), int(packed & 0x1F) * 2);
  // Month or day 0 fails here, so the 0 given for a moment out of range reads back as none; a
  // seconds field of 30 or 31 fails too.
  if (!date.isValid() || !time.isValid())
    return std::nullopt;
  return QDateTime(date, time);
}

std::optional<platform::TDateTime> DosDateToDateTime(int32_t value) {
  auto packed = static_cast<uint32_t>(value);
  // A whole date-and-time carries the date in its high half.
  if (packed > 0xFFFF)
    packed >>= 16;
  const QDate date(int((packed >> 9) & 0x7F) + 1980, int((packed >> 5) & 0x0F), int(packed & 0x1F));
  if (!date.isValid())
    return std::nullopt;
  return platform::DateToDateTime(date);
}

}  // namespace blankor::modules
