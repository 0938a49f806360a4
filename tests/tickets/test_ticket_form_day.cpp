// A working day at the doors with the same ticket windows: each job comes into a form
// that already showed others, reached as staff reach it, with clicks and keys. The
// form must behave as if it had just been opened for that job.
#include "app/ui/grid.h"
#include "app/ui/main_window.h"
#include "app/ui/windows.h"
#include "printing/ui/printer.h"
#include "signature/ui/signature_pad.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "store/trade_table.h"
#include "tickets/ticket_form_state.h"
#include "tickets/ui/door_list_window.h"

#include "form_fixture.h"
#include "user_actions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProcess>

using tickets::FormMode;
using tickets::TicketForm;
using tickets::TicketRecord;

namespace {

const QDate kDay(2026, 3, 9);

TicketRecord row(const QString &ticket, const QString &door) {
  TicketRecord r;
  r.UserID = QStringLiteral("u1");
  r.TradeDate = kDay;
  r.Ticket = ticket;
  r.Door = door;
  r.PaymentType = tickets::code::Check;
  r.TruckCo = QStringLiteral("Select");
  return r;
}

// QVERIFY returns only from this helper, so a failed activation is recorded as a failure but the
// calling test keeps running.
void activate(FormFixture &f) { QVERIFY(f.activate()); }

using user::findSaved;

// What a person can see of every named control: its text or choice, and whether it
// is usable and shown.
QStringList snapshot(QWidget *form) {
  // Each entry is one control's object name followed by what a user can observe of it, so two
  // forms compare equal only if every named control looks and behaves the same.
  QStringList all;
  for (QWidget *w : form->findChildren<QWidget *>()) {
    const QString name = w->objectName();
    // Unnamed children and Qt's internal "qt_" widgets are skipped, so the list covers only the
    // form's own controls.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
      continue;
    // isVisibleTo(form) is used instead of isVisible() so that visibility is judged relative to
    // the form, which gives the same answer whether or not the form's window is currently shown.
    QString state = name + (w->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled")) +
                    (w->isVisibleTo(form) ? QString() : QStringLiteral(" hidden"));
    // The casts are tried in order and only the first match adds a value: a line edit's displayed
    // text, a plain-text box's text, a combo's current text, a date in ISO form, a button's
    // checked flag, or a label's picture.
    if (auto *line = qobject_cast<QLineEdit *>(w))
      state += QStringLiteral(" [") + line->displayText() + QLatin1Char(']');
    else if (auto *box = qobject_cast<QPlainTextEdit *>(w))
      state += QStringLiteral(" [") + box->toPlainText() + QLatin1Char(']');
    else if (auto *combo = qobject_cast<QComboBox *>(w))
      state += QStringLiteral(" [") + combo->currentText() + QLatin1Char(']');
    else if (auto *date = qobject_cast<QDateEdit *>(w))
      state += QLatin1Char(' ') + date->date().toString(Qt::ISODate);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
      state += button->isChecked() ? QStringLiteral(" checked") : QString();
    else if (auto *label = qobject_cast<QLabel *>(w)) {
      // A label's text is not recorded; its pixmap is reduced to an MD5 of the raw pixel bytes, so
      // pictures compare by content. Every label without a pixmap hashes zero bytes, so all such
      // labels share one value.
      const QImage picture = label->pixmap().toImage();
      state += QLatin1Char(' ') +
               QString::fromLatin1(
                   QCryptographicHash::hash(QByteArrayView(picture.constBits(), picture.sizeInBytes()),
                                            QCryptographicHash::Md5)
                       .toHex());
    }
    // Entries are collected per child and sorted afterwards, so the order in which the form
    // happened to create its children does not affect the comparison.
    all << state;
  }
  all.sort();
  return all;
}

void closeForm(QWidget *form) {
  // The form lives inside an MDI sub-window, and it is that frame that gets closed. If no frame is
  // found, QVERIFY returns before anything is closed.
  QMdiSubWindow *frame = app::childFrame(form);
  QVERIFY(frame);
  frame->close();
  // Deferred deletes are flushed at once so the closed form is actually destroyed, and the next
  // open builds a new instance rather than reusing the old one.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The open job of a door, taken from the Unclosed door list.
TicketForm *openDoorFromList(FormFixture &f, const QString &number) {
  // The number is the door's short form, such as "230", as it is chosen from the Unclosed door
  // list. The form returned is the OpenDoor instance.
  return f.openDoorFromList(tickets::DoorListKind::UnclosedDoors, number);
}

QString dayFolder(const testing_support::TempAppFolder &folder, const QDate &date) {
  // Receipt copies and signatures are filed in a per-day folder inside the temporary app folder,
  // named by store::folderDateText for that date.
  return folder.file(store::folderDateText(date));
}

} // namespace

class TestTicketFormDay : public QObject {
  Q_OBJECT
private slots:
  // Each test starts with no current trade date set, so a date left over from an earlier test
  // cannot leak into ticket creation.
  void init() { tickets::setCurrentTradeDate(QDate()); }
  // An empty path turns print-to-file capture off again after each test.
  void cleanup() { printing::printToFileForTest(QString()); }

  void secondaryPrintPrintsTheSiPixReceiptAndLeavesTheJobOpen() {
    FormFixture f;
    activate(f);
    // Printing is captured into this PDF, so the test can read what was printed instead of sending
    // it to a printer.
    const QString pdf = f.folder.file(QStringLiteral("receipt.pdf"));
    printing::printToFileForTest(pdf);
    TicketForm *form = f.openNew();
    user::typeInto(form, "tbTruck", QStringLiteral("T1"));

    // No payment chosen: the secondary Print checks nothing, closes nothing.
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    // No message appears: the secondary Print does not require a payment type the way a save does.
    QCOMPARE(f.messages.texts(), QStringList());
    QVERIFY(child<QRadioButton>(form, "optPrint2")->isChecked());                      // CMP10 chosen ...
    QVERIFY(testing_support::pdfText(pdf).contains(QStringLiteral("Pallets From :"))); // ... SiPix printed
    // The NewDoor instance is still this same form, so printing neither closed it nor replaced it
    // with a new one.
    QCOMPARE(TicketForm::instance(FormMode::NewDoor), form);
    QCOMPARE(text(form, "tbTruck"), QStringLiteral("T1"));
    // The first ticket of the day gets 40500001. It has no table row yet, because printing does
    // not save anything.
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));
    QCOMPARE(rowsOf(QStringLiteral("40500001")), 0);
    // Nothing exported: the day's folder holds the receipt's copy alone.
    const QStringList onlyTheCopy{QStringLiteral("40500001.pdf")};
    // The receipt's copy is named after the ticket number. It is the only file in the day's
    // folder, which shows that nothing else was written there.
    QCOMPARE(QDir(dayFolder(f.folder, store::today())).entryList(QDir::Files), onlyTheCopy);

    // The same job saved, then reprinted: it stays open, in the form and in the table.
    user::click(form, "optCash");
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QCOMPARE(f.messages.last(), QStringLiteral("Your job is updated!"));
    // The capture file is removed first so that its reappearance proves the second Print really
    // printed.
    QFile::remove(pdf);
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    QVERIFY(QFile::exists(pdf));
    // JobClose stays 0 after the reprint, which shows that printing did not close the saved job.
    QCOMPARE(stored(QStringLiteral("40500001"), "JobClose").toInt(), 0);
    QCOMPARE(text(form, "tbTruck"), QStringLiteral("T1"));
    QCOMPARE(QDir(dayFolder(f.folder, store::today())).entryList(QDir::Files), onlyTheCopy);
  }

  // Any text can be a saved ticket's number; its receipt copy stays in its day's folder.
  void receiptCopyOfAnyTypedNumberStaysInItsFolder() {
    FormFixture f;
    activate(f);
    printing::printToFileForTest(f.folder.file(QStringLiteral("receipt-print.pdf")));
    TicketForm *form = f.openNew();
    // With "Saved Ticket #" chosen, the number box accepts whatever is typed, including path
    // separators.
    user::click(form, "optSaved");
    user::typeInto(form, "tbTicket", QStringLiteral("../../escape"));
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    // An empty number also prints; its copy is filed under the fixed name "receipt.pdf".
    user::typeInto(form, "tbTicket", QString());
    QVERIFY(user::pressByKeyboard(form, "btnPrint2"));
    QCOMPARE(f.messages.texts(), QStringList());
    const QStringList copies{QStringLiteral("---..-escape.pdf"), QStringLiteral("receipt.pdf")};
    // Hidden files are listed too, so a copy whose name starts with a dot would also be counted.
    // The expected list holds exactly the two copies, both inside the day's folder.
    QCOMPARE(QDir(dayFolder(f.folder, store::today())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             copies);
    // Neither the folder itself nor its parent receives a copy named after the last part of the
    // typed text.
    QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("escape.pdf"))));
    QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("../escape.pdf"))));
  }

  void everyWayIntoTheFormShowsTheRowAsAFreshFormWould() {
    FormFixture f;
    activate(f);
    // The company is inserted so that "Fast Freight" is a known truck company when the rows below
    // are loaded.
    store::session().db().exec("INSERT INTO TruckCo (TruckCo) VALUES ('Fast Freight');");
    TicketRecord closed = row(QStringLiteral("40500002"), QStringLiteral("Door220"));
    closed.PaymentType = tickets::code::Charge;
    closed.Charge = 2;
    closed.TruckCo = QStringLiteral("Fast Freight");
    closed.InvoiceTO = QStringLiteral("Fast Freight Billing");
    closed.DNo_Yes = 1;
    closed.DCases = QStringLiteral("3");
    closed.BC = QStringLiteral("10");
    closed.TC = QStringLiteral("10");
    // closeTrade stores the row as a closed job, which is what locks its payment and fee controls
    // when it is loaded.
    store::closeTrade(closed);
    TicketRecord open = row(QStringLiteral("40500003"), QStringLiteral("Door230"));
    open.TruckCo = QStringLiteral("Fast Freight");
    // The open row carries its own Invoice TO, but once loaded the form shows the truck company
    // instead.
    open.InvoiceTO = QStringLiteral("Old address");
    store::insertTrade(open);

    // New-door form: the closed ticket, then the open one with the same company.
    TicketForm *form = f.openNew();
    findSaved(form, QStringLiteral("40500002"));
    // A closed ticket disables the payment choices; loading the open ticket afterwards must enable
    // them again.
    QVERIFY(!child(form, "optCash")->isEnabled());
    findSaved(form, QStringLiteral("40500003"));
    QCOMPARE(text(form, "tbInvoiceTO"), QStringLiteral("Fast Freight"));
    QVERIFY(child(form, "optCash")->isEnabled());
    // This snapshot is of a form that has already shown the closed ticket. Below it is compared
    // with a fresh form that has only shown the open one, so any state carried over from the
    // closed ticket makes the two lists differ.
    const QStringList reused = snapshot(form);
    closeForm(form);
    TicketForm *fresh = f.openNew();
    QVERIFY(fresh != nullptr);
    findSaved(fresh, QStringLiteral("40500003"));
    QCOMPARE(reused, snapshot(fresh));

    // Open-door form: a closed ticket found in it, then its door's open job.
    TicketForm *doorForm = openDoorFromList(f, QStringLiteral("230"));
    QVERIFY(doorForm);
    findSaved(doorForm, QStringLiteral("40500002"));
    QVERIFY(!child(doorForm, "tbBC")->isEnabled());
    // Choosing door 230 again returns the same OpenDoor instance and replaces the closed ticket
    // found in it with the door's open job.
    QCOMPARE(openDoorFromList(f, QStringLiteral("230")), doorForm);
    QCOMPARE(text(doorForm, "tbTicket"), QStringLiteral("40500003"));
    const QStringList reusedDoor = snapshot(doorForm);
    closeForm(doorForm);
    // After closing, the list builds a new form; its view of the same job must match the one seen
    // in the reused form.
    QCOMPARE(snapshot(openDoorFromList(f, QStringLiteral("230"))), reusedDoor);

    // "New Ticket #" after a closed ticket: payable, and saved.
    f.messages.clear();
    // The form named fresh is still open here, because only the reused forms were closed above.
    findSaved(fresh, QStringLiteral("40500002"));
    user::click(fresh, "optNew");
    // The next number follows the highest one already stored, 40500003, so the new ticket gets
    // 40500004.
    QCOMPARE(text(fresh, "tbTicket"), QStringLiteral("40500004"));
    user::click(fresh, "optCash");
    QVERIFY(child<QRadioButton>(fresh, "optCash")->isChecked());
    QVERIFY(user::pressByKeyboard(fresh, "btnSave2"));
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Your job is updated!")});
    // Cash is stored as PaymentType 3, which shows that the lock from the closed ticket no longer
    // blocks the payment choice.
    QCOMPARE(stored(QStringLiteral("40500004"), "PaymentType").toInt(), 3);
  }

  void typedTextIsWhatIsLookedUpAndSaved() {
    FormFixture f;
    activate(f);
    // One vendor's name begins with "10" and its number is 1015, while another's number is exactly
    // "10". Typing "10" must find only the exact number match.
    store::session().db().exec(
        "INSERT INTO Vendor (Vendor, VendorNo) VALUES ('10 Barrel Brewing', '1015'), ('Kiwi Farms', '10');"
        "INSERT INTO TruckCo (TruckCo) VALUES ('Fast Freight');");
    TicketForm *form = f.openNew();
    user::typeInto(form, "cbVendor", QStringLiteral("10"));
    // The combo keeps the text exactly as typed; it does not complete it to a longer matching
    // entry.
    QCOMPARE(text(form, "cbVendor"), QStringLiteral("10"));
    user::key(form, Qt::Key_Return);
    QCOMPARE(f.messages.texts(), QStringList());
    QCOMPARE(text(form, "tbVendor"), QStringLiteral("Kiwi Farms"));

    user::typeInto(form, "CbTruckCo", QStringLiteral("Fast"));
    user::key(form, Qt::Key_Tab);
    // Tab leaves "Fast" as typed rather than completing it to "Fast Freight", and Invoice TO
    // copies the typed text.
    QCOMPARE(text(form, "CbTruckCo"), QStringLiteral("Fast"));
    QCOMPARE(text(form, "tbInvoiceTO"), QStringLiteral("Fast"));

    user::click(form, "optDYes");
    user::typeInto(form, "cbDRC", QStringLiteral("1"));
    user::key(form, Qt::Key_Return);
    user::key(form, Qt::Key_Tab);
    QCOMPARE(text(form, "cbDRC"), QStringLiteral("1"));
    // The list keeps 14 entries after Return, so confirming a typed value does not add it as a new
    // item.
    QCOMPARE(child<QComboBox>(form, "cbDRC")->count(), 14);

    user::click(form, "optCheck");
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    const QString t = QStringLiteral("40500001");
    // The saved row holds exactly the values shown in the form: the looked-up vendor name and the
    // partial company text typed by hand.
    QCOMPARE(stored(t, "Vendor").toString(), QStringLiteral("Kiwi Farms"));
    QCOMPARE(stored(t, "TruckCo").toString(), QStringLiteral("Fast"));
    QCOMPARE(stored(t, "InvoiceTO").toString(), QStringLiteral("Fast"));
    QCOMPARE(stored(t, "DRC").toString(), QStringLiteral("1"));
  }

  void partialTimesComeBackAsTyped() {
    FormFixture f;
    activate(f);
    TicketForm *form = f.openNew();
    user::click(form, "optCash");
    user::click(form, "mbApptmt");
    // Home and then Right put the cursor on the hour's second digit, so the typed 5 leaves the
    // first hour digit blank, giving "_5:__".
    user::key(form, Qt::Key_Home);
    user::key(form, Qt::Key_Right);
    QTest::keyClicks(user::focused(form), QStringLiteral("5"));
    user::click(form, "mbAT");
    user::key(form, Qt::Key_Home);
    QTest::keyClicks(user::focused(form), QStringLiteral("12"));
    // After "12" the cursor is past the colon; Right then skips the first minute digit, so the 5
    // fills the last position and the result is "12:_5".
    user::key(form, Qt::Key_Right);
    QTest::keyClicks(user::focused(form), QStringLiteral("5"));
    QCOMPARE(text(form, "mbApptmt"), QStringLiteral("_5:__"));
    QCOMPARE(text(form, "mbAT"), QStringLiteral("12:_5"));
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));

    const QString t = QStringLiteral("40500001");
    // Two rounds show that the partial times survive being stored, reloaded and saved again
    // without being normalised or cleared.
    for (int round = 0; round < 2; ++round) {
      QCOMPARE(stored(t, "Apptmt").toString(), QStringLiteral("_5:__"));
      QCOMPARE(stored(t, "ArrivalT").toString(), QStringLiteral("12:_5"));
      user::click(form, "optNew");
      findSaved(form, t);
      QCOMPARE(text(form, "mbApptmt"), QStringLiteral("_5:__"));
      QCOMPARE(text(form, "mbAT"), QStringLiteral("12:_5"));
      // A time box that was never touched shows the bare mask, and that is what it loads back as.
      QCOMPARE(text(form, "mbUS"), QStringLiteral("__:__"));
      QVERIFY(user::pressByKeyboard(form, "btnSave2")); // saved again as loaded
    }
  }

  void signatureStaysWithTheTicketItWasTakenFor() {
    FormFixture f;
    activate(f);
    store::insertTrade(row(QStringLiteral("40500009"), QStringLiteral("Door240")));
    TicketForm *form = f.openNew();
    user::click(form, "optCash");
    user::click(form, "Picture2");
    signature::SignaturePad *pad = signature::SignaturePad::instance();
    QVERIFY(pad);
    // A single click leaves a mark on the pad, so it has a signature to save.
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(30, 30));

    // The form moves on to another ticket before the driver's signature is saved.
    findSaved(form, QStringLiteral("40500009"));
    f.messages.clear();
    user::click(pad, "btnSave");
    // Saving after the form has moved to another ticket gives exactly one message saying the
    // signature was not saved. The pad stays open and no file is written under either date.
    QCOMPARE(f.messages.messages().size(), 1);
    QVERIFY(f.messages.last().contains(QStringLiteral("not saved")));
    QCOMPARE(signature::SignaturePad::instance(), pad);
    QVERIFY(QDir(dayFolder(f.folder, store::today())).entryList(QDir::Files).isEmpty());
    QVERIFY(QDir(dayFolder(f.folder, kDay)).entryList(QDir::Files).isEmpty());

    // Opened again for the ticket shown now, the same pad files it under that ticket.
    user::click(form, "Picture2");
    user::click(pad, "btnSave");
    QVERIFY(QFile::exists(dayFolder(f.folder, kDay) + QStringLiteral("/sign40500009.BMP")));
    // The pad closes after a successful save. QTRY keeps polling because the window may go away
    // only after queued events are processed.
    QTRY_VERIFY(!signature::SignaturePad::instance());

    // Clearing the form is moving on too: nothing is filed as "sign.BMP".
    user::click(form, "optNew");
    user::click(form, "optCash");
    user::click(form, "Picture2");
    pad = signature::SignaturePad::instance();
    QVERIFY(pad);
    // Clearing the form while the pad is open counts as moving on, just like loading another
    // ticket.
    user::click(form, "btnClear");
    f.messages.clear();
    user::click(pad, "btnSave");
    QCOMPARE(f.messages.messages().size(), 1);
    QVERIFY(!QFile::exists(dayFolder(f.folder, store::today()) + QStringLiteral("/sign.BMP")));
  }

  void choosingADoorNeverRewritesTheSavedTicketShown() {
    FormFixture f;
    activate(f);
    store::insertTrade(row(QStringLiteral("40500005"), QStringLiteral("Door205")));
    // The search list opens a saved ticket in the NewDoor form with "Saved Ticket #" chosen.
    QVERIFY(app::openSavedTicket(QStringLiteral("40500005"))); // as the search list opens it
    TicketForm *form = TicketForm::instance(FormMode::NewDoor);
    QVERIFY(child<QRadioButton>(form, "optSaved")->isChecked());

    f.main->menuAction(QStringLiteral("Door"))->trigger();
    auto *list = tickets::doorListWindow(tickets::DoorListKind::NewDoors);
    QVERIFY(list);
    auto *grid = list->findChild<app::Grid *>(QStringLiteral("Spr1"));
    // The grid's text accessor and the model index used for the click both point at the first
    // cell, which holds Door201.
    QCOMPARE(grid->text(1, 1), QStringLiteral("Door201"));
    const auto clickFirstDoor = [grid] {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(grid->model()->index(0, 0)).center());
    };

    // Asked first; "No" leaves the saved ticket as it was.
    f.messages.answer(app::Answer::No);
    clickFirstDoor();
    QCOMPARE(f.messages.messages().size(), 1);
    QCOMPARE(f.messages.messages().first().buttons, app::Buttons::YesNo);
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500005"));
    // After "No" the title still names the saved ticket's door, Door205, so nothing in the form
    // changed.
    QCOMPARE(form->windowTitle(), QStringLiteral("New Door205"));
    QVERIFY(child<QRadioButton>(form, "optSaved")->isChecked());

    // "Yes" starts a new ticket at the chosen door.
    f.messages.answer(app::Answer::Yes);
    clickFirstDoor();
    QVERIFY(child<QRadioButton>(form, "optNew")->isChecked());
    // "Yes" switches to "New Ticket #", assigns the next number and puts the chosen door in the
    // door box and the title.
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500006"));
    QCOMPARE(text(form, "tbDoor"), QStringLiteral("Door201"));
    QCOMPARE(form->windowTitle(), QStringLiteral("New Door201"));
    user::click(form, "optCash");
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QCOMPARE(stored(QStringLiteral("40500006"), "Door").toString(), QStringLiteral("Door201"));
    // The saved ticket still has its door and there is still exactly one row for it, so starting a
    // new ticket did not rewrite it.
    QCOMPARE(stored(QStringLiteral("40500005"), "Door").toString(), QStringLiteral("Door205"));
    QCOMPARE(rowsOf(QStringLiteral("40500005")), 1);

    // "Saved Ticket #" with no number holds nothing a save could rewrite: the door
    // starts a new ticket without a question.
    user::click(form, "optSaved");
    user::typeInto(form, "tbTicket", QString());
    f.messages.clear();
    clickFirstDoor();
    QCOMPARE(f.messages.texts(), QStringList());
    QVERIFY(child<QRadioButton>(form, "optNew")->isChecked());
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500007"));
  }
};

QTEST_MAIN(TestTicketFormDay)
#include "test_ticket_form_day.moc"
