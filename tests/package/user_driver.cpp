// A person at the installed program, for the package test. Loaded into the real
// program as a Qt generic plugin (QT_QPA_GENERIC_PLUGINS=varneluser), it waits for the
// windows a user meets, types and clicks into them as the window tests do, answers
// every message box, and writes what it saw to the log file VARNEL_USER_LOG.
//
// VARNEL_USER_SCRIPT chooses the visit:
//   start     the login window shows, nothing more
//   register  a new ID is registered, the profile saved, a ticket saved at door 250
//   login     the ID logs in and the saved ticket VARNEL_USER_TICKET is found again
#include "tickets/user_actions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

constexpr auto kUserId = "dock1";
constexpr auto kPassword = "secret1";
constexpr auto kTruck = "TRUCK 7";

QFile &logFile() {
  static QFile file(qEnvironmentVariable("VARNEL_USER_LOG"));
  if (!file.isOpen())
    file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
  return file;
}

void note(const QString &line) {
  logFile().write(line.toUtf8() + '\n');
  logFile().flush();
}

// The shown window of a name, top-level or inside the main window, or nullptr.
QWidget *shown(const char *name) {
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QLatin1String(name) && top->isVisible())
      return top;
    for (QWidget *w : top->findChildren<QWidget *>(QLatin1String(name)))
      if (w->isVisible())
        return w;
  }
  return nullptr;
}

// The window once it shows, its top-level window made active as a person's click
// would (offscreen, no window manager does it).
QWidget *waitFor(const char *name) {
  for (int waited = 0; waited < 20000; waited += 50) {
    if (QWidget *w = shown(name)) {
      if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        QTest::qWaitForWindowActive(w->window());
      }
      return w;
    }
    QTest::qWait(50);
  }
  note(QStringLiteral("gave up waiting for %1").arg(QLatin1String(name)));
  return nullptr;
}

void trigger(const char *menuEntry) {
  for (QWidget *top : QApplication::topLevelWidgets())
    if (auto *action = top->findChild<QAction *>(QLatin1String(menuEntry))) {
      action->trigger();
      return;
    }
  note(QStringLiteral("no menu entry %1").arg(QLatin1String(menuEntry)));
}

// Every message box is noted and answered: Yes where it asks, else OK.
void answerMessageBoxes() {
  auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
  if (!box || !box->isVisible())
    return;
  note(QStringLiteral("message: ") + box->text());
  QAbstractButton *answer = box->button(QMessageBox::Yes);
  if (!answer)
    answer = box->button(QMessageBox::Ok);
  if (answer)
    answer->click();
}

QString textOf(QWidget *window, const char *name) {
  auto *box = qobject_cast<QLineEdit *>(user::find(window, name));
  return box ? box->displayText() : QString();
}

QWidget *openDoor(const QString &door) {
  trigger("Door");
  QWidget *list = waitFor("frmNewDL");
  if (!list)
    return nullptr;
  user::typeInto(list, "tbDoorNo", door);
  user::key(list, Qt::Key_Return);
  return waitFor("frmDBUpdate201");
}

void registerAndSaveTicket() {
  QWidget *login = waitFor("frmPassword");
  if (!login)
    return;
  user::click(login, "optNewReg");
  QWidget *credentials = waitFor("frmChangePSW");
  if (!credentials)
    return;
  user::typeInto(credentials, "tbNewUserID", QLatin1String(kUserId));
  user::typeInto(credentials, "tbNewPSW", QLatin1String(kPassword));
  user::typeInto(credentials, "tbConfirmPSW", QLatin1String(kPassword));
  user::click(credentials, "btnOK");
  QWidget *profile = waitFor("frmEmployeeInfo");
  if (!profile)
    return;
  user::typeInto(profile, "cbEmployeeC", QStringLiteral("10"));
  user::click(profile, "btnSave");
  QWidget *form = openDoor(QStringLiteral("250"));
  if (!form)
    return;
  note(QStringLiteral("ticket: ") + textOf(form, "tbTicket"));
  user::typeInto(form, "tbTruck", QLatin1String(kTruck));
  user::click(form, "optCash");
  if (user::pressByKeyboard(form, "btnSave2"))
    note(QStringLiteral("saved"));
}

void logInAndFindTicket() {
  QWidget *login = waitFor("frmPassword");
  if (!login)
    return;
  user::typeInto(login, "tbUserID", QLatin1String(kUserId));
  user::key(login, Qt::Key_Return);
  user::typeInto(login, "tbPassword", QLatin1String(kPassword));
  user::key(login, Qt::Key_Return);
  QWidget *form = openDoor(QStringLiteral("251"));
  if (!form)
    return;
  user::click(form, "optSaved");
  user::typeInto(form, "tbTicket", qEnvironmentVariable("VARNEL_USER_TICKET"));
  user::click(form, "btnFind");
  note(QStringLiteral("truck: ") + textOf(form, "tbTruck"));
}

class UserDriver : public QObject {
public:
  UserDriver() {
    boxes_.setInterval(30);
    connect(&boxes_, &QTimer::timeout, this, answerMessageBoxes);
    boxes_.start();
    // The visit starts once the login window shows, never inside a message box the
    // program shows before it.
    connect(&start_, &QTimer::timeout, this, [this] {
      if (!shown("frmPassword") || QApplication::activeModalWidget())
        return;
      start_.stop();
      note(QStringLiteral("login window"));
      const QString script = qEnvironmentVariable("VARNEL_USER_SCRIPT");
      if (script == QLatin1String("register"))
        registerAndSaveTicket();
      else if (script == QLatin1String("login"))
        logInAndFindTicket();
      note(QStringLiteral("done"));
      QApplication::quit();
    });
    start_.start(50);
  }

private:
  QTimer boxes_;
  QTimer start_;
};

} // namespace

class UserDriverPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "user_driver.json")
public:
  QObject *create(const QString &, const QString &) override { return new UserDriver; }
};

#include "user_driver.moc"
