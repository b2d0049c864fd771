#include "core/objects/enum_names.h"

namespace blankor::core::enum_detail {

QString EnumMessage(std::u16string_view typeName, const QString& message) {
  return QStringLiteral("TEnum<%1>:%2").arg(QStringView(typeName), message);
}

QString BelowMinMessage(int64_t ordinal, int64_t min) {
  return QStringLiteral("%1 jest poniżej wartości min [%2]").arg(ordinal).arg(min);
}

QString AboveMaxMessage(int64_t ordinal, int64_t max) {
  return QStringLiteral("%1 jest powyżej wartości max [%2]").arg(ordinal).arg(max);
}

qsizetype IndexOfName(std::span<const std::u16string_view> names, QStringView name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (name.compare(QStringView(names[i]), Qt::CaseInsensitive) == 0)
      return static_cast<qsizetype>(i);
  return -1;
}

QString LowerCasePrefix(std::u16string_view name) {
  std::size_t length = 0;
  while (length < name.size() && name[length] >= u'a' && name[length] <= u'z')
    ++length;
  return QStringView(name.substr(0, length)).toString();
}

}  // namespace blankor::core::enum_detail
