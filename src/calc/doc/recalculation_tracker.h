// Which fields each step of the form module read, recorded while the steps
// run, so that a recalculation after an edit runs again only the steps
// whose fields changed since they last ran: every keystroke runs the
// module's three passes, and a document of thousands of fields must not
// pay for all of them. A step that does what cannot be followed (commands,
// field views, other documents, settings, errors on other fields) runs
// every time; anything that changes the document's make-up sends the next
// recalculation through every step again.
//
// A module's procedures are taken to be functions of what they read
// through the services; that is what the skipping relies on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <queue>

namespace blankor::calc {

class TRecalculationTracker {
 public:
  enum class Pass : uint8_t { Calculation, Formatting, Test };

  // A recalculation may skip steps only after one that ran them all.
  bool Ready() const { return FReady; }
  void Invalidate();
  // Around one recalculation of the document; `incremental` when it skips
  // the steps nothing asks for.
  void BeginCalculation(bool incremental);
  void EndCalculation(bool succeeded);
  bool Incremental() const { return FIncremental && FReady; }

  // A field's value or shown text changed, at any time.
  void FieldChanged(uint16_t nrPola);
  // Makes the field's steps run in every pass of the next walk.
  void Force(uint16_t nrPola);
  bool MustRun(Pass pass, uint16_t nrPola) const {
    if (!Incremental())
      return true;
    const std::vector<uint8_t>& flags = FFlags[static_cast<std::size_t>(pass)];
    return nrPola >= flags.size() || (flags[nrPola] & ~kListed) != kRecorded;
  }

  // One pass over the calculation queue. While steps are skipped it visits
  // only the positions of the steps that must run, in queue order, also
  // those that come due while it walks, so that an edit costs what depends
  // on it and not the length of the queue.
  class TWalk {
   public:
    TWalk(TRecalculationTracker& tracker, Pass pass, const std::vector<uint16_t>& queue);
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
    ~TWalk();
    // The next position to visit; the queue's length when none is left.
    std::size_t Next();
    // The walk went to the end of the queue.
    void Completed() { FCompleted = true; }

   private:
    friend class TRecalculationTracker;
    TRecalculationTracker& FTracker;
    Pass FPass;
    const std::vector<uint16_t>& FQueue;
    bool FEveryPosition;
    bool FCompleted = false;
    uint32_t FInvalidations;
    std::size_t FNext = 0;
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> FDue;
  };

  // One step of the module; steps nest when a step has others run first.
  void BeginStep(Pass pass, uint16_t nrPola);
  void EndStep();
  void Read(uint16_t nrPola);
  void Untracked();

  // An error operation on a field of the number while a run skips steps:
  // answers whether the field's errors from before this run must go first
  // (the run no longer clears every field at its start).
  bool TakeStaleErrors(uint16_t nrPola);
  // A field's errors went: its test step gives them back.
  void ErrorsCleared(uint16_t nrPola);
  // A new run starts: no field's errors are cleared yet.
  void BeginRun() { ++FRun; }
  // Errors handed over at the end of a run come from the steps themselves.
  bool FHandingOverErrors = false;

 private:
  static constexpr std::size_t kPasses = 3;
  struct TActiveStep {
    Pass pass;
    uint16_t nrPola;
    bool untracked = false;
    std::vector<uint16_t> reads;
    std::vector<uint16_t> changed;
  };
  // kListed: the number stands in the pass's list of steps due.
  enum Flag : uint8_t { kRecorded = 1, kUntracked = 2, kPending = 4, kListed = 8 };

  static uint32_t Key(Pass pass, uint16_t nrPola) {
    return (static_cast<uint32_t>(pass) << 16) | nrPola;
  }
  uint8_t& Flags(Pass pass, uint16_t nrPola);
  void SetPending(Pass pass, uint16_t nrPola);
  bool InOwnTestStep(uint16_t nrPola) const {
    return !FActive.empty() && FActive.back().pass == Pass::Test && FActive.back().nrPola == nrPola;
  }
  // Keeps a step that must run in the pass's list and in its walk.
  void MarkDue(Pass pass, uint16_t nrPola);
  void Record(const TActiveStep& step);
  // Positions of each number in the queue, built again when it changes.
  void IndexQueue(const std::vector<uint16_t>& queue);
  void AddPositions(TWalk& walk, uint16_t nrPola, std::size_t after) const;
  void StartWalk(TWalk& walk);

  bool FReady = false;
  bool FIncremental = false;
  bool FInvalidatedDuringCalculation = false;
  uint32_t FInvalidations = 0;
  // Per pass, the flags of each field number's step.
  std::array<std::vector<uint8_t>, kPasses> FFlags;
  std::unordered_map<uint32_t, std::vector<uint16_t>> FReads;
  std::unordered_map<uint32_t, std::vector<uint16_t>> FReaders;
  std::vector<TActiveStep> FActive;
  std::array<std::vector<uint16_t>, kPasses> FDue;
  // A pass whose every step was recorded since the last invalidation.
  std::array<bool, kPasses> FWalkedFully{};
  std::vector<TWalk*> FWalks;
  std::vector<uint16_t> FIndexedQueue;
  std::vector<uint32_t> FOffsets;
  std::vector<uint32_t> FPositions;
  // The run in which a field number's errors were last cleared.
  std::unordered_map<uint16_t, uint32_t> FErrorsClearedInRun;
  uint32_t FRun = 0;
};

}  // namespace blankor::calc
