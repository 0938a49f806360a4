/*
 * Tests of the truck company and vendor list windows, driven the way a signed-in user meets them.
 * Each test builds a Fixture with a temporary folder, recorded message boxes and a shown main
 * window. It fills the store directly through store:: calls, opens the window through its menu
 * function, then clicks buttons and header sections and compares the grid with what the store
 * holds. The listed() and ticks() helpers read the grid back from row 1. The failure test points
 * the session at a database file the folder does not hold, then checks both the messages and that
 * the grid still shows only stored rows.
 */
#include "app/ui/grid.h"
#include "app/ui/main_window.h"
#include "app/ui/windows.h"
#include "lists/ui/truck_company_window.h"
#include "lists/ui/vendor_window.h"
#include "store/reference_lists.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// Copies the stored company names into a list that can be compared directly with listed().
QStringList storedCompanies() {
  QStringList names;
  for (const QString &n : store::truckCompanies())
    names << n;
  return names;
}

// Joins name and number with a slash so one comparison covers both; a vendor stored without a
// number reads as the name followed by a bare slash.
QStringList storedVendors() {
  QStringList out;
  for (const auto &v : store::vendors())
    out << v.name + "/" + v.number;
  return out;
}

// The names (and numbers) of the rows in use, from row 1.
QStringList listed(app::Grid *grid) {
  QStringList out;
  // Stops at the first row whose column 2 is empty. A three-column grid is read as name and number
  // from columns 2 and 3, which is how the vendor lists compare.
  for (int r = 1; r <= grid->maxRows() && !grid->text(2, r).isEmpty(); ++r)
    out << (grid->maxCols() == 3 ? grid->text(2, r) + "/" + grid->text(3, r) : grid->text(2, r));
  return out;
}

// Reads check column 1 for rows 1 to rows; the tests expect 1 for a tick and 0 for none.
QList<int> ticks(app::Grid *grid, int rows) {
  QList<int> out;
  for (int r = 1; r <= rows; ++r)
    out << grid->checkValue(1, r);
  return out;
}

// The grid counts columns from 1 but header sections count from 0, hence col - 1. The click lands
// 4 pixels inside the section's left edge at mid-height, so it hits that section and not the one
// before.
void clickHeading(app::Grid *grid, int col) {
  QHeaderView *header = grid->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(col - 1) + 4, header->height() / 2));
}

// Looks the button up by object name among the window's children.
void click(QWidget *window, const char *button) {
  QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
}

// Runs the menu function, then finds the window by object name among the main window's
// descendants; the result is null if none was made.
template <typename W> W *openWindow(void (*opener)(), const char *name) {
  opener();
  return app::MainWindow::instance()->findChild<W *>(name);
}

// Members are built in declaration order, so the folder and the message recorder exist before the
// main window is made. The user is signed in before the window is shown.
struct Fixture {
  TempAppFolder folder;
  MessageRecorder messages;
  app::MainWindow main;
  Fixture() {
    folder.signIn("anna");
    main.resize(1000, 700);
    main.show();
  }
};

} // namespace

class TestReferenceLists : public QObject {
  Q_OBJECT
private slots:
  // Runs pending deleteLater calls so windows closed in one test are gone before the next test
  // builds its Fixture.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void truckCompanyAdded() {
    Fixture f;
    auto *w = openWindow<lists::TruckCompanyWindow>(app::openTruckCompanies, "frmTruckCo");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Truck Company Edit"));
    app::Grid *grid = w->grid();
    // The grid offers 999 rows, however few entries the list holds.
    QCOMPARE(grid->maxRows(), 999);

    auto *box = w->findChild<QLineEdit *>("tbCompany");
    // Saving with an empty box raises one message and stores nothing.
    click(w, "btnSave");
    QCOMPARE(f.messages.texts(), QStringList{"Please enter the Truck Company!"});
    QVERIFY(storedCompanies().isEmpty());

    QTest::keyClicks(box, "O'Hara Freight");
    click(w, "btnSave");
    click(w, "btnSave"); // no check for an equal name
    QCOMPARE(box->text(), QString("O'Hara Freight"));
    // Both saves stored the name, and the box keeps its text after a save.
    QCOMPARE(storedCompanies(), (QStringList{"O'Hara Freight", "O'Hara Freight"}));
    QCOMPARE(listed(grid), storedCompanies());
    // Only the last row, the newest entry, is drawn in blue.
    QCOMPARE(grid->textColor(2, 1), QColor(Qt::black));
    QCOMPARE(grid->textColor(2, 2), QColor(Qt::blue));
    // The one message is the one from the empty save.
    QCOMPARE(f.messages.messages().size(), 1);
  }

  void listOpensAtItsEnd() {
    Fixture f;
    // The names are zero-padded, from "Company 01" to "Company 12", so text order matches number
    // order.
    for (int i = 1; i <= 12; ++i)
      store::addTruckCompany(QString("Company %1").arg(i, 2, 10, QChar('0')));
    auto *w = openWindow<lists::TruckCompanyWindow>(app::openTruckCompanies, "frmTruckCo");
    app::Grid *grid = w->grid();
    QCOMPARE(listed(grid).size(), 12);
    // With 12 entries the grid scrolls so that the last one is in view, which here leaves row 4 at
    // the top.
    QCOMPARE(grid->topRow(), 4);
    QCOMPARE(grid->textColor(2, 11), QColor(Qt::black));
    QCOMPARE(grid->textColor(2, 12), QColor(Qt::blue));
    // Shown again from the menu: the same window, not reloaded.
    store::addTruckCompany("Late Co");
    // The menu hands back the open window, and the entry added since then is not listed.
    QCOMPARE(openWindow<lists::TruckCompanyWindow>(app::openTruckCompanies, "frmTruckCo"), w);
    QCOMPARE(listed(grid).size(), 12);
  }

  void deleteChecked_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    // Ticking one Acme removes both; the apostrophe name goes too.
    QTest::newRow("Yes") << true << QStringList{"Beta"};
    QTest::newRow("No") << false << QStringList{"Acme", "Beta", "Acme", "O'Neil"};
  }
  void deleteChecked() {
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    Fixture f;
    for (const char *name : {"Acme", "Beta", "Acme", "O'Neil"})
      store::addTruckCompany(name);
    auto *w = openWindow<lists::TruckCompanyWindow>(app::openTruckCompanies, "frmTruckCo");
    app::Grid *grid = w->grid();
    // Ticks row 1, the first of the two duplicate names, and row 4, the name with an apostrophe.
    grid->setCheckValue(1, 1, 1);
    grid->setCheckValue(1, 4, 1);
    // The recorder answers the confirmation box with this button.
    f.messages.answer(yes ? app::Answer::Yes : app::Answer::No);
    click(w, "btnDelete");
    QCOMPARE(f.messages.messages().size(), 1);
    const app::Message asked = f.messages.messages().first();
    QCOMPARE(asked.text, QString("Are you sure to delete these company?"));
    QCOMPARE(asked.title, QString("Reconfirm"));
    QCOMPARE(asked.buttons, app::Buttons::YesNo);
    QCOMPARE(storedCompanies(), left);
    QCOMPARE(listed(grid), left); // reloaded either way, every tick cleared
    QCOMPARE(ticks(grid, 4), (QList<int>{0, 0, 0, 0}));
    // After the reload the last row is blue: row 1 when one entry is left, row 4 when all four
    // remain.
    QCOMPARE(grid->textColor(2, left.size()), QColor(Qt::blue));
  }

  void truckHeadingClicks() {
    Fixture f;
    for (const char *name : {"Delta", "alpha", "Charlie", "Bravo"})
      store::addTruckCompany(name);
    auto *w = openWindow<lists::TruckCompanyWindow>(app::openTruckCompanies, "frmTruckCo");
    app::Grid *grid = w->grid();

    // A click on the tick heading ticks only the rows in use, so row 5 stays 0; a second click
    // clears every tick.
    clickHeading(grid, 1);
    QCOMPARE(ticks(grid, 5), (QList<int>{1, 1, 1, 1, 0}));
    clickHeading(grid, 1);
    QCOMPARE(ticks(grid, 5), (QList<int>{0, 0, 0, 0, 0}));

    grid->setCheckValue(1, 1, 1);
    // Sorting by name ignores letter case, so the lowercase name comes first. Ticks stay on their
    // row numbers instead of following their names.
    clickHeading(grid, 2);
    QCOMPARE(listed(grid), (QStringList{"alpha", "Bravo", "Charlie", "Delta"}));
    QCOMPARE(ticks(grid, 4), (QList<int>{1, 0, 0, 0})); // ticks stay where they are
    QCOMPARE(grid->textColor(2, 2), QColor(Qt::blue));  // the last entry keeps its blue
    // A second click on the same heading reverses the order.
    clickHeading(grid, 2);
    QCOMPARE(listed(grid), (QStringList{"Delta", "Charlie", "Bravo", "alpha"}));
    QCOMPARE(ticks(grid, 4), (QList<int>{1, 0, 0, 0}));
    // Heading clicks raise no message.
    QVERIFY(f.messages.messages().isEmpty());
  }

  void vendorAdded() {
    Fixture f;
    auto *w = openWindow<lists::VendorWindow>(app::openVendors, "frmVendor");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Vendor Edit"));
    auto *name = w->findChild<QLineEdit *>("tbVendor");
    auto *number = w->findChild<QLineEdit *>("tbVendorNo");

    // A number typed before any name is cleared by the refused save.
    QTest::keyClicks(number, "77");
    click(w, "btnSave1");
    QCOMPARE(f.messages.texts(), QStringList{"Please enter the Vendor Name!"});
    QVERIFY(number->text().isEmpty());
    QVERIFY(storedVendors().isEmpty());

    // Enter moves on instead of adding.
    name->setFocus();
    QTest::keyClicks(name, "Kell's");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(w->focusWidget(), number);
    QVERIFY(storedVendors().isEmpty());
    // A vendor can be saved without a number; after each save both boxes are cleared.
    click(w, "btnSave1");
    QTest::keyClicks(name, "Bolt");
    QTest::keyClicks(number, "12");
    click(w, "btnSave1");
    QCOMPARE(storedVendors(), (QStringList{"Kell's/", "Bolt/12"}));
    QCOMPARE(listed(w->grid()), storedVendors());
    QVERIFY(name->text().isEmpty() && number->text().isEmpty());
    // The vendor grid is checked for blue in column 3.
    QCOMPARE(w->grid()->textColor(3, 1), QColor(Qt::black));
    QCOMPARE(w->grid()->textColor(3, 2), QColor(Qt::blue));
  }

  void vendorDeletedByName() {
    Fixture f;
    for (const auto &v :
         std::vector<store::VendorEntry>{{"Acme", "1"}, {"O'Neil", "2"}, {"Acme", "3"}, {"Bolt", "4"}})
      store::addVendor(v);
    auto *w = openWindow<lists::VendorWindow>(app::openVendors, "frmVendor");
    // Deletion goes by name: ticking row 3, the second of two equal names, also removes row 1.
    // Ticking row 2 removes the apostrophe name, so only the fourth entry is left.
    w->grid()->setCheckValue(1, 3, 1);
    w->grid()->setCheckValue(1, 2, 1);
    f.messages.answer(app::Answer::Yes);
    click(w, "btnDelete");
    QCOMPARE(storedVendors(), QStringList{"Bolt/4"});
    QCOMPARE(listed(w->grid()), QStringList{"Bolt/4"});
  }

  void vendorHeadingClicks() {
    Fixture f;
    for (const auto &v :
         std::vector<store::VendorEntry>{{"Bolt", "2"}, {"Acme", "1"}, {"Bolt", "9"}, {"Acme", "5"}})
      store::addVendor(v);
    auto *w = openWindow<lists::VendorWindow>(app::openVendors, "frmVendor");
    app::Grid *grid = w->grid();
    // Every click on "Vendor Name" gives the same order.
    for (int i = 0; i < 2; ++i) {
      clickHeading(grid, 2);
      // Each click on the name heading gives this same order, with equal names keeping one fixed
      // relative order; a second click does not reverse it.
      QCOMPARE(listed(grid), (QStringList{"Acme/5", "Acme/1", "Bolt/9", "Bolt/2"}));
    }
    clickHeading(grid, 3);
    // The number heading orders the rows by number: 1, 2, 5, 9.
    QCOMPARE(listed(grid), (QStringList{"Acme/1", "Bolt/2", "Acme/5", "Bolt/9"}));
  }

  // When the database cannot be reached the list shows nothing that is not stored.
  void failuresLeaveTheListTrue() {
    Fixture f;
    store::addTruckCompany("Acme");
    store::addTruckCompany("Beta");
    auto *w = openWindow<lists::TruckCompanyWindow>(app::openTruckCompanies, "frmTruckCo");
    app::Grid *grid = w->grid();
    // Points the session at a file name the folder does not hold, so the store calls that follow
    // fail.
    store::session().setDatabaseFileName("Trade-missing.mdb");

    QTest::keyClicks(w->findChild<QLineEdit *>("tbCompany"), "Cargo");
    click(w, "btnSave");
    grid->setCheckValue(1, 1, 1);
    f.messages.answer(app::Answer::Yes);
    click(w, "btnDelete");
    // The failed save gives one message, and the delete gives its confirmation followed by the
    // failure message.
    QCOMPARE(f.messages.texts(), (QStringList{"InTimeDB has an error!",
                                              "Are you sure to delete these company?", "Delete Error!!"}));
    QCOMPARE(listed(grid), (QStringList{"Acme", "Beta"}));
    QCOMPARE(grid->checkValue(1, 1), 1); // not reloaded after a failed delete

    f.messages.clear();
    // A closed window is deleted later, so the posted deletions are run first; the vendor window
    // then opens fresh and tries to load its list.
    app::closeChild(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *vendors = openWindow<lists::VendorWindow>(app::openVendors, "frmVendor");
    // Loading the vendor list fails at once while the database is unreachable.
    QCOMPARE(f.messages.texts(), QStringList{"LoadList has an error!"});
    auto *name = vendors->findChild<QLineEdit *>("tbVendor");
    QTest::keyClicks(name, "Acme");
    click(vendors, "btnSave1");
    QCOMPARE(f.messages.last(), QString("InTimeDB has an error!"));
    QCOMPARE(name->text(), QString("Acme")); // kept for another try
    QVERIFY(listed(vendors->grid()).isEmpty());
  }
};

QTEST_MAIN(TestReferenceLists)
#include "test_reference_lists.moc"
