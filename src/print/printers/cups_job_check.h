// What the print system made of a job: Qt's CUPS engine hands the document
// over when its painter ends and keeps the answer to itself, so a queue that
// refuses jobs, or one removed meanwhile, would pass for printed.
#pragma once

#include <QString>

namespace blankor::print {

// The newest of this user's jobs on the queue, finished ones included; 0
// for none. Taken before a job, it tells the job from earlier ones.
int NewestCupsJob(const QString& Queue);

// After the document was handed over: empty when CUPS took it; otherwise
// the Polish text telling the user that nothing printed. A job made after
// JobBefore that CUPS cancelled or aborted at once counts as refused.
QString CupsRefusal(const QString& Queue, int JobBefore);

// The Polish text telling that the print system does not answer (its
// scheduler not running) for a job on Queue; empty while it answers. With
// no scheduler every queue looks missing, and none looks installed.
QString CupsSilence(const QString& Queue);

// After CUPS took the job: the Polish text telling that the job made after
// JobBefore waits unprinted in the queue of a stopped printer; empty
// otherwise.
QString CupsWaitingJob(const QString& Queue, int JobBefore);

}  // namespace blankor::print
