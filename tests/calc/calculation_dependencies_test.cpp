// The module's table of the fields that follow fields of related documents.
#include "calc/doc/calculation_dependencies.h"

#include <gtest/gtest.h>

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

using Numbers = std::vector<uint16_t>;

// Field 10 has the sub-fields 11 and 12.
TZaleznosciObliczen Loaded(const QString& dependencies, const QString& linked,
                           QStringList* errors = nullptr) {
  TZaleznosciObliczen table;
  QStringList found;
  table.Load(
      dependencies, linked,
      [](uint16_t field) {
        return field == 10 ? Numbers{11, 12} : Numbers{};
      },
      found);
  if (errors != nullptr)
    *errors = found;
  return table;
}

TEST(CalculationDependencies, TheTableNamesTheFieldsThatFollowACallingField) {
  const TZaleznosciObliczen table =
      Loaded(u"3-1,10=PIT.5-6\r\n20=PIT.5\r\n30=.5\r\n40=PIT5\r\n50=PIT.0"_s, u"20=21\r\n0=9"_s);
  struct Case {
    QString alias;
    uint16_t calling;
    Numbers dependent;
  };
  const Case cases[] = {
      {u"PIT"_s, 5, {1, 2, 3, 10, 11, 12, 20, 21}},  // sub-fields, a descending range, linked
      {u"pit"_s, 6, {1, 2, 3, 10, 11, 12}},          // the alias in any case
      {u"PIT"_s, 7, {0}},                            // a calling field not listed
      {u"ZAL"_s, 5, {0}},                            // an alias not listed
      {u"PIT"_s, 0, {0}},                            // calling field 0 is ignored
  };
  for (const Case& c : cases)
    EXPECT_EQ(table.DajPolaZalezne(c.alias, c.calling), c.dependent)
        << c.alias.toStdString() << "." << c.calling;
  const std::set<uint16_t> exclude{1, 20};
  EXPECT_EQ(table.DajPolaZalezne(u"PIT"_s, 5, &exclude), (Numbers{2, 3, 10, 11, 12, 21}));
}

TEST(CalculationDependencies, AnUnreadableLineIsNamedAndTheOthersKept) {
  QStringList errors;
  const TZaleznosciObliczen table = Loaded(u"1=PIT.1-99999\r\n2=PIT.3"_s, QString(), &errors);
  EXPECT_EQ(errors, QStringList{u"Błędny wiersz tabeli zależności pól: \"1=PIT.1-99999\"."_s});
  EXPECT_EQ(table.DajPolaZalezne(u"PIT"_s, 3), (Numbers{2}));
}

}  // namespace
}  // namespace blankor::calc
