/*
 * Drives libpq on a nonblocking connection. open starts the connect, feeds PQconnectPoll until it
 * settles, then sets the server's statement_timeout. exec and copyIn send a statement, push it out
 * with flush and read the answers with finish, all against one deadline taken from
 * limits_.statement. Every wait polls the socket in slices, checking the stop flag and the
 * deadline between them. A wait that ends badly goes through giveUp, which closes the connection
 * and returns the reason as a failed Result. Result owns one pg_result, and ok() means only that
 * its error text is empty.
 */
#include "office/connection.h"

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>

#include <vector>

namespace office {

namespace {

// The longest single poll, so a raised stop is seen at most this late.
constexpr std::chrono::milliseconds kSlice{50};

// A null message becomes an empty string.
QString trimmed(const char *message) { return QString::fromUtf8(message ? message : "").trimmed(); }

} // namespace

// ------------------------------------------------------------------- Result

void Result::Free::operator()(pg_result *r) const { PQclear(r); }

Result::Result(pg_result *result, QString error) : result_(result), error_(std::move(error)) {
  // A null result with no reason given still fails, so ok() is false for it.
  if (error_.isEmpty() && !result)
    error_ = QStringLiteral("no result");
  if (error_.isEmpty()) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      error_ = trimmed(PQresultErrorMessage(result));
    // Some statuses carry no message; an empty statement, for one, then reports its status name as
    // the error.
    if (error_.isEmpty() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      error_ = QString::fromUtf8(PQresStatus(status));
  }
}

QByteArray Result::sqlState() const {
  if (!result_)
    return {};
  const char *state = PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE);
  return state ? QByteArray(state) : QByteArray();
}

// A failed result reports no rows, so callers can loop over rows() without checking ok() first.
int Result::rows() const { return result_ && ok() ? PQntuples(result_.get()) : 0; }

// Needs a present result and indexes below its row and column counts; none of these accessors
// checks them.
bool Result::isNull(int row, int col) const { return PQgetisnull(result_.get(), row, col) != 0; }

QString Result::text(int row, int col) const {
  return QString::fromUtf8(PQgetvalue(result_.get(), row, col), PQgetlength(result_.get(), row, col));
}

QByteArrayView Result::bytes(int row, int col) const {
  return QByteArrayView(PQgetvalue(result_.get(), row, col), PQgetlength(result_.get(), row, col));
}

// The text is parsed as a number; NULL or non-numeric text gives 0.
qint64 Result::integer(int row, int col) const {
  return QByteArray(PQgetvalue(result_.get(), row, col)).toLongLong();
}

// --------------------------------------------------------------- Connection

Connection::~Connection() { close(); }

void Connection::close() {
  if (conn_)
    PQfinish(conn_);
  // Nulled so close may run again, as the destructor does after giveUp.
  conn_ = nullptr;
}

bool Connection::isOpen() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

QString Connection::where() const {
  if (!conn_)
    return QString();
  return QString::fromUtf8(PQhost(conn_)) + QLatin1Char('/') + QString::fromUtf8(PQdb(conn_));
}

Connection::Wait Connection::waitFor(bool forWrite, Deadline deadline) {
  for (;;) {
    if (stop_ && stop_->load())
      return Wait::Stopped;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline)
      return Wait::TimedOut;
    const int fd = PQsocket(conn_);
    if (fd < 0)
      return Wait::Failed;
    pollfd p{fd, short(forWrite ? POLLOUT : POLLIN), 0};
    // With 20 ms left the slice is min(50, 21) = 21 ms. The added millisecond keeps a deadline
    // under 1 ms away from truncating to a 0 ms poll.
    const auto slice = std::min<std::chrono::milliseconds>(
        kSlice,
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + std::chrono::milliseconds(1));
    const int n = ::poll(&p, 1, int(slice.count()));
    if (n > 0)
      return Wait::Ready;
    // An interrupted poll and a slice that ran out both loop, so stop and deadline are checked
    // again.
    if (n < 0 && errno != EINTR)
      return Wait::Failed;
  }
}

bool Connection::open(const QByteArray &conninfo, const std::atomic<bool> *stop, Limits limits) {
  close();
  stop_ = stop;
  limits_ = limits;
  error_.clear();
  // The connection text comes first and is expanded; the name given here wins over any
  // the service file sets, so the admin always sees which program this is.
  const char *keywords[] = {"dbname", "application_name", nullptr};
  const char *values[] = {conninfo.constData(), kApplicationName, nullptr};
  // The last argument makes libpq read the dbname value as a whole connection text.
  conn_ = PQconnectStartParams(keywords, values, 1);
  if (!conn_) {
    error_ = QStringLiteral("out of memory");
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + limits.connect;
  // libpq's connect sequence begins by waiting for the socket to be writable before the first
  // PQconnectPoll.
  PostgresPollingStatusType state = PGRES_POLLING_WRITING;
  while (PQstatus(conn_) != CONNECTION_BAD && state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
    const Wait w = waitFor(state == PGRES_POLLING_WRITING, deadline);
    if (w == Wait::Stopped || w == Wait::TimedOut) {
      error_ = w == Wait::Stopped
                   ? QStringLiteral("stopped")
                   : QStringLiteral("no answer within %1 s").arg(limits.connect.count() / 1000.0);
      close();
      return false;
    }
    state = PQconnectPoll(conn_);
  }
  if (PQstatus(conn_) != CONNECTION_OK) {
    error_ = trimmed(PQerrorMessage(conn_));
    close();
    return false;
  }
  // Sends no longer block, which is why every statement goes through flush.
  PQsetnonblocking(conn_, 1);
  // The server gives up a statement too, so nothing waits there after we went away.
  const QByteArray timeout = QByteArray::number(qint64(limits.statement.count()));
  // The limit goes as a parameter in milliseconds (30000 by default); false makes it hold for the
  // session.
  if (!run("SELECT set_config('statement_timeout', $1, false)", {timeout})) {
    close();
    return false;
  }
  return true;
}

Result Connection::giveUp(Wait w) {
  error_ = w == Wait::Stopped ? QStringLiteral("stopped")
           : w == Wait::TimedOut
               ? QStringLiteral("no answer within %1 s").arg(limits_.statement.count() / 1000.0)
               : trimmed(PQerrorMessage(conn_));
  if (w == Wait::Stopped && cancelOnStop_ && conn_) {
    // The cancel request is sent before close, while the connection still exists.
    if (PGcancel *cancel = PQgetCancel(conn_)) {
      char why[256];
      PQcancel(cancel, why, sizeof why);
      PQfreeCancel(cancel);
    }
  }
  // A connection left in the middle of a statement is of no further use; closing it
  // makes the server roll back whatever the statement began.
  close();
  return Result(nullptr, error_);
}

Connection::Wait Connection::flush(Deadline deadline) {
  // Reads meanwhile so neither side stalls.
  for (int left = PQflush(conn_); left != 0; left = PQflush(conn_)) {
    if (left < 0)
      return Wait::Failed;
    const Wait w = waitFor(true, deadline);
    if (w != Wait::Ready)
      return w;
    // Taking in what the server sent frees it to accept more of ours.
    if (!PQconsumeInput(conn_))
      return Wait::Failed;
  }
  return Wait::Ready;
}

Connection::Wait Connection::awaitResult(Deadline deadline) {
  while (PQisBusy(conn_)) {
    const Wait w = waitFor(false, deadline);
    if (w != Wait::Ready)
      return w;
    if (!PQconsumeInput(conn_))
      return Wait::Failed;
  }
  return Wait::Ready;
}

Result Connection::finish(Deadline deadline) {
  Result last;
  bool any = false;
  // Results are read until PQgetResult gives null, which libpq needs before the next statement. Of
  // ok, failure A, failure B, the result kept is failure A.
  for (;;) {
    if (const Wait w = awaitResult(deadline); w != Wait::Ready)
      return giveUp(w);
    pg_result *r = PQgetResult(conn_);
    if (!r)
      break;
    Result current(r);
    // The first failure is the one that tells why.
    if (!any || (last.ok() && !current.ok()))
      last = std::move(current);
    any = true;
  }
  // Not one result came, so libpq's own message is the reason.
  if (!any)
    return Result(nullptr, trimmed(PQerrorMessage(conn_)));
  if (!last.ok())
    error_ = last.error();
  // A connection found broken is closed, so isOpen turns false.
  if (PQstatus(conn_) == CONNECTION_BAD)
    close();
  return last;
}

Result Connection::exec(const char *sql, const QList<Param> &params) {
  if (!conn_)
    return Result(nullptr, QStringLiteral("not connected"));
  std::vector<const char *> values;
  values.reserve(params.size());
  for (const Param &p : params)
    values.push_back(p ? p->constData() : nullptr);
  // No types are given, so the server infers each parameter's type; values and results travel as
  // text.
  if (!PQsendQueryParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0)) {
    error_ = trimmed(PQerrorMessage(conn_));
    return Result(nullptr, error_);
  }
  // One deadline covers both the sending and the reading.
  const Deadline deadline = std::chrono::steady_clock::now() + limits_.statement;
  if (const Wait w = flush(deadline); w != Wait::Ready)
    return giveUp(w);
  return finish(deadline);
}

Result Connection::copyIn(const char *sql, const QByteArray &data) {
  if (!conn_)
    return Result(nullptr, QStringLiteral("not connected"));
  if (!PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
    error_ = trimmed(PQerrorMessage(conn_));
    return Result(nullptr, error_);
  }
  const Deadline deadline = std::chrono::steady_clock::now() + limits_.statement;
  if (const Wait w = flush(deadline); w != Wait::Ready)
    return giveUp(w);
  if (const Wait w = awaitResult(deadline); w != Wait::Ready)
    return giveUp(w);
  pg_result *started = PQgetResult(conn_);
  if (!started)
    return Result(nullptr, trimmed(PQerrorMessage(conn_)));
  if (PQresultStatus(started) != PGRES_COPY_IN) {
    // Refused before any data (no such table, no right): the refusal tells why.
    Result refused(started);
    // A statement that was no COPY can still end well; it is then made a failure anyway.
    if (refused.ok())
      refused = Result(nullptr, QStringLiteral("the server did not take the COPY"));
    // The rest of the answers are read so the connection is ready for the next statement.
    finish(deadline);
    error_ = refused.error();
    return refused;
  }
  PQclear(started);
  // In slices, so a stop or a stalled server is noticed between them.
  constexpr qsizetype kPiece = 256 * 1024;
  // 600 KiB go as 256, 256 and 88 KiB. A return of 0 means libpq's buffer is full: the same piece
  // is tried again after a flush.
  for (qsizetype at = 0; at < data.size();) {
    const int piece = int(std::min(kPiece, data.size() - at));
    const int put = PQputCopyData(conn_, data.constData() + at, piece);
    if (put < 0)
      return giveUp(Wait::Failed);
    if (put > 0)
      at += piece;
    if (const Wait w = flush(deadline); w != Wait::Ready)
      return giveUp(w);
  }
  // The end marker may not fit yet either (0); a flush makes room before it is tried again.
  for (int put = PQputCopyEnd(conn_, nullptr); put != 1; put = PQputCopyEnd(conn_, nullptr)) {
    if (put < 0)
      return giveUp(Wait::Failed);
    if (const Wait w = flush(deadline); w != Wait::Ready)
      return giveUp(w);
  }
  // The queued end marker must reach the server before its answer is awaited.
  if (const Wait w = flush(deadline); w != Wait::Ready)
    return giveUp(w);
  return finish(deadline);
}

// Rows a statement returns are dropped; only success counts.
bool Connection::run(const char *sql, const QList<Param> &params) { return exec(sql, params).ok(); }

} // namespace office
