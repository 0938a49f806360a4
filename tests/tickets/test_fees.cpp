// The fee total and what an amount box accepts. Amounts below are written in C's number
// format and compared in the system's (the test also runs under German).
#include "tickets/fees.h"

#include "support/system_numbers.h"

#include <QRegularExpression>
#include <QTest>

class TestFees : public QObject {
  Q_OBJECT
private slots:
  void total_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("handling");
    QTest::addColumn<QString>("total");
    QTest::newRow("decimal and whole") << "12.5"
                                       << "30"
                                       << "42.5";
    QTest::newRow("binary fractions read as typed") << "0.1"
                                                    << "0.2"
                                                    << "0.3";
    QTest::newRow("both empty") << ""
                                << ""
                                << "0";
    QTest::newRow("one empty") << ""
                               << "7"
                               << "7";
    QTest::newRow("trailing point") << "12."
                                    << "1"
                                    << "13";
    QTest::newRow("leading point") << ".5"
                                   << "1"
                                   << "1.5";
    QTest::newRow("no trailing zeros") << "1.50"
                                       << "1.50"
                                       << "3";
    QTest::newRow("fifteen digits without exponent") << "99999999999999"
                                                     << "1"
                                                     << "100000000000000";
    QTest::newRow("small fraction") << "0.0001"
                                    << "0"
                                    << "0.0001";
    // A box filled under the other number format (a ticket loaded from a database
    // written there) still adds up.
    QTest::newRow("decimal comma") << "12,5"
                                   << "30"
                                   << "42.5";
  }
  void total() {
    QFETCH(QString, base);
    QFETCH(QString, handling);
    QFETCH(QString, total);
    QCOMPARE(tickets::feeTotal(base, handling).value_or(QStringLiteral("<none>")),
             testing_support::inSystemNumbers(total));
  }

  // The form then keeps the total it showed; a lone separator or minus sign is no
  // amount, so "." and 5 do not make 5.
  void textThatIsNoNumberGivesNoTotal() {
    QVERIFY(!tickets::feeTotal(QStringLiteral("abc"), QStringLiteral("1")));
    for (const char *alone : {".", ",", "-"}) {
      QVERIFY(!tickets::feeTotal(QStringLiteral("1"), QString::fromLatin1(alone)));
      QVERIFY(!tickets::feeTotal(QString::fromLatin1(alone), QStringLiteral("5")));
    }
  }

  void amountBoxesAcceptOnlyAmounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digits") << "120" << true;
    QTest::newRow("decimal") << "12.50" << true;
    QTest::newRow("typing the point") << "12." << true;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("letters") << "12a" << false;
    QTest::newRow("minus") << "-5" << false;
    QTest::newRow("thousands comma") << "1,000" << false;
    QTest::newRow("currency sign") << "$5" << false;
  }
  void amountBoxesAcceptOnlyAmounts() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const QRegularExpression amount(QRegularExpression::anchoredPattern(tickets::amountPattern()));
    QCOMPARE(amount.match(testing_support::inSystemNumbers(text)).hasMatch(), accepted);
  }
};

QTEST_GUILESS_MAIN(TestFees)
#include "test_fees.moc"
