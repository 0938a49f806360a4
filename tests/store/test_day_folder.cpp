#include "store/date_text.h"
#include "store/day_folder.h"

#include <QLocale>
#include <QTest>

// The folder of a trade date and the signature file in it, and the date and time texts
// they are named and printed with, under the C locale and under German.
class TestDayFolder : public QObject {
  Q_OBJECT
private slots:
  void pathsOfADay_data() {
    QTest::addColumn<QString>("appFolder");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("signature");
    // Each run's own date text: "3/9/2026" as a folder is "3-9-2026", "09.03.2026" stays.
    const QString day = store::folderDateText(QDate(2026, 3, 9));
    QTest::newRow("plain") << "/srv/varnel"
                           << "40500001"
                           << "/srv/varnel/" + day + "/sign40500001.BMP";
    QTest::newRow("folder ending in a slash") << "/srv/varnel/"
                                              << "40500001"
                                              << "/srv/varnel/" + day + "/sign40500001.BMP";
    // The signature keeps the number as typed, as the stored ticket names it.
    QTest::newRow("number with spaces") << "/a"
                                        << "S 7"
                                        << "/a/" + day + "/signS 7.BMP";
  }
  void pathsOfADay() {
    QFETCH(QString, appFolder);
    QFETCH(QString, ticket);
    QFETCH(QString, signature);
    const QDate date(2026, 3, 9);
    QCOMPARE(store::signaturePath(appFolder, date, ticket), signature);
    QCOMPARE(store::dayFolder(appFolder, date) + "/sign" + ticket + ".BMP", signature);
  }

  // A machine without a locale writes as in the United States; German writes its own.
  void dateAndTimeText() {
    const QDate date(2026, 3, 4);
    const QTime time(14, 5);
    if (QLocale::system().language() == QLocale::German) {
      QCOMPARE(store::dateText(date), QStringLiteral("04.03.2026"));
      QCOMPARE(store::folderDateText(date), QStringLiteral("04.03.2026"));
      QCOMPARE(store::timeText(time), QStringLiteral("14:05"));
    } else {
      QCOMPARE(store::dateText(date), QStringLiteral("3/4/2026"));
      QCOMPARE(store::folderDateText(date), QStringLiteral("3-4-2026"));
      QVERIFY2(store::timeText(time).startsWith(QStringLiteral("2:05")), qPrintable(store::timeText(time)));
      QVERIFY(store::timeText(time).endsWith(QStringLiteral("PM")));
    }
  }
};

QTEST_GUILESS_MAIN(TestDayFolder)
#include "test_day_folder.moc"
