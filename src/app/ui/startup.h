#pragma once

class QApplication;
class QString;

namespace app {
// Marks the process not dumpable: no core file and no debugger of another user ever
// sees the tickets, signatures and typed passwords it holds. Called first in main().
void forbidCoreDumps();

// Allocator settings for the program's way of using memory: long lists of small texts
// built and dropped at once. Called first by run(); the benchmarks call it too.
void tuneMemory();

// Chooses the application folder (the program's own for a portable copy, else the
// user's data folder, made on first start) and gives it to the session. False, after
// telling the user, when the data folder cannot be made or written.
bool settleFolders(const QString &programFolder);

// With the office database set up (the libpq service "varnel"), switches the outbox on
// and starts the feed beside the window; otherwise does nothing.
void startOfficeFeed();

// Settles the folders, creates the main window with the login inside it, and runs
// the event loop; ends at once with 1 when there is no folder to work in.
int run(QApplication &application);
} // namespace app
