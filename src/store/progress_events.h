// The two callbacks through which a long run over many documents reports
// to whoever follows it: one line per step with its state, and the lines
// of the report shown when the run ends.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace blankor::store {

enum class TProgressPositionStatus : int32_t { pps_work = 0, pps_ok = 1, pps_err = 2 };

// Break comes back set when the user asked to stop the run.
using TProgressEvent = std::function<void(int32_t Position, int32_t Max, bool& Break,
                                          TProgressPositionStatus Status, const QString& Text)>;
using TRaportEvent = std::function<void(const QString& Text, bool IsError)>;

}  // namespace blankor::store
