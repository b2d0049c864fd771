// A list of field texts that an element is shown or hidden for, compared
// without regard to letter case; absent until it is first set.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "formdef/engine/engine_types.h"

namespace blankor::formdef {

class TTextFilter {
 public:
  bool HasEntries() const { return FEntries.has_value(); }
  // False while there is no list.
  bool Contains(const QString& text) const;
  TVariants Values() const;
  void SetValues(const TVariants& values);
  QString CommaText() const;
  void SetCommaText(const QString& text);

 private:
  std::optional<QStringList> FEntries;
};

}  // namespace blankor::formdef
