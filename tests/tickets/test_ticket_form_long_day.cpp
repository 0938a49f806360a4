// A long day at the doors: two doors worked at once, a day's jobs in one reused form,
// yesterday's trailer finished this morning, amounts and keys as staff type them.
// Every step is a click or a key into the real windows.
#include "app/ui/grid.h"
#include "app/ui/message_box.h"
#include "app/ui/windows.h"
#include "printing/ui/printer.h"
#include "search/search_totals.h"
#include "store/trade_table.h"
#include "tickets/ticket_form_state.h"

#include "form_fixture.h"
#include "user_actions.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

using tickets::DoorListKind;
using tickets::FormMode;
using tickets::TicketForm;
using tickets::TicketRecord;

namespace {

const QDate kToday(2026, 3, 10);
const QString kTaken = QStringLiteral("This ticket no. is already taken. Please, enter other no.");
const QString kUpdated = QStringLiteral("Your job is updated!");
const QString kClosed = QStringLiteral("Your job is closed!");

TicketRecord openJob(const QString &ticket, const QString &door, const QDate &day = kToday) {
  TicketRecord r;
  r.UserID = QStringLiteral("u1");
  r.TradeDate = day;
  r.Ticket = ticket;
  r.Door = door;
  r.PaymentType = tickets::code::Check;
  r.Truck = QStringLiteral("truck of ") + ticket;
  r.TruckCo = QStringLiteral("Select");
  return r;
}

QString storedText(const QString &ticket, const char *column) { return stored(ticket, column).toString(); }

QDate pickerDate(QWidget *form) { return child<QDateEdit>(form, "dtpTradeDate")->date(); }

// A button below the visible area reached with Tab and pressed with Enter.
bool pressWithEnter(QWidget *form, const char *button) {
  user::click(form, "tbItems");
  if (!user::tabTo(form, button))
    return false;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  return true;
}

} // namespace

class TestTicketFormLongDay : public QObject {
  Q_OBJECT
private slots:
  void init() {
    tickets::setCurrentTradeDate(QDate());
    printing::printToFileForTest(QDir::temp().filePath(QStringLiteral("varnel_long_day_receipt.pdf")));
  }
  void cleanup() { printing::printToFileForTest(QString()); }

  // The new-door form and the open-door form, each from its own door list, show the
  // same next number; the one that saves first keeps it, and the other's Close, Print
  // or secondary Close is refused without writing or exporting anything.
  void twoFormsNeverWriteEachOthersJob() {
    FormFixture f;
    QVERIFY(f.activate());
    store::setClockForTest(QDateTime(kToday, QTime(8, 0)));
    store::insertTrade(openJob(QStringLiteral("40500001"), QStringLiteral("Door230")));
    TicketForm *doorForm = f.openDoorFromList(DoorListKind::UnclosedDoors, QStringLiteral("230"));
    QVERIFY(doorForm);
    QCOMPARE(text(doorForm, "tbTicket"), QStringLiteral("40500001"));

    struct Round {
      const char *button;
      bool byKeyboard;
    };
    int door = 202;
    for (const Round &round :
         {Round{"btnClose", false}, Round{"btnPrint", false}, Round{"btnClose2", true}}) {
      const QString doorName = QStringLiteral("Door%1").arg(door);
      TicketForm *newForm = f.openDoorFromList(DoorListKind::NewDoors, QString::number(door++));
      QVERIFY(newForm);
      const QString number = text(newForm, "tbTicket");
      user::click(doorForm, "optNew");
      QCOMPARE(text(doorForm, "tbTicket"), number);

      user::click(newForm, "optCash");
      user::typeInto(newForm, "tbTruck", QStringLiteral("NEW"));
      user::click(newForm, "btnSave");
      QCOMPARE(f.messages.last(), kUpdated);

      user::click(doorForm, "optCheck");
      user::typeInto(doorForm, "tbTruck", QStringLiteral("OPEN"));
      f.messages.clear();
      if (round.byKeyboard)
        QVERIFY(user::pressByKeyboard(doorForm, round.button));
      else
        user::click(doorForm, round.button);
      QCOMPARE(f.messages.texts(), QStringList{kTaken});
      QCOMPARE(TicketForm::instance(FormMode::OpenDoor), doorForm);
      QCOMPARE(text(doorForm, "tbTicket"), number);
      QCOMPARE(text(doorForm, "tbTruck"), QStringLiteral("OPEN"));
      QCOMPARE(rowsOf(number), 1);
      QCOMPARE(storedText(number, "Truck"), QStringLiteral("NEW"));
      QCOMPARE(storedText(number, "Door"), doorName);
      QCOMPARE(stored(number, "JobClose").toInt(), 0);
      QCOMPARE(exportedTickets(f.folder), QStringList());
    }

    // On a number of its own the open-door form closes its job.
    user::click(doorForm, "optNew");
    const QString own = text(doorForm, "tbTicket");
    user::click(doorForm, "optCheck");
    user::click(doorForm, "btnClose");
    QCOMPARE(f.messages.last(), kClosed);
    QCOMPARE(stored(own, "JobClose").toInt(), 1);
    QCOMPARE(exportedTickets(f.folder), QStringList{own});
    QCOMPARE(stored(QStringLiteral("40500001"), "JobClose").toInt(), 0);
  }

  // "Saved Ticket #" writes only the row the form loaded: a number typed without Find,
  // a loaded ticket's number changed, the number a secondary Close moved on to and
  // another form took meanwhile.
  void savedTicketWritesOnlyTheRowItLoaded() {
    FormFixture f;
    QVERIFY(f.activate());
    store::setClockForTest(QDateTime(kToday, QTime(8, 0)));
    store::insertTrade(openJob(QStringLiteral("40500001"), QStringLiteral("Door230")));
    store::insertTrade(openJob(QStringLiteral("40500002"), QStringLiteral("Door240")));
    const TicketRecord first = *store::findTicket(QStringLiteral("40500001"));
    const TicketRecord second = *store::findTicket(QStringLiteral("40500002"));

    TicketForm *form = f.openNew(QStringLiteral("Door250"));
    user::click(form, "optSaved");
    user::typeInto(form, "tbTicket", QStringLiteral("40500002"));
    user::click(form, "optCash");
    user::click(form, "btnSave");
    QVERIFY(user::pressByKeyboard(form, "btnClose2"));
    QCOMPARE(f.messages.texts(), QStringList(2, kTaken));
    QCOMPARE(TicketForm::instance(FormMode::NewDoor), form);

    user::findSaved(form, QStringLiteral("40500001"));
    user::typeInto(form, "tbTicket", QStringLiteral("40500002"));
    f.messages.clear();
    user::click(form, "btnSave");
    QCOMPARE(f.messages.texts(), QStringList{kTaken});
    QCOMPARE(*store::findTicket(QStringLiteral("40500001")), first);
    QCOMPARE(*store::findTicket(QStringLiteral("40500002")), second);

    // Its own number again: the loaded row is saved and closed.
    user::typeInto(form, "tbTicket", QStringLiteral("40500001"));
    user::typeInto(form, "tbTruck", QStringLiteral("MINE"));
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QCOMPARE(f.messages.last(), kUpdated);
    QCOMPARE(storedText(QStringLiteral("40500001"), "Truck"), QStringLiteral("MINE"));
    QVERIFY(user::pressByKeyboard(form, "btnClose2"));
    QCOMPARE(f.messages.last(), kClosed);
    QCOMPARE(exportedTickets(f.folder), QStringList{QStringLiteral("40500001")});

    // The secondary Close moved on to a new ticket; the open-door form takes its number.
    QVERIFY(child<QRadioButton>(form, "optNew")->isChecked());
    const QString next = text(form, "tbTicket");
    QCOMPARE(next, QStringLiteral("40500003"));
    TicketForm *doorForm = f.openDoorFromList(DoorListKind::UnclosedDoors, QStringLiteral("240"));
    QVERIFY(doorForm);
    user::click(doorForm, "optNew");
    QCOMPARE(text(doorForm, "tbTicket"), next);
    user::click(doorForm, "optCheck");
    user::typeInto(doorForm, "tbTruck", QStringLiteral("OTHER"));
    QVERIFY(user::pressByKeyboard(doorForm, "btnSave2"));

    f.messages.clear();
    user::click(form, "optCash");
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QVERIFY(user::pressByKeyboard(form, "btnClose2"));
    QCOMPARE(f.messages.texts(), QStringList(2, kTaken));
    QCOMPARE(storedText(next, "Truck"), QStringLiteral("OTHER"));
    QCOMPARE(stored(next, "JobClose").toInt(), 0);
    QCOMPARE(rowsOf(next), 1);
    QCOMPARE(exportedTickets(f.folder), QStringList{QStringLiteral("40500001")});
  }

  // A click on "New Ticket #" starts a new ticket also when it is chosen already: after
  // Clear, after the keyboard Save, with the mouse or the space bar.
  void newTicketCanBeChosenAgain() {
    FormFixture f;
    QVERIFY(f.activate());
    TicketForm *form = f.openNew();
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));
    user::typeInto(form, "tbTruck", QStringLiteral("T1"));
    user::click(form, "btnClear");
    QCOMPARE(text(form, "tbTicket"), QString());
    user::click(form, "optNew");
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));
    user::click(form, "optCash");
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QCOMPARE(f.messages.last(), kUpdated);

    user::click(form, "optNew");
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500002"));
    QCOMPARE(text(form, "tbTruck"), QString());
    user::click(form, "optCash");
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QCOMPARE(f.messages.last(), kUpdated);

    QVERIFY(user::pressByKeyboard(form, "btnClear2"));
    QVERIFY(user::tabTo(form, "optNew"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500003"));
    QCOMPARE(rowsOf(QStringLiteral("40500001")), 1);
    QCOMPARE(rowsOf(QStringLiteral("40500002")), 1);
  }

  // A closed ticket found, then the secondary Close: the next number is open and payable.
  void closedTicketLockEndsWithTheSecondaryClose() {
    FormFixture f;
    QVERIFY(f.activate());
    store::closeTrade(openJob(QStringLiteral("40500001"), QStringLiteral("Door230")));
    TicketForm *form = f.openNew();
    user::findSaved(form, QStringLiteral("40500001"));
    QVERIFY(!child(form, "optCash")->isEnabled());
    QVERIFY(user::pressByKeyboard(form, "btnClose2"));
    QCOMPARE(f.messages.last(), kClosed);
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500002"));
    for (const char *name : {"optCharge", "optCheck", "optCash", "tbBC", "tbHC"})
      QVERIFY2(child(form, name)->isEnabled(), name);
    user::click(form, "optCash");
    user::typeInto(form, "tbBC", QStringLiteral("12"));
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QCOMPARE(f.messages.last(), kUpdated);
    QCOMPARE(stored(QStringLiteral("40500002"), "PaymentType").toInt(), int(tickets::code::Cash));
  }

  // Yesterday's trailer finished this morning, from the Unclosed door list or by Find,
  // keeps its date; new tickets after it start today. The user's own choice of date
  // still carries to the next forms.
  void loadingYesterdaysJobKeepsTodayForNewTickets() {
    FormFixture f;
    QVERIFY(f.activate());
    store::setClockForTest(QDateTime(kToday, QTime(7, 30)));
    const QDate yesterday = kToday.addDays(-1);
    store::insertTrade(openJob(QStringLiteral("40500001"), QStringLiteral("Door230"), yesterday));

    TicketForm *doorForm = f.openDoorFromList(DoorListKind::UnclosedDoors, QStringLiteral("230"));
    QVERIFY(doorForm);
    QCOMPARE(pickerDate(doorForm), yesterday);
    user::click(doorForm, "btnSave");
    QCOMPARE(f.messages.last(), kUpdated);
    TicketForm *form = f.openDoorFromList(DoorListKind::NewDoors, QStringLiteral("202"));
    QVERIFY(form);
    QCOMPARE(pickerDate(form), kToday);
    const QString morning = text(form, "tbTicket");
    user::click(form, "optCash");
    user::click(form, "btnSave");
    QCOMPARE(store::findTicket(morning)->TradeDate, kToday);

    form = f.openNew(QStringLiteral("Door203"));
    user::findSaved(form, QStringLiteral("40500001"));
    QCOMPARE(pickerDate(form), yesterday);
    user::click(form, "btnSave");
    QCOMPARE(f.messages.last(), kUpdated);
    QCOMPARE(store::findTicket(QStringLiteral("40500001"))->TradeDate, yesterday);
    form = f.openNew(QStringLiteral("Door204"));
    QCOMPARE(pickerDate(form), kToday);

    // Late tickets: the date the user picks is where the next forms start.
    user::click(form, "dtpTradeDate");
    user::key(form, Qt::Key_Down);
    const QDate picked = pickerDate(form);
    QVERIFY(picked != kToday);
    user::click(form, "optCash");
    user::click(form, "btnSave");
    QCOMPARE(f.messages.last(), kUpdated);
    QCOMPARE(pickerDate(f.openNew(QStringLiteral("Door205"))), picked);
  }

  // The total charge typed by hand is an amount as the other fee boxes take it, and the
  // day's search lists it.
  void typedTotalIsTakenAsTheOtherFees() {
    FormFixture f;
    QVERIFY(f.activate());
    store::setClockForTest(QDateTime(kToday, QTime(8, 0)));
    store::insertTrade(openJob(QStringLiteral("40500001"), QStringLiteral("Door230")));
    TicketForm *form = f.openDoorFromList(DoorListKind::UnclosedDoors, QStringLiteral("230"));
    QVERIFY(form);
    QVERIFY(child(form, "tbTC")->isEnabled());
    for (const QString &keys :
         {QStringLiteral("1,234"), QStringLiteral("1,234.00x"), QStringLiteral("1.234,5")}) {
      user::typeInto(form, "tbBC", keys);
      const QString asBaseCharge = text(form, "tbBC");
      user::typeInto(form, "tbTC", keys);
      QCOMPARE(text(form, "tbTC"), asBaseCharge);
      QVERIFY(user::pressByKeyboard(form, "btnSave2"));
      QCOMPARE(f.messages.last(), kUpdated);
      QVERIFY2(search::totalChargeValue(storedText(QStringLiteral("40500001"), "TC").toUtf8()).has_value(),
               qPrintable(keys));
    }
    f.messages.clear();
    app::openSearch();
    QCOMPARE(f.messages.texts(), QStringList());
    app::closeSearch();
  }

  // After "Yes" to starting a new ticket at the chosen door, the form is in front: the
  // next click lands in it, not in the door list behind. The question is a real box,
  // answered with a click on its button.
  void afterYesTheFormIsInFront() {
    FormFixture f;
    QVERIFY(f.activate());
    store::insertTrade(openJob(QStringLiteral("40500005"), QStringLiteral("Door205")));
    QVERIFY(app::openSavedTicket(QStringLiteral("40500005")));
    TicketForm *form = TicketForm::instance(FormMode::NewDoor);
    f.main->menuAction(QStringLiteral("Door"))->trigger();
    auto *list = tickets::doorListWindow(DoorListKind::NewDoors);
    QVERIFY(list);
    auto *grid = list->findChild<app::Grid *>(QStringLiteral("Spr1"));
    const QPoint firstDoor = grid->visualRect(grid->model()->index(0, 0)).center();

    app::setMessageHandler({});
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    answer.start(20);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, firstDoor);
    answer.stop();
    testing_support::MessageRecorder messages;
    // The window system gives the main window its activation back once the box is gone.
    QVERIFY(f.activate());
    QTest::qWait(100);

    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500006"));
    QCOMPARE(text(form, "tbDoor"), QStringLiteral("Door201"));
    QMdiArea *area = f.main->mdiArea();
    QCOMPARE(area->activeSubWindow(), app::childFrame(form));
    const QPoint inBoth = area->viewport()->mapFromGlobal(grid->viewport()->mapToGlobal(firstDoor));
    QWidget *hit = area->viewport()->childAt(inBoth);
    QVERIFY(hit && (hit == app::childFrame(form) || app::childFrame(form)->isAncestorOf(hit)));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(area->viewport(), inBoth));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500006"));
    QCOMPARE(text(form, "tbDoor"), QStringLiteral("Door201"));
  }

  // Enter presses a focused button as the space bar does, and moves on from the Truck
  // Co. box as from every other single-line box.
  void enterPressesButtonsAndMovesOn() {
    FormFixture f;
    QVERIFY(f.activate());
    TicketForm *form = f.openNew();
    user::typeInto(form, "CbTruckCo", QStringLiteral("Fast Freight"));
    user::key(form, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("tbCheckNum"));
    QCOMPARE(text(form, "tbInvoiceTO"), QStringLiteral("Fast Freight"));

    user::click(form, "optCash");
    QVERIFY(pressWithEnter(form, "btnSave2"));
    QCOMPARE(f.messages.last(), kUpdated);
    const QString receipt = QDir::temp().filePath(QStringLiteral("varnel_long_day_receipt.pdf"));
    QFile::remove(receipt);
    QVERIFY(pressWithEnter(form, "btnPrint2"));
    QVERIFY(QFile::exists(receipt));
    QVERIFY(pressWithEnter(form, "btnClose2"));
    QCOMPARE(f.messages.last(), kClosed);
    QCOMPARE(stored(QStringLiteral("40500001"), "JobClose").toInt(), 1);
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500002"));
    user::typeInto(form, "tbTruck", QStringLiteral("T2"));
    QVERIFY(pressWithEnter(form, "btnClear2"));
    QCOMPARE(text(form, "tbTruck"), QString());
  }
};

QTEST_MAIN(TestTicketFormLongDay)
#include "test_ticket_form_long_day.moc"
