// The office's list as the office uses it: three stations deliver their day into the
// test run's own PostgreSQL server (two users at one facility whose ticket numbers are
// the same, one at another facility), and the office's search lists, narrows, sorts,
// totals and prints every station's tickets by the stations' own rules; the user's own
// tickets open in the ticket form, the others' read-only and never into the user's own
// database; a stopped
// or locked office never holds the window up.

#include "app/ui/grid.h"
#include "app/ui/main_window.h"
#include "app/ui/windows.h"
#include "office/courier.h"
#include "office/office_search.h"
#include "office_server.h"
#include "printing/ui/printer.h"
#include "search/daily_report.h"
#include "search/search_totals.h"
#include "search/ui/search_window.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "store/office_outbox.h"
#include "store/trade_search.h"
#include "store/trade_table.h"
#include "store/user_database.h"
#include "support/test_support.h"
#include "tickets/ui/ticket_form.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

using office_testing::value;

namespace {

const QDate kDay(2026, 3, 9);

struct Station {
  const char *user;
  const char *code;
  const char *facility;
};
const Station kStations[] = {
    {"anna", "40500000", "Ostrine"}, {"bob", "40500000", "Ostrine"}, {"carl", "10500000", "Tavrel DC"}};

tickets::TicketRecord ticket(const QString &user, const QString &number, const QDate &day, int payment,
                             int charge, const char *tc, const char *truckCo, const char *vendor,
                             const char *po) {
  tickets::TicketRecord r;
  r.UserID = user;
  r.TradeDate = day;
  r.Ticket = number;
  r.PaymentType = payment;
  r.Charge = charge;
  r.Door = QStringLiteral("Door201");
  r.TC = QString::fromUtf8(tc);
  r.BC = r.TC;
  r.TruckCo = QString::fromUtf8(truckCo);
  r.Vendor = QString::fromUtf8(vendor);
  r.PO = QString::fromUtf8(po);
  return r;
}

// Each station's tickets: anna's and bob's numbers are the same.
std::vector<tickets::TicketRecord> ticketsOf(const QString &user) {
  using namespace tickets::code;
  if (user == QLatin1String("anna"))
    return {ticket(user, "40500001", kDay, Cash, NoCharge, "12.50", "Hill Freight", "Bay Foods", "A1|B2"),
            ticket(user, "40500002", kDay, Charge, Warehouse, "30.10", "Ace Lines", "Cove Farms", "C3"),
            ticket(user, "40500003", kDay.addDays(1), Check, NoCharge, "7.05", "Rollo", "Bay Foods", "")};
  if (user == QLatin1String("bob"))
    return {ticket(user, "40500001", kDay, Check, NoCharge, "100.20", "ace lines", "Dale Mills\\Yard", "D4"),
            ticket(user, "40500002", kDay, Charge, TruckingCo, "0.10", "Zed Haul", "Bay Foods", "")};
  return {ticket(user, "10500001", kDay, Cash, NoCharge, "12,35", "Hill Freight", "Émile Foods", "E5"),
          ticket(user, "10500002", kDay, NoPayment, NoCharge, "5", "Ace Lines", "Bay Foods", "")};
}

void signInAs(const QString &user) {
  store::session().setDatabaseFileName(store::databaseFileNameFor(user));
  store::session().setUserId(user);
}

// "user ticket" of every ticket the station's own search finds for the day.
QStringList stationFinds(const QString &user, const QString &keyword,
                         search::SearchTotals *totals = nullptr) {
  signInAs(user);
  QStringList found;
  store::visitTrade(kDay, kDay, keyword, [&](const store::TradeRowView &row) {
    found << user + QLatin1Char(' ') + QString::fromUtf8(row.ticket);
    if (totals && !totals->add(row.paymentType, row.charge, row.tc))
      found << QStringLiteral("<a total charge that is no amount>");
  });
  return found;
}

QStringList officeFinds(const office::OfficeListing &listing) {
  QStringList found;
  for (int i = 0; i < listing.listing.rows(); ++i)
    found << listing.places[i].userId + QLatin1Char(' ') + listing.listing.cells.text(i, 1);
  return found;
}

// Sums and counts to the cent.
QString figures(const search::SearchTotals &t) {
  QString text;
  for (const search::PaymentTotal *p : {&t.charge, &t.check, &t.cash, &t.managed, &t.total})
    text += QStringLiteral("%1/%2 ").arg(std::llround(p->sum * 100)).arg(p->count);
  return text;
}

} // namespace

class TestOfficeSearch : public QObject {
  Q_OBJECT
  QTemporaryDir scratch_;
  QString db_;
  std::unique_ptr<testing_support::TempAppFolder> folder_;
  std::unique_ptr<testing_support::MessageRecorder> messages_;
  std::unique_ptr<app::MainWindow> main_;
  // The day's totals of the three stations' own searches, added up.
  search::SearchTotals stationTotals_;
  QStringList opened_;

  QString serviceFile() const { return scratch_.filePath(QStringLiteral("pg_service.conf")); }
  search::SearchWindow *window() const { return search::openOfficeSearchWindow(); }
  app::Grid *grid() const { return window()->findChild<app::Grid *>("Spr1"); }
  template <typename T> T *control(const char *name) const { return window()->findChild<T *>(name); }
  // "ticket place" of each listed row, as shown.
  QStringList shown() const {
    QStringList rows;
    for (int r = 1; r <= window()->listedCount(); ++r)
      rows << grid()->text(2, r) + QLatin1Char(' ') + grid()->text(6, r);
    return rows;
  }
  bool waitForAnswer() const {
    QElapsedTimer waited;
    waited.start();
    while (window()->searching() && waited.elapsed() < 15000)
      QTest::qWait(20);
    return !window()->searching();
  }
  void search() {
    QTest::mouseClick(control<QPushButton>("btnSave"), Qt::LeftButton);
    QVERIFY(window()->searching());
    QVERIFY(control<QProgressBar>("pbOffice")->isVisible());
    QVERIFY(waitForAnswer());
  }

private slots:
  void initTestCase() {
    REQUIRE_OFFICE_SERVER();
    db_ = office_testing::freshDatabase(QStringLiteral("officesearch"));
    office_testing::useService(serviceFile(), db_);
    store::setOfficeOutboxOn(true);
    folder_ = std::make_unique<testing_support::TempAppFolder>();
    std::atomic<bool> stop{false};
    for (const Station &s : kStations) {
      const QString user = QString::fromLatin1(s.user);
      folder_->makeUser(user, QStringLiteral("pass"), QString::fromLatin1(s.code),
                        QString::fromLatin1(s.facility));
      signInAs(user);
      for (const tickets::TicketRecord &r : ticketsOf(user))
        store::insertTrade(r);
      stationFinds(user, QString(), &stationTotals_);
      store::session().closeConnection();
      office::Courier courier(office::kServiceConninfo, &stop);
      const office::Round round = courier.deliver(folder_->path(), store::databaseFileNameFor(user));
      QVERIFY2(round.outcome == office::Round::Outcome::Delivered, qPrintable(round.reason));
    }
    QCOMPARE(value(db_, "SELECT count(*) FROM varnel.tickets"), QStringLiteral("7"));
  }

  void init() {
    signInAs(QStringLiteral("anna"));
    store::setClockForTest(QDateTime(kDay, QTime(9, 0)));
    office_testing::useService(serviceFile(), db_);
    messages_ = std::make_unique<testing_support::MessageRecorder>();
    main_ = std::make_unique<app::MainWindow>();
    main_->show();
    opened_.clear();
    search::setTicketOpenerForTest([this](const QString &t) {
      opened_ << t;
      return true;
    });
  }

  void cleanup() {
    search::setTicketOpenerForTest({});
    printing::printToFileForTest({});
    main_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    messages_.reset();
  }

  void cleanupTestCase() {
    store::setOfficeOutboxOn(false);
    folder_.reset();
    qunsetenv("PGSERVICEFILE");
  }

  // The office finds for a keyword exactly what the stations' own searches find,
  // wildcards, letter case and backslashes as the stations take them.
  void keywordMatchesAsOnTheStations_data() {
    QTest::addColumn<QString>("keyword");
    for (const char *k : {"", "ace", "ACE", "a1", "0500001", "4050000_", "%", "s\\y", "émile", "Émile", "'"})
      QTest::newRow(k) << QString::fromUtf8(k);
  }
  void keywordMatchesAsOnTheStations() {
    QFETCH(QString, keyword);
    QStringList expected;
    for (const Station &s : kStations)
      expected << stationFinds(QString::fromLatin1(s.user), keyword);
    office::Connection c;
    QVERIFY2(c.open(office::kServiceConninfo), qPrintable(c.error()));
    const office::OfficeListing found = office::searchOffice(c, {kDay, kDay, keyword, QString()});
    QCOMPARE(found.outcome, office::OfficeListing::Outcome::Listed);
    QStringList got = officeFinds(found);
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);
  }

  // Opened from the menu: the day of every station, with where each ticket is kept, the
  // day's totals those of the three stations added up to the cent; one facility;
  // sorted by the stations' keys; the user's own ticket opens, another's says where it
  // is kept; the report prints the list with its station column.
  void theOfficesDayFromTheMenu() {
    QAction *entry = main_->menuAction(QStringLiteral("OfficeSearch"));
    QCOMPARE(entry->text(), QStringLiteral("&Office Search"));
    QVERIFY(!entry->isEnabled()); // nobody signed in yet
    main_->enableWorkingMenu();
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QVERIFY(window() && window()->isOffice());
    QVERIFY(waitForAnswer());
    QVERIFY2(window()->windowTitle().startsWith(
                 QStringLiteral("Office Search - every station's tickets, delivered up to ") +
                 store::dateText(QDate::currentDate())),
             qPrintable(window()->windowTitle()));
    QCOMPARE(grid()->maxCols(), 6);
    QCOMPARE(window()->listedCount(), 6);
    QStringList rows = shown();
    QCOMPARE(rows.mid(0, 2), QStringList({"10500001 carl - Tavrel DC", "10500002 carl - Tavrel DC"}));
    QCOMPARE(QSet<QString>(rows.begin() + 2, rows.begin() + 4),
             QSet<QString>({"40500001 anna - Ostrine", "40500001 bob - Ostrine"}));
    const QString totals =
        control<QLabel>("tbResult")->text().replace(QLatin1Char('\n'), QStringLiteral("        "));
    QCOMPARE(totals, stationTotals_.line());
    QCOMPARE(figures(stationTotals_), QStringLiteral("10/1 10020/1 2485/2 3010/1 16025/6 "));

    // One facility, then all again.
    auto *facility = control<QComboBox>("CbFacility");
    facility->setFocus();
    const int tavrel = facility->findText(QStringLiteral("Tavrel DC"));
    QVERIFY(tavrel > 0);
    for (int i = 0; i < tavrel; ++i)
      QTest::keyClick(facility, Qt::Key_Down);
    QVERIFY(waitForAnswer());
    QCOMPARE(shown(), QStringList({"10500001 carl - Tavrel DC", "10500002 carl - Tavrel DC"}));
    for (int i = 0; i < tavrel; ++i)
      QTest::keyClick(facility, Qt::Key_Up);
    QCOMPARE(facility->currentIndex(), 0);
    QVERIFY(waitForAnswer());
    QCOMPARE(window()->listedCount(), 6);

    // The keyword typed, then Search: "ace" in either case, at both facilities.
    QTest::keyClicks(control<QLineEdit>("tbKeyword"), QStringLiteral("ace"));
    search();
    rows = shown();
    QCOMPARE(
        QSet<QString>(rows.begin(), rows.end()),
        QSet<QString>({"10500002 carl - Tavrel DC", "40500001 bob - Ostrine", "40500002 anna - Ostrine"}));
    control<QLineEdit>("tbKeyword")->clear();
    search();

    // By trucking company, then vendor, date and ticket, as the station sorts; sorted
    // by the ranks made beside the window once the list showed.
    QTRY_VERIFY(!window()->listing().ranks[search::TruckCoColumn - 1].empty());
    auto *sort = control<QComboBox>("CbSort");
    sort->setFocus();
    QTest::keyClick(sort, Qt::Key_Down); // Truck Company
    QCOMPARE(shown(),
             QStringList({"10500002 carl - Tavrel DC", "40500002 anna - Ostrine", "40500001 bob - Ostrine",
                          "40500001 anna - Ostrine", "10500001 carl - Tavrel DC", "40500002 bob - Ostrine"}));

    // Anna's own ticket opens in the ticket form; bob's of the same number opens
    // read-only, and anna's database keeps her own.
    const QRect annas = grid()->visualRect(grid()->model()->index(3, 0));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, annas.center());
    QCOMPARE(opened_, QStringList({"40500001"}));
    const QRect bobs = grid()->visualRect(grid()->model()->index(2, 0));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, bobs.center());
    QTRY_VERIFY_WITH_TIMEOUT(tickets::TicketForm::instance(tickets::FormMode::OfficeView), 10000);
    QCOMPARE(opened_, QStringList({"40500001"}));
    QWidget *view = tickets::TicketForm::instance(tickets::FormMode::OfficeView);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral("Ticket 40500001 of bob - Ostrine (read only)"));
    QCOMPARE(view->findChild<QLineEdit *>("tbTicket")->text(), QStringLiteral("40500001"));
    QCOMPARE(view->findChild<QLineEdit *>("tbUserID")->text(), QStringLiteral("bob"));
    QCOMPARE(view->findChild<QComboBox *>("CbTruckCo")->currentText(), QStringLiteral("ace lines"));
    QCOMPARE(view->findChild<QLineEdit *>("tbTC")->text(), QStringLiteral("100.20"));
    for (QPushButton *button : view->findChildren<QPushButton *>())
      QVERIFY2(!button->isVisible(), qPrintable(button->objectName()));
    for (QLineEdit *box : view->findChildren<QLineEdit *>())
      QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view->findChild<QLineEdit *>("tbTruck"), QStringLiteral("X"));
    QVERIFY(messages_->messages().isEmpty());
    const std::vector<store::TradeListing> own = store::searchTrade(kDay, kDay.addDays(1), QString());
    QCOMPARE(own.size(), size_t(3));
    QCOMPARE(own[0].truckCo, QStringLiteral("Hill Freight"));
    view->parentWidget()->close();

    // The report: the list as sorted, with the station column and the whole totals line.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("office.pdf"));
    printing::printToFileForTest(pdf);
    QTest::mouseClick(control<QPushButton>("btnPrint"), Qt::LeftButton);
    const QString text = testing_support::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Station")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("bob - Ostrine")) &&
                 text.contains(QStringLiteral("carl - Tavrel DC")),
             qPrintable(text));
    const QStringList parts = stationTotals_.line().split(QStringLiteral("        "));
    for (const QString &part : parts)
      QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
    QVERIFY(text.indexOf(QStringLiteral("10500002")) < text.indexOf(QStringLiteral("Zed Haul")));
  }

  // Pages of the office's report repeat its headings, the station's included.
  void officeReportRepeatsHeadingsOnEveryPage() {
    search::DailyReport report;
    report.placeHeading = QStringLiteral("Station");
    for (int i = 0; i < 40; ++i)
      report.rows.push_back({"d", QString::number(i), "p", "t", "v", QStringLiteral("anna - Ostrine")});
    const printing::PrintSteps steps = search::dailyReportSteps(report, printing::twips(10));
    int pages = 1, stationHeadings = 0, places = 0;
    for (const printing::PrintStep &s : steps) {
      pages += s.kind == printing::PrintStep::Kind::NewPage;
      stationHeadings += s.text == QLatin1String("Station");
      places += s.text == QLatin1String("anna - Ostrine");
    }
    QVERIFY(pages > 2);
    QCOMPARE(stationHeadings, pages);
    QCOMPARE(places, 40);
  }

  // A stopped office: a clear message with libpq's reason, the list kept; the user's own
  // search works as ever.
  void aStoppedOfficeSaysWhy() {
    app::openOfficeSearch();
    QVERIFY(waitForAnswer());
    QCOMPARE(window()->listedCount(), 6);
    office_testing::SilentPort closed;
    closed.close(); // the port refuses
    QFile service(serviceFile());
    QVERIFY(service.open(QIODevice::WriteOnly | QIODevice::Truncate));
    service.write(QStringLiteral("[varnel]\nhost=127.0.0.1\nport=%1\nuser=postgres\ndbname=%2\n")
                      .arg(closed.port())
                      .arg(db_)
                      .toUtf8());
    service.close();
    search();
    QVERIFY2(messages_->last().startsWith(QStringLiteral("The office database cannot be reached: ")) &&
                 messages_->last().contains(QStringLiteral("127.0.0.1")),
             qPrintable(messages_->last()));
    QCOMPARE(window()->listedCount(), 6);

    app::openSearch();
    QVERIFY(search::openSearchWindow());
    QCOMPARE(search::openSearchWindow()->windowTitle(), QStringLiteral("Search by Date"));
    QCOMPARE(search::openSearchWindow()->listedCount(), 2); // anna's day
  }

  // A locked office: the window goes on and says it is asking; Cancel ends the wait,
  // and the server is not left running the statement.
  void aLockedOfficeCanBeCancelled() {
    office::Connection locker;
    QVERIFY(office_testing::lockTickets(locker, office_testing::adminConninfo(db_)));
    app::openOfficeSearch();
    QVERIFY(window()->searching());
    const int ticks = office_testing::timerTicks(300);
    QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
    QVERIFY(window()->searching());
    QVERIFY(control<QPushButton>("btnCancel")->isVisible());
    QTest::mouseClick(control<QPushButton>("btnCancel"), Qt::LeftButton);
    QVERIFY(!window()->searching());
    QVERIFY(!control<QProgressBar>("pbOffice")->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(value(db_,
                                    "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                    " AND state = 'active' AND pid <> pg_backend_pid()"),
                              QStringLiteral("0"), 5000);
    QVERIFY(messages_->messages().isEmpty());
    QVERIFY(locker.run("ROLLBACK"));
    // Asked again, it answers.
    search();
    QCOMPARE(window()->listedCount(), 6);
  }
};

QTEST_MAIN(TestOfficeSearch)
#include "test_office_search.moc"
