#pragma once
// What the office's benchmarks share: their clock, the private server's superuser
// connection, and the end of a run whose set-up failed.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace office_bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The superuser's connection text for a database of the server of
// scripts/office_server.sh (VARNEL_PG_HOST, VARNEL_PG_PORT).
inline QByteArray admin(const QString &db) {
  return QStringLiteral("host=%1 port=%2 user=postgres dbname=%3")
      .arg(qEnvironmentVariable("VARNEL_PG_HOST"), qEnvironmentVariable("VARNEL_PG_PORT"), db)
      .toUtf8();
}

// Ends the run with what failed and why.
inline void must(bool ok, const char *what, const QString &why = QString()) {
  if (!ok) {
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(why));
    std::exit(1);
  }
}

} // namespace office_bench
