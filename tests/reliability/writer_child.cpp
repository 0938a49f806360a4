// A copy of the program in the middle of a save that a test kills:
//   writer_child <database path>
// Rewrites every ticket's notes in one transaction with a page cache so small that the
// changed pages reach the database file before the commit, prints "mid-save" and waits
// to be killed. Killed there, it leaves the file half-written beside its hot journal.
#include "store/database.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: writer_child <database path>\n");
    return 2;
  }
  store::Database db(QString::fromLocal8Bit(argv[1]));
  db.exec("PRAGMA cache_size = 8;");
  db.exec("BEGIN IMMEDIATE;");
  db.exec("UPDATE Trade SET Notes = hex(randomblob(300));");
  std::printf("mid-save\n");
  std::fflush(stdout);
  for (;;)
    ::pause();
}
