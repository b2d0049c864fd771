/*
 * Checks the lookup between an enumeration's values and their names, both ways and by ordinal. A
 * specialization of TEnumNames supplies the texts, and TEnum is tested on them through GetName,
 * TryGetValue and FromOrdinal. A failed name lookup returns false, while an ordinal out of range
 * raises EEnum.
 */
#include "core/objects/enum_names.h"

#include <array>
#include <gtest/gtest.h>

namespace blankor::core {

// The value types of the data-form exchange file, the enumeration the program names.
enum class TValueType { vt_Text, vt_Int, vt_Float, vt_Currency, vt_Date, vt_Bool, vt_Bits };

template <>
struct TEnumNames<TValueType> {
  static constexpr std::u16string_view TypeName = u"TDataFormRW.TValueType";
  // The position is the ordinal, so the order must match the enumeration; seven names make 6 the
  // highest ordinal.
  static constexpr std::array<std::u16string_view, 7> Names = {
      u"vt_Text", u"vt_Int", u"vt_Float", u"vt_Currency", u"vt_Date", u"vt_Bool", u"vt_Bits"};
};

namespace {

using namespace Qt::StringLiterals;
using ValueTypes = TEnum<TValueType>;

TEST(EnumNames, NamesBothWays) {
  EXPECT_EQ(ValueTypes::GetName(TValueType::vt_Text), u"vt_Text"_s);
  EXPECT_EQ(ValueTypes::GetName(TValueType::vt_Bits), u"vt_Bits"_s);

  const struct {
    QString name;
    bool found;
    TValueType value;
  } cases[] = {
      {u"vt_Currency"_s, true, TValueType::vt_Currency},
      {u"VT_INT"_s, true, TValueType::vt_Int},
      {u" Int"_s, true, TValueType::vt_Int},  // through the prefix "vt"
      {u"_date"_s, true, TValueType::vt_Date},
      {u"Int"_s, false, {}},  // the prefix gives "vtInt"
      {QString(), false, {}},
  };
  for (const auto& c : cases) {
    // No case expects vt_Bool, so a failed lookup that wrote to value would show.
    TValueType value = TValueType::vt_Bool;
    EXPECT_EQ(ValueTypes::TryGetValue(c.name, value), c.found) << c.name.toStdString();
    EXPECT_EQ(value, c.found ? c.value : TValueType::vt_Bool) << c.name.toStdString();
  }
}

TEST(EnumNames, OrdinalsOutsideTheRangeRaise) {
  EXPECT_EQ(ValueTypes::FromOrdinal(6), TValueType::vt_Bits);
  const struct {
    int64_t ordinal;
    QString message;
  } cases[] = {
      {7, u"TEnum<TDataFormRW.TValueType>:7 jest powyżej wartości max [6]"_s},
      {-1, u"TEnum<TDataFormRW.TValueType>:-1 jest poniżej wartości min [0]"_s},
  };
  for (const auto& c : cases) {
    // Caught by hand to compare the message, which carries the type name, the ordinal and the
    // limit.
    try {
      ValueTypes::FromOrdinal(c.ordinal);
      ADD_FAILURE() << c.ordinal;
    } catch (const ValueTypes::EEnum& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The cast value 9 must raise instead of reading past the seven names.
  EXPECT_THROW(ValueTypes::GetName(static_cast<TValueType>(9)), ValueTypes::EEnum);
}

}  // namespace
}  // namespace blankor::core
