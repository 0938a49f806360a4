// The ticket form driven as the staff use it: opening, options, fees, saving.
#include "app/ui/windows.h"
#include "printing/ui/placeholder_signature.h"
#include "store/clock.h"
#include "store/trade_table.h"
#include "tickets/ticket_form_state.h"

#include "form_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLocale>

using tickets::FormMode;
using tickets::TicketForm;

// Every test slot builds its own FormFixture and drives the form through the widgets' object
// names, with helpers such as choose, press, type, text and stored, so the tests depend on those
// names and on the messages the fixture collects.
class TestTicketForm : public QObject {
  Q_OBJECT
private slots:
  // The trade date carries over from one form to the next (see tradeDateCarriesOverBetweenForms).
  // Resetting it to a null QDate before each test keeps a date changed by one test out of the
  // forms that the next test opens.
  void init() { tickets::setCurrentTradeDate(QDate()); }

  void opensWithDefaultsAndNextNumber() {
    FormFixture f;
    TicketForm *form = f.openNew();
    // The object name and the title are checked apart: the name stays the same while the title
    // follows the door passed to openNew.
    QCOMPARE(form->objectName(), QStringLiteral("frmDBUpdate201"));
    QCOMPARE(form->windowTitle(), QStringLiteral("New Door250"));
    QCOMPARE(text(form, "tbDoor"), QStringLiteral("Door250"));
    QCOMPARE(text(form, "tbUserID"), QStringLiteral("u1"));
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));
    QCOMPARE(text(form, "tbTC"), QStringLiteral("0"));
    QCOMPARE(text(form, "mbApptmt"), QStringLiteral("__:__"));
    QCOMPARE(text(form, "CbTruckCo"), QStringLiteral("Select"));
    QVERIFY(child<QRadioButton>(form, "optNew")->isChecked());
    QVERIFY(child<QRadioButton>(form, "optPrint2")->isChecked());
    QVERIFY(child<QRadioButton>(form, "optDNo")->isChecked());
    // In new mode the number comes from the numbering and is not typed, so the ticket box starts
    // disabled. It becomes enabled only after optSaved or Find.
    QVERIFY(!child(form, "tbTicket")->isEnabled());
    QVERIFY(!child(form, "cbDRC")->isEnabled());
    // cbDRC already holds its 14 entries while it is still disabled. damageOptionsReact shows that
    // choosing optDYes enables it.
    QCOMPARE(child<QComboBox>(form, "cbDRC")->count(), 14);
    QVERIFY(f.messages.texts().isEmpty());
    // Opening again reuses the window and keeps its fields.
    type(form, "tbTruck", QStringLiteral("T9"));
    // A second openNew with another door returns the same window pointer. Only the title changes
    // ("New Door250" becomes "New Door260"), and the typed truck "T9" stays.
    QCOMPARE(f.openNew(QStringLiteral("Door260")), form);
    QCOMPARE(text(form, "tbTruck"), QStringLiteral("T9"));
    QCOMPARE(form->windowTitle(), QStringLiteral("New Door260"));
  }

  void profileOpensTheNewDoorFormForDoor201() {
    FormFixture f;
    // After a profile is chosen, the form is opened for Door201 with that user name in tbUserID.
    // The fixture's main window also gets its Search menu enabled.
    app::openTicketFormAfterProfile(QStringLiteral("newcomer"));
    TicketForm *form = TicketForm::instance(FormMode::NewDoor);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("New Door201"));
    QCOMPARE(text(form, "tbDoor"), QStringLiteral("Door201"));
    QCOMPARE(text(form, "tbUserID"), QStringLiteral("newcomer"));
    QVERIFY(f.main->menuAction(QStringLiteral("Search"))->isEnabled());
  }

  void newTicketWithCheckOnlyIsInserted() {
    FormFixture f;
    TicketForm *form = f.openNew();
    choose(form, "optCheck");
    press(form, "btnSave");
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Your job is updated!")});
    QVERIFY(!TicketForm::instance(FormMode::NewDoor)); // the main Save closes the form
    const QString t = QStringLiteral("40500001");
    QCOMPARE(rowsOf(t), 1);
    // Payment types are stored as numbers. Check gives 2 here, and Cash gives 3, as
    // savedModeWritesTheRowOrAddsOneForANewNumber shows.
    QCOMPARE(stored(t, "PaymentType").toInt(), 2);
    QCOMPARE(stored(t, "Charge").toInt(), 0);
    // Time boxes that were left empty are stored with their input mask text "__:__", not as empty
    // strings.
    for (const char *time : {"Apptmt", "ArrivalT", "US", "UE", "DT"})
      QCOMPARE(stored(t, time).toString(), QStringLiteral("__:__"));
    QCOMPARE(stored(t, "BC").toString(), QString());
    QCOMPARE(stored(t, "TC").toString(), QStringLiteral("0"));
    QCOMPARE(stored(t, "Door").toString(), QStringLiteral("Door250"));
    QCOMPARE(stored(t, "TruckCo").toString(), QStringLiteral("Select"));
    // The signature file name is built from the ticket number: "sign" + "40500001" + ".BMP".
    QCOMPARE(stored(t, "signature").toString(), QStringLiteral("sign40500001.BMP"));
    QCOMPARE(stored(t, "JobClose").toInt(), 0);
  }

  void refusedSaveKeepsTheForm_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("numberTaken");
    QTest::addColumn<QString>("message");
    // Each row gives the options to choose, whether the number is already in the store, and the
    // single message the save must show.
    QTest::newRow("no payment") << QStringList{} << false << "Please select Payment type.";
    QTest::newRow("charge without type") << QStringList{"optCharge"} << false << "Please select Charge type.";
    QTest::newRow("number taken") << QStringList{"optCash"} << true
                                  << "This ticket no. is already taken. Please, enter other no.";
  }
  void refusedSaveKeepsTheForm() {
    QFETCH(QStringList, options);
    QFETCH(bool, numberTaken);
    QFETCH(QString, message);
    FormFixture f;
    TicketForm *form = f.openNew();
    if (numberTaken) {
      // Another form saved the same number first.
      tickets::TicketRecord other;
      other.Ticket = QStringLiteral("40500001");
      store::insertTrade(other);
    }
    for (const QString &o : options)
      choose(form, o.toLatin1().constData());
    type(form, "tbTruck", QStringLiteral("T-77"));
    press(form, "btnSave");
    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(TicketForm::instance(FormMode::NewDoor), form);
    QCOMPARE(text(form, "tbTruck"), QStringLiteral("T-77"));
    // In the taken case the one row is the other record's, so the refused form added nothing.
    QCOMPARE(rowsOf(QStringLiteral("40500001")), numberTaken ? 1 : 0);
  }

  void textIsStoredAsTypedAndComesBack() {
    FormFixture f;
    TicketForm *form = f.openNew();
    choose(form, "optCheck");
    // PO lines are stored joined by "|", so a typed "|" cannot be told apart from a line break.
    // That is why "A1\nB2|C3" comes back from Find as three lines.
    child<QPlainTextEdit>(form, "tbPO")->setPlainText(QStringLiteral("A1\nB2|C3"));
    child<QPlainTextEdit>(form, "tbVendor")->setPlainText(QStringLiteral("O'Neil"));
    child<QPlainTextEdit>(form, "tbNotes")->setPlainText(QStringLiteral("it's wet\nleft side"));
    type(form, "tbProduct", QStringLiteral("Kid's toys"));
    press(form, "btnSave2");
    const QString t = QStringLiteral("40500001");
    QCOMPARE(stored(t, "PO").toString(), QStringLiteral("A1|B2|C3"));
    QCOMPARE(stored(t, "Vendor").toString(), QStringLiteral("O'Neil"));
    // Notes keep their line breaks but store them as "\r\n". Find turns them back into "\n".
    QCOMPARE(stored(t, "Notes").toString(), QStringLiteral("it's wet\r\nleft side"));
    QCOMPARE(stored(t, "Product").toString(), QStringLiteral("Kid's toys"));

    // Saved again in saved mode: still one row, one apostrophe; the typed bar is a line now.
    choose(form, "optSaved");
    press(form, "btnFind");
    QCOMPARE(text(form, "tbPO"), QStringLiteral("A1\nB2\nC3"));
    QCOMPARE(text(form, "tbNotes"), QStringLiteral("it's wet\nleft side"));
    // A second save of the same ticket updates the row rather than adding one. It also leaves the
    // apostrophes as they were, without doubling them.
    press(form, "btnSave2");
    QCOMPARE(rowsOf(t), 1);
    QCOMPARE(stored(t, "Vendor").toString(), QStringLiteral("O'Neil"));
    QCOMPARE(stored(t, "Product").toString(), QStringLiteral("Kid's toys"));
  }

  void savedModeWritesTheRowOrAddsOneForANewNumber() {
    FormFixture f;
    TicketForm *form = f.openNew();
    choose(form, "optCash");
    // The secondary Save keeps the form open, so the same window can switch to saved mode and load
    // the row with Find.
    press(form, "btnSave2");
    choose(form, "optSaved");
    press(form, "btnFind");
    QVERIFY(child(form, "tbTicket")->isEnabled());
    child<QLineEdit>(form, "tbTruck")->setText(QStringLiteral("T2"));
    f.messages.clear();
    press(form, "btnSave");
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Your job is updated!")});
    QCOMPARE(rowsOf(QStringLiteral("40500001")), 1);
    QCOMPARE(stored(QStringLiteral("40500001"), "Truck").toString(), QStringLiteral("T2"));

    form = f.openNew();
    choose(form, "optSaved");
    child<QLineEdit>(form, "tbTicket")->setText(QStringLiteral("40500001"));
    press(form, "btnFind");
    // Changing the number after Find and saving adds a new row under 40500009 and leaves 40500001
    // as it was. The loaded payment (Cash, stored as 3) goes with the new row.
    child<QLineEdit>(form, "tbTicket")->setText(QStringLiteral("40500009"));
    child<QLineEdit>(form, "tbTruck")->setText(QStringLiteral("T3"));
    press(form, "btnSave2");
    QCOMPARE(stored(QStringLiteral("40500001"), "Truck").toString(), QStringLiteral("T2"));
    QCOMPARE(stored(QStringLiteral("40500009"), "Truck").toString(), QStringLiteral("T3"));
    QCOMPARE(stored(QStringLiteral("40500009"), "PaymentType").toInt(), 3);
  }

  void feesFollowEachDigitKey() {
    FormFixture f;
    TicketForm *form = f.openNew();
    auto *base = child<QLineEdit>(form, "tbBC");
    auto *handling = child<QLineEdit>(form, "tbHC");
    auto *total = child<QLineEdit>(form, "tbTC");
    QStringList seen;
    for (QChar c : QStringLiteral("12")) {
      QTest::keyClick(base, c.toLatin1());
      seen << total->text();
    }
    for (QChar c : QStringLiteral("30")) {
      QTest::keyClick(handling, c.toLatin1());
      seen << total->text();
    }
    // The total is recomputed on each key. Base "1" then "12" gives totals 1 and 12. Handling "3"
    // gives 12+3=15, and handling "30" gives 12+30=42.
    QCOMPARE(seen, (QStringList{"1", "12", "15", "42"}));
    QTest::keyClick(handling, Qt::Key_Backspace);
    // Backspace leaves handling at "3", but the total stays 42. It is recomputed only when the
    // next amount key arrives.
    QCOMPARE(total->text(), QStringLiteral("42"));
    // The decimal separator is the system's ("15,5" under German).
    const QLocale system = QLocale::system();
    QTest::keyClicks(handling, system.decimalPoint() + QStringLiteral("5"));
    // After the separator and "5", handling reads 3.5, so the total is 12+3.5, written with the
    // system's separator: "15.5", or "15,5" under German.
    QCOMPARE(total->text(), QStringLiteral("15") + system.decimalPoint() + QStringLiteral("5"));
    // The boxes take amounts only.
    QTest::keyClicks(base, QStringLiteral("a") + system.groupSeparator() + QStringLiteral("-"));
    // A letter, the group separator and a minus sign are each refused by the amount box, so base
    // stays "12".
    QCOMPARE(base->text(), QStringLiteral("12"));
  }

  void leavingHandlingChargeFillsZeros() {
    FormFixture f;
    TicketForm *form = f.openNew();
    auto *handling = child<QLineEdit>(form, "tbHC");
    QFocusEvent out(QEvent::FocusOut);
    // A focus-out event is sent directly, so the test does not depend on window focus. Leaving the
    // empty handling box writes "0" into all three fee boxes.
    QApplication::sendEvent(handling, &out);
    QCOMPARE(text(form, "tbHC"), QStringLiteral("0"));
    QCOMPARE(text(form, "tbBC"), QStringLiteral("0"));
    QCOMPARE(text(form, "tbTC"), QStringLiteral("0"));
  }

  void paymentOptionsReact() {
    FormFixture f;
    addTruckCompanies();
    TicketForm *form = f.openNew();
    auto *invoice = child<QLineEdit>(form, "tbInvoiceTO");
    choose(form, "optCash");
    choose(form, "optWH");
    // Choosing optWH while Cash is set switches the payment to Charge. It also fills Invoice TO
    // with "Ostrine" and enables that box.
    QVERIFY(child<QRadioButton>(form, "optCharge")->isChecked());
    QVERIFY(!child<QRadioButton>(form, "optCash")->isChecked());
    QCOMPARE(invoice->text(), QStringLiteral("Ostrine"));
    QVERIFY(invoice->isEnabled());
    // A trucking company picked afterwards replaces it.
    auto *truckCo = child<QComboBox>(form, "CbTruckCo");
    truckCo->setCurrentIndex(0);
    // setCurrentIndex does not emit textActivated, because QComboBox emits it only for user
    // activation. The signal is emitted by hand to act as the user's pick of the first company.
    emit truckCo->textActivated(truckCo->currentText());
    QCOMPARE(invoice->text(), QStringLiteral("Fast Freight"));
    choose(form, "optTC");
    QVERIFY(!child(form, "optStream")->isEnabled());
    choose(form, "optCash");
    // Cash clears the optTC choice and disables Invoice TO, but keeps its text.
    QVERIFY(!child<QRadioButton>(form, "optTC")->isChecked());
    QVERIFY(!invoice->isEnabled());
    QCOMPARE(invoice->text(), QStringLiteral("Fast Freight"));
    // Setting the box to "Select" leaves Invoice TO alone.
    truckCo->setEditText(QStringLiteral("Select"));
    QCOMPARE(invoice->text(), QStringLiteral("Fast Freight"));
  }

  void damageOptionsReact() {
    FormFixture f;
    TicketForm *form = f.openNew();
    choose(form, "optDYes");
    for (const char *name : {"tbDCases", "cbDRC", "optPYes", "optPNo", "optPWH", "tbDExplain"})
      QVERIFY2(child(form, name)->isEnabled(), name);
    type(form, "tbDCases", QStringLiteral("3"));
    choose(form, "optPWH");
    child<QComboBox>(form, "cbDRC")->setCurrentIndex(3);
    // Going back to optDNo clears what was entered: the cases text, the reason and the optPWH
    // choice. It also disables all six controls again.
    choose(form, "optDNo");
    QCOMPARE(text(form, "tbDCases"), QString());
    QCOMPARE(text(form, "cbDRC"), QString());
    QVERIFY(!child<QRadioButton>(form, "optPWH")->isChecked());
    for (const char *name : {"tbDCases", "cbDRC", "optPYes", "optPNo", "optPWH", "tbDExplain"})
      QVERIFY2(!child(form, name)->isEnabled(), name);
  }

  void facilitySetsStreamAndVendorBox_data() {
    QTest::addColumn<QString>("seed");
    QTest::addColumn<bool>("ostrine");
    QTest::addColumn<QString>("vendorText");
    QTest::addColumn<QString>("firstVendorItem");
    // The facility follows the seed number. Only "40500000" makes Ostrine_Facility true and shows
    // the four Ostrine-only controls. With the Tavrel DC seed, the vendor box starts on "Select"
    // and lists VendorNo values ("101") instead of names ("Acme").
    QTest::newRow("Ostrine") << "40500000" << true << ""
                             << "Acme";
    QTest::newRow("Tavrel DC") << "10500000" << false << "Select"
                               << "101";
    QTest::newRow("other facility") << "S0500000" << false << ""
                                    << "Acme";
  }
  void facilitySetsStreamAndVendorBox() {
    QFETCH(QString, seed);
    QFETCH(bool, ostrine);
    QFETCH(QString, vendorText);
    QFETCH(QString, firstVendorItem);
    FormFixture f(seed);
    // Vendors are inserted after the fixture is built but before the form opens, because the
    // vendor box is filled when the form opens.
    addVendors();
    TicketForm *form = f.openNew();
    QCOMPARE(form->Ostrine_Facility(), ostrine);
    for (const char *name : {"optStream", "optTraffic", "tbCSL", "lbCSL"})
      QCOMPARE(child(form, name)->isVisible(), ostrine);
    if (ostrine)
      QVERIFY(child(form, "optStream")->isEnabled());
    auto *vendors = child<QComboBox>(form, "cbVendor");
    QCOMPARE(vendors->currentText(), vendorText);
    QCOMPARE(vendors->itemText(0), firstVendorItem);
  }

  void tradeDateCarriesOverBetweenForms() {
    FormFixture f;
    TicketForm *form = f.openNew();
    const QDate changed = store::today().addDays(-3);
    child<QDateEdit>(form, "dtpTradeDate")->setDate(changed);
    // A form in OpenDoor mode picks up the date changed in the NewDoor form, while dtpTo still
    // starts at today.
    TicketForm *other = TicketForm::obtain(FormMode::OpenDoor);
    QCOMPARE(child<QDateEdit>(other, "dtpTradeDate")->date(), changed);
    QCOMPARE(child<QDateEdit>(other, "dtpTo")->date(), store::today());
  }

  void clearLeavesNoNumberUntilNewTicket() {
    FormFixture f;
    TicketForm *form = f.openNew();
    choose(form, "optCheck");
    type(form, "tbTruck", QStringLiteral("T1"));
    press(form, "btnClear");
    // Clear empties the ticket number but keeps the door. It resets BC to "0" and cbDRC to a
    // lowercase "select".
    QCOMPARE(text(form, "tbTicket"), QString());
    QCOMPARE(text(form, "tbTruck"), QString());
    QCOMPARE(text(form, "tbBC"), QStringLiteral("0"));
    QCOMPARE(text(form, "cbDRC"), QStringLiteral("select"));
    QCOMPARE(text(form, "tbDoor"), QStringLiteral("Door250"));
    QVERIFY(!child<QRadioButton>(form, "optCheck")->isChecked());
    choose(form, "optCash");
    press(form, "btnSave2");
    // With no number, the secondary Save is refused even though a payment is chosen.
    QCOMPARE(f.messages.last(), QStringLiteral("Please enter Ticket No"));
    choose(form, "optSaved");
    choose(form, "optNew");
    // Going from saved mode back to optNew asks the numbering again. Nothing was saved, so the
    // number is again 40500001, and the ticket box and Find are disabled.
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));
    QVERIFY(!child(form, "tbTicket")->isEnabled());
    QVERIFY(!child(form, "btnFind")->isEnabled());
  }

  void timeButtonsStampTheClock() {
    FormFixture f;
    store::setClockForTest(QDateTime(QDate(2026, 5, 4), QTime(7, 5, 59)));
    TicketForm *form = f.openNew();
    type(form, "mbUS", QStringLiteral("1"));
    // A typed "1" fills only the first mask position, giving "1_:__".
    QCOMPARE(text(form, "mbUS"), QStringLiteral("1_:__"));
    press(form, "btnUS");
    // The button overwrites the box with the fixed clock in hours and minutes. The seconds are
    // dropped, so 07:05:59 gives "07:05".
    QCOMPARE(text(form, "mbUS"), QStringLiteral("07:05"));
    store::setClockForTest(QDateTime(QDate(2026, 5, 4), QTime(23, 40)));
    press(form, "btnUE");
    QCOMPARE(text(form, "mbUE"), QStringLiteral("23:40"));
  }

  void signatureBoxOpensThePadOnlyForACompleteTicket() {
    FormFixture f;
    TicketForm *form = f.openNew();
    auto *picture = child<QLabel>(form, "Picture2");
    QTest::mouseClick(picture, Qt::LeftButton);
    // A click on the picture runs the same payment check as Save. With no payment it shows the
    // message and opens no pad.
    QCOMPARE(f.messages.last(), QStringLiteral("Please select Payment type."));
    QVERIFY(!signature::SignaturePad::instance());
    choose(form, "optCheck");
    const QImage before = picture->pixmap().toImage();
    QTest::mouseClick(picture, Qt::LeftButton);
    QVERIFY(signature::SignaturePad::instance());
    // saveSignature must succeed and change the picture; the image before the click is the
    // reference.
    QVERIFY(signature::SignaturePad::instance()->saveSignature());
    QVERIFY(picture->pixmap().toImage() != before);
    // Clearing the form takes the signature away again: the drawn placeholder shows
    // when the application folder has no placeholder file.
    QVERIFY(QFile::remove(f.folder.file(QStringLiteral("signature.jpg"))));
    press(form, "btnClear");
    // Both sides are converted to RGB32, so the comparison looks at pixels and not at the image
    // format.
    QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             printing::drawnPlaceholderSignature());
  }

  void bandsAreReadableAndSecondaryButtonsOutOfSight_data() {
    QTest::addColumn<bool>("newDoor");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new door") << true << "New Door201";
    QTest::newRow("open door") << false << "Unclosed Door201";
  }
  void bandsAreReadableAndSecondaryButtonsOutOfSight() {
    QFETCH(bool, newDoor);
    QFETCH(QString, caption);
    FormFixture f;
    // obtain and showForm are called directly instead of openNew, so the form starts at Door201.
    TicketForm *form = TicketForm::obtain(newDoor ? FormMode::NewDoor : FormMode::OpenDoor);
    form->showForm();
    // A fresh form is at the first door; the Close button tells what it closes.
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(text(form, "tbDoor"), QStringLiteral("Door201"));
    QCOMPARE(child(form, "btnClose")->toolTip(), QStringLiteral("Job Close"));
    // The screenshots are only written out for a person to look at; no check reads them.
    form->grab().save(QStringLiteral("/tmp/ticket_form_%1.png").arg(newDoor ? "new" : "open"));
    f.main->grab().save(QStringLiteral("/tmp/ticket_form_%1_in_main.png").arg(newDoor ? "new" : "open"));
    const std::pair<const char *, const char *> secondary[] = {
        {"btnSave2", "Save"}, {"btnClose2", "Job Close"}, {"btnPrint2", "Print"}, {"btnClear2", "Clear"}};
    for (const auto &[name, buttonCaption] : secondary) {
      auto *button = child<QPushButton>(form, name);
      QCOMPARE(button->text(), QString::fromLatin1(buttonCaption));
      QVERIFY(button->isEnabled());
      QVERIFY(button->focusPolicy() & Qt::TabFocus);
      // The secondary buttons must sit at or below the form's bottom edge, out of sight. They are
      // still enabled and take tab focus, so the keyboard can reach them.
      QVERIFY2(button->geometry().top() >= form->height(), name);
    }
    // Every caption fits its control.
    for (QLabel *label : form->findChildren<QLabel *>()) {
      // Picture2 shows an image, and empty labels have nothing to fit, so both are skipped. A
      // label may be up to 2 pixels narrower than its size hint.
      if (label->objectName() == QLatin1String("Picture2") || label->text().isEmpty())
        continue;
      QVERIFY2(label->sizeHint().width() <= label->width() + 2, qPrintable(label->objectName()));
    }
    for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
      // Push buttons are measured by their text width plus 12 pixels. Radio and check buttons use
      // their size hint. The failure message adds the needed width after the name.
      const int needed = qobject_cast<QPushButton *>(button)
                             ? button->fontMetrics().horizontalAdvance(button->text()) + 12
                             : button->sizeHint().width();
      QVERIFY2(needed <= button->width() + 2, qPrintable(button->objectName() + QString::number(needed)));
    }
    // Tab goes on from the last visible button to the secondary row.
    QCOMPARE(nextTabStop(child(form, "btnUE")), child(form, "btnSave2"));
    QCOMPARE(nextTabStop(child(form, "tbTicket")), child(form, "optCharge"));
    QCOMPARE(nextTabStop(child(form, "tbRestacks")), child(form, "tbItems"));
  }

private:
  // nextTabStop walks the focus chain and skips widgets without tab focus, but not hidden ones. If
  // the walk comes back to w, it returns w itself.
  static QWidget *nextTabStop(QWidget *w) {
    QWidget *next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus))
      next = next->nextInFocusChain();
    return next;
  }
  static void addVendors() {
    // Acme is inserted first, so the vendor box's first item is "Acme", or "101" for Tavrel DC.
    auto &db = store::session().db();
    db.exec("INSERT INTO Vendor (Vendor, VendorNo) VALUES ('Acme', '101'), ('Best', '205');");
  }
  static void addTruckCompanies() {
    // "Fast Freight" is inserted first, and paymentOptionsReact expects it at index 0 of
    // CbTruckCo.
    store::session().db().exec("INSERT INTO TruckCo (TruckCo) VALUES ('Fast Freight'), ('Slow Haul');");
  }
};

// QTEST_MAIN is used instead of the GUI-less variant, because the form's widgets need a
// QApplication.
QTEST_MAIN(TestTicketForm)
#include "test_ticket_form.moc"
