// Reading and writing amounts, under the C and the German number format (the test runs
// under both): what reads as an amount, and the two written forms.
#include "app/amount.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// True when the system format writes the decimal separator as a comma, as German does; this
// decides which expected column applies.
bool commaDecimal() { return QLocale::system().decimalPoint() == QLatin1String(","); }

} // namespace

class TestAmount : public QObject {
  Q_OBJECT

private slots:
  // Amounts stored under either format read the same under both.
  void reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isAmount");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "1234" << true << 1234.0;
    QTest::newRow("decimal point") << "42.5" << true << 42.5;
    QTest::newRow("decimal comma") << "42,5" << true << 42.5;
    // Neither sign is taken as grouping: "1.234" and "1,234" both read as 1.234 under either
    // format, never as 1234.
    QTest::newRow("point is never a thousands separator") << "1.234" << true << 1.234;
    QTest::newRow("comma is never a thousands separator") << "1,234" << true << 1.234;
    QTest::newRow("a tenth") << "0.1" << true << 0.1;
    QTest::newRow("separator typed last") << "12." << true << 12.0;
    QTest::newRow("separator typed first") << ",5" << true << 0.5;
    QTest::newRow("leading zeros") << "007.50" << true << 7.5;
    QTest::newRow("blanks around") << " 7,25 " << true << 7.25;
    QTest::newRow("negative") << "-12,5" << true << -12.5;
    // The expected value is the double nearest this literal, so a reader that handles long digit
    // runs differently from short ones must still round to the same double.
    QTest::newRow("more digits than the fast path") << "12345678901234567.5" << true << 12345678901234567.5;
    QTest::newRow("exponent") << "1.5e3" << true << 1500.0;

    // Text that mixes both signs is refused rather than guessed at, whichever one the system uses
    // for thousands.
    QTest::newRow("thousands and decimal point") << "1,234.50" << false << 0.0;
    QTest::newRow("thousands and decimal comma") << "1.234,50" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("lone point") << "." << false << 0.0;
    QTest::newRow("lone comma") << "," << false << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("minus and point") << "-." << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "   " << false << 0.0;
    QTest::newRow("currency sign") << "$12.25" << false << 0.0;
    QTest::newRow("trailing letters") << "12abc" << false << 0.0;
    QTest::newRow("words") << "n/a" << false << 0.0;
    // Words that a general float parser accepts, like "inf" and "nan", are refused as amounts.
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    // A number too large for a double is refused rather than read as infinity.
    QTest::newRow("past the largest number") << "1e400" << false << 0.0;
  }
  void reading() {
    QFETCH(QString, text);
    QFETCH(bool, isAmount);
    QFETCH(double, value);
    const std::optional<double> typed = app::readAmount(text);
    // The same text as UTF-8 bytes, the other overload; both overloads must agree on every row.
    const std::optional<double> stored = app::readAmount(QByteArrayView(text.toUtf8()));
    QCOMPARE(typed.has_value(), isAmount);
    QCOMPARE(stored.has_value(), isAmount);
    if (isAmount) {
      QCOMPARE(*typed, value);
      QCOMPARE(*stored, value);
    }
  }

  void systemSignsRead() {
    const QLocale system = QLocale::system();
    // Built from the system's own minus sign and decimal sign, so this check holds under any
    // system format, not only C and German.
    const QString text = system.negativeSign() + QStringLiteral("3") + system.decimalPoint() + "25";
    QCOMPARE(app::readAmount(text).value_or(0), -3.25);
    // The system's thousands separator between digits is no amount, whatever it is.
    const QString grouped =
        QStringLiteral("1") + system.groupSeparator() + "234" + system.decimalPoint() + "5";
    // Under C this is "1,234.5" and under German "1.234,5": each mixes both signs, so it is
    // refused, as in reading_data.
    QVERIFY(!app::readAmount(grouped));
  }

  // "#,##0.00" in the system's number format.
  void twoDecimals_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("underC");
    QTest::addColumn<QString>("underGerman");
    QTest::newRow("zero") << 0.0 << "0.00"
                          << "0,00";
    QTest::newRow("cents") << 0.5 << "0.50"
                           << "0,50";
    QTest::newRow("below a thousand") << 999.0 << "999.00"
                                      << "999,00";
    QTest::newRow("a thousand") << 1000.0 << "1,000.00"
                                << "1.000,00";
    QTest::newRow("thousands") << 1234.5 << "1,234.50"
                               << "1.234,50";
    QTest::newRow("millions") << 1234567.891 << "1,234,567.89"
                              << "1.234.567,89";
    QTest::newRow("negative") << -1234.5 << "-1,234.50"
                              << "-1.234,50";
    // -0.001 rounds to zero and is written without a minus sign.
    QTest::newRow("negative rounding to zero") << -0.001 << "0.00"
                                               << "0,00";
    // 0.1 + 0.2 is slightly above 0.3 in binary; rounding to two decimals writes it as 0.30.
    QTest::newRow("float sum noise") << (0.1 + 0.2) << "0.30"
                                     << "0,30";
    // Infinity is written as a zero amount, not as a word.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0.00"
                              << "0,00";
  }
  void twoDecimals() {
    QFETCH(double, amount);
    QFETCH(QString, underC);
    QFETCH(QString, underGerman);
    // Each run checks only the column of the current system format; the other column is checked
    // when the test runs under the other format.
    QCOMPARE(app::amountText(amount), commaDecimal() ? underGerman : underC);
  }

  // The plain form of the fee total, read back as the same amount.
  void plain_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("underC");
    QTest::addColumn<QString>("underGerman");
    QTest::newRow("decimal") << 42.5 << "42.5"
                             << "42,5";
    QTest::newRow("whole") << 3.0 << "3"
                           << "3";
    QTest::newRow("no thousands separator") << 1234.5 << "1234.5"
                                            << "1234,5";
    QTest::newRow("binary fractions") << (0.1 + 0.2) << "0.3"
                                      << "0,3";
    QTest::newRow("small fraction") << 0.0001 << "0.0001"
                                    << "0,0001";
    // Fifteen significant digits are written in full, with no exponent.
    QTest::newRow("fifteen digits without exponent") << 100000000000000.0 << "100000000000000"
                                                     << "100000000000000";
    QTest::newRow("negative") << -2.5 << "-2.5"
                              << "-2,5";
  }
  void plain() {
    QFETCH(double, amount);
    QFETCH(QString, underC);
    QFETCH(QString, underGerman);
    const QString text = app::plainAmount(amount);
    QCOMPARE(text, commaDecimal() ? underGerman : underC);
    // The text must read back as the amount rounded to 15 significant digits, so 0.1 + 0.2 reads
    // back as 0.3; the NaN fallback makes a failed read unequal to any expected value.
    QCOMPARE(app::readAmount(text).value_or(qQNaN()), QString::number(amount, 'g', 15).toDouble());
  }

  void plainOfNoNumberIsEmpty() {
    // Values that are not finite numbers have no plain form and give an empty string.
    QCOMPARE(app::plainAmount(qInf()), QString());
    QCOMPARE(app::plainAmount(qQNaN()), QString());
  }
};

// No widgets are needed, so a core application without a GUI runs the tests.
QTEST_GUILESS_MAIN(TestAmount)
#include "test_amount.moc"
