#include "office/courier.h"

#include "office/office_schema.h"
#include "store/facility.h"
#include "store/office_outbox.h"
#include "store/profile_table.h"
#include "store/setting_table.h"
#include "store/user_database.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <future>
#include <optional>
#include <utility>

namespace office {

namespace {

// A window's write waits at most this long for the round's short transactions.
constexpr int kBusyTimeoutMs = 5000;

StationPeople readPeople(store::Database &db) {
  StationPeople people;
  if (const auto setting = store::readFirstSetting(db))
    people.currentUserId = setting->userId;
  if (const auto profile = store::readProfile(db)) {
    people.employeeName = QStringList{profile->empFirstN, profile->empMI, profile->empLastN}
                              .filter(QRegularExpression(QStringLiteral("\\S")))
                              .join(QLatin1Char(' '));
    people.facilityName = store::facilityNameOf(profile->fCode);
  }
  return people;
}

} // namespace

Courier::Courier(QByteArray conninfo, const std::atomic<bool> *stop, Connection::Limits limits)
    : conninfo_(std::move(conninfo)), stop_(stop), limits_(limits) {}

bool Courier::meetOffice(Round &round) {
  if (office_.isOpen())
    return true;
  numbersChecked_ = false;
  if (!office_.open(conninfo_, stop_, limits_)) {
    round.outcome = Round::Outcome::Unreachable;
    round.reason = office_.error();
    return false;
  }
  QString error;
  if (!ensureSchema(office_, &error) || (officeId_ = officeIdentity(office_, &error)).isEmpty() ||
      !office_.run(stagingSql().constData())) {
    if (error.isEmpty())
      error = office_.error();
    office_.close();
    round.outcome = Round::Outcome::Unreachable;
    round.reason = error;
    return false;
  }
  return true;
}

struct Courier::Batch {
  bool backlog = false; // read from the backlog; else from the outbox
  store::OutboxSpan span;
  qint64 lowestNo = 0;
  qint64 highestNo = 0;
  QByteArray text;
};

namespace {

// The batch after `previous` (the first when none): the backlog in No order while it
// lasts, then the outbox.
Courier::Batch readBatch(store::Database &db, const QString &station, const StationPeople &people,
                         const Courier::Batch *previous) {
  Courier::Batch batch;
  BatchText text(station, people);
  auto take = [&](const store::OutboxRowView &row) {
    const bool first = batch.lowestNo == 0 && batch.highestNo == 0;
    batch.lowestNo = first ? row.no : std::min(batch.lowestNo, row.no);
    batch.highestNo = first ? row.no : std::max(batch.highestNo, row.no);
    text.add(row);
  };
  if (!previous || previous->backlog) {
    const std::optional<qint64> afterNo = previous ? std::optional(previous->span.last.no) : std::nullopt;
    batch.span = store::readBacklog(db, Courier::kBatch, afterNo, take);
    batch.backlog = batch.span.rows > 0;
  }
  if (!batch.backlog) {
    const bool afterOutboxRow = previous && !previous->backlog;
    batch.span = store::readOutbox(db, Courier::kBatch,
                                   afterOutboxRow ? std::optional(previous->span.last) : std::nullopt, take);
  }
  batch.text = text.take();
  return batch;
}

// A batch the office committed leaves what waits.
void takeOut(store::Database &db, const Courier::Batch &done) {
  if (done.backlog)
    store::backlogDelivered(db, done.span.last.no);
  else
    store::removeDelivered(db, done.span.first, done.span.last);
}

} // namespace

bool Courier::sendBatch(const QString &station, const Batch &batch, Round &round) {
  static const QByteArray direct = directCopySql();
  static const QByteArray staged = copySql();
  static const QByteArray upsert = upsertSql();
  static const QByteArray anyHeld = anyHeldSql();
  // All of a batch commits or none of it; the staging table empties itself at the commit.
  auto failed = [&](const QString &why) {
    if (office_.isOpen())
      office_.run("ROLLBACK");
    round.outcome = Round::Outcome::Unreachable;
    round.reason = why;
    return false;
  };
  if (!office_.run("BEGIN"))
    return failed(office_.error());
  // Deliveries of one station (two copies signed in on one file) take turns, so what
  // the office holds of the batch's rows cannot change until the commit.
  const QByteArray stationText = station.toUtf8();
  if (!office_.run("SELECT pg_advisory_xact_lock(7202612, hashtext($1))", {stationText}))
    return failed(office_.error());
  Result held = office_.exec(anyHeld.constData(), {stationText, QByteArray::number(batch.lowestNo),
                                                   QByteArray::number(batch.highestNo)});
  if (!held.ok())
    return failed(held.error());
  if (held.text(0, 0) == QLatin1String("f")) {
    // None of these rows is in the office yet (a backlog): straight in.
    if (Result r = office_.copyIn(direct.constData(), batch.text); !r.ok())
      return failed(r.error());
  } else {
    if (Result r = office_.copyIn(staged.constData(), batch.text); !r.ok())
      return failed(r.error());
    if (Result r = office_.exec(upsert.constData()); !r.ok())
      return failed(r.error());
  }
  if (!office_.run("COMMIT"))
    return failed(office_.error());
  return true;
}

Round Courier::deliver(const QString &folder, const QString &fileName) {
  Round round;
  // Shared, as every signed-in copy holds it: refused only while a copy compacts or
  // moves the file.
  store::DatabaseLock hold(folder, fileName, store::DatabaseLock::Kind::Shared);
  if (!hold.held() && hold.conflicted()) {
    round.outcome = Round::Outcome::NoDatabase;
    round.reason = QStringLiteral("the user database is being compacted");
    return round;
  }
  try {
    store::Database &db = database(QDir(folder).filePath(fileName));
    const store::StationState station = store::readStation(db);
    if (!meetOffice(round)) {
      round.waiting = waiting(db); // written meanwhile too
      return round;
    }
    // Once per office connection and per file opened: a file brought back from an older
    // backup must number its new rows above those the office already has of this station.
    if (!numbersChecked_) {
      Result highest = office_.exec("SELECT coalesce(max(no), 0) FROM varnel.tickets WHERE station = $1",
                                    {station.station.toUtf8()});
      if (!highest.ok()) {
        round.outcome = Round::Outcome::Unreachable;
        round.reason = highest.error();
        return round;
      }
      store::raiseRowNumbers(db, highest.integer(0, 0));
      numbersChecked_ = true;
    }
    // The first time this file meets this office, every ticket goes.
    if (station.metOffice != officeId_)
      store::queueAllTickets(db, officeId_);
    const StationPeople people = readPeople(db);
    // While the office takes a batch, the one it committed before leaves the outbox
    // and the next is read. A batch leaves only once the office committed it.
    Batch current = readBatch(db, station.station, people, nullptr);
    std::optional<Batch> committed;
    while (current.span.rows > 0 && !(stop_ && stop_->load())) {
      std::future<Batch> next =
          std::async(std::launch::async, [&, done = std::exchange(committed, std::nullopt)] {
            if (done)
              takeOut(db, *done);
            return readBatch(db, station.station, people, &current);
          });
      const bool sent = sendBatch(station.station, current, round);
      Batch following = next.get();
      if (!sent)
        break;
      round.delivered += current.span.rows;
      current.text.clear();
      committed = std::move(current);
      current = std::move(following);
    }
    if (committed)
      takeOut(db, *committed);
    backlogWaiting_ = -1;
    round.waiting = waiting(db);
  } catch (const store::DbError &e) {
    closeDatabase();
    round.outcome = Round::Outcome::NoDatabase;
    round.reason = QString::fromUtf8(e.what());
  }
  return round;
}

qint64 Courier::countWaiting(const QString &folder, const QString &fileName) {
  store::DatabaseLock hold(folder, fileName, store::DatabaseLock::Kind::Shared);
  if (!hold.held() && hold.conflicted())
    return -1;
  try {
    return waiting(database(QDir(folder).filePath(fileName)));
  } catch (const store::DbError &) {
    closeDatabase();
    return -1;
  }
}

qint64 Courier::waiting(store::Database &db) {
  if (backlogWaiting_ < 0)
    backlogWaiting_ = store::backlogCount(db);
  return store::queuedCount(db) + backlogWaiting_;
}

store::Database &Courier::database(const QString &path) {
  // Asked under the round's shared lock, so no compaction can put a file in its place
  // before the round ends.
  const store::fileops::FileIdentity file = store::fileops::identity(path);
  if (database_ && (path != databasePath_ || file != databaseFile_))
    closeDatabase();
  if (!database_) {
    database_ = std::make_unique<store::Database>(path, store::Database::Mode::OpenExisting, kBusyTimeoutMs);
    databasePath_ = path;
    databaseFile_ = file;
    // The file may be an older backup brought back: its new rows must be numbered above
    // the office's again.
    numbersChecked_ = false;
  }
  return *database_;
}

} // namespace office
