// frmSearch driven as the user does: open it, change dates, type a keyword, sort,
// click a listed ticket, print.
#include "search/ui/search_window.h"

#include "app/ui/grid.h"
#include "app/ui/main_window.h"
#include "app/ui/windows.h"
#include "printing/ui/printer.h"
#include "search/trade_rows.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "support/system_numbers.h"
#include "support/test_support.h"
#include "tickets/ui/ticket_form.h"
#include "tickets/ui/view_form.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using search_fixture::insert;
using search_fixture::Row;
using testing_support::inSystemNumbers;

namespace {

// The clock is pinned to this day in init, so the pickers' default and the inserted rows agree.
const QDate kToday(2026, 3, 10);

} // namespace

// Drives the search window inside a real main window, with the database, clock, messages and
// ticket opener replaced per test.
class TestSearchWindow : public QObject {
  Q_OBJECT

private slots:
  // The fixture object lives across test functions, so each piece of state is built afresh here.
  void init() {
    folder_ = std::make_unique<testing_support::TempAppFolder>();
    folder_->signIn(QStringLiteral("sam"));
    store::setClockForTest(QDateTime(kToday, QTime(9, 0)));
    messages_ = std::make_unique<testing_support::MessageRecorder>();
    main_ = std::make_unique<app::MainWindow>();
    main_->show();
    // opened_ collects the tickets the hook below was asked to open, so it must start empty in
    // each test.
    opened_.clear();
    search::setTicketOpenerForTest([this](const QString &ticket) {
      opened_ << ticket;
      return true;
    });
    // Two of today's tickets and one of yesterday's.
    insert({{kToday, QStringLiteral("40500007"), QStringLiteral("A1|B2"), QStringLiteral("Rollo Freight"),
             QStringLiteral("Bay Foods"), 1, 1, QStringLiteral("150")},
            {kToday, QStringLiteral("40500003"), QStringLiteral("C9"), QStringLiteral("Ace Lines"),
             QStringLiteral("Cove Farms|Ann's"), 3, 0, QStringLiteral("1200.50")},
            {kToday.addDays(-1), QStringLiteral("40500001"), QStringLiteral("D4"),
             QStringLiteral("Rollo Freight"), QStringLiteral("Ann's"), 2, 0, QStringLiteral("80")}});
  }
  // Closes the search window before the main window goes. It also resets both test hooks, so a
  // later test that clears the opener gets the real one.
  void cleanup() {
    app::closeSearch();
    search::setTicketOpenerForTest({});
    printing::printToFileForTest({});
    main_.reset();
    messages_.reset();
    folder_.reset();
  }

  void openingListsTodaysTicketsWithTotals() {
    // The menu entry is disabled first, to show that opening the search enables it again.
    main_->menuAction(QStringLiteral("Door"))->setEnabled(false);
    app::openSearch();
    QVERIFY(window());
    QCOMPARE(window()->windowTitle(), QStringLiteral("Search by Date"));
    QCOMPARE(app::childFrame(window())->size(), QSize(831, 507));
    QVERIFY(main_->menuAction(QStringLiteral("Door"))->isEnabled());
    QCOMPARE(picker("dtpFrom")->date(), kToday);
    QCOMPARE(picker("dtpTo")->date(), kToday);
    QCOMPARE(window()->findChild<QComboBox *>("CbSort")->placeholderText(),
             QStringLiteral("     -  Sort by -"));

    // With only two rows found, the grid keeps its size of 9999 rows.
    QCOMPARE(grid()->maxRows(), 9999);
    // Both pickers start on today, so yesterday's 40500001 is left out. 40500003 comes first
    // although it was inserted second.
    QCOMPARE(gridRows(),
             QList<QStringList>({{dateText(kToday), "40500003", "C9", "Ace Lines", "Cove Farms|Ann's"},
                                 {dateText(kToday), "40500007", "A1, B2", "Rollo Freight", "Bay Foods"}}));
    QCOMPARE(grid()->text(2, 3), QString());
    // The first listed ticket cell is drawn in the palette's Highlight colour.
    QCOMPARE(grid()->textColor(2, 1), window()->palette().color(QPalette::Highlight));
    // Cash 1200.50 and Managed 150 sum to 1350.50 over 2. Check is zero because its only ticket is
    // yesterday's.
    QCOMPARE(result(),
             inSystemNumbers("Charge :$0.00/0        Check :$0.00/0        Cash :$1,200.50/1        "
                             "Managed :$150.00/1        Total :$1,350.50/2"));
    QVERIFY(messages_->messages().isEmpty());

    // Opening it again only brings it forward.
    search::SearchWindow *first = window();
    app::openSearch();
    QCOMPARE(window(), first);
  }

  void datesAndSearchRunTheQueryWithTheTypedKeyword() {
    app::openSearch();
    QTest::keyClicks(window()->findChild<QLineEdit *>("tbKeyword"), QStringLiteral("rollo"));
    // Typing alone does not search, so the list is still the unfiltered pair.
    QCOMPARE(gridTickets(), QStringList({"40500003", "40500007"})); // typing alone does not search

    // A date change reruns the query with the typed keyword. "rollo" matches the truck company
    // regardless of case, which gives 80 + 150 = 230.
    picker("dtpFrom")->setDate(kToday.addDays(-1));
    QCOMPARE(gridTickets(), QStringList({"40500001", "40500007"}));
    QVERIFY(result().endsWith(inSystemNumbers("Total :$230.00/2")));

    // setText does not search; the click does. "Ann's" matches within the '|'-joined vendors of
    // 40500003 as well as 40500001's vendor.
    window()->findChild<QLineEdit *>("tbKeyword")->setText(QStringLiteral("Ann's"));
    QTest::mouseClick(window()->findChild<QPushButton *>("btnSave"), Qt::LeftButton);
    QCOMPARE(gridTickets(), QStringList({"40500001", "40500003"}));

    window()->findChild<QLineEdit *>("tbKeyword")->clear();
    // The keyword is now empty, so the rerun lists everything in the one-day range.
    picker("dtpTo")->setDate(kToday.addDays(-1));
    QCOMPARE(gridTickets(), QStringList({"40500001"}));
    QVERIFY(messages_->messages().isEmpty());
  }

  void sortChoiceReordersListAndReport() {
    app::openSearch();
    picker("dtpFrom")->setDate(kToday.addDays(-1));
    auto *sort = window()->findChild<QComboBox *>("CbSort");
    sort->setFocus();
    // Each Down step picks the next choice after the placeholder and re-sorts without a new query.
    // Ace Lines leads, and the two Rollo Freight rows tie, then split by vendor: Ann's before Bay
    // Foods.
    QTest::keyClick(sort, Qt::Key_Down); // Truck Company
    QCOMPARE(gridTickets(), QStringList({"40500003", "40500001", "40500007"}));
    QTest::keyClick(sort, Qt::Key_Down); // Ticket
    QCOMPARE(gridTickets(), QStringList({"40500001", "40500003", "40500007"}));
    QTest::keyClick(sort, Qt::Key_Down); // Vendor
    QCOMPARE(sort->currentText(), QStringLiteral("Vendor"));
    // By vendor the order is Ann's, then Bay Foods, then Cove Farms|Ann's.
    QCOMPARE(gridTickets(), QStringList({"40500001", "40500007", "40500003"}));
    const QString totals = result();

    // The report prints the list as shown, numbered in that order, with the keyword
    // as typed now even though the list came from the last search.
    window()->findChild<QLineEdit *>("tbKeyword")->setText(QStringLiteral("Bay"));
    const search::DailyReport report = window()->report();
    QCOMPARE(report.sortText, QStringLiteral("Vendor"));
    QCOMPARE(report.keyword, QStringLiteral("Bay"));
    QCOMPARE(report.totalsLine, totals);
    // Each step carries x, y and text. The filter keeps the row-number cells and ticket cells,
    // whose rows advance 284 from 1984. The numbers 1 to 3 follow the sorted order.
    const auto steps = search::dailyReportSteps(report, 15000);
    QCOMPARE(steps[1].text,
             dateText(kToday.addDays(-1)) + " ~ " + dateText(kToday) + "        Vendor       Search : Bay");
    QStringList printed;
    for (const auto &s : steps)
      if (s.y >= 1984 && (s.x == 567 || s.x == 2268))
        printed << QString::number(s.y) + ":" + s.text;
    QCOMPARE(printed,
             QStringList({"1984:1", "1984:40500001", "2268:2", "2268:40500007", "2552:3", "2552:40500003"}));

    // The next search lists in query order again; the sort box keeps its choice.
    QTest::mouseClick(window()->findChild<QPushButton *>("btnSave"), Qt::LeftButton);
    QCOMPARE(gridTickets(), QStringList({"40500007"}));
    QCOMPARE(sort->currentText(), QStringLiteral("Vendor"));
  }

  // The grid shows the sorted list through an order of its rows: a click opens the
  // ticket of the row clicked as it is shown now.
  void clickAfterASortOpensTheTicketShown() {
    app::openSearch();
    picker("dtpFrom")->setDate(kToday.addDays(-1));
    auto *sort = window()->findChild<QComboBox *>("CbSort");
    sort->setFocus();
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(sort, Qt::Key_Down); // Vendor
    QCOMPARE(gridTickets(), QStringList({"40500001", "40500007", "40500003"}));
    // After the vendor sort, the third shown row is 40500003, not the third queried row. Cell (1,
    // 1) is the first shown row, 40500001.
    clickCell(4, 3);
    clickCell(1, 1);
    QCOMPARE(opened_, QStringList({"40500003", "40500001"}));
  }

  // A year's totals are wider than the window: the line keeps the window's bold size and
  // its text, and wraps between its parts rather than shrink or cut.
  void wideTotalsWrapAtTheirSize() {
    {
      // All 1600 rows go into one transaction. Tickets are named Y<i>-<payment*10+charge>, so they
      // stay unique.
      store::Transaction tx(store::session().db());
      for (int i = 0; i < 400; ++i)
        for (const auto &[payment, charge] : {std::pair{1, 2}, {2, 0}, {3, 0}, {1, 1}})
          insert(Row{kToday,
                     QStringLiteral("Y%1-%2").arg(i).arg(payment * 10 + charge),
                     {},
                     {},
                     {},
                     payment,
                     charge,
                     QStringLiteral("987654.32")});
      tx.commit();
    }
    app::openSearch();
    const auto *line = window()->findChild<QLabel *>("tbResult");
    const QString text = result();
    // Charge and Check are each 400 × 987654.32. Cash adds 1200.50 and Managed adds 150 from init.
    // The total is 1600 × 987654.32 + 1350.50 over 1602, as yesterday's check is out.
    QCOMPARE(text, inSystemNumbers("Charge :$395,061,728.00/400        Check :$395,061,728.00/400        "
                                   "Cash :$395,062,928.50/401        Managed :$395,061,878.00/401        "
                                   "Total :$1,580,248,262.50/1602"));
    QCOMPARE(window()->report().totalsLine, text);
    QFont bold = window()->font();
    bold.setBold(true);
    QCOMPARE(line->font(), bold);
    // Too long for one line at that size, it takes more, each within the window.
    const QFontMetrics metrics(bold);
    QVERIFY(metrics.horizontalAdvance(text) > line->width());
    const QStringList lines = line->text().split(QLatin1Char('\n'));
    QVERIFY(lines.size() >= 2);
    for (const QString &shown : lines)
      QVERIFY2(metrics.horizontalAdvance(shown) <= line->contentsRect().width(), qPrintable(shown));
    // The label must be tall enough for every wrapped line.
    QVERIFY(line->height() >= lines.size() * metrics.lineSpacing());

    // A wider window takes the whole line again.
    app::childFrame(window())->resize(metrics.horizontalAdvance(text) + 100, 507);
    QCOMPARE(line->text(), text);
  }

  void clickOnAListedRowOpensItsTicket_data() {
    QTest::addColumn<int>("col");
    for (int col = 1; col <= 5; ++col)
      QTest::addRow("column %d", col) << col;
  }
  void clickOnAListedRowOpensItsTicket() {
    QFETCH(int, col);
    app::openSearch();
    // Row 2 in query order is 40500007, and every column from 1 to 5 opens it.
    clickCell(col, 2);
    QCOMPARE(opened_, QStringList({"40500007"}));
    QVERIFY(window()->isVisible()); // the search window stays open
  }

  void listedTicketOpensInTheNewDoorForm() {
    // Clearing the opener hook sends the click down the real path. That path opens the ticket's
    // door in form frmDBUpdate201, captioned "New" plus the door, with the ticket filled in.
    store::session().db().prepare("UPDATE Trade SET Door = 'Door205' WHERE Ticket = '40500007';").run();
    search::setTicketOpenerForTest({});
    app::openSearch();
    clickCell(3, 2);
    auto *form = main_->findChild<QWidget *>("frmDBUpdate201");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("New Door205"));
    QCOMPARE(form->findChild<QLineEdit *>("tbTicket")->text(), QStringLiteral("40500007"));
    QVERIFY(messages_->messages().isEmpty());
    QVERIFY(window()->isVisible());
  }

  void clickBelowTheListOrOnAHeadingDoesNothing() {
    app::openSearch();
    // Row 3 and row 50 lie below the two listed rows. Row 0 stands for the heading, so it is
    // emitted directly rather than clicked.
    clickCell(2, 3);
    clickCell(4, 50);
    emit grid()->cellClicked(2, 0);
    QVERIFY(opened_.isEmpty());
  }

  void failedSearchKeepsTotalsAndWindow() {
    app::openSearch();
    const QString totals = result();
    // Clearing the database makes the next query fail. The error is shown and the previous totals
    // stay.
    store::session().clearDatabase();
    QTest::mouseClick(window()->findChild<QPushButton *>("btnSave"), Qt::LeftButton);
    QCOMPARE(messages_->texts(), QStringList({"LoadList has an error!"}));
    QCOMPARE(result(), totals);
    QVERIFY(window()->isVisible());
  }

  // Fees typed into the ticket form are saved as the form shows its total, "42,5" under
  // German and "42.5" under C; the search reads either back as 42.50, not 425, and the
  // daily report prints the totals as the window shows them.
  void totalsReadTheFeesTheFormSaved() {
    // Typing the system's decimal mark lets the form read 12.5. With 30 added, the form shows 42.5
    // in its own format.
    const QString point = QLocale::system().decimalPoint();
    tickets::New_ViewForm(QStringLiteral("Door250"));
    tickets::TicketForm *form = tickets::TicketForm::instance(tickets::FormMode::NewDoor);
    QVERIFY(form);
    QTest::keyClicks(form->findChild<QLineEdit *>("tbBC"),
                     QStringLiteral("12") + point + QStringLiteral("5"));
    QTest::keyClicks(form->findChild<QLineEdit *>("tbHC"), QStringLiteral("30"));
    form->findChild<QRadioButton *>("optCash")->click();
    QCOMPARE(form->findChild<QLineEdit *>("tbTC")->text(),
             QStringLiteral("42") + point + QStringLiteral("5"));
    form->findChild<QPushButton *>("btnSave2")->click();
    // Only the stored row matters after the save, so the form is deleted.
    delete form;
    // A ticket saved under the other number format counts the same.
    const QString other = point == QLatin1String(",") ? QStringLiteral("42.5") : QStringLiteral("42,5");
    insert(Row{kToday, QStringLiteral("40500020"), {}, {}, {}, 3, 0, other});

    app::openSearch();
    // Cash is 1200.50 + 42.5 + 42.5 = 1285.50 over 3, and the total is 1350.50 + 85 = 1435.50 over
    // 4.
    QCOMPARE(result(),
             inSystemNumbers("Charge :$0.00/0        Check :$0.00/0        Cash :$1,285.50/3        "
                             "Managed :$150.00/1        Total :$1,435.50/4"));
    QCOMPARE(window()->report().totalsLine, result());
    // Step 2 of the report is its totals line.
    QCOMPARE(search::dailyReportSteps(window()->report(), 15000)[2].text, result());
  }

  // A stored total charge that is no amount (here with a thousands separator) fails the
  // search rather than leave the ticket's charge out of the totals.
  void unreadableTotalChargeFailsTheSearch() {
    app::openSearch();
    const QString totals = result();
    // The row is inserted after opening, so only the second search meets it and fails as a whole.
    insert(Row{kToday, QStringLiteral("40500030"), {}, {}, {}, 2, 0, QStringLiteral("1,234.50")});
    QTest::mouseClick(window()->findChild<QPushButton *>("btnSave"), Qt::LeftButton);
    QCOMPARE(messages_->texts(), QStringList({"LoadList has an error!"}));
    QCOMPARE(result(), totals);
    QVERIFY(window()->isVisible());
  }

  void resultLongerThanTheGridIsListedWhole() {
    {
      store::Transaction tx(store::session().db());
      // 10050 rows are added, plus today's two from init. The tickets are zero-padded to six
      // digits, so S010049 comes last as text.
      for (int i = 0; i < 10050; ++i)
        insert(Row{kToday,
                   QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')),
                   {},
                   {},
                   {},
                   2,
                   0,
                   QStringLiteral("1")});
      tx.commit();
    }
    app::openSearch();
    QCOMPARE(window()->listedCount(), 10052);
    // The grid grows from 9999 rows to the listed count.
    QCOMPARE(grid()->maxRows(), 10052);
    QCOMPARE(grid()->text(2, 10052), QStringLiteral("S010049"));
    // 10050 rows of 1 plus 1350.50 make 11,400.50.
    QVERIFY(result().endsWith(inSystemNumbers("Total :$11,400.50/10052")));
    QCOMPARE(window()->report().rows.size(), size_t(10052));
  }

  void printWritesTheReportOfTheList() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // Printing goes to this PDF, and the external pdftotext tool reads its text back.
    printing::printToFileForTest(pdf);
    app::openSearch();
    QTest::mouseClick(window()->findChild<QPushButton *>("btnPrint"), Qt::LeftButton);
    QVERIFY(messages_->messages().isEmpty());
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The report holds today's two tickets and not yesterday's.
    QVERIFY2(text.contains(QLatin1String("Daily Report")) && text.contains(QLatin1String("40500003")) &&
                 text.contains(QLatin1String("40500007")) && !text.contains(QLatin1String("40500001")),
             qPrintable(text));
  }

  // Large sums make the totals line wider than the paper: it wraps between its parts,
  // and every word of the report lies on the page.
  void printedTotalsStayWholeOnThePage() {
    // Four rows of 9876543.21 make 39,506,172.84. With init's 1350.50 the total is 39,507,523.34
    // over 6.
    for (const auto &[payment, charge] : {std::pair{1, 2}, {2, 0}, {3, 0}, {1, 1}})
      insert(Row{kToday,
                 QStringLiteral("W%1").arg(payment * 10 + charge),
                 {},
                 {},
                 {},
                 payment,
                 charge,
                 QStringLiteral("9876543.21")});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    printing::printToFileForTest(pdf);
    app::openSearch();
    QTest::mouseClick(window()->findChild<QPushButton *>("btnPrint"), Qt::LeftButton);
    QVERIFY(messages_->messages().isEmpty());

    QProcess pdftotext;
    // -bbox writes the page width and one box per word, so each word's right edge can be checked
    // against the page.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QRegularExpressionMatch page =
        QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(boxes);
    QVERIFY(page.hasMatch());
    const double pageWidth = page.captured(1).toDouble();
    QStringList words;
    auto it = QRegularExpression(
                  QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"))
                  .globalMatch(boxes);
    while (it.hasNext()) {
      const QRegularExpressionMatch word = it.next();
      QVERIFY2(word.captured(2).toDouble() <= pageWidth, qPrintable(word.captured(3)));
      words << word.captured(3);
    }
    const QString totalPart = inSystemNumbers("Total :$39,507,523.34/6");
    // The words are joined by single spaces, which rebuilds the one space inside the part. The
    // part is HTML-escaped because -bbox output escapes word text.
    QVERIFY2(words.join(QLatin1Char(' ')).contains(totalPart.toHtmlEscaped()), qPrintable(words.join(' ')));
    // The table starts below the wrapped line, its rows as listed.
    QVERIFY(words.contains(QStringLiteral("W11")) && words.contains(QStringLiteral("W30")));
  }

private:
  // Looked up anew on each call, so every helper follows whichever search window is open now.
  search::SearchWindow *window() const { return search::openSearchWindow(); }
  app::Grid *grid() const { return window()->findChild<app::Grid *>("Spr1"); }
  QDateEdit *picker(const char *name) const { return window()->findChild<QDateEdit *>(name); }
  // The totals line as shown, each break read as the gap between parts it stands for.
  QString result() const {
    return window()
        ->findChild<QLabel *>("tbResult")
        ->text()
        .replace(QLatin1Char('\n'), QStringLiteral("        "));
  }
  static QString dateText(const QDate &d) { return store::dateText(d); }
  // The grid is 1-based and takes the column first. Rows are read only up to listedCount.
  QList<QStringList> gridRows() const {
    QList<QStringList> rows;
    for (int r = 1; r <= window()->listedCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 5; ++c)
        cells << grid()->text(c, r);
      rows << cells;
    }
    return rows;
  }
  // Reads shown tickets until the first empty ticket cell, without using listedCount.
  QStringList gridTickets() const {
    QStringList tickets;
    for (int r = 1; !grid()->text(2, r).isEmpty(); ++r)
      tickets << grid()->text(2, r);
    return tickets;
  }
  void clickCell(int col, int row) {
    // Turns 1-based grid coordinates into a 0-based model index. scrollTo brings the cell into the
    // viewport, so its centre can be clicked.
    const QModelIndex index = grid()->model()->index(row - 1, col - 1);
    grid()->scrollTo(index);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
  }

  // cleanup resets these in reverse order of creation.
  std::unique_ptr<testing_support::TempAppFolder> folder_;
  std::unique_ptr<testing_support::MessageRecorder> messages_;
  std::unique_ptr<app::MainWindow> main_;
  QStringList opened_;
};

// Widgets need a full QApplication, so this uses QTEST_MAIN rather than the GUI-less main.
QTEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
