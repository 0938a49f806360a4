/*
 * Asks CUPS about a queue before a job and about the job after it is handed over. Builds without
 * CUPS answer true to both, so printing goes ahead unchecked.
 */
#include "printing/ui/print_queue.h"

#ifdef VARNEL_HAVE_CUPS
#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#endif

namespace printing::queue {

#ifdef VARNEL_HAVE_CUPS

bool takesJobs(const QString &printerName) {
  // The printer's name may carry an instance after a slash: "queue/instance".
  const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
  // "receipts/2" gives queue "receipts" and instance "2"; a name without a slash gives an empty
  // instance, which is passed as null.
  const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toLocal8Bit();
  cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
  if (!dest)
    return false;
  const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  // A missing option counts as neither stopped nor rejecting.
  const bool stopped = state && std::atoi(state) == IPP_PSTATE_STOPPED;
  const bool rejecting = accepting && std::strcmp(accepting, "false") == 0;
  cupsFreeDests(1, dest);
  return !stopped && !rejecting;
}

// Any status up to the last successful IPP code counts as taken.
bool lastJobTaken() { return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE; }

#else

bool takesJobs(const QString &) { return true; }
bool lastJobTaken() { return true; }

#endif

} // namespace printing::queue
