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

#include <optional>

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

bool Courier::sendBatch(const QByteArray &copy, const QByteArray &upsert, const QByteArray &rows,
                        Round &round) {
  // The staged rows and the upsert commit together or not at all; the staging table
  // empties itself at the commit.
  auto failed = [&](const QString &why) {
    if (office_.isOpen())
      office_.run("ROLLBACK");
    round.outcome = Round::Outcome::Unreachable;
    round.reason = why;
    return false;
  };
  if (!office_.run("BEGIN"))
    return failed(office_.error());
  if (Result r = office_.copyIn(copy.constData(), rows); !r.ok())
    return failed(r.error());
  if (Result r = office_.exec(upsert.constData()); !r.ok())
    return failed(r.error());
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
    store::Database db(QDir(folder).filePath(fileName), store::Database::Mode::OpenExisting, kBusyTimeoutMs);
    const store::StationState station = store::readStation(db);
    if (!meetOffice(round)) {
      round.waiting = store::outboxCount(db); // written meanwhile too
      return round;
    }
    // Once per connection: a file brought back from an older backup must number its new
    // rows above those the office already has of this station.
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
    const QByteArray copy = copySql();
    const QByteArray upsert = upsertSql();
    while (!(stop_ && stop_->load())) {
      const std::vector<store::OutboxRow> rows = store::outboxBatch(db, kBatch);
      if (rows.empty())
        break;
      if (!sendBatch(copy, upsert, officeBatchCopy(station.station, people, rows), round))
        break;
      store::removeDelivered(db, rows.front(), rows.back());
      round.delivered += int(rows.size());
    }
    round.waiting = store::outboxCount(db);
  } catch (const store::DbError &e) {
    round.outcome = Round::Outcome::NoDatabase;
    round.reason = QString::fromUtf8(e.what());
  }
  return round;
}

} // namespace office
