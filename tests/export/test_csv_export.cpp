// Appending closed jobs to the day's export file: folder of today, append only,
// the export's messages, and nothing partial when a write fails.
#include "export/csv_line.h"
#include "export/ui/csv_export.h"

#include "store/clock.h"
#include "store/date_text.h"
#include "store/file_ops.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testing_support::MessageRecorder;
using testing_support::TempAppFolder;

namespace {

// Fixed day the clock is set to; tickets are dated the day before, so the folder and file can be
// seen to follow the clock rather than the ticket.
const QDate kToday(2026, 3, 4);

tickets::TicketRecord ticket(const QString &number, const QString &user = QStringLiteral("kim")) {
  tickets::TicketRecord t;
  t.UserID = user;
  t.Ticket = number;
  t.TradeDate = kToday.addDays(-1);
  t.Vendor = QStringLiteral("Acme|Beta");
  return t;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one, which the failure test relies on when no folder exists.
QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The day's folder, named by folderDateText from the fixed day, inside the test's app folder.
QString todayFolder(const TempAppFolder &folder) { return folder.file(store::folderDateText(kToday)); }

} // namespace

class TestCsvExport : public QObject {
  Q_OBJECT

private slots:
  void init() { store::setClockForTest(QDateTime(kToday, QTime(17, 30))); }
  // Runs even after a failed check, so a fixed clock or a file failure armed by one test never
  // carries into the next.
  void cleanup() {
    store::setClockForTest({});
    store::fileops::failAtCall(0);
  }

  // Two closes append two lines in closing order to today's file, whatever the
  // tickets' own date; the vendor numbers come from the Vendor table.
  void twoClosesAppendTwoLinesInOrder() {
    TempAppFolder folder;
    folder.signIn(QStringLiteral("kim"));
    // These rows give the numbers for the two bar-joined names in the ticket's Vendor.
    store::session()
        .db()
        .prepare("INSERT INTO Vendor (Vendor, VendorNo) VALUES ('Acme', '101'), ('Beta', '205');")
        .run();
    MessageRecorder messages;
    // Without vendor numbers the field is looked up from the table; with a text given, as in the
    // next call, that text is used instead.
    QVERIFY(exporting::SaveTOCSV(ticket(QStringLiteral("40500001"))));
    QVERIFY(exporting::SaveTOCSV(ticket(QStringLiteral("40500002")), QStringLiteral("9")));
    QVERIFY(messages.messages().isEmpty());

    const QByteArray content = readAll(todayFolder(folder) + QStringLiteral("/kim-myFile.csv"));
    const QList<QByteArray> lines = content.split('\n');
    // Two lines, each ended by CRLF, split at line feeds into three pieces, the last one empty.
    QCOMPARE(lines.size(), 3);
    QVERIFY(content.endsWith("\r\n"));
    QVERIFY(lines[0].startsWith("kim," + store::dateText(kToday.addDays(-1)).toUtf8() + ",40500001,"));
    QVERIFY(lines[1].startsWith("kim," + store::dateText(kToday.addDays(-1)).toUtf8() + ",40500002,"));
    // Index 52 is field 53, the vendor numbers, which arrive separated by two spaces.
    QCOMPARE(QString::fromUtf8(lines[0].trimmed()).split(',').at(52), QStringLiteral("101  205"));
    QCOMPARE(QString::fromUtf8(lines[1].trimmed()).split(',').at(52), QStringLiteral("9"));
  }

  // Only the exported field loses the comma: the signed-in user ID and the file's
  // name keep it for every later ticket.
  void commaInTheUserIdChangesOnlyTheField() {
    TempAppFolder folder;
    QDir().mkpath(todayFolder(folder));
    // The session's user ID holds a comma; the file name, built from it, keeps the comma.
    store::session().setUserId(QStringLiteral("ki,m"));
    MessageRecorder messages;
    QVERIFY(exporting::SaveTOCSV(ticket(QStringLiteral("40500001"), QStringLiteral("ki,m")), QString()));
    QVERIFY(exporting::SaveTOCSV(ticket(QStringLiteral("40500002"), QStringLiteral("ki,m")), QString()));
    QCOMPARE(store::session().userId(), QStringLiteral("ki,m"));
    const QByteArray content = readAll(todayFolder(folder) + QStringLiteral("/ki,m-myFile.csv"));
    // Each line holds the user field with its comma turned into a space.
    QCOMPARE(content.count("ki m,"), 2);
    QCOMPARE(content.count('\n'), 2);
  }

  void existingFileIsNeverTruncated() {
    TempAppFolder folder;
    QDir().mkpath(todayFolder(folder));
    const QString path = todayFolder(folder) + QStringLiteral("/kim-myFile.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier line\r\n");
    file.close();
    MessageRecorder messages;
    QVERIFY(exporting::SaveTOCSV(ticket(QStringLiteral("40500003")), QString()));
    const QByteArray content = readAll(path);
    // The earlier line stays first and the new line is added after it.
    QVERIFY(content.startsWith("earlier line\r\nkim,"));
    QCOMPARE(content.count("\r\n"), 2);
  }

  // Each refusal shows its own box and leaves the file as it was.
  void failuresShowTheirMessageAndWriteNothing_data() {
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("failingCall");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // Each row arms a failure at the first counted file operation: the append when the folder
    // exists, the folder's creation when it does not; an empty text means only that some message
    // is shown.
    QTest::newRow("append fails") << true << 1 << ""
                                  << "Error !";
    QTest::newRow("folder cannot be made") << false << 1 << "Path doen not exist !"
                                           << "Path Error !";
  }
  void failuresShowTheirMessageAndWriteNothing() {
    QFETCH(bool, folderExists);
    QFETCH(int, failingCall);
    QFETCH(QString, text);
    QFETCH(QString, title);
    TempAppFolder folder;
    const QString path = todayFolder(folder) + QStringLiteral("/kim-myFile.csv");
    if (folderExists) {
      QDir().mkpath(todayFolder(folder));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("earlier line\r\n");
    }
    // Taken before the export, so the last check proves nothing partial reached the file; with no
    // folder it is empty.
    const QByteArray before = readAll(path);
    MessageRecorder messages;
    store::fileops::failAtCall(failingCall);
    QVERIFY(!exporting::SaveTOCSV(ticket(QStringLiteral("40500004")), QString()));
    QCOMPARE(messages.messages().size(), 1);
    if (!text.isEmpty())
      QCOMPARE(messages.last(), text);
    QVERIFY(!messages.last().isEmpty());
    QCOMPARE(messages.messages().first().title, title);
    QCOMPARE(readAll(path), before);
  }

  void emptyFileNameIsRefused() {
    TempAppFolder folder;
    MessageRecorder messages;
    // An empty file name is refused before anything is written: no CSV appears in the app folder.
    QVERIFY(!exporting::saveContentToCSVFile(folder.path(), QString(), ticket(QStringLiteral("40500005")),
                                             QString()));
    QCOMPARE(messages.last(), QStringLiteral("FileName is invalid lFileName=[]"));
    QCOMPARE(messages.messages().first().title, QStringLiteral("FileName Error !"));
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList());
  }
};

QTEST_MAIN(TestCsvExport)
#include "test_csv_export.moc"
