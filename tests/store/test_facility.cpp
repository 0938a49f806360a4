// The one facility rule: the facility table's codes, and what a facility code's or a
// ticket number's first character says about its facility.
#include "store/facility.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QTest>

using namespace testing_support;

namespace {

using Status = store::FacilityCode::Status;

} // namespace

// Tests how facility codes are built from a facility and employee code, and how a code's or
// ticket's first character picks its facility.
class TestFacility : public QObject {
  Q_OBJECT
private slots:
  void facilityCodes_data() {
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("employeeCode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    // Status values are fetched as int because the data column is int.
    const int ok = int(Status::Ok), notWhole = int(Status::NotWholeNumber), tooLarge = int(Status::TooLarge);
    QTest::newRow("Ostrine 1") << "Ostrine"
                               << "1" << ok << "40500000";
    // Ostrine 1, 2 and 10 give 40500000, 40510000 and 40590000: each employee number adds 10000 to
    // the same prefix.
    QTest::newRow("Ostrine 10") << "Ostrine"
                                << "10" << ok << "40590000";
    QTest::newRow("Tavrel DC 3") << "Tavrel DC"
                                 << "3" << ok << "10520000";
    QTest::newRow("Quendal West 10") << "Quendal West"
                                     << "10" << ok << "90590000";
    // Letter facilities keep the same seven-digit tail behind their letter, so Lirrow 1 is B
    // followed by 0500000.
    QTest::newRow("Lirrow 1") << "Lirrow"
                              << "1" << ok << "B0500000";
    QTest::newRow("Lirrow 2") << "Lirrow"
                              << "2" << ok << "B0510000";
    QTest::newRow("Wembric Packaging 10") << "Wembric Packaging"
                                          << "10" << ok << "P0590000";
    QTest::newRow("Sample 1") << "Sample"
                              << "1" << ok << "S0500000";
    // Text not in the facility list gets Tavrel DC's codes, 10510000 for employee 2.
    QTest::newRow("other text as Tavrel DC") << "Nowhere"
                                             << "2" << ok << "10510000";
    // The facility match is case-sensitive: "ostrine" is treated as unknown and gets Tavrel DC's
    // 10500000.
    QTest::newRow("list text differs in case") << "ostrine"
                                               << "1" << ok << "10500000";
    // Blanks around the employee code are ignored.
    QTest::newRow("blanks around the code") << "Ostrine"
                                            << " 2 " << ok << "40510000";
    // 2147480000 is just under the 32-bit signed maximum 2147483647; one more step of 10000 would
    // pass it.
    QTest::newRow("largest that fits") << "Ostrine"
                                       << "210699" << ok << "2147480000";
    QTest::newRow("one more overflows") << "Ostrine"
                                        << "210700" << tooLarge << "";
    // The letter form overflows too, even though its code is text: the number behind the letter
    // has the same limit.
    QTest::newRow("letter code overflows") << "Lirrow"
                                           << "214750" << tooLarge << "";
    QTest::newRow("beyond any number") << "Ostrine"
                                       << "99999999999999999999" << tooLarge << "";
    QTest::newRow("decimal") << "Ostrine"
                             << "2.5" << notWhole << "";
    QTest::newRow("text") << "Ostrine"
                          << "abc" << notWhole << "";
    // Zero and negative values give NotWholeNumber, not TooLarge, so only positive whole numbers
    // make a code.
    QTest::newRow("zero") << "Lirrow"
                          << "0" << notWhole << "";
    QTest::newRow("negative") << "Ostrine"
                              << "-3" << notWhole << "";
  }
  void facilityCodes() {
    QFETCH(QString, facility);
    QFETCH(QString, employeeCode);
    QFETCH(int, status);
    QFETCH(QString, code);
    const store::FacilityCode result = store::facilityCode(facility, employeeCode);
    // In every row that is not Ok, the expected code is empty.
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.code, code);
  }

  // Every facility's own codes lead back to it, except the two letter facilities whose
  // tickets print as Tavrel DC.
  void everyFacilityCodeNamesItsFacility() {
    // Builds each listed facility's code for employee 1 and checks that the code maps back to the
    // facility.
    for (const QString &facility : store::facilityNames()) {
      const QString code = store::facilityCode(facility, QStringLiteral("1")).code;
      const bool printsAsTavrel =
          facility == QLatin1String("Lirrow") || facility == QLatin1String("Wembric Packaging");
      QCOMPARE(store::facilityNameOf(code), printsAsTavrel ? QStringLiteral("Tavrel DC") : facility);
      // Every built code is exactly one of digit form or letter form.
      QCOMPARE(store::isDigitForm(code), !store::isLetterForm(code));
    }
  }

  // A ticket number or facility code by its first character.
  void firstCharacterTellsTheFacility_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ostrine");
    QTest::addColumn<bool>("tavrel");
    QTest::addColumn<bool>("digitForm");
    QTest::addColumn<bool>("letterForm");
    QTest::newRow("1") << "10500001"
                       << "Tavrel DC" << false << true << true << false;
    QTest::newRow("2") << "20500001"
                       << "Quendal East" << false << false << true << false;
    QTest::newRow("3") << "30500001"
                       << "Pelmar" << false << false << true << false;
    QTest::newRow("4") << "40500001"
                       << "Ostrine" << true << false << true << false;
    QTest::newRow("5") << "50500001"
                       << "Vexil" << false << false << true << false;
    QTest::newRow("6") << "60500001"
                       << "Harrowin" << false << false << true << false;
    QTest::newRow("7") << "70500001"
                       << "Juvell" << false << false << true << false;
    QTest::newRow("8") << "80500001"
                       << "Ombrey" << false << false << true << false;
    QTest::newRow("9") << "90500001"
                       << "Quendal West" << false << false << true << false;
    QTest::newRow("S") << "S0500001"
                       << "Sample" << false << false << false << true;
    QTest::newRow("B") << "B0500001"
                       << "Tavrel DC" << false << false << false << true;
    QTest::newRow("P") << "P0500001"
                       << "Tavrel DC" << false << false << false << true;
    // A leading 0 is digit form but names no listed facility, so the name falls back to Tavrel DC
    // while isTavrel stays false.
    QTest::newRow("0") << "00500001"
                       << "Tavrel DC" << false << false << true << false;
    // Empty text also names Tavrel DC but is in neither form.
    QTest::newRow("empty") << ""
                           << "Tavrel DC" << false << false << false << false;
    QTest::newRow("Ostrine code") << "40500000"
                                  << "Ostrine" << true << false << true << false;
    QTest::newRow("Tavrel DC code") << "10500000"
                                    << "Tavrel DC" << false << true << true << false;
    QTest::newRow("Lirrow code") << "B0500000"
                                 << "Tavrel DC" << false << false << false << true;
    // Only the first character counts, so a single "4" is Ostrine.
    QTest::newRow("one digit") << "4"
                               << "Ostrine" << true << false << true << false;
    // Letter form needs an upper-case S, B or P; a lower-case s is in neither form.
    QTest::newRow("lower-case s") << "s0500001"
                                  << "Tavrel DC" << false << false << false << false;
    QTest::newRow("other letters") << "abc"
                                   << "Tavrel DC" << false << false << false << false;
    // No blanks are trimmed here, unlike in facilityCode, so a leading blank matches nothing.
    QTest::newRow("blank before the digit") << " 40500001"
                                            << "Tavrel DC" << false << false << false << false;
  }
  void firstCharacterTellsTheFacility() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(bool, ostrine);
    QFETCH(bool, tavrel);
    QFETCH(bool, digitForm);
    QFETCH(bool, letterForm);
    QCOMPARE(store::facilityNameOf(text), name);
    QCOMPARE(store::isOstrine(text), ostrine);
    QCOMPARE(store::isTavrel(text), tavrel);
    QCOMPARE(store::isDigitForm(text), digitForm);
    QCOMPARE(store::isLetterForm(text), letterForm);
  }

  void prefixesNumberingNeeds() {
    // The seed prefix is the code's first two characters; an empty code gives an empty prefix.
    QCOMPARE(store::letterSeedPrefix(QStringLiteral("B0500000")), QStringLiteral("B0"));
    QCOMPARE(store::letterSeedPrefix(QStringLiteral("P0590000")), QStringLiteral("P0"));
    QCOMPARE(store::letterSeedPrefix(QString()), QString());
    QCOMPARE(store::letterTicketPrefix(), QStringLiteral("S0"));
    // Codes are compared by facility: 49999999 and 40500000 share it, 50000000 and 49999999 do
    // not.
    QVERIFY(store::sameFacility(QStringLiteral("49999999"), QStringLiteral("40500000")));
    QVERIFY(!store::sameFacility(QStringLiteral("50000000"), QStringLiteral("49999999")));
  }

  // Is_Ostrine reads the profile's facility code; facilityIsOstrine also answers when
  // there is no database to read.
  void isOstrineReadsTheFacilityCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ostrine");
    QTest::newRow("Ostrine") << "40500000" << true;
    QTest::newRow("Tavrel DC") << "10500000" << false;
    QTest::newRow("letter code") << "B0500000" << false;
    // A profile with no facility code is not Ostrine.
    QTest::newRow("no profile") << "" << false;
  }
  void isOstrineReadsTheFacilityCode() {
    QFETCH(QString, code);
    QFETCH(bool, ostrine);
    TempAppFolder folder;
    // The third argument is stored as the profile's facility code, which both functions read back.
    folder.signIn(QStringLiteral("anna"), QStringLiteral("pass"), code);
    QCOMPARE(store::Is_Ostrine(), ostrine);
    QCOMPARE(store::facilityIsOstrine(), ostrine);
  }

  void unreadableProfileIsNotOstrine() {
    TempAppFolder folder;
    store::session().clearDatabase(); // no user database selected
    // With no database selected, Is_Ostrine throws DbError, while facilityIsOstrine answers false
    // instead of throwing.
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::Is_Ostrine());
    QVERIFY(!store::facilityIsOstrine());
  }
};

QTEST_GUILESS_MAIN(TestFacility)
#include "test_facility.moc"
