// The states of a switch field: one per distinct pair of a draw element's
// visibility filters and filter name, in the order met, and the state a
// click steps to.
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::print {

class TCheckBoxStates {
 public:
  // "filters=name"; a pair already held is not added again.
  void Add(const QString& AVisibleFilter, const QString& AFilterName);
  qsizetype Count() const { return FStates.size(); }
  const QStringList& Entries() const { return FStates; }
  // The state after the one named AText; the first after the last or when
  // none is named so. Without states the text stays.
  QString Next(const QString& AText) const;

 private:
  QStringList FStates;
};

}  // namespace blankor::print
