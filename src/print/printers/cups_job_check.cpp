/*
 * Asks CUPS about a queue and its jobs and turns the answers into messages for the user. The
 * caller takes NewestCupsJob before printing, then calls CupsRefusal straight after the hand-over,
 * because it reads the status of this thread's last CUPS request and any request in between would
 * replace it. CupsWaitingJob is for a job that was not refused. TJobs and TDest each hold one CUPS
 * answer and free it when they go.
 */
#include "print/printers/cups_job_check.h"

#include <cups/cups.h>

namespace blankor::print {

namespace {

using namespace Qt::StringLiterals;

struct TJobs {
  explicit TJobs(const QString& Queue)
      : Count(cupsGetJobs2(CUPS_HTTP_DEFAULT, &List, Queue.toLocal8Bit().constData(), 1,
                           CUPS_WHICHJOBS_ALL)) {}
  ~TJobs() { cupsFreeJobs(Count, List); }
  TJobs(const TJobs&) = delete;
  TJobs& operator=(const TJobs&) = delete;

  // Compares IDs rather than relying on the list's order. A failed query gives a count of -1, so
  // the loop does not run and the result is null, as for an empty queue.
  const cups_job_t* Newest() const {
    const cups_job_t* newest = nullptr;
    for (int i = 0; i < Count; ++i) {
      if (newest == nullptr || List[i].id > newest->id)
        newest = &List[i];
    }
    return newest;
  }

  // Must stay declared before Count: members are initialised in this order, and the call that sets
  // Count also fills List. The other way round, the null here would overwrite the fetched list.
  cups_job_t* List = nullptr;
  int Count;
};

struct TDest {
  explicit TDest(const QString& Queue)
      : Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, Queue.toLocal8Bit().constData(), nullptr)) {}
  ~TDest() { cupsFreeDests(Dest != nullptr ? 1 : 0, Dest); }
  TDest(const TDest&) = delete;
  TDest& operator=(const TDest&) = delete;

  // The option holds the state as decimal text, "5" for a stopped printer. An unknown queue or a
  // missing option counts as not stopped.
  bool Stopped() const {
    const char* state = Dest != nullptr
                            ? cupsGetOption("printer-state", Dest->num_options, Dest->options)
                            : nullptr;
    return state != nullptr && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
  }

  cups_dest_t* Dest;
};

bool QueueExists(const QString& Queue) {
  return TDest(Queue).Dest != nullptr;
}

// Status comes in by value, read before the requests made here change the last error. Silence is
// checked first, since without a scheduler the queue would look missing and the user would get the
// wrong reason.
QString RefusalOfStatus(ipp_status_t Status, const QString& Queue) {
  if (QString silence = CupsSilence(Queue); !silence.isEmpty())
    return silence;
  // libcups reports a queue it cannot find in more than one way.
  if (!QueueExists(Queue))
    Status = IPP_STATUS_ERROR_NOT_FOUND;
  switch (Status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return u"Drukarka \"%1\" nie przyjmuje teraz zadań wydruku. Nic nie zostało wydrukowane."_s
          .arg(Queue);
    case IPP_STATUS_ERROR_NOT_FOUND:
      return u"Drukarki \"%1\" nie ma w systemie druku. Nic nie zostało wydrukowane."_s.arg(Queue);
    default:
      // The code is padded to four hex digits, so IPP's busy status shows as 0x0507.
      return u"System druku nie przyjął wydruku na drukarce \"%1\" (kod błędu 0x%2). Nic nie "
             "zostało wydrukowane."_s.arg(Queue)
                 .arg(int(Status), 4, 16, QChar(u'0'));
  }
}

}  // namespace

QString CupsSilence(const QString& Queue) {
  // Any answer, even "no default printer", shows that the scheduler runs.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
  // With no response, a status below the 0x05xx server errors still counts as an answer.
  // cupsDoRequest has already freed the request, so only the response is deleted.
  const bool answered = response != nullptr || cupsLastError() < IPP_STATUS_ERROR_INTERNAL;
  ippDelete(response);
  if (answered)
    return {};
  return u"Nie można drukować na drukarce \"%1\": system druku nie odpowiada. Nic nie zostało "
         "wydrukowane."_s.arg(Queue);
}

int NewestCupsJob(const QString& Queue) {
  const TJobs jobs(Queue);
  const cups_job_t* newest = jobs.Newest();
  return newest != nullptr ? newest->id : 0;
}

QString CupsRefusal(const QString& Queue, int JobBefore) {
  // The status of the last request of this thread: the engine's hand-over.
  const ipp_status_t status = cupsLastError();
  // The last of the successful statuses; anything above it means the document was not taken.
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
    return RefusalOfStatus(status, Queue);
  const TJobs jobs(Queue);
  const cups_job_t* job = jobs.Newest();
  // With JobBefore 41, a cancelled job 42 is this print, while a newest job of 41 is an earlier
  // one and says nothing about it.
  if (job != nullptr && job->id > JobBefore &&
      (job->state == IPP_JSTATE_CANCELED || job->state == IPP_JSTATE_ABORTED))
    return u"System druku przerwał wydruk na drukarce \"%1\". Nic nie zostało wydrukowane."_s.arg(
        Queue);
  return {};
}

QString CupsWaitingJob(const QString& Queue, int JobBefore) {
  const TJobs jobs(Queue);
  const cups_job_t* job = jobs.Newest();
  // States from cancelled upwards are final, so such a job no longer waits. The printer is asked
  // last, and only when a live new job exists.
  if (job == nullptr || job->id <= JobBefore || job->state >= IPP_JSTATE_CANCELED ||
      !TDest(Queue).Stopped())
    return {};
  return u"Drukarka \"%1\" jest zatrzymana: wydruk czeka w jej kolejce i zostanie wydrukowany "
         "dopiero po jej wznowieniu."_s.arg(Queue);
}

}  // namespace blankor::print
