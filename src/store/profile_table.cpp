/*
 * Keeps one employee profile in the lowest-rowid row of Employee_Info and copies its facility code
 * into the lowest-No row of Trade. saveProfile writes both tables inside one transaction, updating
 * each row when it exists and inserting it otherwise. readProfile and readFacilityCode read that
 * same lowest-rowid row back, so any later rows are never read.
 */
#include "store/profile_table.h"

namespace store {

namespace {

// rowid of the first row of a table, -1 when it has none.
qint64 firstRowId(Database &db, const char *sql) {
  Statement q = db.prepare(sql);
  return q.step() ? q.integer(0) : -1;
}

// Binds the fifteen fields as parameters 1 to 15, in the column order that both the UPDATE and the
// INSERT in saveProfile list. The UPDATE then binds its rowid as 16. The start date goes in as ISO
// text, which readProfile parses back with the same format.
void bindProfile(Statement &q, const EmployeeProfile &p) {
  q.bind(1, p.fCode)
      .bind(2, p.empType)
      .bind(3, p.empWeekTime)
      .bind(4, p.empGrossS)
      .bind(5, p.empPay)
      .bind(6, p.empWorkStart.toString(Qt::ISODate))
      .bind(7, p.empFirstN)
      .bind(8, p.empMI)
      .bind(9, p.empLastN)
      .bind(10, p.phoneNo)
      .bind(11, p.empAdd)
      .bind(12, p.empCity)
      .bind(13, p.empState)
      .bind(14, p.empZip)
      .bind(15, p.empInfoC);
}

} // namespace

void saveProfile(Database &db, const EmployeeProfile &profile, const QString &facility) {
  Transaction tx(db);
  const qint64 infoRow = firstRowId(db, "SELECT rowid FROM Employee_Info ORDER BY rowid LIMIT 1;");
  // Updating the existing lowest-rowid row makes a repeated save overwrite the row that
  // readProfile reads, instead of adding a row it would never see.
  if (infoRow >= 0) {
    Statement q =
        db.prepare("UPDATE Employee_Info SET FCode = ?, EmpType = ?, EmpWeekTime = ?, EmpGrossS = ?, "
                   "EmpPay = ?, EmpWorkStart = ?, EmpFirstN = ?, EmpMI = ?, EmpLastN = ?, PhoneNo = ?, "
                   "EmpAdd = ?, EmpCity = ?, EmpState = ?, EmpZip = ?, EmpInfoC = ? WHERE rowid = ?;");
    bindProfile(q, profile);
    q.bind(16, infoRow).run();
  } else {
    Statement q = db.prepare("INSERT INTO Employee_Info (FCode, EmpType, EmpWeekTime, EmpGrossS, EmpPay, "
                             "EmpWorkStart, EmpFirstN, EmpMI, EmpLastN, PhoneNo, EmpAdd, EmpCity, EmpState, "
                             "EmpZip, EmpInfoC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    bindProfile(q, profile);
    q.run();
  }

  // The seed row: numbering continues from its Ticket, the door lists pass it over.
  const qint64 seedRow = firstRowId(db, "SELECT No FROM Trade ORDER BY No LIMIT 1;");
  // The lowest No is the seed row. When Trade is empty, one is inserted and the database chooses
  // its No.
  if (seedRow >= 0)
    db.prepare("UPDATE Trade SET Facility = ?, Ticket = ? WHERE No = ?;")
        .bind(1, facility)
        .bind(2, profile.fCode)
        .bind(3, seedRow)
        .run();
  else
    db.prepare("INSERT INTO Trade (Facility, Ticket) VALUES (?, ?);")
        .bind(1, facility)
        .bind(2, profile.fCode)
        .run();
  // Only here do the profile and the seed row become visible together.
  tx.commit();
}

std::optional<EmployeeProfile> readProfile(Database &db) {
  Statement q = db.prepare("SELECT * FROM Employee_Info ORDER BY rowid LIMIT 1;");
  if (!q.step())
    return std::nullopt;
  EmployeeProfile p;
  p.fCode = q.text("FCode");
  p.empType = q.text("EmpType");
  p.empWeekTime = q.text("EmpWeekTime");
  p.empGrossS = q.text("EmpGrossS");
  p.empPay = q.text("EmpPay");
  // An empty or malformed text yields an invalid QDate, not an error.
  p.empWorkStart = QDate::fromString(q.text("EmpWorkStart"), Qt::ISODate);
  p.empFirstN = q.text("EmpFirstN");
  p.empMI = q.text("EmpMI");
  p.empLastN = q.text("EmpLastN");
  p.phoneNo = q.text("PhoneNo");
  p.empAdd = q.text("EmpAdd");
  p.empCity = q.text("EmpCity");
  p.empState = q.text("EmpState");
  p.empZip = q.text("EmpZip");
  p.empInfoC = q.text("EmpInfoC");
  return p;
}

std::optional<QString> readFacilityCode(Database &db) {
  Statement q = db.prepare("SELECT FCode FROM Employee_Info ORDER BY rowid LIMIT 1;");
  if (!q.step())
    return std::nullopt;
  return q.text(0);
}

} // namespace store
