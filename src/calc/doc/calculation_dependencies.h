// TZaleznosciObliczen: the form module's table of the fields of this
// document that follow fields of a related document, named by that
// document's alias, with the module's linked fields added. A change in a
// related document marks these fields for recalculation here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

namespace blankor::calc {

class TZaleznosciObliczen {
 public:
  // The sub-field numbers of a field that stand for it in the table.
  using TSubFieldNumbers = std::function<std::vector<uint16_t>(uint16_t)>;

  // Lines "dependent fields=alias.calling fields", ranges as "1-3,5";
  // linked fields "field=linked field". A line that cannot be read is left
  // out and named in `errors`.
  void Load(const QString& dependencies, const QString& linkedFields,
            const TSubFieldNumbers& subFields, QStringList& errors);
  // Every list that holds `field` also gets `linkedField`.
  void DodajPoleZwiazane(uint16_t field, uint16_t linkedField);
  // In ascending order without `exclude`; the single entry 0 when none.
  std::vector<uint16_t> DajPolaZalezne(const QString& callingAlias, uint16_t callingField,
                                       const std::set<uint16_t>* exclude = nullptr) const;

 private:
  // Each line's dependent fields are kept once, ascending, however many
  // calling fields name it: a module's ranges may cover every number.
  std::vector<std::vector<uint16_t>> FLines;
  // Alias (upper-cased) → calling field → its lines.
  std::map<QString, std::map<uint16_t, std::vector<size_t>>> FAliasy;
};

}  // namespace blankor::calc
