// A ticket saved by hand under an odd number, through the ticket form, leaves the
// numbering of the next new forms alone.
#include "tickets/ticket_form_state.h"

#include "form_fixture.h"

#include <QStyleOptionButton>

using tickets::TicketForm;

namespace {

// A click where the user aims: on a radio button's circle, on a button's middle.
void click(QWidget *form, const char *name) {
  QWidget *w = child(form, name);
  QPoint where = w->rect().center();
  if (auto *radio = qobject_cast<QRadioButton *>(w)) {
    QStyleOptionButton option;
    option.initFrom(radio);
    where = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
  }
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, where);
}

// The main Save: the job is written and the form closes, as at the end of the work at
// a door; the next door opens a new form.
void saveAndClose(QWidget *form) {
  click(form, "optCash");
  click(form, "btnSave");
}

} // namespace

class TestNumberingWindow : public QObject {
  Q_OBJECT
private slots:
  void init() { tickets::setCurrentTradeDate(QDate()); }

  void oddSavedNumberLeavesTheNextNumberAlone_data() {
    QTest::addColumn<QString>("odd");
    QTest::newRow("a short number sorting higher") << "9";
    QTest::newRow("letters") << "abc";
    QTest::newRow("another facility's number") << "90500001";
  }
  void oddSavedNumberLeavesTheNextNumberAlone() {
    QFETCH(QString, odd);
    FormFixture f;
    TicketForm *form = f.openNew();
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));

    click(form, "optSaved");
    auto *ticket = child<QLineEdit>(form, "tbTicket");
    QVERIFY(ticket->isEnabled());
    ticket->setFocus();
    QTest::keyClick(ticket, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ticket, odd);
    saveAndClose(form);
    QCOMPARE(rowsOf(odd), 1);

    form = f.openNew(QStringLiteral("Door251"));
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500001"));
    saveAndClose(form);
    QCOMPARE(rowsOf(QStringLiteral("40500001")), 1);
    form = f.openNew(QStringLiteral("Door252"));
    QCOMPARE(text(form, "tbTicket"), QStringLiteral("40500002"));
    // Every save went through; nothing was refused as taken or not a number.
    QCOMPARE(f.messages.texts(), QStringList(2, QStringLiteral("Your job is updated!")));
  }
};

QTEST_MAIN(TestNumberingWindow)
#include "test_numbering_window.moc"
