// A registration in a process of its own, so a test can kill it at any moment:
//   register_child <application folder> <user ID> <password>
// Prints "working" when it starts and "done <outcome>" at the end.
#include "login/credential_change.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: register_child <folder> <user ID> <password>\n");
    return 2;
  }
  const QString password = QString::fromLocal8Bit(argv[3]);
  store::session().setAppFolder(QString::fromLocal8Bit(argv[1]));
  std::printf("working\n");
  std::fflush(stdout);
  const login::CredentialChange change = login::changeCredentials(
      store::session(), {true, QString(), QString::fromLocal8Bit(argv[2]), QString(), password, password});
  std::printf("done %d\n", int(change.outcome));
  std::fflush(stdout);
  return change.outcome == login::CredentialChange::Outcome::Done ? 0 : 1;
}
