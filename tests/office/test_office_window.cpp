// The office as a user meets it: a day of tickets saved, closed and printed in the
// ticket form arrives in the office while the window goes on; saves stay as quick as
// ever while the office hangs on a locked table or sits behind a dead address; the
// About window says what the feed is doing and why it cannot deliver.

#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "office/feed.h"
#include "office_server.h"
#include "store/office_outbox.h"
#include "tickets/form_fixture.h"
#include "tickets/user_actions.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using office_testing::value;

namespace {

qint64 officeCount(const QString &db, const char *where = "true") {
  return value(db, (QByteArray("SELECT count(*) FROM varnel.tickets WHERE ") + where).constData())
      .toLongLong();
}

// Saves a new ticket paid in cash from the open form, by the keyboard's Save; the
// time the window was busy with it.
qint64 saveNewTicket(QWidget *form, const QString &truck) {
  // A new number comes with choosing "New Ticket #" again.
  user::click(form, "optSaved");
  user::click(form, "optNew");
  user::typeInto(form, "tbTruck", truck);
  user::click(form, "optCash");
  QElapsedTimer timer;
  timer.start();
  if (!user::pressByKeyboard(form, "btnSave2"))
    return -1;
  return timer.elapsed();
}

// The service file changed (or its service removed) after the program started.
bool rewriteService(const QString &path, const QString &text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(text.toUtf8()) == text.toUtf8().size();
}

// The About window's office line, the window opened from the menu's command.
QString aboutOfficeLine() {
  app::MainWindow::instance()->menuAction(QStringLiteral("About"))->trigger();
  for (QWidget *w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("lblOffice"))
      return static_cast<QLabel *>(w)->text();
  return QStringLiteral("<no office line>");
}

} // namespace

class TestOfficeWindow : public QObject {
  Q_OBJECT
  QTemporaryDir scratch_;
  QString db_;

  QString serviceFile() const { return scratch_.filePath(QStringLiteral("pg_service.conf")); }

private slots:
  void init() {
    REQUIRE_OFFICE_SERVER();
    db_ = office_testing::freshDatabase(QString::fromLatin1(QTest::currentTestFunction()).toLower().left(20));
    office_testing::useService(serviceFile(), db_);
    app::startOfficeFeed(); // as the program starts: the service is there, so the feed runs
    QVERIFY(office::Feed::instance().running());
  }

  void cleanup() {
    office::Feed::instance().stop();
    office::Feed::instance().setDatabase(QString(), QString());
    store::setOfficeOutboxOn(false);
    qunsetenv("PGSERVICEFILE");
  }

  // Saved, saved again, closed: the office ends with each ticket's last state, and the
  // About window says where it delivers and that nothing waits.
  void aDayAtTheDoorsReachesTheOffice() {
    FormFixture f;
    QVERIFY(f.activate());
    f.main->enableWorkingMenu(); // signed in: the feed starts on this user's file
    tickets::TicketForm *form = f.openNew();
    for (int i = 1; i <= 3; ++i)
      QVERIFY(saveNewTicket(form, QStringLiteral("T%1").arg(i)) >= 0);
    QCOMPARE(f.messages.texts().count(QStringLiteral("Your job is updated!")), 3);
    QTRY_COMPARE_WITH_TIMEOUT(officeCount(db_), qint64(3), 15000);

    // The second ticket loaded again, changed and closed by the secondary Close.
    user::click(form, "optSaved");
    user::typeInto(form, "tbTicket", QStringLiteral("40500002"));
    user::click(form, "btnFind");
    user::typeInto(form, "tbTruck", QStringLiteral("T2 late"));
    QVERIFY(user::pressByKeyboard(form, "btnClose2"));
    QCOMPARE(f.messages.last(), QStringLiteral("Your job is closed!"));
    QTRY_COMPARE_WITH_TIMEOUT(value(db_, "SELECT truck || ' ' || state FROM varnel.tickets JOIN varnel.jobs"
                                         " USING (station, no) WHERE tickets.ticket = '40500002'"),
                              QStringLiteral("T2 late closed"), 15000);
    QCOMPARE(officeCount(db_), qint64(3));
    QTRY_VERIFY_WITH_TIMEOUT(aboutOfficeLine().contains(QStringLiteral("0 tickets waiting")), 5000);
    const QString line = aboutOfficeLine();
    QVERIFY2(
        line.startsWith(
            QStringLiteral("Office database: connected to %1/%2").arg(office_testing::serverHost(), db_)),
        qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("last delivery at")), qPrintable(line));
  }

  // The feed waits for the writing to pause before it delivers, but a door that never
  // pauses (a save every few tenths of a second for seconds on end) is still delivered
  // while it goes on.
  void writingThatNeverPausesStillArrives() {
    FormFixture f;
    QVERIFY(f.activate());
    f.main->enableWorkingMenu();
    tickets::TicketForm *form = f.openNew();
    // The sign-in's round over first, so that only the saves' rounds deliver.
    QTRY_VERIFY_WITH_TIMEOUT(office::Feed::instance().status().state == office::FeedStatus::State::Connected,
                             15000);
    QElapsedTimer writing;
    writing.start();
    qint64 arrivedWhileWriting = 0;
    for (int i = 1; writing.elapsed() < 6000 && arrivedWhileWriting == 0; ++i) {
      QVERIFY(saveNewTicket(form, QStringLiteral("T%1").arg(i)) >= 0);
      QTest::qWait(100);
      arrivedWhileWriting = officeCount(db_);
    }
    QVERIFY2(arrivedWhileWriting > 0, "nothing reached the office while the saves went on");
  }

  // The office hangs (a table locked on the server) and then sits behind a dead
  // address: saves take no longer, the window answers, nothing is lost; back, it all
  // arrives.
  void savesStayQuickWhileTheOfficeHangs() {
    FormFixture f;
    QVERIFY(f.activate());
    f.main->enableWorkingMenu();
    tickets::TicketForm *form = f.openNew();
    QVERIFY(saveNewTicket(form, QStringLiteral("T1")) >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(officeCount(db_), qint64(1), 15000);

    office::Connection locker;
    QVERIFY(office_testing::lockTickets(locker, office_testing::adminConninfo(db_), "EXCLUSIVE"));
    for (int i = 2; i <= 6; ++i) {
      const qint64 ms = saveNewTicket(form, QStringLiteral("T%1").arg(i));
      QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QStringLiteral("save %1 took %2 ms").arg(i).arg(ms)));
    }
    // The feed is stuck on the lock: the window's timers still run.
    const int ticks = office_testing::timerTicks(300);
    QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
    QCOMPARE(officeCount(db_), qint64(1));
    QVERIFY(locker.run("ROLLBACK"));
    QTRY_COMPARE_WITH_TIMEOUT(officeCount(db_), qint64(6), 15000);

    // Behind a dead address: the feed fails its connection at its limit, the saves go on.
    office_testing::SilentPort silent;
    QVERIFY(rewriteService(
        serviceFile(),
        QStringLiteral("[varnel]\nhost=127.0.0.1\nport=%1\nuser=postgres\ndbname=%2\nconnect_timeout=2\n")
            .arg(silent.port())
            .arg(db_)));
    office::Feed::instance().stop(); // a new start meets the office anew, as the program does
    app::startOfficeFeed();
    f.main->enableWorkingMenu();
    for (int i = 7; i <= 9; ++i) {
      const qint64 ms = saveNewTicket(form, QStringLiteral("T%1").arg(i));
      QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QStringLiteral("save %1 took %2 ms").arg(i).arg(ms)));
    }
    QTRY_VERIFY2_WITH_TIMEOUT(
        aboutOfficeLine().contains(QStringLiteral("cannot reach it (no answer within")) &&
            aboutOfficeLine().contains(QStringLiteral("3 tickets waiting")),
        qPrintable(aboutOfficeLine()), 40000);
    QCOMPARE(officeCount(db_), qint64(6));
  }

  // A wrong password or no service "varnel" at all: the About window says libpq's
  // reason, the tickets wait in the outbox.
  void aboutSaysWhyTheOfficeRefuses_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("reason");
    QTest::newRow("wrong password") << QStringLiteral(
                                           "[varnel]\nhost=%1\nport=%2\nuser=varnel_pw\npassword=wrong\n"
                                           "dbname=postgres\n")
                                    << QStringLiteral("varnel_pw");
    QTest::newRow("service gone") << QStringLiteral("[office]\nhost=/nowhere\n") << QStringLiteral("varnel");
  }
  void aboutSaysWhyTheOfficeRefuses() {
    QFETCH(QString, service);
    QFETCH(QString, reason);
    value(QStringLiteral("postgres"),
          "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'varnel_pw')"
          " THEN CREATE ROLE varnel_pw LOGIN PASSWORD 'right'; END IF; END $$");
    if (service.contains(QLatin1String("%1")))
      service = service.arg(office_testing::serverHost(), office_testing::serverPort());
    QVERIFY(rewriteService(serviceFile(), service));
    FormFixture f;
    QVERIFY(f.activate());
    f.main->enableWorkingMenu();
    tickets::TicketForm *form = f.openNew();
    QVERIFY(saveNewTicket(form, QStringLiteral("T1")) >= 0);
    QCOMPARE(f.messages.last(), QStringLiteral("Your job is updated!"));
    // libpq's reason, in the user's language: it names the role or the service.
    QTRY_VERIFY2_WITH_TIMEOUT(aboutOfficeLine().contains(QStringLiteral("cannot reach it (")) &&
                                  aboutOfficeLine().contains(reason) &&
                                  aboutOfficeLine().contains(QStringLiteral("1 ticket waiting")),
                              qPrintable(aboutOfficeLine()), 20000);
    // The whole line shows, the tickets waiting after the reason's lines included.
    QLabel *line = nullptr;
    for (QWidget *w : QApplication::allWidgets())
      if (w->objectName() == QLatin1String("lblOffice"))
        line = static_cast<QLabel *>(w);
    QVERIFY(line);
    QVERIFY2(line->height() >= line->heightForWidth(line->width()) &&
                 line->geometry().bottom() < line->window()->height(),
             qPrintable(QStringLiteral("%1 px of %2 shown")
                            .arg(line->height())
                            .arg(line->heightForWidth(line->width()))));
  }

  // While the office is away and the feed sits in a long pause between tries, each
  // save still shows in About's count at once.
  void aboutCountsWhatWaitsWhileTheOfficeIsAway() {
    QVERIFY(rewriteService(serviceFile(), QStringLiteral("[office]\nhost=/nowhere\n")));
    FormFixture f;
    QVERIFY(f.activate());
    f.main->enableWorkingMenu();
    tickets::TicketForm *form = f.openNew();
    QVERIFY(saveNewTicket(form, QStringLiteral("T1")) >= 0);
    QTRY_VERIFY2_WITH_TIMEOUT(aboutOfficeLine().contains(QStringLiteral("1 ticket waiting")),
                              qPrintable(aboutOfficeLine()), 5000);
    // Tries fail at once, 1, 3 and 7 s in; the next waits until 15 s.
    QTest::qWait(8000);
    QVERIFY(saveNewTicket(form, QStringLiteral("T2")) >= 0);
    QVERIFY(saveNewTicket(form, QStringLiteral("T3")) >= 0);
    QTRY_VERIFY2_WITH_TIMEOUT(aboutOfficeLine().contains(QStringLiteral("3 tickets waiting")),
                              qPrintable(aboutOfficeLine()), 3000);
    QVERIFY(aboutOfficeLine().contains(QStringLiteral("cannot reach it (")));
  }
};

QTEST_MAIN(TestOfficeWindow)
#include "test_office_window.moc"
