#pragma once
// The trucking companies (table TruckCo) and the vendors with their numbers (table
// Vendor) of the signed-in user's database: the lists, the look-ups and the changes.
// Rows come in the order they were added. Names and numbers are not unique: a look-up
// gives the first row that matches. Throws store::DbError.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace store {

QStringList truckCompanies();
void addTruckCompany(const QString &name);
// Deletes every row of that name.
void deleteTruckCompany(const QString &name);

struct VendorEntry {
  QString name;
  QString number; // may be empty
};
std::vector<VendorEntry> vendors();
// The names and the numbers of vendors(), for the ticket form's box.
QStringList vendorNames();
QStringList vendorNumbers();
void addVendor(const VendorEntry &vendor);
// Deletes every row of that name, whatever its number.
void deleteVendor(const QString &name);

// VendorNo of a vendor name; Vendor of a vendor number.
std::optional<QString> vendorNumberOf(const QString &vendorName);
std::optional<QString> vendorNameOf(const QString &vendorNumber);
// The vendor-number text the ticket form shows after loading these vendors: for each
// name with a row in Vendor, vendorNumberOf, joined by ", ". Names without a row add
// nothing.
QString vendorNumbersOf(const QStringList &vendorNames);

} // namespace store
