#pragma once
// The program as a user meets it: a temporary application folder, recorded message
// boxes, and the main window with the login window inside it.

#include "app/ui/main_window.h"
#include "app/ui/splash.h"
#include "login/ui/login_window.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

struct Shell {
  testing_support::TempAppFolder folder;
  testing_support::MessageRecorder messages;
  app::MainWindow main;

  Shell() {
    app::setSplashDurationForTest(0);
    main.show();
    main.start();
  }
  ~Shell() {
    // A check of the login's copy reports to this shell, never to the next one.
    if (!QTest::qWaitFor([] { return !login::backupCheckRunning(); }, 20000))
      qWarning("the check of the login's copy did not report");
    app::setSplashDurationForTest(-1);
  }

  // A loaded child window by its name (hidden ones too), or nullptr.
  QWidget *child(const char *name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == QLatin1String(name))
        return sub->widget();
    return nullptr;
  }
  template <typename T> T *control(const char *window, const char *name) {
    QWidget *w = child(window);
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
  }
  // Types the ID and the password into the login window and presses Enter.
  void logIn(const QString &userId, const QString &password) {
    auto *user = control<QLineEdit>("frmPassword", "tbUserID");
    auto *pass = control<QLineEdit>("frmPassword", "tbPassword");
    QTest::keyClicks(user, userId);
    QTest::keyClick(user, Qt::Key_Return);
    QTest::keyClicks(pass, password);
    QTest::keyClick(pass, Qt::Key_Return);
  }
  // Waits until the check of the login's copy of the database has reported.
  void awaitBackupCheck() { QTRY_VERIFY_WITH_TIMEOUT(!login::backupCheckRunning(), 20000); }
  bool workingMenuEnabled() const {
    for (const char *name : {"Door", "Unclosed", "Search", "Truck", "Vendor"})
      if (!main.menuAction(QLatin1String(name))->isEnabled())
        return false;
    return true;
  }
};
