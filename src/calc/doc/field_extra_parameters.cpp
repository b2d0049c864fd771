#include "calc/doc/field_extra_parameters.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "calc/doc/field_list_build.h"
#include "modules/field_tables.h"

namespace blankor::calc {

namespace {

// Sizes come from the module: a sum past the 32 bits of a rectangle stops
// at its edge.
int32_t Plus(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TFieldExtraParameterList::Add(const QString& symbol, uint16_t page, core::TRect rect,
                                   int32_t maxChars, int32_t maxLines, bool hide) {
  FList.emplace(symbol, core::New<TFormul3DodatkoweParametryPola>(symbol, page, rect, maxChars,
                                                                  maxLines, hide));
}

// A switch group answers the place of its first frame, widened to take in
// its caption; a later frame of the run is as wide again as a frame.
void TFieldExtraParameterList::Build(const TFormDeclarations& declarations) {
  FBuilt = true;
  uint16_t page = 0;
  for (const TDeclaredPage& drawn : declarations.pages) {
    ++page;
    for (const TDeclaredFieldRecord& record : drawn.fieldRecords)
      for (const TDeclaredField& entry : record.entries)
        Add(QString::number(entry.nrp), page,
            {entry.xl, entry.y1, entry.xp, Plus(entry.y1, record.lineHeight)}, entry.maxZn,
            entry.maxLin, (entry.paramPola & 4) != 0);
    for (const TDeclaredFrameRecord& record : drawn.frameRecords) {
      std::optional<uint16_t> runNumber;
      for (const TDeclaredFrame& frame : record.entries) {
        core::TRect rect{frame.x1, frame.y1, Plus(frame.x1, record.width),
                         Plus(frame.y1, record.height)};
        if (runNumber != frame.nrp)
          Add(QString::number(frame.nrp), page,
              {rect.Left, rect.Top, Plus(rect.Right, 200), rect.Bottom});
        else
          rect.Right = Plus(rect.Right, record.width);
        runNumber = frame.nrp;
        Add(modules::MakeFieldSymbol(frame.nrp, frame.nrRamki), page, rect);
      }
    }
  }
}

IntfPtr<IPelvor_DataFieldAdditionalParameters> TFieldExtraParameterList::Find(
    const QString& symbol) const {
  const auto found = FList.lower_bound(symbol);
  if (found == FList.end() || found->first != symbol)
    return {};
  return IntfPtr<IPelvor_DataFieldAdditionalParameters>(found->second.get());
}

}  // namespace blankor::calc
