#pragma once
// What the print system says about a queue. The printer's own engine hands a job over
// without telling whether it was taken; these answers close that gap. Without CUPS
// every queue counts as taking jobs.

#include <QString>

namespace printing::queue {

// False when the queue is unknown to the print system (removed), stopped (disabled),
// or rejecting jobs: a job sent there would wait forever or be refused unseen.
bool takesJobs(const QString &printerName);
// False when the print system refused the last job handed to it on this thread (the
// queue removed or set to reject while the job was being drawn).
bool lastJobTaken();

} // namespace printing::queue
