/*
 * Works out which steps of the calculation, formatting and test passes must run again, from the
 * fields each step read last time. BeginStep and EndStep enclose a step, and reads reported
 * between them belong to the innermost one. Record then keeps them in both directions, and
 * FieldChanged follows them from a field to its readers and marks those pending. A TWalk visits a
 * queue of field numbers, either at every position or only where a step is due. Skipping needs an
 * earlier full calculation that succeeded without an invalidation.
 */
#include "calc/doc/recalculation_tracker.h"

#include <algorithm>

namespace blankor::calc {

void TRecalculationTracker::Invalidate() {
  FReady = false;
  FInvalidatedDuringCalculation = true;
  // This is a count, not a flag, so that a walk can tell at its end whether the records were
  // thrown away since it began.
  ++FInvalidations;
  for (std::vector<uint8_t>& flags : FFlags)
    flags.clear();
  for (std::vector<uint16_t>& due : FDue)
    due.clear();
  FWalkedFully = {};
  FReads.clear();
  FReaders.clear();
}

void TRecalculationTracker::BeginCalculation(bool incremental) {
  FIncremental = incremental;
  FInvalidatedDuringCalculation = false;
}

// Only a calculation that ran every step it was asked for has recorded
// enough to let the next one skip.
void TRecalculationTracker::EndCalculation(bool succeeded) {
  if (!succeeded)
    Invalidate();
  else if (!FIncremental && !FInvalidatedDuringCalculation)
    FReady = true;
  FIncremental = false;
}

// The returned reference is good only until a later call makes the same pass's array grow.
uint8_t& TRecalculationTracker::Flags(Pass pass, uint16_t nrPola) {
  std::vector<uint8_t>& flags = FFlags[static_cast<size_t>(pass)];
  if (nrPola >= flags.size())
    flags.resize(size_t{nrPola} + 1, 0);
  return flags[nrPola];
}

void TRecalculationTracker::SetPending(Pass pass, uint16_t nrPola) {
  Flags(pass, nrPola) |= kPending;
  MarkDue(pass, nrPola);
}

void TRecalculationTracker::MarkDue(Pass pass, uint16_t nrPola) {
  uint8_t& flags = Flags(pass, nrPola);
  if ((flags & kListed) == 0) {
    flags |= kListed;
    FDue[static_cast<size_t>(pass)].push_back(nrPola);
  }
  // Walks under way take the number in as well, but only at positions they have not passed yet.
  // For earlier positions it stays listed for the next walk.
  for (TWalk* walk : FWalks) {
    if (walk->FPass == pass && !walk->FEveryPosition)
      AddPositions(*walk, nrPola, walk->FNext);
  }
}

// A queue of another order or other fields has each pass walk every
// position once more.
void TRecalculationTracker::IndexQueue(const std::vector<uint16_t>& queue) {
  // The second test is for the first call: an empty queue equals the initial FIndexedQueue but has
  // no offsets yet.
  if (queue == FIndexedQueue && !FOffsets.empty())
    return;
  FWalkedFully = {};
  FIndexedQueue = queue;
  const uint16_t highest = queue.empty() ? 0 : *std::max_element(queue.begin(), queue.end());
  // For the queue {3, 1, 3} the offsets become {0, 0, 1, 1, 3} and the positions {1, 0, 2}: number
  // 3 owns entries 1 and 2, that is, queue positions 0 and 2.
  FOffsets.assign(size_t{highest} + 2, 0);
  for (uint16_t number : queue)
    ++FOffsets[size_t{number} + 1];
  for (size_t i = 1; i < FOffsets.size(); ++i)
    FOffsets[i] += FOffsets[i - 1];
  FPositions.resize(queue.size());
  std::vector<uint32_t> filled(FOffsets.begin(), FOffsets.end() - 1);
  for (size_t at = 0; at < queue.size(); ++at)
    FPositions[filled[queue[at]]++] = static_cast<uint32_t>(at);
}

void TRecalculationTracker::AddPositions(TWalk& walk, uint16_t nrPola, size_t after) const {
  // A number above the highest in the queue has no positions.
  if (size_t{nrPola} + 1 >= FOffsets.size())
    return;
  for (uint32_t i = FOffsets[nrPola]; i < FOffsets[size_t{nrPola} + 1]; ++i) {
    if (FPositions[i] >= after)
      walk.FDue.push(FPositions[i]);
  }
}

// The steps due are those listed that still must run; the others leave the
// list.
void TRecalculationTracker::StartWalk(TWalk& walk) {
  const size_t pass = static_cast<size_t>(walk.FPass);
  IndexQueue(walk.FQueue);
  walk.FEveryPosition = !Incremental() || !FWalkedFully[pass];
  if (!walk.FEveryPosition) {
    std::vector<uint16_t>& due = FDue[pass];
    std::erase_if(due, [&](uint16_t nrPola) {
      uint8_t& flags = FFlags[pass][nrPola];
      // A step leaves the list only when it is recorded and neither pending nor untracked, so an
      // untracked step stays due in every walk.
      if ((flags & ~kListed) != kRecorded)
        return false;
      flags &= static_cast<uint8_t>(~kListed);
      return true;
    });
    for (uint16_t nrPola : due)
      AddPositions(walk, nrPola, 0);
  }
  FWalks.push_back(&walk);
}

TRecalculationTracker::TWalk::TWalk(TRecalculationTracker& tracker, Pass pass,
                                    const std::vector<uint16_t>& queue)
    : FTracker(tracker),
      FPass(pass),
      FQueue(queue),
      FEveryPosition(true),
      FInvalidations(tracker.FInvalidations) {
  FTracker.StartWalk(*this);
}

TRecalculationTracker::TWalk::~TWalk() {
  std::erase(FTracker.FWalks, this);
  // A walk that was broken off, or whose records were thrown away on the way, does not count as a
  // full one.
  if (FEveryPosition && FCompleted && FInvalidations == FTracker.FInvalidations)
    FTracker.FWalkedFully[static_cast<size_t>(FPass)] = true;
}

// A tracker that stops skipping during the walk has the walk visit every
// position from there on.
size_t TRecalculationTracker::TWalk::Next() {
  if (!FEveryPosition && !FTracker.Incremental())
    FEveryPosition = true;
  if (FEveryPosition)
    return FNext < FQueue.size() ? FNext++ : FQueue.size();
  while (!FDue.empty()) {
    const size_t at = FDue.top();
    FDue.pop();
    // A position may be queued twice, and repeats are passed over so that the walk only moves
    // forward.
    if (at >= FNext) {
      FNext = at + 1;
      return at;
    }
  }
  return FQueue.size();
}

void TRecalculationTracker::FieldChanged(uint16_t nrPola) {
  // Outer steps note the change too, since any of them may have read the field before.
  for (TActiveStep& step : FActive)
    step.changed.push_back(nrPola);
  for (Pass pass : {Pass::Calculation, Pass::Formatting, Pass::Test}) {
    SetPending(pass, nrPola);
    const auto readers = FReaders.find(Key(pass, nrPola));
    if (readers == FReaders.end())
      continue;
    for (uint16_t reader : readers->second)
      SetPending(pass, reader);
  }
}

void TRecalculationTracker::Force(uint16_t nrPola) {
  for (Pass pass : {Pass::Calculation, Pass::Formatting, Pass::Test})
    SetPending(pass, nrPola);
}

// A step that has others run inside it depends on what they do.
void TRecalculationTracker::BeginStep(Pass pass, uint16_t nrPola) {
  for (TActiveStep& step : FActive)
    step.untracked = true;
  Flags(pass, nrPola) &= static_cast<uint8_t>(~kPending);
  FActive.push_back({pass, nrPola});
}

void TRecalculationTracker::EndStep() {
  if (FActive.empty())
    return;
  TActiveStep step = std::move(FActive.back());
  FActive.pop_back();
  Record(step);
}

void TRecalculationTracker::Read(uint16_t nrPola) {
  if (!FActive.empty())
    FActive.back().reads.push_back(nrPola);
}

void TRecalculationTracker::Untracked() {
  if (!FActive.empty())
    FActive.back().untracked = true;
}

// A step runs again when a field it read changed while it ran; whatever a
// step did, the later passes of the same field follow it.
void TRecalculationTracker::Record(const TActiveStep& step) {
  std::vector<uint16_t> reads = step.reads;
  std::sort(reads.begin(), reads.end());
  reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
  std::vector<uint16_t>& kept = FReads[Key(step.pass, step.nrPola)];
  // The step is taken off the lists of its former reads before the new ones are entered. If step 5
  // read {2, 3} before and {3, 4} now, it leaves 2 and 3 and joins 3 and 4, with no double entry.
  for (uint16_t read : kept) {
    std::vector<uint16_t>& readers = FReaders[Key(step.pass, read)];
    const auto at = std::find(readers.begin(), readers.end(), step.nrPola);
    if (at != readers.end()) {
      *at = readers.back();
      readers.pop_back();
    }
  }
  for (uint16_t read : reads)
    FReaders[Key(step.pass, read)].push_back(step.nrPola);
  const bool readItsChange = std::any_of(step.changed.begin(), step.changed.end(), [&](uint16_t n) {
    return std::binary_search(reads.begin(), reads.end(), n);
  });
  kept = std::move(reads);
  uint8_t& flags = Flags(step.pass, step.nrPola);
  // The flags are rebuilt, so a pending mark set because the step wrote its own field is dropped
  // unless it had read that field as well.
  flags = static_cast<uint8_t>((flags & kListed) | kRecorded | (step.untracked ? kUntracked : 0) |
                               (readItsChange ? kPending : 0));
  if (step.untracked || readItsChange)
    MarkDue(step.pass, step.nrPola);
  if (step.pass == Pass::Calculation)
    SetPending(Pass::Formatting, step.nrPola);
  if (step.pass != Pass::Test)
    SetPending(Pass::Test, step.nrPola);
}

// Errors come from the test step of their own field; any other source makes
// that step run every time and has the field tested again.
bool TRecalculationTracker::TakeStaleErrors(uint16_t nrPola) {
  if (!FHandingOverErrors && !InOwnTestStep(nrPola)) {
    Untracked();
    SetPending(Pass::Test, nrPola);
  }
  if (!Incremental())
    return false;
  uint32_t& run = FErrorsClearedInRun[nrPola];
  // Only the first request for a field in a run gets true, so errors added later in the same run
  // do not remove the earlier ones.
  if (run == FRun)
    return false;
  run = FRun;
  return true;
}

void TRecalculationTracker::ErrorsCleared(uint16_t nrPola) {
  // Errors removed from outside may still apply, so the field's test has to run again to bring
  // them back.
  if (!InOwnTestStep(nrPola))
    SetPending(Pass::Test, nrPola);
}

}  // namespace blankor::calc
