/*
 * Checks the main window shell: the menu names and captions in order, the working menus disabled
 * until enableWorkingMenu is called, the View menu listing the child windows and bringing the
 * chosen one forward, About opened once and closed by Escape, the System Info button's message
 * when no program starts, and the splash showing the user and then closing itself. Each test
 * builds its own MainWindow inside a TempAppFolder, and most hold a MessageRecorder whose texts()
 * the System Info test compares. The test hooks for splash duration and System Info programs are
 * set again right after their use.
 */
#include "app/ui/about_window.h"
#include "app/ui/main_window.h"
#include "app/ui/splash.h"
#include "app/ui/windows.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// The menus that are disabled before login and enabled by enableWorkingMenu; View and About stay
// out of this list because they work from the start.
const QStringList kWorking = {"Door", "Unclosed", "Search", "Truck", "Vendor"};

// Looks through the MDI sub-windows for a widget with this objectName; nullptr when none holds
// one, which the About test uses to see the window gone after Escape.
QWidget *child(app::MainWindow &main, const char *name) {
  for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String(name))
      return sub->widget();
  return nullptr;
}

} // namespace

class TestMainWindow : public QObject {
  Q_OBJECT
private slots:
  void menuCaptionsInOrder() {
    TempAppFolder folder;
    app::MainWindow main;
    QCOMPARE(main.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(main.windowTitle(), QStringLiteral("Varnel - Ostrine"));
    QStringList captions;
    for (QAction *a : main.menuBar()->actions())
      captions << a->objectName() + QLatin1Char('=') + a->text();
    // Each entry is "objectName=text", so a wrong name, a wrong caption or a moved & accelerator
    // each fails here, and so does any change in the order of the menu bar.
    QCOMPARE(captions, (QStringList{"View=&View", "Door=&New Door", "Unclosed=&Unclosed Door",
                                    "Search=&Search by Date", "OfficeSearch=&Office Search",
                                    "Truck=&Truck Company", "Vendor=V&endor", "About=&About"}));
  }

  void beforeLoginOnlyViewAndAboutWork() {
    TempAppFolder folder;
    MessageRecorder messages;
    app::MainWindow main;
    main.show();
    main.start();
    for (const QString &name : kWorking)
      QVERIFY2(!main.menuAction(name)->isEnabled(), qPrintable(name));
    QVERIFY(main.menuAction(QStringLiteral("View"))->isEnabled());
    QVERIFY(main.menuAction(QStringLiteral("About"))->isEnabled());
    // start() opens the login form as an MDI child, and it must already be visible.
    QVERIFY(child(main, "frmPassword"));
    QVERIFY(child(main, "frmPassword")->isVisible());

    main.enableWorkingMenu();
    for (const QString &name : kWorking)
      QVERIFY2(main.menuAction(name)->isEnabled(), qPrintable(name));
  }

  void viewListsAndActivatesChildWindows() {
    TempAppFolder folder;
    MessageRecorder messages;
    app::MainWindow main;
    main.show();
    main.start();
    main.menuAction(QStringLiteral("About"))->trigger();
    QMenu *view = main.menuAction(QStringLiteral("View"))->menu();
    // The test emits aboutToShow itself, as opening the menu would, so the View entries come from
    // the current children before its actions are read.
    emit view->aboutToShow();
    QStringList titles;
    for (QAction *a : view->actions())
      titles << a->text();
    QVERIFY(titles.contains(QStringLiteral("About Varnel")));
    QCOMPARE(titles.size(), 2); // the login window and About

    // Choosing the login window brings it forward.
    for (QAction *a : view->actions())
      if (a->text() != QStringLiteral("About Varnel"))
        a->trigger();
    QCOMPARE(main.mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("frmPassword"));
  }

  void aboutShowsTheVersionAndIsLoadedOnce() {
    TempAppFolder folder;
    MessageRecorder messages;
    app::MainWindow main;
    main.show();
    app::openAbout();
    QWidget *about = child(main, "frmAbout");
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Varnel"));
    QStringList texts;
    for (QLabel *l : about->findChildren<QLabel *>())
      texts << l->text();
    QVERIFY(texts.contains(QStringLiteral("Version 1.0.0")));
    app::openAbout();
    // start() was not called here, so About is the only child; a count of one shows that the
    // second call reused the open window.
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);

    QTest::keyClick(about, Qt::Key_Escape);
    // The Escape close completes only once deferred deletions run; flushing them here lets child()
    // find nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!child(main, "frmAbout"));
  }

  void systemInfoStartsAProgramOrSaysItCannot_data() {
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none installed") << QStringList{"no-such-system-info-program"}
                                    << QStringList{"System Information Is Unavailable At This Time"};
    // A missing program followed by "true", a program found on most Unix-like systems that exits
    // at once: one start succeeds, so no message is shown.
    QTest::newRow("one installed") << QStringList{"no-such-system-info-program", "true"} << QStringList{};
  }
  void systemInfoStartsAProgramOrSaysItCannot() {
    QFETCH(QStringList, programs);
    QFETCH(QStringList, expected);
    TempAppFolder folder;
    MessageRecorder messages;
    app::MainWindow main;
    app::setSystemInfoProgramsForTest(programs);
    app::openAbout();
    auto *button = child(main, "frmAbout")->findChild<QPushButton *>(QStringLiteral("cmdSysInfo"));
    QCOMPARE(button->text(), QStringLiteral("&System Info..."));
    button->click();
    // The list is cleared before the compare, so a failing QCOMPARE cannot leave it set for the
    // tests after this one.
    app::setSystemInfoProgramsForTest({});
    QCOMPARE(messages.texts(), expected);
  }

  void splashShowsTheUserAndClosesItself() {
    app::setSplashDurationForTest(100);
    QString shownUser;
    bool modal = false;
    bool topLevel = false;
    // At 20 ms the 100 ms splash is still up inside showSplash, so the timer reads its user label
    // and window flags while it is shown.
    QTimer::singleShot(20, [&] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmStart") && w->isVisible()) {
          shownUser = w->findChild<QLabel *>(QStringLiteral("lbUserID"))->text();
          modal = w->isModal();
          topLevel = w->isWindow() && !w->parentWidget();
        }
    });
    QElapsedTimer clock;
    clock.start();
    app::showSplash(QStringLiteral("anna"));
    app::setSplashDurationForTest(-1);
    QCOMPARE(shownUser, QStringLiteral("anna"));
    QVERIFY(modal);
    QVERIFY(topLevel);
    // 90 rather than 100 leaves room for timer imprecision, while still proving that showSplash
    // waited for the splash instead of returning at once.
    QVERIFY(clock.elapsed() >= 90);
  }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
