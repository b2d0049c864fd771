/*
 * Turns the dependency text into sorted lists of dependent fields, plus an index from alias and
 * calling field to those lists, and answers lookups from both. Load fills the lists before it
 * applies the linked fields, because DodajPoleZwiazane only extends lists that already exist. The
 * index holds positions in FLines, so entries there must not be removed or reordered.
 */
#include "calc/doc/calculation_dependencies.h"

#include <algorithm>

#include "core/text/range_texts.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// The module joins a range with "-", the core reads "..".
std::vector<uint16_t> FieldNumbers(const QString& ranges) {
  std::vector<uint16_t> numbers;
  for (int32_t number : core::RangeTextToIntegers(QString(ranges).replace(u'-', u".."_s), 0xFFFF)) {
    // The cast would wrap a number outside 0 to 65535 onto another field, so such numbers are
    // dropped.
    if (number >= 0 && number <= 0xFFFF)
      numbers.push_back(static_cast<uint16_t>(number));
  }
  return numbers;
}

}  // namespace

// For example, "1-3,5=Abc.7" stores 1, 2, 3, 5 and their sub-fields as one list and files its
// position under "ABC" and 7.
void TZaleznosciObliczen::Load(const QString& dependencies, const QString& linkedFields,
                               const TSubFieldNumbers& subFields, QStringList& errors) {
  platform::TStringList lines;
  lines.SetText(dependencies);
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString line = lines.Strings(i);
    const qsizetype equals = line.indexOf(u'=');
    const QString value = equals < 0 ? QString() : line.mid(equals + 1);
    const qsizetype dot = value.indexOf(u'.');
    // Past this check the line must contain "=", so left(equals) below never gets -1, which would
    // return the whole line.
    if (dot <= 0)
      continue;  // no alias
    try {
      std::vector<uint16_t> dependent;
      for (uint16_t field : FieldNumbers(line.left(equals))) {
        for (uint16_t sub : subFields(field))
          dependent.push_back(sub);
        dependent.push_back(field);
      }
      std::sort(dependent.begin(), dependent.end());
      dependent.erase(std::unique(dependent.begin(), dependent.end()), dependent.end());
      // Read before FAliasy and FLines change, so a range text that throws leaves nothing of its
      // line behind.
      const std::vector<uint16_t> callingFields = FieldNumbers(value.mid(dot + 1));
      std::map<uint16_t, std::vector<size_t>>& calling = FAliasy[value.left(dot).toUpper()];
      for (uint16_t field : callingFields) {
        // FLines.size() is the position the list gets when it is pushed after this loop.
        if (field > 0)
          calling[field].push_back(FLines.size());
      }
      FLines.push_back(std::move(dependent));
    } catch (const platform::Exception&) {
      errors.append(u"Błędny wiersz tabeli zależności pól: \"%1\"."_s.arg(line));
    }
  }
  if (lines.Count() == 0)
    return;
  platform::TStringList links;
  links.SetText(linkedFields);
  // Order counts: for a list holding only 1, "1=2" then "2=3" adds both 2 and 3, while the reverse
  // order adds only 2.
  for (qsizetype i = 0; i < links.Count(); ++i) {
    const QStringList pair = links.Strings(i).split(u'=');
    bool fieldRead = false;
    bool linkedRead = false;
    const uint16_t field = pair.value(0).trimmed().toUShort(&fieldRead);
    const uint16_t linked = pair.value(1).trimmed().toUShort(&linkedRead);
    if (pair.size() == 2 && fieldRead && linkedRead && field != 0 && linked != 0)
      DodajPoleZwiazane(field, linked);
  }
}

void TZaleznosciObliczen::DodajPoleZwiazane(uint16_t field, uint16_t linkedField) {
  for (std::vector<uint16_t>& dependent : FLines) {
    if (!std::binary_search(dependent.begin(), dependent.end(), field))
      continue;
    // Inserting at the lower bound keeps the list ascending, as the binary search above requires.
    const auto at = std::lower_bound(dependent.begin(), dependent.end(), linkedField);
    if (at == dependent.end() || *at != linkedField)
      dependent.insert(at, linkedField);
  }
}

std::vector<uint16_t> TZaleznosciObliczen::DajPolaZalezne(const QString& callingAlias,
                                                          uint16_t callingField,
                                                          const std::set<uint16_t>* exclude) const {
  // Lines may overlap, so the set merges their fields and puts them in order.
  std::set<uint16_t> found;
  if (const auto alias = FAliasy.find(callingAlias.toUpper()); alias != FAliasy.end()) {
    if (const auto calling = alias->second.find(callingField); calling != alias->second.end()) {
      for (size_t line : calling->second)
        found.insert(FLines[line].begin(), FLines[line].end());
    }
  }
  std::vector<uint16_t> result;
  for (uint16_t field : found) {
    if (exclude == nullptr || !exclude->contains(field))
      result.push_back(field);
  }
  if (result.empty())
    result.push_back(0);
  return result;
}

}  // namespace blankor::calc
