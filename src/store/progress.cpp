/*
 * Keeps one process-wide callback; a report made while none is installed is dropped.
 */
#include "store/progress.h"

#include <sqlcipher/sqlite3.h>

namespace store {

namespace {
ProgressCallback &current() {
  static ProgressCallback callback;
  return callback;
}
} // namespace

void setProgressCallback(ProgressCallback callback) { current() = std::move(callback); }

void reportProgress(double fraction) {
  if (current())
    current()(fraction);
}

void reportProgressDuringStatements(sqlite3 *db) {
  sqlite3_progress_handler(
      db, 20000,
      [](void *) {
        // Runs every 20000 engine steps; -1 means no fraction, and returning 0 lets the statement
        // go on.
        reportProgress(-1);
        return 0;
      },
      nullptr);
}

} // namespace store
