/*
 * Tests the new-door and unclosed-door list windows. It covers which doors each lists, that the
 * menu opens them only for the Ostrine facility code, and how O.K., Enter and Tab answer the typed
 * door. It also covers how closing hides or discards a window and what a grid cell click opens.
 * Each test seeds Trade rows with addOpenJob, opens a list and reads its grid Spr1. init swaps the
 * door form openers for recorders, so a test sees which door would open without a ticket form; the
 * one test that needs the real forms clears them again.
 */
#include "app/ui/grid.h"
#include "app/ui/main_window.h"
#include "app/ui/windows.h"
#include "store/database.h"
#include "store/user_database.h"
#include "support/test_support.h"
#include "tickets/ui/door_list_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using tickets::DoorListKind;
using tickets::DoorListWindow;

Q_DECLARE_METATYPE(tickets::DoorListKind)

namespace {

// A minimal Trade row: jobClose 0 makes an open job on the door, 1 a closed one.
void addOpenJob(const QString &ticket, const QString &door, int jobClose = 0) {
  store::session()
      .db()
      .prepare("INSERT INTO Trade (Ticket, Door, JobClose) VALUES (?, ?, ?);")
      .bind(1, ticket)
      .bind(2, door)
      .bind(3, jobClose)
      .run();
}

DoorListWindow *shown(DoorListKind kind) {
  // A window that exists but is hidden counts as not shown.
  DoorListWindow *w = tickets::doorListWindow(kind);
  return w && w->isVisible() ? w : nullptr;
}

app::Grid *gridOf(QWidget *w) { return w->findChild<app::Grid *>("Spr1"); }

// Grid cells are 1-based and addressed column first. Scanning row by row gives the doors in the
// order the list lays them out.
QStringList filledCells(app::Grid *grid) {
  QStringList cells;
  for (int r = 1; r <= grid->maxRows(); ++r)
    for (int c = 1; c <= grid->maxCols(); ++c)
      if (!grid->text(c, r).isEmpty())
        cells << grid->text(c, r);
  return cells;
}

// Runs pending deleteLater calls, so a list that was closed for good is actually destroyed.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A signed-in Ostrine user with the main window on screen.
struct Fixture {
  // Members are built in declaration order, so the folder and session exist before the main
  // window, and the window is destroyed first.
  TempAppFolder folder;
  MessageRecorder messages;
  app::MainWindow main;
  explicit Fixture(const QString &facilityCode = QStringLiteral("40500000")) {
    // An empty code makes the user with no profile and no seed row, and sets only the database
    // file name. This is the no-profile case of the menu test.
    if (facilityCode.isEmpty()) {
      folder.makeUser("anna", "pass");
      store::session().setDatabaseFileName(store::databaseFileNameFor("anna"));
    } else {
      folder.signIn("anna", "pass", facilityCode);
    }
    main.resize(1000, 700);
    main.show();
  }
};

} // namespace

class TestDoorListWindows : public QObject {
  Q_OBJECT
  QStringList openedNew_;
  QStringList openedUnclosed_;

private slots:
  void init() {
    openedNew_.clear();
    openedUnclosed_.clear();
    // Recorders replace the ticket form openers, collecting each door a list hands over.
    tickets::setDoorFormOpeners([this](const QString &d) { openedNew_ << d; },
                                [this](const QString &d) { openedUnclosed_ << d; });
  }
  void cleanup() {
    // Clearing the openers and running pending deletions keeps any window or lambda holding this
    // object from outliving the test.
    tickets::setDoorFormOpeners({}, {});
    settle();
  }

  void windowsAsLoaded() {
    Fixture f;
    // Door205 has an open job, Door320 has an open job but lies outside the new list, and
    // Door210's only job is closed.
    addOpenJob("40500001", "Door205");
    addOpenJob("40500002", "Door320");
    addOpenJob("40500003", "Door210", 1);
    app::openNewDoorListFromMenu();
    app::openUnclosedDoorListFromMenu();

    DoorListWindow *newList = shown(DoorListKind::NewDoors);
    QVERIFY(newList);
    QCOMPARE(newList->windowTitle(), QString("New Door List"));
    QCOMPARE(newList->size(), QSize(474, 416));
    app::Grid *grid = gridOf(newList);
    QCOMPARE(grid->maxCols(), 4);
    // The four columns fill row by row. Row 1 is Door201 to Door204; Door205 is skipped for its
    // open job, so row 2 starts at Door206 and row 3 at Door210.
    QCOMPARE(grid->text(1, 1), QString("Door201"));
    QCOMPARE(grid->text(1, 2), QString("Door206")); // 205 has an open job
    QCOMPARE(grid->text(1, 3), QString("Door210")); // its job is closed
    const QStringList cells = filledCells(grid);
    QCOMPARE(cells.size(), 164);
    QVERIFY(!cells.contains("Door320"));

    DoorListWindow *unclosed = shown(DoorListKind::UnclosedDoors);
    QVERIFY(unclosed);
    QCOMPARE(unclosed->windowTitle(), QString("Unclosed door list"));
    // The unclosed list shows only doors with an open job, in the order listed; Door210's closed
    // job keeps it out.
    QCOMPARE(filledCells(gridOf(unclosed)), (QStringList{"Door205", "Door320"}));
  }

  void menuOpensListsOnlyForOstrine_data() {
    QTest::addColumn<QString>("facilityCode");
    QTest::addColumn<bool>("opens");
    // Only the 40500000 code opens the lists. Each refusal must show no message, which the test
    // checks at the end.
    QTest::newRow("Ostrine") << "40500000" << true;
    QTest::newRow("Tavrel DC") << "10500000" << false;
    QTest::newRow("letter code") << "B0500000" << false;
    QTest::newRow("no profile yet") << "" << false;
  }
  void menuOpensListsOnlyForOstrine() {
    QFETCH(QString, facilityCode);
    QFETCH(bool, opens);
    Fixture f(facilityCode);
    app::openNewDoorListFromMenu();
    app::openUnclosedDoorListFromMenu();
    QCOMPARE(shown(DoorListKind::NewDoors) != nullptr, opens);
    QCOMPARE(shown(DoorListKind::UnclosedDoors) != nullptr, opens);
    QVERIFY(f.messages.messages().isEmpty());
  }

  void okAnswers_data() {
    QTest::addColumn<DoorListKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key"); // how O.K. is given: click, enter or tab
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opened");
    const auto fresh = DoorListKind::NewDoors;
    const auto open = DoorListKind::UnclosedDoors;
    // Door205 has an open job.
    QTest::newRow("new: empty") << fresh << ""
                                << "click"
                                << "Please input the door no. !"
                                << "";
    QTest::newRow("new: out of range") << fresh << "282"
                                       << "enter"
                                       << "Please input the correct door no. !"
                                       << "";
    QTest::newRow("new: not a number") << fresh << "abc"
                                       << "click"
                                       << "btnOK_Click has an error!"
                                       << "";
    QTest::newRow("new: open job") << fresh << "205"
                                   << "tab"
                                   << "This door is not a new door!!"
                                   << "";
    // The leading space and the decimal part still read as door 205.
    QTest::newRow("new: open job typed oddly") << fresh << " 205.4"
                                               << "click"
                                               << "This door is not a new door!!"
                                               << "";
    // A leading space and zero still select door 250.
    QTest::newRow("new: free door") << fresh << " 0250"
                                    << "enter"
                                    << ""
                                    << "Door250";
    // 281 is accepted as a new door while 282 is out of range.
    QTest::newRow("new: 281 typed") << fresh << "281"
                                    << "tab"
                                    << ""
                                    << "Door281";
    QTest::newRow("unclosed: empty") << open << ""
                                     << "enter"
                                     << "Please input the door no. !"
                                     << "";
    QTest::newRow("unclosed: out of range") << open << "400"
                                            << "click"
                                            << "Please input the correct door no. !"
                                            << "";
    // In the unclosed list, letters get the range message instead of the new list's error message.
    QTest::newRow("unclosed: not a number") << open << "abc"
                                            << "tab"
                                            << "Please input the correct door no. !"
                                            << "";
    QTest::newRow("unclosed: no open job") << open << "250"
                                           << "click"
                                           << "This door was closed!!"
                                           << "";
    QTest::newRow("unclosed: open job") << open << "205.0 "
                                        << "enter"
                                        << ""
                                        << "Door205";
  }
  void okAnswers() {
    QFETCH(DoorListKind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, message);
    QFETCH(QString, opened);
    Fixture f;
    addOpenJob("40500001", "Door205");
    kind == DoorListKind::NewDoors ? app::openNewDoorListFromMenu() : app::openUnclosedDoorListFromMenu();
    DoorListWindow *list = shown(kind);
    QVERIFY(list);

    auto *box = list->findChild<QLineEdit *>("tbDoorNo");
    box->setFocus();
    QTest::keyClicks(box, typed);
    if (key == "click")
      QTest::mouseClick(list->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    else
      QTest::keyClick(box, key == "tab" ? Qt::Key_Tab : Qt::Key_Return);

    // A refusal shows exactly one message and an accepted door shows none.
    QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    const QStringList &opens = kind == DoorListKind::NewDoors ? openedNew_ : openedUnclosed_;
    QCOMPARE(opens, opened.isEmpty() ? QStringList() : QStringList{opened});
    // A door handed to the ticket form closes the list for good; a refusal keeps it.
    QCOMPARE(tickets::doorListWindow(kind) != nullptr, opened.isEmpty());
  }

  void closeHidesAndKeepsContentUntilClosedForGood() {
    Fixture f;
    app::openUnclosedDoorListFromMenu();
    DoorListWindow *list = shown(DoorListKind::UnclosedDoors);
    QVERIFY(list);
    // No open jobs exist yet, so the unclosed list starts empty.
    QVERIFY(filledCells(gridOf(list)).isEmpty());

    addOpenJob("40500001", "Door230");
    // The job is added while the list is on screen; Close then only hides the window.
    QTest::mouseClick(list->findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    QVERIFY(!list->isVisible());
    app::openUnclosedDoorListFromMenu();
    // The same window comes back with its old, empty content, since it is not filled again on
    // showing.
    QCOMPARE(shown(DoorListKind::UnclosedDoors), list);
    QVERIFY(filledCells(gridOf(list)).isEmpty());

    // After a save the ticket form closes both lists; shown again they are filled afresh,
    // even before the closed window is gone.
    app::closeDoorLists();
    // closeDoorLists discards the windows, so the next open builds a new one, which lists Door230.
    app::openUnclosedDoorListFromMenu();
    DoorListWindow *again = shown(DoorListKind::UnclosedDoors);
    QVERIFY(again && again != list);
    QCOMPARE(filledCells(gridOf(again)), QStringList{"Door230"});
    // After the old window is deleted, the new one is still the shown list.
    settle();
    QCOMPARE(shown(DoorListKind::UnclosedDoors), again);
  }

  // The chosen door reaches the real ticket form in the right mode.
  void okOpensTheTicketForm_data() {
    QTest::addColumn<DoorListKind>("kind");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new") << DoorListKind::NewDoors << "frmDBUpdate201"
                         << "New Door250";
    QTest::newRow("unclosed") << DoorListKind::UnclosedDoors << "frmDBClosed201"
                              << "Unclosed Door205";
  }
  void okOpensTheTicketForm() {
    QFETCH(DoorListKind, kind);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    // The recorders set in init are cleared so the real ticket form opens.
    tickets::setDoorFormOpeners({}, {});
    Fixture f;
    addOpenJob("40500001", "Door205");
    kind == DoorListKind::NewDoors ? app::openNewDoorList() : app::openUnclosedDoorListFromMenu();
    DoorListWindow *list = shown(kind);
    QVERIFY(list);
    QTest::keyClicks(list->findChild<QLineEdit *>("tbDoorNo"),
                     kind == DoorListKind::NewDoors ? "250" : "205");
    QTest::mouseClick(list->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    // The form is found by object name under the main window; its caption gives the mode and the
    // door.
    QWidget *opened = f.main.findChild<QWidget *>(form);
    QVERIFY(opened);
    QCOMPARE(opened->windowTitle(), caption);
    // The list window is gone once its door has reached the form.
    QVERIFY(!tickets::doorListWindow(kind));
  }

  void cellClickOpensTheDoorAsListed_data() {
    QTest::addColumn<DoorListKind>("kind");
    QTest::newRow("new") << DoorListKind::NewDoors;
    QTest::newRow("unclosed") << DoorListKind::UnclosedDoors;
  }
  void cellClickOpensTheDoorAsListed() {
    QFETCH(DoorListKind, kind);
    Fixture f;
    // In the new list Door201 is left out, so row 1 holds Door202 to Door205. In the unclosed
    // list, row 1 holds Door201 and Door260.
    addOpenJob("40500001", "Door201");
    addOpenJob("40500002", "Door260");
    kind == DoorListKind::NewDoors ? app::openNewDoorList() : app::openUnclosedDoorListFromMenu();
    DoorListWindow *list = shown(kind);
    QVERIFY(list);
    app::Grid *grid = gridOf(list);
    // The list is not asked again: a door that changed meanwhile is opened as shown.
    addOpenJob("40500003", grid->text(2, 1));
    auto clickCell = [grid](int col, int row) {
      // Converts the 1-based column and row to the model's 0-based index and clicks the centre of
      // that cell.
      const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickCell(2, 1);
    clickCell(4, 1); // empty in the unclosed list: nothing opens
    // The new list opens Door203, although it now has an open job, and then Door205. The unclosed
    // list opens only Door260.
    const QStringList expected =
        kind == DoorListKind::NewDoors ? QStringList{"Door203", "Door205"} : QStringList{"Door260"};
    QCOMPARE(kind == DoorListKind::NewDoors ? openedNew_ : openedUnclosed_, expected);
    // A cell click leaves the list on screen.
    QVERIFY(shown(kind));
    QVERIFY(f.messages.messages().isEmpty());
  }
};

QTEST_MAIN(TestDoorListWindows)
#include "test_door_list_windows.moc"
