#pragma once
// A way for the engine to the files whose reads fail once a flag is set, so that a
// read of a whole file that the engine does in one step (the database check) ends at
// the next page it reads rather than at its end.

#include <atomic>

namespace store {

// The name to open a connection through (Database's `vfs`); the connection's main
// file stops reading once the flag of the StopReadsOn scope it was opened in is set.
const char *stoppableVfs();

// While it lives, files this thread opens through stoppableVfs() watch `flag`.
class StopReadsOn {
public:
  explicit StopReadsOn(const std::atomic<bool> &flag);
  ~StopReadsOn();
  StopReadsOn(const StopReadsOn &) = delete;
  StopReadsOn &operator=(const StopReadsOn &) = delete;

private:
  const std::atomic<bool> *previous_;
};

} // namespace store
