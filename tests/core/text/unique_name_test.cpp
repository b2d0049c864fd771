/*
 * Checks the form of the generated names and the uniqueness of their counter, first within one
 * thread and then across several. A name joins the process id, a date number and a counter, with
 * or without dashes. The counter is shared by the whole process, so the tests compare differences
 * between counters and do not rely on where it starts.
 */
#include "core/text/unique_name.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Takes the text after the last dash, so it suits only names made with dashes. Without a dash the
// whole name would be the section, and its decimal point would make toLongLong return 0.
int64_t Counter(const QString& name) {
  return name.section(u'-', -1).toLongLong();
}

TEST(UniqueName, ProcessDateAndCounterJoinedAsAsked) {
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString dashed = NewUniqueName(true);
  const QString plain = NewUniqueName(false);
  const QRegularExpression dashedForm(u"^"_s + pid + u"-(\\d{5}\\.\\d{10})-(\\d+)$"_s);
  const QRegularExpressionMatch match = dashedForm.match(dashed);
  ASSERT_TRUE(match.hasMatch()) << dashed.toStdString();
  // The day count of today, from 30 December 1899.
  EXPECT_EQ(std::floor(match.captured(1).toDouble()),
            QDate(1899, 12, 30).daysTo(QDate::currentDate()));
  EXPECT_TRUE(QRegularExpression(u"^"_s + pid + u"\\d{5}\\.\\d{10}\\d+$"_s).match(plain).hasMatch())
      << plain.toStdString();
  // The counter follows the ten decimals of the date.
  EXPECT_EQ(plain.sliced(plain.indexOf(u'.') + 11).toLongLong(), Counter(dashed) + 1);
  // Third call in a row: dashed, plain and this one take n, n + 1 and n + 2. Another name
  // requested in between would break both counter checks.
  EXPECT_EQ(Counter(NewUniqueName(true)), Counter(dashed) + 2);
}

TEST(UniqueName, ThreadsNeverShareACounter) {
  constexpr int kThreads = 8;
  constexpr int kNames = 2000;
  std::vector<std::vector<QString>> names(kThreads);
  std::vector<std::thread> threads;
  // Each thread appends to its own vector, so the test needs no lock. The outer vector has its
  // full size already, so the captured references stay valid.
  for (auto& own : names) {
    threads.emplace_back([&own] {
      for (int i = 0; i < kNames; ++i)
        own.push_back(NewUniqueName(true));
    });
  }
  for (auto& thread : threads)
    thread.join();
  std::set<int64_t> counters;
  std::set<QString> all;
  for (const auto& own : names) {
    for (const QString& name : own) {
      counters.insert(Counter(name));
      all.insert(name);
    }
  }
  EXPECT_EQ(counters.size(), std::size_t{kThreads * kNames});
  EXPECT_EQ(all.size(), std::size_t{kThreads * kNames});
  // 8 * 2000 names give 16000 distinct counters, and a span of 15999 between lowest and highest
  // means that none was skipped.
  EXPECT_EQ(*counters.rbegin() - *counters.begin(), kThreads * kNames - 1);
}

}  // namespace
}  // namespace blankor::core
