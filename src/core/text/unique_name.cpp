/*
 * Builds a name from the process id, the current time and a shared atomic counter, so that two
 * calls at the same clock reading still differ.
 */
#include "core/text/unique_name.h"

#include <atomic>
#include <cstdint>

#include <QCoreApplication>
#include <QDateTime>

#include "platform/date_time.h"

namespace blankor::core {
namespace {

std::atomic<int32_t> counter{1};

}  // namespace

QString NewUniqueName(bool withDashes) {
  // fetch_add answers the value before the addition, so the first name ends in 1.
  const int32_t number = counter.fetch_add(1);
  const QString separator = withDashes ? QStringLiteral("-") : QString();
  const double now = platform::DateTimeToDateTime(QDateTime::currentDateTime());
  return QString::number(QCoreApplication::applicationPid()) + separator +
         QString::number(now, 'f', 10) + separator + QString::number(number);
}

}  // namespace blankor::core
