#pragma once
// One delivery round of a station's outbox into the office, on connections of its own.
// Each round holds the database's lock shared, so a login's compaction never runs
// during it and a copy that is compacting is never disturbed. The user database's
// connection is kept between rounds: opening it derives its key (60-85 ms), and the
// engine does that inside its own shared lock, which a save from the window would wait
// for. A file put in its place meanwhile (a compaction, a backup brought back) is
// noticed at the next round and opened afresh. The office connection is kept between
// rounds while it works.
//
// A round: meet the office (schema, identity; the first time, every ticket becomes the
// backlog), then batches: the backlog in No order while it lasts, then the outbox,
// oldest version first. Each batch goes into the office in one transaction of its own
// (straight in when the office holds none of its rows, else through the staging table
// and an upsert); only once the office committed it does the backlog's cursor pass it
// or do its rows leave the outbox, each only if it was not written again meanwhile.
// Killed at any point, the next round sends again what was not taken out, and the
// office keeps each ticket's newest version only once.

#include "office/connection.h"
#include "office/ticket_row.h"
#include "store/database.h"
#include "store/file_ops.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>

namespace office {

struct Round {
  enum class Outcome {
    Delivered,   // the outbox is empty (or stop was raised between batches)
    NoDatabase,  // the file is busy with a compaction, or cannot be opened
    Unreachable, // the office could not be reached or refused the batch
  };
  Outcome outcome = Outcome::Delivered;
  QString reason;      // libpq's words, or the store's
  int delivered = 0;   // rows the office committed in this round
  qint64 waiting = -1; // rows still in the outbox after the round; -1 not known
};

class Courier {
public:
  // The database by folder and file name (its lock lives beside it); the office by a
  // libpq connection text.
  Courier(QByteArray conninfo, const std::atomic<bool> *stop, Connection::Limits limits = {});

  Round deliver(const QString &folder, const QString &fileName);
  // The tickets waiting in the database, without meeting the office; -1 while the file
  // is busy with a compaction or cannot be read.
  qint64 countWaiting(const QString &folder, const QString &fileName);
  // Where the office connection goes ("host/db"), empty while not connected.
  QString where() const { return office_.isOpen() ? office_.where() : QString(); }
  void disconnect() { office_.close(); }
  // Rows per batch: one commit on each side. A backlog goes in few round trips; a
  // batch stays a few megabytes and well inside the statement's time limit.
  static constexpr int kBatch = 10000;
  // A batch read from the outbox, as COPY text.
  struct Batch;

  // Lets the user database go; the next round opens it again.
  void closeDatabase() {
    database_.reset();
    backlogWaiting_ = -1;
  }

private:
  bool meetOffice(Round &round);
  // The user database at `path`, the kept connection while it is still that file.
  store::Database &database(const QString &path);
  // The tickets waiting; the backlog's part is counted again only after it may have
  // moved (a round that met the office, another file), as counting it reads it all.
  qint64 waiting(store::Database &db);
  // One batch into the office, committed; false with the round's reason when not.
  bool sendBatch(const QString &station, const Batch &batch, Round &round);
  QByteArray conninfo_;
  const std::atomic<bool> *stop_;
  Connection::Limits limits_;
  Connection office_;
  std::unique_ptr<store::Database> database_;
  QString databasePath_;
  store::fileops::FileIdentity databaseFile_;
  QString officeId_;
  bool numbersChecked_ = false;
  qint64 backlogWaiting_ = -1; // -1: count it again
};

} // namespace office
