// Another running copy of the program holding the user database for a moment, as its
// login's backup (a read) or its save (a write) does:
//   holding_child <database> read|write <milliseconds>
// Prints "holding" once the lock is taken, lets it go after the time given.
#include "store/database.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 4 || (std::strcmp(argv[2], "read") != 0 && std::strcmp(argv[2], "write") != 0)) {
    std::fprintf(stderr, "usage: holding_child <database> read|write <milliseconds>\n");
    return 2;
  }
  try {
    store::Database db(QString::fromLocal8Bit(argv[1]));
    if (std::strcmp(argv[2], "read") == 0)
      db.exec("BEGIN; SELECT count(*) FROM Trade;");
    else
      db.exec("BEGIN IMMEDIATE; UPDATE Setting SET UserID = UserID;");
    std::printf("holding\n");
    std::fflush(stdout);
    QThread::msleep(std::strtoul(argv[3], nullptr, 10));
    db.exec("COMMIT;");
  } catch (const store::DbError &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
