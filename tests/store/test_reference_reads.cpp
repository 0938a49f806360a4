/*
 * Checks the vendor and truck company readers against rows inserted through the signed-in
 * session's connection. The tests expect name-to-number and number-to-name lookups to return the
 * first matching row, or nullopt when there is none. List readers return every row in insert
 * order, duplicates included.
 */
#include "store/reference_lists.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QTest>

using namespace testing_support;

class TestReferenceReads : public QObject {
  Q_OBJECT
private slots:
  // Lists keep the order rows were added; a look-up gives the first row that matches.
  void listsAndLookUpsOfVendorsAndTruckCompanies() {
    TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"));
    // The doubled quote is SQL escaping; the stored name is Mc'Cain.
    store::session().db().exec("INSERT INTO Vendor (Vendor, VendorNo) VALUES ('Mc''Cain', '101');"
                               "INSERT INTO Vendor (Vendor, VendorNo) VALUES ('Acme', '205');"
                               "INSERT INTO Vendor (Vendor, VendorNo) VALUES ('Acme', '999');"
                               "INSERT INTO Vendor (Vendor, VendorNo) VALUES ('Bolt', '205');"
                               "INSERT INTO TruckCo (TruckCo) VALUES ('Zed Lines');"
                               "INSERT INTO TruckCo (TruckCo) VALUES ('Able Haul');");
    QCOMPARE(store::vendorNumberOf(QStringLiteral("Mc'Cain")), std::optional<QString>(QStringLiteral("101")));
    // Acme has two numbers and 205 belongs to two vendors; in both cases the first inserted row
    // wins.
    QCOMPARE(store::vendorNumberOf(QStringLiteral("Acme")), std::optional<QString>(QStringLiteral("205")));
    QCOMPARE(store::vendorNumberOf(QStringLiteral("Nobody")), std::nullopt);
    QCOMPARE(store::vendorNameOf(QStringLiteral("205")), std::optional<QString>(QStringLiteral("Acme")));
    QCOMPARE(store::vendorNameOf(QStringLiteral("999")), std::optional<QString>(QStringLiteral("Acme")));
    QCOMPARE(store::vendorNameOf(QStringLiteral("404")), std::nullopt);
    QCOMPARE(store::vendorNames(), QStringList({"Mc'Cain", "Acme", "Acme", "Bolt"}));
    QCOMPARE(store::vendorNumbers(), QStringList({"101", "205", "999", "205"}));
    // Names without a vendor are skipped; found numbers are joined with ", " in the order the
    // names were given.
    QCOMPARE(store::vendorNumbersOf({"Acme", "Nobody", "Mc'Cain"}), QStringLiteral("205, 101"));
    QCOMPARE(store::truckCompanies(), QStringList({"Zed Lines", "Able Haul"}));
  }
};

QTEST_MAIN(TestReferenceReads)
#include "test_reference_reads.moc"
