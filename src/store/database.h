#pragma once
// A thin RAII layer over the encrypted database engine. Values reach SQL only as
// bound parameters. Failures are thrown as store::DbError; the calling operation
// catches them and shows its own fixed message. Nothing here talks to the user.

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class DbError : public std::runtime_error {
public:
  DbError(int code, const std::string &what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }
  // Wrong key or not a database at all: the engine only notices at the first read.
  bool notADatabase() const;
  bool busy() const;

private:
  int code_;
};

class Statement {
public:
  Statement(sqlite3 *db, const char *sql);
  ~Statement();
  Statement(Statement &&other) noexcept;
  Statement &operator=(Statement &&) = delete;
  Statement(const Statement &) = delete;

  // Parameters count from 1, as in the SQL text's "?" order.
  Statement &bind(int index, const QString &text);
  Statement &bind(int index, const char *text) { return bind(index, QString::fromUtf8(text)); }
  Statement &bind(int index, qint64 value);
  Statement &bind(int index, int value) { return bind(index, qint64(value)); }
  Statement &bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
  Statement &bind(int index, double value);
  Statement &bindNull(int index);
  // A null QVariant binds NULL; numbers bind as numbers, everything else as text.
  Statement &bind(int index, const QVariant &value);

  // Runs to the next row: true while a row is there, false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  void reset();

  int columnCount() const;
  // -1 when the result has no column of that name (names compare ignoring case).
  int column(const char *name) const;
  bool isNull(int col) const;
  bool isNull(const char *name) const { return isNull(requireColumn(name)); }
  // A NULL reads as empty text / 0.
  QString text(int col) const;
  QString text(const char *name) const { return text(requireColumn(name)); }
  // The text as the engine holds it (UTF-8), valid until the next step.
  QByteArrayView utf8(int col) const;
  qint64 integer(int col) const;
  qint64 integer(const char *name) const { return integer(requireColumn(name)); }
  double real(int col) const;
  // An invalid QVariant for NULL.
  QVariant value(int col) const;
  QVariant value(const char *name) const { return value(requireColumn(name)); }

private:
  int requireColumn(const char *name) const;
  void check(int rc) const;
  sqlite3 *db_;
  sqlite3_stmt *stmt_ = nullptr;
};

class Database {
public:
  enum class Mode { OpenExisting, Create };
  // Opens (or creates) the file with the key and cipher settings every user database,
  // backup and compacted copy has, and checks the key by reading the schema, so a
  // wrong key or a damaged file fails here.
  // `busyTimeoutMs`: how long a statement, the key check included, waits for another
  // connection (another running copy's login backup or save, the office feed's round)
  // before it fails: by default longer than the dated backup of a large database takes.
  // `vfs`: the engine's way to the file by name (store/stoppable_vfs.h), the default one
  // when null.
  static constexpr int kBusyTimeoutMs = 5000;
  explicit Database(const QString &path, Mode mode = Mode::OpenExisting, int busyTimeoutMs = kBusyTimeoutMs,
                    const char *vfs = nullptr);
  ~Database();
  Database(const Database &) = delete;
  Database &operator=(const Database &) = delete;

  // Attaches another file as `schema` ("compacted") with the same key and cipher
  // settings, so what is written there opens later as a user database.
  void attach(const QString &path, const char *schema);

  Statement prepare(const char *sql);
  // Runs one or more statements without parameters.
  void exec(const char *sql);
  // How long a statement waits for another connection's write to end before it fails.
  void setBusyTimeout(int milliseconds);
  qint64 lastInsertId() const;
  int changes() const;
  const QString &path() const { return path_; }
  sqlite3 *handle() { return db_; }

private:
  QString path_;
  sqlite3 *db_ = nullptr;
};

// Rolls back unless committed.
class Transaction {
public:
  explicit Transaction(Database &db);
  ~Transaction();
  void commit();

private:
  Database &db_;
  bool done_ = false;
};

} // namespace store
