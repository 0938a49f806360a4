/*
 * Tests how the next ticket number is worked out, at three levels. `nextTicketNo` turns one
 * highest-ticket string into the next number or a refusal. `Check_TicketNo` picks that highest
 * ticket from the Trade table of a signed-in `TempAppFolder`. `nextTicketForForm` is the
 * form-facing call: when the table cannot be read it returns an empty number and raises a message.
 * Each database test signs in first, writes its rows with plain SQL, and then asks for the number,
 * so the rows present at that moment decide the answer.
 */
#include "store/database.h"
#include "store/user_database.h"
#include "support/test_support.h"
#include "tickets/numbering.h"
#include "tickets/ui/rules_with_messages.h"

#include <QTest>

using namespace testing_support;

class TestTicketNumbering : public QObject {
  Q_OBJECT
private slots:
  // Each row gives the highest stored ticket, the expected next number, whether `Is_Other` classes
  // the input as a letter-form ticket, and whether a refusal message is expected. For example,
  // "S0510009" gives "S0510010": the six digits after "S0" count up with carry while the prefix
  // stays.
  void nextFromHighest_data() {
    QTest::addColumn<QString>("highest");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("other");
    QTest::addColumn<bool>("refused");
    // An empty table gives an empty number but no message, so an empty ticket alone does not mean
    // refused.
    QTest::newRow("empty table") << ""
                                 << "" << false << false;
    QTest::newRow("digit seed") << "40500000"
                                << "40500001" << false << false;
    QTest::newRow("carry") << "40509999"
                           << "40510000" << false << false;
    QTest::newRow("Tavrel") << "10512345"
                            << "10512346" << false << false;
    QTest::newRow("S seed") << "S0500000"
                            << "S0500001" << true << false;
    QTest::newRow("S carry") << "S0510009"
                             << "S0510010" << true << false;
    // A B or P seed does not keep its letter: the next number is written with S and keeps the
    // digits, so "B0512345" gives "S0512346".
    QTest::newRow("B seed continues as S") << "B0500000"
                                           << "S0500001" << true << false;
    QTest::newRow("B five digits") << "B0512345"
                                   << "S0512346" << true << false;
    QTest::newRow("P seed like B") << "P0500000"
                                   << "S0500001" << true << false;
    QTest::newRow("last eight-digit ticket") << "99999998"
                                             << "99999999" << false << false;
    // 99999999 has no eight-digit successor, so it is refused instead of growing to nine digits;
    // "S0999999" is refused the same way for the six-digit letter form.
    QTest::newRow("past eight digits") << "99999999"
                                       << "" << false << true;
    QTest::newRow("past six digits") << "S0999999"
                                     << "" << true << true;
    QTest::newRow("longer than the form holds") << "123456789012"
                                                << "" << false << true;
    // Only plain digits or a known letter followed by digits are accepted, so a letter inside, a
    // minus sign, a short letter form or an unknown letter are all refused.
    QTest::newRow("letters in a digit ticket") << "4050A001"
                                               << "" << false << true;
    QTest::newRow("sign is not a digit") << "-4050000"
                                         << "" << false << true;
    QTest::newRow("other with letters at the end") << "S05000X1"
                                                   << "" << true << true;
    QTest::newRow("other too short") << "S05"
                                     << "" << true << true;
    QTest::newRow("unknown letter") << "X0500000"
                                    << "" << false << true;
  }

  // The three checks are independent; `Is_Other` is asked about the input highest ticket, not
  // about the result.
  void nextFromHighest() {
    QFETCH(QString, highest);
    QFETCH(QString, next);
    QFETCH(bool, other);
    QFETCH(bool, refused);
    const tickets::NextTicketNo result = tickets::nextTicketNo(highest);
    QCOMPARE(result.ticket, next);
    // A refusal is signalled only by a non-empty message, since the empty-table row also yields an
    // empty ticket.
    QCOMPARE(!result.message.isEmpty(), refused);
    QCOMPARE(tickets::Is_Other(highest), other);
  }

  // Which stored ticket the next number continues from. The profile's facility code
  // (empty: no profile) and the seed row are written apart, so each can be left out.
  void highestOfTheOwnFacility_data() {
    // An empty profileCode or seed leaves that row out, as the test body shows.
    QTest::addColumn<QString>("profileCode");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("refused");
    const QString ostrine = QStringLiteral("40500000");
    const QString lirrow = QStringLiteral("B0500000");
    QTest::newRow("letters above the numbers")
        << ostrine << ostrine << QStringList{"abc", "40500003"} << "40500004" << false;
    // "9" and "10" sort above "40500000" as text but are not of the seed's form, so counting
    // starts again from the seed.
    QTest::newRow("a short number sorting higher")
        << ostrine << ostrine << QStringList{"9", "10"} << "40500001" << false;
    QTest::newRow("eight digits and a letter")
        << ostrine << ostrine << QStringList{"99999999x", "40500007"} << "40500008" << false;
    QTest::newRow("seven and nine digits")
        << ostrine << ostrine << QStringList{"4999999", "499999999", "40500001"} << "40500002" << false;
    // Digit tickets of other facilities, here 50500001 and 10500001, are skipped, and the next
    // number follows the own seed.
    QTest::newRow("another facility's number")
        << ostrine << ostrine << QStringList{"50500001", "10500001"} << "40500001" << false;
    QTest::newRow("an S0 ticket at a digit facility")
        << ostrine << ostrine << QStringList{"S0500009"} << "40500001" << false;
    // 49999999 counts as the own highest, and the number after it is refused with a message.
    QTest::newRow("own number past the largest")
        << ostrine << ostrine << QStringList{"49999999"} << "" << true;
    // With profile and seed "40510000", only tickets of that code count: 40510002 gives 40510003,
    // and "9" is ignored.
    QTest::newRow("second employee's code")
        << "40510000"
        << "40510000" << QStringList{"40510002", "9"} << "40510003" << false;
    QTest::newRow("letter seed, odd tickets")
        << lirrow << lirrow << QStringList{"abc", "Z1", "40500009"} << "S0500001" << false;
    // Under a letter seed only well-formed "S0" tickets count, so S0500004 gives S0500005;
    // "S0999999x", "T0000001" and "B1999999" are passed over.
    QTest::newRow("letter seed, S0 tickets")
        << lirrow << lirrow << QStringList{"S0500004", "S0999999x", "T0000001", "B1999999"} << "S0500005"
        << false;
    QTest::newRow("S seed passes other S forms")
        << "S0500000"
        << "S0500000" << QStringList{"S1999999", "S0500002"} << "S0500003" << false;
    // A nine-character seed still gives "S0100001", as this row expects.
    QTest::newRow("seed longer than eight characters")
        << "B05100000"
        << "B05100000" << QStringList{"9"} << "S0100001" << false;
    // With no profile, the seed row's form decides which saved tickets count.
    QTest::newRow("no profile: the seed row decides")
        << "" << ostrine << QStringList{"9", "abc", "40500002"} << "40500003" << false;
    QTest::newRow("no profile, letter seed") << "" << lirrow << QStringList{"9"} << "S0500001" << false;
    // A profile with no ticket of its form gives no number and no message.
    QTest::newRow("profile without any ticket of its form")
        << ostrine << "" << QStringList{"9", "abc"} << "" << false;
  }
  void highestOfTheOwnFacility() {
    QFETCH(QString, profileCode);
    QFETCH(QString, seed);
    QFETCH(QStringList, saved);
    QFETCH(QString, next);
    QFETCH(bool, refused);
    TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"), QStringLiteral("pass"), QString());
    store::Database &db = store::session().db();
    // Only an Employee_Info row with FCode is written; that is what the test treats as the
    // profile.
    if (!profileCode.isEmpty())
      db.prepare("INSERT INTO Employee_Info (FCode) VALUES (?);").bind(1, profileCode).run();
    if (!seed.isEmpty())
      db.prepare("INSERT INTO Trade (Facility, Ticket) VALUES ('Ostrine', ?);").bind(1, seed).run();
    for (const QString &ticket : saved)
      db.prepare("INSERT INTO Trade (Ticket) VALUES (?);").bind(1, ticket).run();

    const tickets::NextTicketNo result = tickets::Check_TicketNo();
    QCOMPARE(result.ticket, next);
    QCOMPARE(!result.message.isEmpty(), refused);
  }

  void continuesFromTheStoredHighestTicket() {
    TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"));
    // Straight after sign-in, with no tickets inserted here, the first number is 40500001.
    QCOMPARE(tickets::Check_TicketNo().ticket, QStringLiteral("40500001"));
    // Not reserved: asking again gives the same number.
    QCOMPARE(tickets::Check_TicketNo().ticket, QStringLiteral("40500001"));
    // A closed job (JobClose 1) still counts as the highest, so 40500007 makes the next number
    // 40500008.
    store::session().db().prepare("INSERT INTO Trade (Ticket, JobClose) VALUES ('40500007', 1);").run();
    QCOMPARE(tickets::Check_TicketNo().ticket, QStringLiteral("40500008"));
  }

  void otherFacilityTicketsFollowInTextOrder() {
    TempAppFolder folder;
    // The third sign-in argument "B0500000" makes the session a letter-form one, so `Is_Other()`
    // with no argument is true.
    folder.signIn(QStringLiteral("anna"), QStringLiteral("pass"), QStringLiteral("B0500000"));
    QVERIFY(tickets::Is_Other());
    QCOMPARE(tickets::Check_TicketNo().ticket, QStringLiteral("S0500001"));
    // Once S0500001 is stored, the next number moves on, as letter-form tickets are compared in
    // text order.
    store::session().db().prepare("INSERT INTO Trade (Ticket) VALUES ('S0500001');").run();
    QCOMPARE(tickets::Check_TicketNo().ticket, QStringLiteral("S0500002"));
  }

  void emptyTableGivesNoNumberAndNoMessage() {
    TempAppFolder folder;
    folder.signIn(QStringLiteral("anna"), QStringLiteral("pass"), QString());
    MessageRecorder messages;
    // The signed-in empty table gives an empty number with no message, and the session is not
    // letter-form.
    QCOMPARE(tickets::nextTicketForForm(), QString());
    QVERIFY(messages.messages().isEmpty());
    QVERIFY(!tickets::Is_Other());
  }

  void unreadableTableGivesNoNumberWithAMessage() {
    TempAppFolder folder; // no one signed in: there is no database to read
    MessageRecorder messages;
    // Without a database the number is empty and exactly one message is raised.
    QCOMPARE(tickets::nextTicketForForm(), QString());
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(!tickets::Is_Other());
  }
};

QTEST_MAIN(TestTicketNumbering)
#include "test_ticket_numbering.moc"
