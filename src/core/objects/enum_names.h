// Values of an enumeration and their names, both ways, with range checks.
// C++ keeps no names of enumerators, so each enumeration that needs them
// gets a table beside it:
//
//   template <>
//   struct TEnumNames<TValueType> {
//     static constexpr std::u16string_view TypeName = u"TDataFormRW.TValueType";
//     static constexpr std::array<std::u16string_view, 7> Names = {u"vt_Text", ...};
//   };
//
// The values run from 0 in the order of the names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <QString>

#include "platform/exceptions.h"

namespace blankor::core {

template <class T>
struct TEnumNames;

namespace enum_detail {

QString EnumMessage(std::u16string_view typeName, const QString& message);
QString BelowMinMessage(int64_t ordinal, int64_t min);
QString AboveMaxMessage(int64_t ordinal, int64_t max);
// Compared without regard to letter case; -1 when absent.
qsizetype IndexOfName(std::span<const std::u16string_view> names, QStringView name);
// The leading letters a to z: "vt" of "vt_Text".
QString LowerCasePrefix(std::u16string_view name);

}  // namespace enum_detail

template <class T>
class TEnum {
  using Table = TEnumNames<T>;

 public:
  static constexpr int64_t Min = 0;
  static constexpr int64_t Max = static_cast<int64_t>(Table::Names.size()) - 1;

  // The message reads "TEnum<type name>:" and `message`.
  class EEnum : public platform::Exception {
   public:
    explicit EEnum(const QString& message)
        : Exception(enum_detail::EnumMessage(Table::TypeName, message)) {}
  };

  static QString GetName(T value) {
    const auto index = static_cast<std::size_t>(FromOrdinal(static_cast<int64_t>(value)));
    return QStringView(Table::Names[index]).toString();
  }

  // A name not found as it stands is tried once more after the prefix of the
  // lowest value's name, with its spaces as "_": " Int" finds "vt_Int".
  static bool TryGetValue(const QString& name, T& value) {
    qsizetype index = enum_detail::IndexOfName(Table::Names, name);
    if (index < 0) {
      QString prefixed = enum_detail::LowerCasePrefix(Table::Names[0]) + name;
      index = enum_detail::IndexOfName(Table::Names, prefixed.replace(u' ', u'_'));
    }
    if (index < 0)
      return false;
    value = FromOrdinal(index);
    return true;
  }

  // Raises EEnum for an ordinal outside Min to Max.
  static T FromOrdinal(int64_t ordinal) {
    if (ordinal < Min)
      throw EEnum(enum_detail::BelowMinMessage(ordinal, Min));
    if (ordinal > Max)
      throw EEnum(enum_detail::AboveMaxMessage(ordinal, Max));
    return static_cast<T>(ordinal);
  }
};

}  // namespace blankor::core
