#pragma once
// The test run's private PostgreSQL server (scripts/office_server.sh), found through
// VARNEL_PG_HOST and VARNEL_PG_PORT. Each test makes a database of its own and a
// service file "varnel" pointing at it; without the server the tests skip.

#include "office/connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace office_testing {

inline QString serverHost() { return qEnvironmentVariable("VARNEL_PG_HOST"); }
inline QString serverPort() { return qEnvironmentVariable("VARNEL_PG_PORT"); }
inline bool serverAvailable() { return !serverHost().isEmpty() && !serverPort().isEmpty(); }

#define REQUIRE_OFFICE_SERVER()                                                                              \
  do {                                                                                                       \
    if (!office_testing::serverAvailable())                                                                  \
      QSKIP("no PostgreSQL server for the test run (VARNEL_PG_HOST/VARNEL_PG_PORT unset)");                  \
  } while (0)

// The superuser's connection text for a database of the server.
inline QByteArray adminConninfo(const QString &db) {
  return QStringLiteral("host=%1 port=%2 user=postgres dbname=%3")
      .arg(serverHost(), serverPort(), db)
      .toUtf8();
}

// A database of the test's own, made empty: "varnel_" + tag + the process id, so the
// two locale runs of one test never share one.
inline QString freshDatabase(const QString &tag) {
  const QString name = QStringLiteral("varnel_%1_%2").arg(tag).arg(QCoreApplication::applicationPid());
  office::Connection admin;
  if (!admin.open(adminConninfo(QStringLiteral("postgres"))))
    qFatal("cannot reach the test server: %s", qPrintable(admin.error()));
  admin.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1", {name.toUtf8()});
  admin.run(("DROP DATABASE IF EXISTS " + name).toUtf8().constData());
  if (!admin.run(("CREATE DATABASE " + name).toUtf8().constData()))
    qFatal("cannot make a test database: %s", qPrintable(admin.error()));
  return name;
}

// Writes the service file "varnel" for the database into `path` and makes libpq read it.
inline void useService(const QString &path, const QString &db, const QString &extra = QString()) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write the service file");
  f.write(QStringLiteral("[varnel]\nhost=%1\nport=%2\nuser=postgres\ndbname=%3\n%4")
              .arg(serverHost(), serverPort(), db, extra)
              .toUtf8());
  f.close();
  qputenv("PGSERVICEFILE", path.toUtf8());
}

// A PostgreSQL server of one test's own, for faults the shared server must not meet
// (stopped as by a power cut): a cluster in a scratch folder made with the test run's
// server programs (VARNEL_PG_BIN), owned by the postgres user when the test runs as
// root, listening on a socket in that folder only. Stopped at the end in any case.
class OwnServer {
public:
  static QString programs() { return qEnvironmentVariable("VARNEL_PG_BIN"); }
  OwnServer() {
    if (::getuid() == 0)
      QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), dir_.path()});
    made_ = asOwner(QStringLiteral("initdb"),
                    {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("postgres"),
                     QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("--no-sync")});
  }
  ~OwnServer() { stopAsByAPowerCut(); }
  bool made() const { return made_; }
  QString host() const { return dir_.path(); }
  static QString port() { return QStringLiteral("55441"); }
  bool start() {
    return asOwner(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")),
                    QStringLiteral("-w"), QStringLiteral("-o"),
                    QStringLiteral("-k %1 -p %2 -c listen_addresses= -c fsync=off").arg(host(), port()),
                    QStringLiteral("start")});
  }
  // Every server process ends at once, nothing written out: the next start recovers.
  void stopAsByAPowerCut() {
    if (made_)
      asOwner(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"),
                                         QStringLiteral("immediate"), QStringLiteral("stop")});
  }
  QByteArray adminConninfo() const {
    return QStringLiteral("host=%1 port=%2 user=postgres dbname=postgres").arg(host(), port()).toUtf8();
  }

private:
  QString data() const { return dir_.filePath(QStringLiteral("data")); }
  static bool asOwner(const QString &program, QStringList args) {
    QString run = programs() + QLatin1Char('/') + program;
    if (::getuid() == 0) {
      args.prepend(run);
      args.prepend(QStringLiteral("--"));
      args.prepend(QStringLiteral("postgres"));
      args.prepend(QStringLiteral("-u"));
      run = QStringLiteral("runuser");
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(run, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QTemporaryDir dir_{QStringLiteral("/tmp/varnel-own-pg-XXXXXX")};
  bool made_ = false;
};

// Opens `locker` and locks the office's ticket table in `mode` until it rolls back:
// deliveries and searches wait on the lock.
inline bool lockTickets(office::Connection &locker, const QByteArray &conninfo,
                        const char *mode = "ACCESS EXCLUSIVE") {
  return locker.open(conninfo) && locker.run("BEGIN") &&
         locker.run((QByteArray("LOCK TABLE varnel.tickets IN ") + mode + " MODE").constData());
}

// How often a 10 ms timer fires in `ms` of the event loop: a window that answers lets
// it fire nearly every time.
inline int timerTicks(int ms) {
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(10);
  QTest::qWait(ms);
  return ticks;
}

// One value of a query on the test's database, as text ("" for none).
inline QString value(const QString &db, const char *sql, const QList<office::Param> &params = {}) {
  office::Connection c;
  if (!c.open(adminConninfo(db)))
    return QStringLiteral("<no connection: %1>").arg(c.error());
  office::Result r = c.exec(sql, params);
  if (!r.ok())
    return QStringLiteral("<error: %1>").arg(r.error());
  return r.rows() ? r.text(0, 0) : QString();
}

// A loopback port that takes connections (the kernel completes them) and never answers:
// a server that hangs. Closed, the port refuses.
class SilentPort {
public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&a), len) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
      qFatal("no loopback port");
    port_ = ntohs(a.sin_port);
  }
  ~SilentPort() { close(); }
  void close() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }
  quint16 port() const { return port_; }

private:
  int fd_ = -1;
  quint16 port_ = 0;
};

} // namespace office_testing
