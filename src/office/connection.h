#pragma once
// The office database's connection: a thin layer over libpq, as store/ is over the
// encrypted engine. Every value reaches SQL as a parameter; a failure comes back as a
// value (Result::ok, Connection::error), never as an exception. Connecting and every
// statement wait in short slices and give up as soon as the stop flag is raised, so
// the program never waits on the network to end.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

namespace office {

// Owns one statement's result; moves, frees it once.
class Result {
public:
  Result() = default;
  explicit Result(pg_result *result, QString error = QString());
  Result(Result &&) noexcept = default;
  Result &operator=(Result &&) noexcept = default;

  bool ok() const { return error_.isEmpty(); }
  // libpq's reason, or ours (stopped, timed out) when the statement failed.
  const QString &error() const { return error_; }
  // The SQLSTATE of a failed statement ("40P01"), empty when there is none.
  QByteArray sqlState() const;
  int rows() const;
  bool isNull(int row, int col) const;
  QString text(int row, int col) const;
  // The value as the server sent it (UTF-8), empty for NULL; valid while the result is.
  QByteArrayView bytes(int row, int col) const;
  qint64 integer(int row, int col) const;

private:
  struct Free {
    void operator()(pg_result *r) const;
  };
  std::unique_ptr<pg_result, Free> result_;
  QString error_;
};

// A parameter: text, or SQL NULL when empty optional.
using Param = std::optional<QByteArray>;

class Connection {
public:
  // What each wait may take at most; stop is checked every slice.
  struct Limits {
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds statement{30000};
  };

  Connection() = default;
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  // Connects by a libpq connection text ("service=varnel"), named for the server's
  // admin as application_name. False with error() when it failed or stop was raised.
  bool open(const QByteArray &conninfo, const std::atomic<bool> *stop, Limits limits);
  bool open(const QByteArray &conninfo, const std::atomic<bool> *stop = nullptr) {
    return open(conninfo, stop, Limits{});
  }
  bool isOpen() const;
  void close();
  // With it, a statement given up on a stop is cancelled on the server too (a search
  // the user cancelled must not keep the server busy after the connection went).
  void setCancelOnStop(bool on) { cancelOnStop_ = on; }
  const QString &error() const { return error_; }
  // Where the connection goes, as "host/database" ("/tmp/sock" for a socket folder).
  QString where() const;

  // One statement, its values as parameters ($1, $2 ...).
  Result exec(const char *sql, const QList<Param> &params = {});
  // Runs a statement without rows; false (and error()) when it failed.
  bool run(const char *sql, const QList<Param> &params = {});
  // A COPY ... FROM STDIN statement fed with `data`, rows as COPY's text format gives
  // them; the data is no part of the statement's text.
  Result copyIn(const char *sql, const QByteArray &data);

private:
  enum class Wait { Ready, Stopped, TimedOut, Failed };
  using Deadline = std::chrono::steady_clock::time_point;
  Wait waitFor(bool forWrite, Deadline deadline);
  // Reads what the server sends until a whole result is in, or the wait ends.
  Wait awaitResult(Deadline deadline);
  // Closes the connection after a wait that did not end well; the reason as a result.
  Result giveUp(Wait w);
  // Sends whatever libpq still holds; Ready when all went.
  Wait flush(Deadline deadline);
  // Reads the answers of the statement sent last; the first failure wins.
  Result finish(Deadline deadline);
  pg_conn *conn_ = nullptr;
  const std::atomic<bool> *stop_ = nullptr;
  bool cancelOnStop_ = false;
  Limits limits_;
  QString error_;
};

// The office's libpq service.
inline constexpr const char *kServiceConninfo = "service=varnel";
inline constexpr const char *kApplicationName = "varnel";

} // namespace office
