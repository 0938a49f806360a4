/*
 * Each function prepares a statement on the signed-in session's database, runs it and maps the
 * rows to Qt lists. Lists come in rowid order. Look-ups take the first matching row by rowid.
 * Adding and deleting each run a single statement. vendorNumbersOf prepares its look-up once and
 * resets it for each name.
 */
#include "store/reference_lists.h"

#include "store/user_database.h"

namespace store {

namespace {

// Steps once: nullopt when the statement yields no row, otherwise the text of column 0 of that
// row.
std::optional<QString> firstText(Statement &s) {
  if (!s.step())
    return std::nullopt;
  return s.text(0);
}

// The first row's number of a vendor name, on a statement prepared once for many names.
Statement prepareVendorNumberOf() {
  return session().db().prepare("SELECT VendorNo FROM Vendor WHERE Vendor = ? ORDER BY rowid LIMIT 1;");
}

std::optional<QString> vendorNumberOf(Statement &query, const QString &vendorName) {
  // Reset clears the previous run, so the same prepared statement can be stepped again for this
  // name.
  query.reset();
  query.bind(1, vendorName);
  return firstText(query);
}

} // namespace

QStringList truckCompanies() {
  Statement q = session().db().prepare("SELECT TruckCo FROM TruckCo ORDER BY rowid;");
  QStringList names;
  while (q.step())
    names.append(q.text(0));
  return names;
}

void addTruckCompany(const QString &name) {
  session().db().prepare("INSERT INTO TruckCo (TruckCo) VALUES (?);").bind(1, name).run();
}

void deleteTruckCompany(const QString &name) {
  session().db().prepare("DELETE FROM TruckCo WHERE TruckCo = ?;").bind(1, name).run();
}

std::vector<VendorEntry> vendors() {
  Statement q = session().db().prepare("SELECT Vendor, VendorNo FROM Vendor ORDER BY rowid;");
  std::vector<VendorEntry> entries;
  while (q.step())
    entries.push_back({q.text(0), q.text(1)});
  return entries;
}

QStringList vendorNames() {
  QStringList names;
  // Each call reads the whole Vendor table through vendors(); names and numbers share rowid order,
  // so index i of both lists is the same row.
  for (const VendorEntry &vendor : vendors())
    names.append(vendor.name);
  return names;
}

QStringList vendorNumbers() {
  QStringList numbers;
  for (const VendorEntry &vendor : vendors())
    numbers.append(vendor.number);
  return numbers;
}

void addVendor(const VendorEntry &vendor) {
  session()
      .db()
      .prepare("INSERT INTO Vendor (Vendor, VendorNo) VALUES (?, ?);")
      .bind(1, vendor.name)
      .bind(2, vendor.number)
      .run();
}

void deleteVendor(const QString &name) {
  session().db().prepare("DELETE FROM Vendor WHERE Vendor = ?;").bind(1, name).run();
}

std::optional<QString> vendorNumberOf(const QString &vendorName) {
  Statement query = prepareVendorNumberOf();
  return vendorNumberOf(query, vendorName);
}

std::optional<QString> vendorNameOf(const QString &vendorNumber) {
  Statement s =
      session().db().prepare("SELECT Vendor FROM Vendor WHERE VendorNo = ? ORDER BY rowid LIMIT 1;");
  s.bind(1, vendorNumber);
  return firstText(s);
}

QString vendorNumbersOf(const QStringList &vendorNames) {
  Statement query = prepareVendorNumberOf();
  QString numbers;
  for (const QString &name : vendorNames) {
    const std::optional<QString> number = vendorNumberOf(query, name);
    // Example: A gives "10", B has no row and C gives "30", so the result is "10, 30"; a leading
    // empty number vanishes because the next number replaces the still-empty text.
    if (number)
      numbers = numbers.isEmpty() ? *number : numbers + QStringLiteral(", ") + *number;
  }
  return numbers;
}

} // namespace store
