// Finishing a job from the ticket form: Close, Print and the secondary Close write the
// row closed, append the export line, clear and renumber; refusals and failures keep
// the form and export nothing.
#include "printing/ui/printer.h"
#include "printing/ui/receipt_copy.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "store/file_ops.h"
#include "tickets/ticket_form_state.h"

#include "form_fixture.h"
#include "user_actions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>

using tickets::FormMode;
using tickets::TicketForm;
using Button = tickets::TicketForm::CloseButton;

Q_DECLARE_METATYPE(tickets::TicketForm::CloseButton)

namespace {

const char *buttonName(Button b) {
  switch (b) {
  case Button::Close:
    return "btnClose";
  case Button::Print:
    return "btnPrint";
  case Button::SecondaryClose:
    return "btnClose2";
  }
  return "";
}

QByteArray bytesOf(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The receipt copy of the form's ticket: in the folder of its trade date.
QString copyOf(QWidget *form, const QString &ticket) {
  tickets::TicketRecord t;
  t.Ticket = ticket;
  t.TradeDate = child<QDateEdit>(form, "dtpTradeDate")->date();
  return printing::receiptCopyPath(store::session().appFolder(), t);
}

QStringList partFiles(const QString &folder) {
  return QDir(folder).entryList({QStringLiteral("*.part"), QStringLiteral("*.tmp"), QStringLiteral(".*pdf*")},
                                QDir::Files | QDir::Hidden);
}

} // namespace

class TestTicketFormClosing : public QObject {
  Q_OBJECT
private slots:
  void init() {
    tickets::setCurrentTradeDate(QDate());
    printing::printToFileForTest(QDir::temp().filePath(QStringLiteral("varnel_form_receipt.pdf")));
  }
  void cleanup() { printing::printToFileForTest(QString()); }

  void closingWritesExportsAndRenumbers_data() {
    QTest::addColumn<Button>("button");
    QTest::addColumn<bool>("formStays");
    QTest::newRow("Close") << Button::Close << false;
    QTest::newRow("Print") << Button::Print << false;
    QTest::newRow("secondary Close") << Button::SecondaryClose << true;
  }
  void closingWritesExportsAndRenumbers() {
    QFETCH(Button, button);
    QFETCH(bool, formStays);
    FormFixture f;
    TicketForm *form = f.openNew();
    choose(form, "optCheck");
    child<QPlainTextEdit>(form, "tbPO")->setPlainText(QStringLiteral("A1\nB2"));
    type(form, "tbTruck", QStringLiteral("T1"));
    press(form, buttonName(button));
    QVERIFY(f.messages.texts().contains(QStringLiteral("Your job is closed!")));
    const QString t = QStringLiteral("40500001");
    QCOMPARE(stored(t, "JobClose").toInt(), 1);
    QCOMPARE(stored(t, "PO").toString(), QStringLiteral("A1|B2"));
    QCOMPARE(stored(t, "Truck").toString(), QStringLiteral("T1"));
    QCOMPARE(exportedTickets(f.folder), QStringList{t});
    QCOMPARE(TicketForm::instance(FormMode::NewDoor) != nullptr, formStays);
    if (formStays) {
      QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500002"));
      QCOMPARE(text(form, "tbTruck"), QString());
    }
  }

  // The day's file has the job's line while "Your job is closed!" is still up: a
  // shutdown then loses no export line.
  void closedJobIsExportedBeforeItsMessage() {
    FormFixture f;
    QVERIFY(f.activate());
    QStringList exportedWhileShown;
    app::setMessageHandler([&](const app::Message &m) {
      if (m.text == QLatin1String("Your job is closed!"))
        exportedWhileShown = exportedTickets(f.folder);
      return app::Answer::Ok;
    });
    QStringList closed;
    for (const Button button : {Button::SecondaryClose, Button::Print, Button::Close}) {
      TicketForm *form = f.openNew();
      closed << text(form, "tbTicket");
      user::click(form, "optCash");
      if (button == Button::SecondaryClose)
        QVERIFY(user::pressByKeyboard(form, buttonName(button)));
      else
        user::click(form, buttonName(button));
      QCOMPARE(exportedWhileShown, closed);
    }
  }

  // A program killed while "Your job is closed!" is up has lost no export line. The
  // child is this test run again, which closes a job and waits at the message.
  void killedAtTheClosedMessageTheJobIsExported() {
    if (qEnvironmentVariableIsSet("VARNEL_CLOSE_AND_WAIT")) {
      closeAndWaitAtTheMessage();
      return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNEL_CLOSE_AND_WAIT"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("killedAtTheClosedMessageTheJobIsExported")});
    QByteArray shown;
    while (!shown.endsWith('\n') && child.waitForReadyRead(60000)) {
      for (const QByteArray &line : child.readAll().split('\n'))
        if (line.startsWith("shown ") || !shown.isEmpty())
          shown += line + '\n';
    }
    child.kill();
    QVERIFY(child.waitForFinished(30000));
    const QList<QByteArray> parts = shown.trimmed().split(' ');
    QCOMPARE(parts.size(), 3);
    const QString folder = QString::fromLocal8Bit(parts[1]);
    const QByteArray day = bytesOf(QString::fromLocal8Bit(parts[2]));
    QDir(folder).removeRecursively();
    QStringList exported;
    for (const QByteArray &line : day.split('\n'))
      if (!line.trimmed().isEmpty())
        exported << QString::fromUtf8(line.split(',').value(2));
    QCOMPARE(exported, QStringList{QStringLiteral("40500001")});
  }

  void twoClosesExportTwoLinesInOrder() {
    FormFixture f;
    TicketForm *form = f.openNew();
    choose(form, "optCheck");
    press(form, "btnClose2");
    choose(form, "optCash");
    press(form, "btnClose2");
    QCOMPARE(exportedTickets(f.folder), (QStringList{"40500001", "40500002"}));
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500003"));
  }

  void printUsesTheChosenLayoutAndClosesAfterAFailedPrint() {
    FormFixture f;
    // A printer that cannot be reached: the Print flow still closes and exports.
    printing::printToFileForTest(QStringLiteral("/nonexistent-folder/receipt.pdf"));
    TicketForm *form = f.openNew();
    choose(form, "optCheck");
    choose(form, "optPrint");
    press(form, "btnPrint");
    QCOMPARE(f.messages.texts(), (QStringList{"Please check your printer setup.", "Your job is closed!"}));
    QCOMPARE(stored(QStringLiteral("40500001"), "JobClose").toInt(), 1);
    QCOMPARE(exportedTickets(f.folder), QStringList{QStringLiteral("40500001")});
  }

  void refusedCloseKeepsTheFormAndExportsNothing_data() {
    QTest::addColumn<Button>("button");
    QTest::newRow("Close") << Button::Close;
    QTest::newRow("Print") << Button::Print;
    QTest::newRow("secondary Close") << Button::SecondaryClose;
  }
  void refusedCloseKeepsTheFormAndExportsNothing() {
    QFETCH(Button, button);
    FormFixture f;
    TicketForm *form = f.openNew();
    type(form, "tbTruck", QStringLiteral("T1"));
    press(form, buttonName(button));
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Please select Payment type.")});
    QCOMPARE(rowsOf(QStringLiteral("40500001")), 0);
    QVERIFY(!QFileInfo::exists(exportFile(f.folder)));
    QCOMPARE(TicketForm::instance(FormMode::NewDoor), form);
    QCOMPARE(text(form, "tbTruck"), QStringLiteral("T1"));
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));
  }

  void failedWriteKeepsTheFormAndExportsNothing_data() { refusedCloseKeepsTheFormAndExportsNothing_data(); }
  void failedWriteKeepsTheFormAndExportsNothing() {
    QFETCH(Button, button);
    FormFixture f;
    TicketForm *form = f.openNew();
    store::session().db().exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON Trade BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END;");
    choose(form, "optCheck");
    type(form, "tbTruck", QStringLiteral("T1"));
    press(form, buttonName(button));
    QVERIFY(f.messages.texts().contains(QStringLiteral("Update error!")));
    QVERIFY(!f.messages.texts().contains(QStringLiteral("Your job is closed!")));
    QCOMPARE(rowsOf(QStringLiteral("40500001")), 0);
    QVERIFY(!QFileInfo::exists(exportFile(f.folder)));
    QCOMPARE(TicketForm::instance(FormMode::NewDoor), form);
    QCOMPARE(text(form, "tbTruck"), QStringLiteral("T1"));
  }

  // The secondary Print keeps a copy of each receipt beside the signature; a reprint
  // replaces it whole, and a copy that cannot be written leaves the older one as it
  // was and says so, whichever file operation fails.
  void secondaryPrintKeepsTheReceiptCopy() {
    FormFixture f;
    QVERIFY(f.activate());
    TicketForm *form = f.openNew();
    user::click(form, "optCash");
    user::typeInto(form, "tbTruck", QStringLiteral("TRUCKONE"));
    const QString copy = copyOf(form, QStringLiteral("40500001"));
    QVERIFY(!QFile::exists(copy));
    store::fileops::failAtCall(0);
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    const int operations = store::fileops::callCount();
    QCOMPARE(f.messages.texts(), QStringList());
    QVERIFY2(testing_support::pdfText(copy).contains(QLatin1String("TRUCKONE")), qPrintable(copy));
    QCOMPARE(stored(QStringLiteral("40500001"), "JobClose"), QVariant()); // printing closes nothing

    const QByteArray first = bytesOf(copy);
    user::typeInto(form, "tbTruck", QStringLiteral("TRUCKTWO"));
    int reported = 0;
    for (int failing = 1; failing <= operations; ++failing) {
      f.messages.clear();
      store::fileops::failAtCall(failing);
      QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
      store::fileops::failAtCall(0);
      if (bytesOf(copy) == first) {
        QCOMPARE(f.messages.texts(),
                 QStringList{QStringLiteral("The copy of the receipt could not be written to ") +
                             QDir::toNativeSeparators(copy) + QLatin1Char('.')});
        ++reported;
      }
      QCOMPARE(partFiles(QFileInfo(copy).path()), QStringList());
    }
    QVERIFY(reported > 0);
    f.messages.clear();
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    QCOMPARE(f.messages.texts(), QStringList());
    const QString reprint = testing_support::pdfText(copy);
    QVERIFY2(reprint.contains(QLatin1String("TRUCKTWO")) && !reprint.contains(QLatin1String("TRUCKONE")),
             qPrintable(reprint));
  }

  // The Print flow writes the copy also when the printer fails, and a copy that
  // cannot be written is told after the job is closed and exported.
  void printFlowKeepsTheCopyWhateverFails() {
    FormFixture f;
    QVERIFY(f.activate());
    TicketForm *form = f.openNew();
    user::click(form, "optCash");
    user::typeInto(form, "tbTruck", QStringLiteral("TRUCKONE"));
    const QString copy = copyOf(form, QStringLiteral("40500001"));
    // Count the file operations of the printing, whose last one writes the copy, once
    // the day's folder is there.
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    store::fileops::failAtCall(0);
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    const int copyWrite = store::fileops::callCount();
    QVERIFY(QFile::remove(copy));
    f.messages.clear();

    printing::printToFileForTest(QStringLiteral("/nonexistent-folder/receipt.pdf"));
    store::fileops::failAtCall(copyWrite);
    user::click(form, "btnPrint");
    store::fileops::failAtCall(0);
    QCOMPARE(f.messages.texts(),
             (QStringList{QStringLiteral("Please check your printer setup."),
                          QStringLiteral("Your job is closed!"),
                          QStringLiteral("The copy of the receipt could not be written to ") +
                              QDir::toNativeSeparators(copy) + QLatin1Char('.')}));
    QCOMPARE(stored(QStringLiteral("40500001"), "JobClose").toInt(), 1);
    QCOMPARE(exportedTickets(f.folder), QStringList{QStringLiteral("40500001")});
    QVERIFY(!QFile::exists(copy));

    // The next ticket: the printer still fails, the copy is there to hand over.
    form = f.openNew();
    user::click(form, "optCash");
    f.messages.clear();
    user::click(form, "btnPrint");
    QCOMPARE(f.messages.texts(), (QStringList{QStringLiteral("Please check your printer setup."),
                                              QStringLiteral("Your job is closed!")}));
    QVERIFY(testing_support::pdfText(copyOf(form, QStringLiteral("40500002")))
                .contains(QLatin1String("40500002")));
  }

private:
  // The child's part: a job closed with Close, and the process stopped at the message
  // after telling where its files are; the parent kills it there.
  static void closeAndWaitAtTheMessage() {
    FormFixture f;
    TicketForm *form = f.openNew();
    user::click(form, "optCash");
    const QString file = exportFile(f.folder);
    app::setMessageHandler([&](const app::Message &m) {
      if (m.text == QLatin1String("Your job is closed!")) {
        std::printf("shown %s %s\n", qPrintable(f.folder.path()), qPrintable(file));
        std::fflush(stdout);
        for (;;)
          QThread::sleep(1);
      }
      return app::Answer::Ok;
    });
    user::click(form, "btnClose");
  }
};

QTEST_MAIN(TestTicketFormClosing)
#include "test_ticket_form_closing.moc"
