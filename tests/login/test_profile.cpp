/*
 * Tests the employee profile window that follows a registration: its starting state, the employee
 * type switch, the checks on the employee code, what a save writes to Employee_Info and Trade,
 * printing, and the whole way from the registration option to the ticket form. Most tests call
 * openProfile, which makes bob's database without a profile, names it in the session and opens the
 * window directly. The rows helper reads a query back as strings so a test can compare whole
 * tables after a save. The saved values pair employee code 1 with facility code 40500000, 2 with
 * 40510000 and 10 with 40590000.
 */
#include "app/ui/windows.h"
#include "login/ui/employee_info_window.h"
#include "printing/ui/printer.h"
#include "shell_fixture.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/facility.h"
#include "store/user_database.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A registered user whose profile is not written yet, with the profile window open.
QString openProfile(Shell &shell) {
  const QString path = shell.folder.makeUser("bob", "abcd");
  // Set before the window opens, so the session names bob's file while the profile is edited and
  // saved.
  store::session().setDatabaseFileName("Trade-bob.mdb");
  app::openEmployeeInfo("bob");
  return path;
}

// Runs sql on the file and returns each row as its cells joined with |, writing NULL for null
// cells; for example, a Trade row with no Facility reads 40590007|NULL|Door250|0.
QStringList rows(const QString &path, const char *sql) {
  store::Database db(path);
  auto q = db.prepare(sql);
  QStringList out;
  while (q.step()) {
    QStringList cells;
    for (int c = 0; c < q.columnCount(); ++c)
      cells << (q.isNull(c) ? QStringLiteral("NULL") : q.text(c));
    out << cells.join('|');
  }
  return out;
}

// 2.5 is refused with this message because it is not a whole number.
const QString kNotWhole = QStringLiteral("Employee code must be a whole number of 1 or more !");
// 999999 is a whole number, but it is refused with this message because it is too large to turn
// into a facility code.
const QString kTooLarge = QStringLiteral("Employee code is too large to make a facility code !");

} // namespace

class TestProfile : public QObject {
  Q_OBJECT
private slots:
  void initialState() {
    Shell shell;
    // The fixed clock is what the work start date box must show.
    store::setClockForTest(QDateTime(QDate(2010, 1, 29), QTime(9, 0)));
    openProfile(shell);
    QWidget *window = shell.child("frmEmployeeInfo");
    QCOMPARE(window->windowTitle(), QStringLiteral("Employee Infomation"));
    auto *facility = shell.control<QComboBox>("frmEmployeeInfo", "cbFCode");
    QVERIFY(!facility->isEnabled());
    QCOMPARE(facility->currentText(), QStringLiteral("Ostrine"));
    QCOMPARE(facility->count(), 12);
    auto *employee = shell.control<QComboBox>("frmEmployeeInfo", "cbEmployeeC");
    QCOMPARE(employee->currentText(), QStringLiteral("Select"));
    QCOMPARE(employee->count(), 10);
    QCOMPARE(shell.control<QComboBox>("frmEmployeeInfo", "cbEmpType")->currentText(),
             QStringLiteral("Full Time"));
    QVERIFY(shell.control<QLineEdit>("frmEmployeeInfo", "tbEmpWeekTime")->isEnabled());
    QVERIFY(!shell.control<QLineEdit>("frmEmployeeInfo", "tbEmpPay")->isEnabled());
    auto *state = shell.control<QComboBox>("frmEmployeeInfo", "tbEmpState");
    QCOMPARE(state->currentText(), QStringLiteral("CA"));
    QCOMPARE(state->count(), 52);
    QCOMPARE(state->itemText(51), QStringLiteral("WY"));
    QCOMPARE(shell.control<QDateEdit>("frmEmployeeInfo", "dtpEmpWorkStart")->date(), QDate(2010, 1, 29));
    QVERIFY(!shell.control<QLineEdit>("frmEmployeeInfo", "tbUserID")->isEnabled());
    QCOMPARE(shell.control<QLineEdit>("frmEmployeeInfo", "tbUserID")->text(), QStringLiteral("bob"));
  }

  // The second employee type enables the pay box and disables and clears the weekly time and gross
  // boxes; going back reverses this and clears the pay box.
  void employeeTypeSwitchesThePayBoxes() {
    Shell shell;
    openProfile(shell);
    auto *type = shell.control<QComboBox>("frmEmployeeInfo", "cbEmpType");
    auto *week = shell.control<QLineEdit>("frmEmployeeInfo", "tbEmpWeekTime");
    auto *gross = shell.control<QLineEdit>("frmEmployeeInfo", "tbEmpGrossS");
    auto *pay = shell.control<QLineEdit>("frmEmployeeInfo", "tbEmpPay");
    week->setText("40");
    gross->setText("52000");
    type->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so the
    // test emits it by hand.
    emit type->activated(1);
    QVERIFY(pay->isEnabled() && !week->isEnabled() && !gross->isEnabled());
    QVERIFY(week->text().isEmpty() && gross->text().isEmpty());
    pay->setText("18");
    type->setCurrentIndex(0);
    emit type->activated(0);
    QVERIFY(!pay->isEnabled() && week->isEnabled() && gross->isEnabled());
    QVERIFY(pay->text().isEmpty());
  }

  void saveRefusals_data() {
    QTest::addColumn<QString>("employeeCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("still Select") << "Select"
                                  << "Please select Facility or Employee code";
    QTest::newRow("empty") << ""
                           << "Select Employee code !";
    QTest::newRow("not a whole number") << "2.5" << kNotWhole;
    QTest::newRow("overflowing") << "999999" << kTooLarge;
  }
  // A refused save writes neither table, keeps the window open and leaves the session without a
  // user.
  void saveRefusals() {
    QFETCH(QString, employeeCode);
    QFETCH(QString, message);
    Shell shell;
    const QString path = openProfile(shell);
    shell.control<QComboBox>("frmEmployeeInfo", "cbEmployeeC")->setEditText(employeeCode);
    shell.control<QPushButton>("frmEmployeeInfo", "btnSave")->click();
    QCOMPARE(shell.messages.texts(), QStringList{message});
    QCOMPARE(rows(path, "SELECT COUNT(*) FROM Employee_Info;"), QStringList{"0"});
    QCOMPARE(rows(path, "SELECT COUNT(*) FROM Trade;"), QStringList{"0"});
    QVERIFY(shell.child("frmEmployeeInfo"));
    QVERIFY(store::session().userId().isEmpty());
  }

  // The save overwrites the first Employee_Info row and the first Trade row in No order instead of
  // adding rows; the second Trade row stays as it was.
  void saveOverwritesTheFirstRows() {
    Shell shell;
    const QString path = openProfile(shell);
    {
      store::Database db(path);
      db.exec("INSERT INTO Employee_Info (FCode, EmpFirstN) VALUES ('10500000', 'Old');"
              "INSERT INTO Trade (Ticket, Door, Facility) VALUES ('X1', 'Door999', 'Tavrel DC');"
              "INSERT INTO Trade (Ticket, Door) VALUES ('40590007', 'Door250');");
    }
    // Code 10 gives 40590000, which replaces the old FCode and the first Ticket and sets Facility
    // to Ostrine, while that row's Door999 is kept.
    shell.control<QComboBox>("frmEmployeeInfo", "cbEmployeeC")->setEditText("10");
    shell.control<QLineEdit>("frmEmployeeInfo", "tbEmpFirstN")->setText("Bob");
    // Typed through the phone box's input mask, 555123 is stored as 555-123-____ with the unfilled
    // places as underscores, as EmpZip stores _____.
    QTest::keyClicks(shell.control<QLineEdit>("frmEmployeeInfo", "tbPhoneNo"), "555123");
    shell.control<QPushButton>("frmEmployeeInfo", "btnSave")->click();

    QCOMPARE(shell.messages.texts(), QStringList{"Employee Infomation is saved !"});
    QCOMPARE(rows(path, "SELECT FCode, EmpType, EmpFirstN, PhoneNo, EmpState, EmpZip FROM Employee_Info;"),
             QStringList{"40590000|Full Time|Bob|555-123-____|CA|_____"});
    QCOMPARE(rows(path, "SELECT Ticket, Facility, Door, JobClose FROM Trade ORDER BY No;"),
             (QStringList{"40590000|Ostrine|Door999|0", "40590007|NULL|Door250|0"}));
    QCOMPARE(store::session().userId(), QStringLiteral("bob"));
    QVERIFY(!shell.child("frmEmployeeInfo"));
  }

  // A failure half-way writes neither table.
  void failedSaveWritesNothing() {
    Shell shell;
    const QString path = openProfile(shell);
    {
      store::Database db(path);
      db.exec("INSERT INTO Trade (Ticket) VALUES ('X1'); INSERT INTO Trade (Ticket) VALUES ('40500000');");
    }
    // Code 1 gives 40500000, already the Ticket of the second Trade row.
    shell.control<QComboBox>("frmEmployeeInfo", "cbEmployeeC")->setEditText("1");
    shell.control<QPushButton>("frmEmployeeInfo", "btnSave")->click(); // the seed's Ticket is taken
    QCOMPARE(shell.messages.texts(), QStringList{"SaveEmpInfo has an error!"});
    // Employee_Info stays empty even though only the Trade write collides.
    QCOMPARE(rows(path, "SELECT COUNT(*) FROM Employee_Info;"), QStringList{"0"});
    QCOMPARE(rows(path, "SELECT Ticket FROM Trade ORDER BY No;"), (QStringList{"X1", "40500000"}));
    QVERIFY(shell.child("frmEmployeeInfo"));
  }

  void printSendsThePictureOfTheWindow() {
    Shell shell;
    openProfile(shell);
    QTemporaryDir out;
    const QString pdf = out.filePath("profile.pdf");
    // Sends the next print to this PDF; the empty name passed afterwards ends that.
    printing::printToFileForTest(pdf);
    shell.control<QPushButton>("frmEmployeeInfo", "btnPrint")->click();
    printing::printToFileForTest({});
    QCOMPARE(shell.messages.texts(), QStringList{});
    // A size over 1000 bytes shows that a page with content was written.
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }

  void printWithoutPrinterSaysSo() {
    // Runs only without a default printer, where the click must show the printer message and keep
    // the window open.
    if (!QPrinterInfo::defaultPrinter().isNull())
      QSKIP("this machine has a default printer");
    Shell shell;
    openProfile(shell);
    shell.control<QPushButton>("frmEmployeeInfo", "btnPrint")->click();
    QCOMPARE(shell.messages.texts(), QStringList{"Please check your printer setup."});
    QVERIFY(shell.child("frmEmployeeInfo"));
  }

  // From an application folder with only the program's files to the ticket form.
  void registrationRoadEndsInTheTicketForm() {
    Shell shell;
    // Choosing new registration opens frmChangePSW, where the new ID and password are entered
    // twice.
    shell.control<QRadioButton>("frmPassword", "optNewReg")->click();
    shell.control<QLineEdit>("frmChangePSW", "tbNewUserID")->setText("bob");
    shell.control<QLineEdit>("frmChangePSW", "tbNewPSW")->setText("abcd");
    shell.control<QLineEdit>("frmChangePSW", "tbConfirmPSW")->setText("abcd");
    shell.control<QPushButton>("frmChangePSW", "btnOK")->click();
    // Code 2 gives 40510000 for both the profile and the seed ticket.
    shell.control<QComboBox>("frmEmployeeInfo", "cbEmployeeC")->setEditText("2");
    shell.control<QPushButton>("frmEmployeeInfo", "btnSave")->click();

    QCOMPARE(shell.messages.texts(), QStringList{"Employee Infomation is saved !"});
    const QString path = shell.folder.file("Trade-bob.mdb");
    QCOMPARE(rows(path, "SELECT FCode FROM Employee_Info;"), QStringList{"40510000"});
    QCOMPARE(rows(path, "SELECT Ticket, Facility FROM Trade;"), QStringList{"40510000|Ostrine"});
    QVERIFY(shell.child("frmDBUpdate201"));
    QCOMPARE(shell.control<QLineEdit>("frmDBUpdate201", "tbUserID")->text(), QStringLiteral("bob"));
    // After the registration the ticket form opens for bob with Door201.
    QCOMPARE(shell.control<QLineEdit>("frmDBUpdate201", "tbDoor")->text(), QStringLiteral("Door201"));
    QVERIFY(shell.workingMenuEnabled());
  }
};

QTEST_MAIN(TestProfile)
#include "test_profile.moc"
