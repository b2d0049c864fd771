/*
 * Feeds comma-separated text to TListVersions through SetAsString, sets bounds on its Filtr and
 * checks which records Filtruj leaves and in what order. The bounds take effect only at the next
 * Filtruj, and the result is then read through Count and GetItems, newest first. The sort type is
 * static state shared by the lists, and building another list puts it back to stVersion, so
 * SetSortType has to come after the lists are constructed.
 */
#include "core/version/list_versions.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace blankor::core {
namespace {

// 2013-06-05 and 2014-01-20 and 2012-11-30 as DOS date-and-time values.
constexpr int32_t kJune2013 = ((2013 - 1980) << 25) | (6 << 21) | (5 << 16);
// The 10 in the hour field makes this 10:00, yet the record's date reads 2014-01-20 and an upper
// bound of that day still shuts it out.
constexpr int32_t kJanuary2014 = ((2014 - 1980) << 25) | (1 << 21) | (20 << 16) | (10 << 11);
constexpr int32_t kNovember2012 = ((2012 - 1980) << 25) | (11 << 21) | (30 << 16);

// The rows stand in neither sort order, so a right result shows that sorting took place. The
// header row must not become a record: without bounds three versions remain.
QString ListText() {
  return QStringLiteral(
             "wersja,plik,opis,data,aplikacja\r\n"
             "1.0.0.0,b1000.7z,\"Pierwsza wersja\",%1,Blankor32Pro\r\n"
             "1.2.0.0,b1200.7z,\"05.06.2013 - wersja 1.1.1.0 - Nowe formularze "
             "PIT\",%2,Blankor32Pro\r\n"
             "1.1.0.0,b1100.7z,\"Poprawki\",%3,Blankor32Pro\r\n")
      .arg(kNovember2012)
      .arg(kJanuary2014)
      .arg(kJune2013);
}

QStringList Versions(const TListVersions& list) {
  QStringList versions;
  for (int index = 0; index < list.Count(); ++index)
    versions << list.GetItems(index).wersja;
  return versions;
}

TEST(ListVersions, SortsNewestFirstAndKeepsTheVersionsAboveTheBound) {
  TListVersions list;
  list.SetAsString(ListText());
  list.Filtr().FromVersion = QStringLiteral("1.0.0.0");
  list.Filtruj();
  EXPECT_EQ(Versions(list), (QStringList{QStringLiteral("1.2.0.0"), QStringLiteral("1.1.0.0")}));
  const TRecordVersion newest = list.GetItems(0);
  EXPECT_EQ(newest.url, QStringLiteral("b1200.7z"));
  EXPECT_EQ(newest.opis, QStringLiteral("Nowe formularze PIT"));
  EXPECT_EQ(newest.data, QStringLiteral("2014-01-20"));
  EXPECT_EQ(newest.AppName, QStringLiteral("Blankor32Pro"));

  list.Filtr().ToVersion = QStringLiteral("1.1.0.0");
  list.Filtruj();
  EXPECT_EQ(Versions(list), QStringList{QStringLiteral("1.1.0.0")});
  list.Filtruj();
  EXPECT_EQ(Versions(list), QStringList{QStringLiteral("1.1.0.0")}) << "rebuilt each time";
}

TEST(ListVersions, TheSortOrderIsSharedAndDatesFilterStrictly) {
  TListVersions list;
  list.SetAsString(ListText());
  TListVersions other;
  other.SetAsString(ListText());
  TListVersions::SetSortType(TSortType::stDate);
  other.Filtruj();
  EXPECT_EQ(Versions(other), (QStringList{QStringLiteral("1.2.0.0"), QStringLiteral("1.1.0.0"),
                                          QStringLiteral("1.0.0.0")}));
  list.Filtr().FromDate = QStringLiteral("2012-11-30");
  list.Filtr().ToDate = QStringLiteral("2014-01-20");
  list.Filtruj();
  EXPECT_EQ(Versions(list), QStringList{QStringLiteral("1.1.0.0")}) << "both bounds excluded";
  TListVersions fresh;
  EXPECT_EQ(TListVersions::SortType(), TSortType::stVersion);
}

TEST(ListVersions, ShortLinesBadDatesAndBadVersionsStayReadable) {
  TListVersions list;
  list.SetAsString(QStringLiteral("2.0.0.0,b2000.7z,Skrót\n"
                                  "1.5.0.0,b1500.7z,Zła data,nie-liczba,Blankor32Pro\n"
                                  "wersja-x,bx.7z,Nieczytelna,0,Blankor32Pro\n"
                                  "1.6.0.0,b1600.7z,Druga zła data,%1,Blankor32Pro")
                       .arg((2013 - 1980) << 25 | (13 << 21) | (1 << 16)));
  list.Filtruj();
  ASSERT_EQ(Versions(list), (QStringList{QStringLiteral("2.0.0.0"), QStringLiteral("1.6.0.0"),
                                         QStringLiteral("1.5.0.0"), QStringLiteral("wersja-x")}))
      << "an unreadable version sorts lowest";
  // The first row ends after its third field, and the missing date and application read as empty.
  EXPECT_TRUE(list.GetItems(0).data.isEmpty());
  EXPECT_TRUE(list.GetItems(0).AppName.isEmpty());
  EXPECT_TRUE(list.GetItems(1).data.isEmpty()) << "month 13 is no date; the rest goes on";
  EXPECT_TRUE(list.GetItems(2).data.isEmpty());
  EXPECT_EQ(list.GetItems(2).AppName, QStringLiteral("Blankor32Pro"));

  list.Filtr().FromVersion = QStringLiteral("1.0");
  list.Filtruj();
  EXPECT_FALSE(Versions(list).contains(QStringLiteral("wersja-x")))
      << "removed under a lower bound";
}

}  // namespace
}  // namespace blankor::core
