// The income-tax scale of the data streams: the brackets of each year read
// from a scale text, and the tax they give on a tax base.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QString>

#include "calc/values/engine_types.h"
#include "core/objects/interfaced_object.h"
#include "platform/currency.h"

namespace blankor::calc {

// One bracket: the rate applies to the part of the base above the previous
// bracket's limit; a limit of 0 is no upper limit.
struct TProgPodatkowy {
  platform::Currency DoKwoty;
  platform::Currency KwotaPod;
  double ProcentPodatku = 0;
};

class TProgiPodatkowe {
 public:
  int32_t ProgPodatkowyCount() const { return static_cast<int32_t>(FProgiPodatkowe.size()); }
  // A copy of the bracket; the list first grows with zeroed brackets up to
  // it. A negative index raises "Przekroczenie zakresu progów podatkowych".
  TProgPodatkowy ProgiPodatkowe(int32_t index);
  void SetProgiPodatkowe(int32_t index, const TProgPodatkowy& value);

 private:
  std::vector<TProgPodatkowy> FProgiPodatkowe;
};

class TFormul3TaxScale : public core::TKemoLibInterfacedObject {
 public:
  // Items "kind_bracket" (one year, ARok given) or "kind_bracket_year"
  // (ARok 0), one a line or as comma text; nothing is cleared first.
  void SetFormul3TaxScale(uint16_t ARok, const QString& tx);
  long double Calculate(uint16_t Year, long double TaxBase);
  TPelvor_DataStreamStatus Status() const { return FStatus; }
  bool HasYear(uint16_t Year) const { return FProgiPodatkowe.contains(QString::number(Year)); }

 private:
  void SetItem(const QString& year, const QString& kind, const QString& bracket,
               const QString& value);

  std::map<QString, TProgiPodatkowe> FProgiPodatkowe;
  TPelvor_DataStreamStatus FStatus = TPelvor_DataStreamStatus::tds_ok;
};

}  // namespace blankor::calc
