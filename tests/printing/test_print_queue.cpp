// Printing through a real CUPS queue, the way the program prints: no file seam. The
// queues are those of the test run's own print system (scripts/print_system.sh):
// VarnelPDF, the default, prints to PDF through cups-pdf, which redraws the page
// through Ghostscript so its text cannot be read back; VarnelFile keeps the program's
// PDF, so its text can. Every wait on the print system is bounded.
#include "printing/receipt_layout.h"
#include "printing/receipt_values.h"
#include "printing/stroked_signature.h"
#include "printing/ui/printer.h"
#include "printing/ui/receipt.h"
#include "printing/ui/receipt_copy.h"
#include "search/daily_report.h"
#include "search/ui/search_window.h"
#include "store/day_folder.h"

#include "app/ui/windows.h"
#include "search/trade_rows.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "tickets/form_fixture.h"
#include "tickets/ticket_form_state.h"
#include "tickets/user_actions.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using tickets::TicketForm;

Q_DECLARE_METATYPE(printing::Layout)

namespace {

const QString kFileQueue = QStringLiteral("VarnelFile");
const QString kPdfQueue = QStringLiteral("VarnelPDF");
// A queue of the tests' own, to stop, refuse and remove.
const QString kSpareQueue = QStringLiteral("VarnelSpare");
const QString kPrinterError = QStringLiteral("Please check your printer setup.");

QString printRoot() { return qEnvironmentVariable("VARNEL_CUPS_ROOT"); }

// Runs a tool to its end, at most 30 s, in the C locale; whether it succeeded, and its output.
bool run(const QString &program, const QStringList &args, QString *output = nullptr) {
  QProcess p;
  // The tools answer in English, whatever the locale of the test.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished(5000);
    return false;
  }
  if (output)
    *output = QString::fromUtf8(p.readAllStandardOutput());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString outputOf(const QString &program, const QStringList &args) {
  QString out;
  run(program, args, &out);
  return out;
}

// Polls until the condition holds, at most the given time.
bool waitUntil(const std::function<bool()> &done, int ms = 60000) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    if (done())
      return true;
    QThread::msleep(100);
  }
  return done();
}

// No job of the print system left unfinished.
bool allJobsDone() {
  QString pending;
  return run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &pending) && pending.trimmed().isEmpty();
}

// Makes the queue the default destination of this program, as a user's LPDEST does.
void useQueue(const QString &queue) {
  qputenv("LPDEST", queue.toLocal8Bit());
  qputenv("PRINTER", queue.toLocal8Bit());
}

QString fileQueueOutput() { return printRoot() + QStringLiteral("/file/out.pdf"); }

int pageCount(const QString &pdf) {
  static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                        QRegularExpression::MultilineOption);
  return pages.match(outputOf(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

int imageCount(const QString &pdf) {
  // Two heading lines, then one line per picture.
  return qMax(0, int(outputOf(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                         .trimmed()
                         .split('\n')
                         .size()) -
                     2);
}

// Every text the steps draw, found in the PDF's text in the order they are drawn.
QString missingText(const printing::PrintSteps &steps, const QString &pdfTextRaw) {
  const QString text = pdfTextRaw.simplified();
  qsizetype at = 0;
  for (const printing::PrintStep &step : steps) {
    if (step.kind != printing::PrintStep::Kind::Text || step.text.trimmed().isEmpty())
      continue;
    const qsizetype found = text.indexOf(step.text.simplified(), at);
    if (found < 0)
      return step.text;
    at = found + step.text.simplified().size();
  }
  return QString();
}

// A page rendered in grey at 100 dpi, to compare two PDFs of the same page.
QImage rendered(const QString &pdf, const QString &prefix) {
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("100"),
                                   QStringLiteral("-singlefile"), pdf, prefix});
  return QImage(prefix + QStringLiteral(".pgm"));
}

// The page as a grid of cells about 1 mm wide, each inked or blank.
constexpr int kCell = 4; // pixels at 100 dpi
QList<QList<bool>> inkedCells(const QImage &page) {
  QList<QList<bool>> cells;
  for (int top = 0; top < page.height(); top += kCell) {
    QList<bool> row;
    for (int left = 0; left < page.width(); left += kCell) {
      bool inked = false;
      for (int y = top; y < qMin(top + kCell, page.height()) && !inked; ++y)
        for (int x = left; x < qMin(left + kCell, page.width()) && !inked; ++x)
          inked = qGray(page.pixel(x, y)) < 160;
      row << inked;
    }
    cells << row;
  }
  return cells;
}

// Share of the inked cells of page `a` with no inked cell of page `b` next to them.
// Two renderings of the same drawing (one of them through Ghostscript's redrawn
// glyphs) differ by a pixel's rounding; a text missing or moved does not.
double unmatchedInk(const QImage &a, const QImage &b) {
  if (a.size() != b.size() || a.isNull())
    return 1;
  const QList<QList<bool>> ca = inkedCells(a), cb = inkedCells(b);
  int inked = 0, unmatched = 0;
  for (int r = 0; r < ca.size(); ++r)
    for (int c = 0; c < ca[r].size(); ++c) {
      if (!ca[r][c])
        continue;
      ++inked;
      bool near = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          near = near || cb.value(r + dr).value(c + dc, false);
      unmatched += near ? 0 : 1;
    }
  return inked == 0 ? 1 : double(unmatched) / inked;
}

// With VARNEL_KEEP_RECEIPT=<prefix>, pages are kept as PNG files to look at.
void keepForALook(const QString &pdf, const QString &name) {
  const QString prefix = qEnvironmentVariable("VARNEL_KEEP_RECEIPT");
  if (!prefix.isEmpty())
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf, prefix + name});
}

tickets::TicketRecord ticket() {
  tickets::TicketRecord t;
  t.UserID = QStringLiteral("u1");
  t.Ticket = QStringLiteral("40500001");
  t.TradeDate = QDate(2026, 3, 3);
  t.Door = QStringLiteral("Door201");
  t.TruckCo = QStringLiteral("Fast Freight");
  t.Truck = QStringLiteral("T7");
  t.Trailer = QStringLiteral("TR9");
  t.PO = QStringLiteral("P1|P2|P3|P4|P5|P6|P7");
  t.Vendor = QStringLiteral("Acme|Beta|Cove|Dale");
  t.PW = 1;
  t.BO = 1;
  t.PaymentType = tickets::code::Cash;
  t.BC = QStringLiteral("1234.5");
  t.HC = QStringLiteral("10");
  t.TC = QStringLiteral("1244.5");
  t.CEID = QStringLiteral("E1|E2");
  t.RN = QStringLiteral("Rae");
  t.DName = QStringLiteral("Dee");
  return t;
}

// The printable height of the default printer in twips, as the search window reads it.
int defaultPrintableHeight() {
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  return int(printer.height() * 1440.0 / printer.logicalDpiY());
}

// A queue like VarnelFile, writing to a file of its own.
bool addSpareQueue() {
  return run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), kSpareQueue, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("file://") + printRoot() + QStringLiteral("/file/spare.pdf"),
              QStringLiteral("-P"), printRoot() + QStringLiteral("/varnel-file.ppd")});
}

int pagesOf(const printing::PrintSteps &steps) {
  return 1 + int(std::count_if(steps.begin(), steps.end(), [](const printing::PrintStep &s) {
           return s.kind == printing::PrintStep::Kind::NewPage;
         }));
}

} // namespace

class TestPrintQueue : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    if (printRoot().isEmpty())
      QSKIP("VARNEL_CUPS_ROOT is not set: no CUPS daemon for this run (scripts/setup.sh test starts one); "
            "nothing was printed");
    for (const char *tool : {"lpstat", "lpadmin", "pdftotext", "pdftoppm", "pdfinfo", "pdfimages"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        QSKIP(
            qPrintable(QStringLiteral("%1 is not installed; nothing was printed").arg(QLatin1String(tool))));
    qputenv("CUPS_SERVER", (printRoot() + QStringLiteral("/cups.sock")).toLocal8Bit());
    if (!outputOf(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QLatin1String("is running")))
      QSKIP(qPrintable(
          QStringLiteral("the CUPS daemon at %1 does not answer; nothing was printed").arg(printRoot())));
  }

  void init() {
    tickets::setCurrentTradeDate(QDate());
    store::setClockForTest(QDateTime(QDate(2026, 3, 4), QTime(14, 5)));
    QVERIFY(waitUntil(allJobsDone));
  }
  void cleanup() {
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kSpareQueue});
    store::setClockForTest({});
    waitUntil(allJobsDone, 30000);
  }

  void receiptThroughTheQueue_data() {
    QTest::addColumn<printing::Layout>("layout");
    QTest::newRow("CMP10") << printing::Layout::CMP10;
    QTest::newRow("SiPix") << printing::Layout::SiPix;
  }
  // The page that comes out of the queue carries every text of the layout in order
  // and the signature, and so does the receipt's copy, whose text is the same.
  void receiptThroughTheQueue() {
    QFETCH(printing::Layout, layout);
    testing_support::MessageRecorder messages;
    testing_support::TempAppFolder folder;
    folder.signIn(QStringLiteral("u1"));
    const tickets::TicketRecord t = ticket();
    QVERIFY(!writeStrokedSignature(store::signaturePath(folder.path(), t.TradeDate, t.Ticket)).isEmpty());
    useQueue(kFileQueue);
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), kFileQueue);
    QFile::remove(fileQueueOutput());

    const printing::KeptReceipt kept = printing::printAndKeepReceipt(layout, t, QStringLiteral("77"));
    QVERIFY(kept.printed);
    QVERIFY(kept.copied);
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY2(waitUntil([] { return allJobsDone() && QFileInfo(fileQueueOutput()).size() > 0; }),
             "the queue gave no page within a minute");
    const QString name =
        layout == printing::Layout::CMP10 ? QStringLiteral("-cmp10") : QStringLiteral("-sipix");
    keepForALook(fileQueueOutput(), name + QStringLiteral("-queue"));
    keepForALook(kept.copyPath, name + QStringLiteral("-copy"));

    printing::ReceiptFacts facts;
    facts.vendorNumbers = QStringLiteral("77");
    facts.picturePath = printing::receiptPicturePath(folder.path(), t);
    facts.printedAt = store::now();
    const printing::PrintSteps steps = layout == printing::Layout::CMP10 ? printing::cmp10Receipt(t, facts)
                                                                         : printing::sipixReceipt(t, facts);
    const QString printed = testing_support::pdfText(fileQueueOutput());
    QCOMPARE(pageCount(fileQueueOutput()), 1);
    QCOMPARE(missingText(steps, printed), QString());
    QCOMPARE(imageCount(fileQueueOutput()), 1);
    // The copy is the printed receipt.
    QCOMPARE(kept.copyPath,
             folder.file(store::folderDateText(t.TradeDate) + QStringLiteral("/40500001.pdf")));
    QCOMPARE(testing_support::pdfText(kept.copyPath), printed);
    QCOMPARE(imageCount(kept.copyPath), 1);
  }

  void receiptThroughTheDefaultPdfQueue_data() { receiptThroughTheQueue_data(); }
  // The default queue prints to PDF through cups-pdf, which keeps no readable text:
  // its page, rendered, looks as the receipt's copy does.
  void receiptThroughTheDefaultPdfQueue() {
    QFETCH(printing::Layout, layout);
    testing_support::MessageRecorder messages;
    testing_support::TempAppFolder folder;
    folder.signIn(QStringLiteral("u1"));
    const tickets::TicketRecord t = ticket();
    QVERIFY(!writeStrokedSignature(store::signaturePath(folder.path(), t.TradeDate, t.Ticket)).isEmpty());
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), kPdfQueue);
    QDir out(printRoot() + QStringLiteral("/pdf"));
    for (const QString &old : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
      out.remove(old);

    const printing::KeptReceipt kept = printing::printAndKeepReceipt(layout, t, QString());
    QVERIFY(kept.printed && kept.copied);
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY2(
        waitUntil([&out] { return allJobsDone() && !out.entryList({QStringLiteral("*.pdf")}).isEmpty(); }),
        "cups-pdf wrote no page within a minute");
    const QString printed = out.filePath(out.entryList({QStringLiteral("*.pdf")}).first());
    const QString name =
        layout == printing::Layout::CMP10 ? QStringLiteral("-cmp10") : QStringLiteral("-sipix");
    keepForALook(printed, name + QStringLiteral("-cups-pdf"));
    keepForALook(kept.copyPath, name + QStringLiteral("-cups-pdf-copy"));
    QCOMPARE(pageCount(printed), 1);
    QTemporaryDir scratch;
    const QImage page = rendered(printed, scratch.filePath(QStringLiteral("printed")));
    const QImage copy = rendered(kept.copyPath, scratch.filePath(QStringLiteral("copy")));
    QVERIFY(!page.isNull());
    QCOMPARE(page.size(), copy.size());
    // Both ways, so that neither page holds ink the other lacks.
    for (const double share : {unmatchedInk(page, copy), unmatchedInk(copy, page)}) {
      QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
    }
  }

  // The daily report of a few hundred tickets comes out on several pages, every row
  // in its order.
  void dailyReportOfSeveralPages() {
    FormFixture f;
    useQueue(kFileQueue);
    QFile::remove(fileQueueOutput());
    const QDate today = store::today();
    for (int i = 1; i <= 300; ++i)
      search_fixture::insert({today, QStringLiteral("S0%1").arg(i, 6, 10, QLatin1Char('0')),
                              QStringLiteral("PO%1").arg(i), QStringLiteral("Truck %1").arg(i % 7),
                              QStringLiteral("Vendor %1").arg(i % 5), 3, 0, QStringLiteral("10")});
    app::openSearch();
    search::SearchWindow *window = search::openSearchWindow();
    QVERIFY(window);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnPrint")), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList());
    QVERIFY2(waitUntil([] { return allJobsDone() && QFileInfo(fileQueueOutput()).size() > 0; }),
             "the queue gave no report within a minute");
    keepForALook(fileQueueOutput(), QStringLiteral("-report"));
    const printing::PrintSteps steps = search::dailyReportSteps(window->report(), defaultPrintableHeight());
    QVERIFY(pagesOf(steps) > 2);
    QCOMPARE(pageCount(fileQueueOutput()), pagesOf(steps));
    QCOMPARE(missingText(steps, testing_support::pdfText(fileQueueOutput())), QString());
    app::closeSearch();
  }

  // The profile's Print sends the picture of the window to the default queue.
  void profilePrintThroughTheQueue() {
    FormFixture f;
    useQueue(kFileQueue);
    QFile::remove(fileQueueOutput());
    app::openEmployeeInfo(QStringLiteral("u1"));
    QWidget *profile = f.main->findChild<QWidget *>(QStringLiteral("frmEmployeeInfo"));
    QVERIFY(profile);
    user::click(profile, "btnPrint");
    QCOMPARE(f.messages.texts(), QStringList());
    QVERIFY2(waitUntil([] { return allJobsDone() && QFileInfo(fileQueueOutput()).size() > 0; }),
             "the queue gave no page within a minute");
    keepForALook(fileQueueOutput(), QStringLiteral("-profile"));
    QCOMPARE(pageCount(fileQueueOutput()), 1);
    QCOMPARE(imageCount(fileQueueOutput()), 1);
  }

  void refusingQueueFailsThePrintNotTheClose_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("disabled") << "cupsdisable" << QStringList{kSpareQueue};
    QTest::newRow("rejecting jobs") << "cupsreject" << QStringList{kSpareQueue};
    QTest::newRow("removed") << "lpadmin" << QStringList{QStringLiteral("-x"), kSpareQueue};
  }
  // The default queue stops, refuses jobs or goes away while the program runs: the
  // Print button shows the printer error, then closes the job as always, and the
  // receipt's copy is there to hand over. No job is left waiting.
  void refusingQueueFailsThePrintNotTheClose() {
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    FormFixture f;
    QVERIFY(f.activate());
    QVERIFY(addSpareQueue());
    useQueue(kSpareQueue);
    TicketForm *form = f.openNew();
    user::click(form, "optCash");
    user::typeInto(form, "tbTruck", QStringLiteral("T1"));
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), kSpareQueue);
    QVERIFY(run(tool, args));

    user::click(form, "btnPrint");
    QCOMPARE(f.messages.texts(), (QStringList{kPrinterError, QStringLiteral("Your job is closed!")}));
    QCOMPARE(f.messages.messages().first().title, QStringLiteral("Printer Error!!"));
    QCOMPARE(stored(QStringLiteral("40500001"), "JobClose").toInt(), 1);
    tickets::TicketRecord t;
    t.Ticket = QStringLiteral("40500001");
    t.TradeDate = store::today();
    QVERIFY(testing_support::pdfText(printing::receiptCopyPath(f.folder.path(), t))
                .contains(QLatin1String("T1")));
    QVERIFY2(waitUntil(allJobsDone, 10000), "a job was left waiting");
    QVERIFY(!QFile::exists(printRoot() + QStringLiteral("/file/spare.pdf")));
  }

  // The queue goes away while the job is being drawn: the print system refuses the
  // job and the printer error is shown.
  void queueRemovedDuringTheJob() {
    testing_support::MessageRecorder messages;
    QVERIFY(addSpareQueue());
    useQueue(kSpareQueue);
    const bool printed = printing::printOnDefaultPrinter([](QPagedPaintDevice &device) {
      if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kSpareQueue}))
        return false;
      QPainter painter;
      if (!painter.begin(&device))
        return false;
      painter.drawText(QPointF(1000, 1000), QStringLiteral("gone"));
      return painter.end();
    });
    QVERIFY(!printed);
    QCOMPARE(messages.texts(), QStringList{kPrinterError});
    QVERIFY2(waitUntil(allJobsDone, 10000), "a job was left waiting");
  }
};

QTEST_MAIN(TestPrintQueue)
#include "test_print_queue.moc"
