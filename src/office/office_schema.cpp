#include "office/office_schema.h"

#include "office/ticket_row.h"

#include <QByteArrayList>
#include <QUuid>

#include <vector>

namespace office {

namespace {

// Any number, the same for every station: the lock of a migration.
constexpr const char *kMigrationLock = "SELECT pg_advisory_xact_lock(7202611)";

// Version 1: the tickets, keyed by station and No, every stored text as stored and
// typed columns beside; the office's identity.
std::vector<QByteArray> version1() {
  QByteArray tickets = "CREATE TABLE varnel.tickets ("
                       " station text NOT NULL,"
                       " no bigint NOT NULL,"
                       " version bigint NOT NULL,"
                       " changed_at timestamptz NOT NULL,"
                       " received_at timestamptz NOT NULL DEFAULT now(),"
                       " current_user_id text,"
                       " employee_name text,"
                       " facility_name text";
  for (const StoredColumn &column : storedColumns())
    tickets += ", " + column.officeName + (column.number ? " bigint" : " text");
  tickets += ", trade_date date, bc_amount numeric, hc_amount numeric, tc_amount numeric, csl_amount numeric,"
             " PRIMARY KEY (station, no))";
  return {
      "CREATE TABLE varnel.office (office_id text NOT NULL, made_at timestamptz NOT NULL DEFAULT now())",
      "INSERT INTO varnel.office (office_id) VALUES (gen_random_uuid()::text)",
      tickets,
      "CREATE INDEX tickets_trade_date ON varnel.tickets (trade_date, station)",
  };
}

// Version 2: what the office asks most, and the keeping of a ticket a station's later
// row pushed out of its place.
std::vector<QByteArray> version2() {
  return {
      // A station brought back from an older backup may number a new ticket as a row
      // the office already has; the earlier ticket is kept here, never lost.
      "CREATE TABLE varnel.tickets_replaced (LIKE varnel.tickets, replaced_at timestamptz NOT NULL DEFAULT "
      "now())",
      "CREATE FUNCTION varnel.keep_replaced_ticket() RETURNS trigger LANGUAGE plpgsql AS $$"
      " BEGIN"
      "  IF OLD.ticket IS DISTINCT FROM NEW.ticket THEN"
      "   INSERT INTO varnel.tickets_replaced SELECT OLD.*;"
      "  END IF;"
      "  RETURN NEW;"
      " END $$",
      "CREATE TRIGGER tickets_keep_replaced BEFORE UPDATE ON varnel.tickets"
      " FOR EACH ROW EXECUTE FUNCTION varnel.keep_replaced_ticket()",
      // The search's totals line for every station: Managed is a charge to the
      // warehouse, Charge any other charge; Total counts every ticket.
      "CREATE VIEW varnel.day_totals AS"
      " SELECT trade_date, station, current_user_id,"
      "  coalesce(method, 'Total') AS payment_method,"
      "  count(*) AS tickets, coalesce(sum(coalesce(tc_amount, 0)), 0) AS total_charge"
      " FROM (SELECT *, CASE WHEN paymenttype = 1 AND charge = 1 THEN 'Managed'"
      "   WHEN paymenttype = 1 THEN 'Charge' WHEN paymenttype = 2 THEN 'Check'"
      "   WHEN paymenttype = 3 THEN 'Cash' ELSE 'None' END AS method FROM varnel.tickets) t"
      " GROUP BY trade_date, station, current_user_id, GROUPING SETS ((method), ())",
      "CREATE VIEW varnel.trucking_company_charges AS"
      " SELECT date_trunc('month', trade_date)::date AS month, truckco AS trucking_company,"
      "  count(*) AS tickets, sum(coalesce(tc_amount, 0)) AS total_charge"
      " FROM varnel.tickets WHERE paymenttype = 1 AND charge = 2"
      " GROUP BY 1, 2",
      "CREATE VIEW varnel.warehouse_charges AS"
      " SELECT date_trunc('month', trade_date)::date AS month, facility_name AS facility,"
      "  count(*) AS tickets, sum(coalesce(tc_amount, 0)) AS total_charge"
      " FROM varnel.tickets WHERE paymenttype = 1 AND charge = 1"
      " GROUP BY 1, 2",
      "CREATE VIEW varnel.jobs AS"
      " SELECT station, no, ticket, door, trade_date, current_user_id, facility_name,"
      "  CASE WHEN jobclose <> 0 THEN 'closed' ELSE 'open' END AS state, changed_at, received_at"
      " FROM varnel.tickets",
  };
}

std::vector<QByteArray> migration(int version) { return version == 1 ? version1() : version2(); }

bool fail(QString *error, const QString &why) {
  if (error)
    *error = why;
  return false;
}

} // namespace

bool ensureSchema(Connection &c, QString *error, int upTo) {
  // Quick look first: a schema at the version wanted needs no lock.
  {
    Result r = c.exec("SELECT version FROM varnel.schema_version");
    if (r.ok() && r.rows() == 1 && r.integer(0, 0) >= upTo)
      return true;
  }
  if (!c.run("BEGIN"))
    return fail(error, c.error());
  auto rollback = [&](const QString &why) {
    c.run("ROLLBACK");
    return fail(error, why);
  };
  if (!c.run(kMigrationLock))
    return rollback(c.error());
  // Made beforehand by the admin (the feed's role then needs no right to create
  // schemas) or here.
  Result schema = c.exec("SELECT 1 FROM pg_namespace WHERE nspname = 'varnel'");
  if (!schema.ok())
    return rollback(schema.error());
  if (schema.rows() == 0 && !c.run("CREATE SCHEMA varnel"))
    return rollback(c.error());
  if (!c.run("CREATE TABLE IF NOT EXISTS varnel.schema_version (version integer NOT NULL)") ||
      !c.run("CREATE TABLE IF NOT EXISTS varnel.schema_history (version integer PRIMARY KEY,"
             " applied_at timestamptz NOT NULL DEFAULT now(), applied_by text)"))
    return rollback(c.error());
  Result current = c.exec("SELECT version FROM varnel.schema_version");
  if (!current.ok())
    return rollback(current.error());
  int version = current.rows() > 0 ? int(current.integer(0, 0)) : 0;
  if (current.rows() == 0 && !c.run("INSERT INTO varnel.schema_version VALUES (0)"))
    return rollback(c.error());
  for (int next = version + 1; next <= upTo && next <= kSchemaVersion; ++next) {
    for (const QByteArray &statement : migration(next))
      if (!c.run(statement.constData()))
        return rollback(QStringLiteral("schema version %1: %2").arg(next).arg(c.error()));
    if (!c.run("INSERT INTO varnel.schema_history (version, applied_by) VALUES ($1::integer, current_user)",
               {QByteArray::number(next)}) ||
        !c.run("UPDATE varnel.schema_version SET version = $1::integer", {QByteArray::number(next)}))
      return rollback(c.error());
    version = next;
  }
  if (!c.run("COMMIT"))
    return fail(error, c.error());
  return true;
}

QString officeIdentity(Connection &c, QString *error) {
  Result r = c.exec("SELECT office_id FROM varnel.office LIMIT 1");
  if (!r.ok() || r.rows() == 0) {
    fail(error, r.ok() ? QStringLiteral("the office has no identity") : r.error());
    return QString();
  }
  return r.text(0, 0);
}

} // namespace office
