#include "login/ui/login_window.h"

#include "app/ui/main_window.h"
#include "app/ui/message_box.h"
#include "app/ui/splash.h"
#include "app/ui/windows.h"
#include "login/backup_checker.h"
#include "login/login_check.h"
#include "store/clock.h"
#include "store/credentials.h"
#include "store/date_text.h"
#include "store/file_ops.h"
#include "store/profile_table.h"
#include "store/progress.h"
#include "store/user_database.h"

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

namespace login {

namespace {

QPointer<LoginWindow> theLoginWindow;

QFont arial(qreal points, bool bold, bool italic = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// While the database is checked or the daily backup runs: the busy pointer at once, a
// progress bar once the work has taken a second, and the windows repainted all along
// (user input waits).
class BackupProgress {
public:
  explicit BackupProgress(const QString &label = QStringLiteral("Making today's backup of the database..."))
      : label_(label), scope_([this](double fraction) { tick(fraction); }) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BackupProgress() {
    delete dialog_;
    QApplication::restoreOverrideCursor();
  }
  BackupProgress(const BackupProgress &) = delete;
  BackupProgress &operator=(const BackupProgress &) = delete;

private:
  void tick(double fraction) {
    if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < 50)
      return;
    sinceRepaint_.start();
    if (!dialog_ && running_.elapsed() >= 1000) {
      dialog_ = new QProgressDialog(label_, QString(), 0, 100, app::MainWindow::instance());
      dialog_->setObjectName(QStringLiteral("frmBackupProgress"));
      dialog_->setWindowModality(Qt::ApplicationModal);
      dialog_->setMinimumDuration(0);
      dialog_->setAutoClose(false);
      dialog_->setAutoReset(false);
      dialog_->show();
    }
    if (dialog_) {
      if (fraction < 0) {
        dialog_->setRange(0, 0); // compaction cannot tell how far it is
      } else {
        dialog_->setRange(0, 100);
        dialog_->setValue(int(fraction * 100));
      }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

  QElapsedTimer running_ = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  QElapsedTimer sinceRepaint_;
  QString label_;
  QProgressDialog *dialog_ = nullptr;
  store::ProgressScope scope_;
};

const QString kUnreadable = QStringLiteral(
    "The user database cannot be opened: the file is damaged or was not made by this program.");
const QString kInUse =
    QStringLiteral("The user database is in use by another program. Please close it and log in again.");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Asks whether to go back to the newest whole backup of a damaged database.
bool offerBackup(const QString &dbFileName, const QDate &backupDate, bool unreadable) {
  const QString what = unreadable
                           ? QStringLiteral("Your database \"%1\" cannot be opened: the file is damaged.")
                           : QStringLiteral("Your database \"%1\" is damaged. Every backup of it is "
                                            "kept, and no backup is made of the damaged file.");
  const QString question =
      QStringLiteral(
          "\n\nGo back to its newest whole backup, of %1? The damaged file is kept beside it under a "
          "name of its own; what was saved after the backup is only in the damaged file.")
          .arg(store::dateText(backupDate));
  const QString no = unreadable ? QString() : QStringLiteral("\n\nNo: work on in the damaged database.");
  return app::showMessage(what.arg(dbFileName) + question + no, app::Buttons::YesNo,
                          QStringLiteral("Damaged database"), app::Icon::Exclamation) == app::Answer::Yes;
}

// Puts the backup in place of the damaged database, selected and locked, and says so;
// false when nothing changed.
bool goBack(const QString &dbFileName, const store::DatedBackup &backup) {
  store::Restore restore;
  {
    BackupProgress progress(QStringLiteral("Going back to the backup..."));
    restore = goBackToBackup(dbFileName, backup);
  }
  switch (restore.outcome) {
  case store::Restore::Outcome::InUse:
    app::showMessage(kInUse);
    return false;
  case store::Restore::Outcome::Failed:
    app::showMessage(QStringLiteral("The backup could not be put in place of the damaged database; nothing "
                                    "was changed."));
    return false;
  case store::Restore::Outcome::Done:
    break;
  }
  app::showMessage(
      QStringLiteral("Your database is now the backup of %1. The damaged file is kept beside it as "
                     "\"%2\".")
          .arg(store::dateText(backup.date), restore.keptAs));
  return true;
}

const QString kBackupFailed = QStringLiteral("Please close MS Access software!");

// The check of the login's copy has spoken, while the user works on. A damaged copy
// means a damaged database: say so and offer the newest whole backup. A compaction
// that failed is told here, once the check tells whether the damage made it fail.
void backupChecked(const QString &dbFileName, const store::BackupCheck &check, bool compactionFailed) {
  using Outcome = store::BackupCheck::Outcome;
  switch (check.outcome) {
  case Outcome::Stopped:
    return;
  case Outcome::Dated:
    if (compactionFailed)
      app::showMessage(kBackupFailed);
    return;
  case Outcome::Failed:
    app::showMessage(kBackupFailed);
    return;
  case Outcome::Damaged:
    break;
  }
  if (!check.wholeBackup) {
    app::showMessage(
        QStringLiteral("Your database \"%1\" is damaged, and none of its backups is whole. Every backup is "
                       "kept, and no backup is made of the damaged file; have the database looked at "
                       "before more work is lost.")
            .arg(dbFileName));
    return;
  }
  store::Session &s = store::session();
  if (s.databaseFileName() != dbFileName || !offerBackup(dbFileName, check.wholeBackup->date, false))
    return;
  // This copy's own lock goes, so that the swap can take it alone; it comes back on
  // whichever file is then the database.
  s.clearDatabase();
  if (!goBack(dbFileName, *check.wholeBackup)) {
    s.setDatabaseFileName(dbFileName);
    s.lockDatabase();
  }
  s.shareDatabaseLock();
}

// One for the program: it outlives the login window, and the program's end stops it.
BackupChecker &backupChecker() {
  static QPointer<BackupChecker> checker;
  if (!checker) {
    checker = new BackupChecker(QCoreApplication::instance());
    // Stopped while the program still runs its event loop: the check's last steps never
    // meet an application that is being torn down.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, checker,
                     [c = checker.data()] { c->stop(); });
  }
  return *checker;
}

} // namespace

bool backupCheckRunning() { return backupChecker().running(); }

LoginWindow::LoginWindow(QWidget *parent) : QWidget(parent) {
  theLoginWindow = this;
  setObjectName(QStringLiteral("frmPassword"));
  setWindowFlags(Qt::FramelessWindowHint);
  setFixedSize(238, 178);

  auto *userLabel = new QLabel(QStringLiteral("User ID"), this);
  userLabel->setFont(arial(9, true, true));
  userLabel->setGeometry(10, 14, 72, 20);
  tbUserID = new QLineEdit(this);
  tbUserID->setObjectName(QStringLiteral("tbUserID"));
  tbUserID->setGeometry(86, 12, 142, 24);

  auto *passwordLabel = new QLabel(QStringLiteral("Password"), this);
  passwordLabel->setFont(arial(9, true, true));
  passwordLabel->setGeometry(10, 52, 72, 20);
  tbPassword = new QLineEdit(this);
  tbPassword->setObjectName(QStringLiteral("tbPassword"));
  tbPassword->setEchoMode(QLineEdit::Password);
  tbPassword->setFont(arial(20.25, true));
  tbPassword->setGeometry(86, 42, 142, 40);

  btnOK = new QPushButton(QStringLiteral("O.K."), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setFont(arial(9, true));
  btnOK->setGeometry(148, 92, 80, 28);
  connect(btnOK, &QPushButton::clicked, this, &LoginWindow::btnOK_Click);

  optPassword = new QRadioButton(QStringLiteral("Change ID or Password"), this);
  optPassword->setObjectName(QStringLiteral("optPassword"));
  optPassword->setGeometry(10, 126, 220, 22);
  optNewReg = new QRadioButton(QStringLiteral("New Register"), this);
  optNewReg->setObjectName(QStringLiteral("optNewReg"));
  optNewReg->setGeometry(10, 150, 220, 22);
  options_ = new QButtonGroup(this);
  options_->addButton(optPassword);
  options_->addButton(optNewReg);
  // A click opens the credential window again even when the option is already chosen.
  connect(optPassword, &QRadioButton::clicked, this, &LoginWindow::optionChosen);
  connect(optNewReg, &QRadioButton::clicked, this, &LoginWindow::optionChosen);

  setTabOrder(tbUserID, tbPassword);
  setTabOrder(tbPassword, btnOK);
  setTabOrder(btnOK, optPassword);
  tbUserID->installEventFilter(this);
  tbPassword->installEventFilter(this);
  clearOptions();
}

LoginWindow *LoginWindow::instance() { return theLoginWindow; }

void forgetTypedPassword(QLineEdit *box) {
  QString typed = box->text();
  box->setText(QString());
  store::wipe(typed);
}

CredentialMode LoginWindow::credentialMode() const {
  if (optNewReg->isChecked())
    return CredentialMode::Register;
  if (optPassword->isChecked())
    return CredentialMode::Change;
  return CredentialMode::None;
}

void LoginWindow::clearOptions() {
  options_->setExclusive(false);
  optPassword->setChecked(false);
  optNewReg->setChecked(false);
  options_->setExclusive(true);
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  if (watched == tbUserID && isEnter(key)) {
    focusNextChild();
    return true;
  }
  if (watched == tbPassword && (isEnter(key) || key == Qt::Key_Tab)) {
    focusNextChild();
    btnOK_Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void LoginWindow::optionChosen() {
  tbUserID->clear();
  forgetTypedPassword(tbPassword);
  app::openChangePassword();
}

void LoginWindow::btnOK_Click() {
  using Outcome = LoginCheck::Outcome;
  LoginCheck check;
  {
    BackupProgress progress(QStringLiteral("Checking the database..."));
    check = checkLogin(tbUserID->text(), tbPassword->text());
  }
  switch (check.outcome) {
  case Outcome::EmptyUserId:
    app::showMessage(QStringLiteral("Please input the User ID !"));
    return;
  case Outcome::NoDatabase:
    app::showMessage(QStringLiteral("Your password is wrong !"));
    return;
  case Outcome::Unreadable:
    if (check.wholeBackup && offerBackup(check.fileName, check.wholeBackup->date, true)) {
      forgetTypedPassword(tbPassword);
      if (goBack(check.fileName, *check.wholeBackup))
        admit(check.storedUserId);
      return;
    }
    app::showMessage(kUnreadable);
    return;
  case Outcome::InUse:
    app::showMessage(kInUse);
    return;
  case Outcome::WrongCredentials:
    app::showMessage(QStringLiteral("Current Password is wrong !"));
    tbUserID->clear();
    forgetTypedPassword(tbPassword);
    return;
  case Outcome::Admitted:
    forgetTypedPassword(tbPassword);
    admit(check.storedUserId);
    return;
  }
}

void LoginWindow::admit(const QString &storedUserId) {
  store::Session &s = store::session();
  const QString dbFileName = s.databaseFileName();
  // Today's backup is first a copy under a name of its own: it takes its dated name,
  // replacing or outliving older backups, only once the check beside the window finds
  // it whole. Its lock is held from before the copy until the check reports, so no
  // other login writes over it meanwhile; while another running copy holds it, that
  // copy's check makes today's backup and this login makes none.
  const QString unchecked = store::uncheckedBackupNameFor(dbFileName);
  const QString uncheckedPath = s.pathOf(unchecked);
  store::DatabaseLock copyLock(s.appFolder(), unchecked, store::DatabaseLock::Kind::Exclusive);
  const QDate day = store::today();
  store::BackupResult backup = store::BackupResult::Done;
  {
    BackupProgress progress;
    store::RemoveCopyLeftovers(s.appFolder());
    if (!copyLock.conflicted()) {
      // Left by a check that a crash or power cut ended.
      if (store::fileops::exists(uncheckedPath))
        store::fileops::remove(uncheckedPath);
      backup = store::BackupAndCompact(s.appFolder(), dbFileName, unchecked);
    }
  }
  // Compaction is over: other copies may now sign in as this user as well.
  s.shareDatabaseLock();
  bool failureTold = backup != store::BackupResult::Failed;
  if (!copyLock.conflicted() && store::fileops::exists(uncheckedPath)) {
    const bool compactionFailed = !failureTold;
    backupChecker().start(s.appFolder(), dbFileName, day, std::move(copyLock),
                          [compactionFailed](const QString &name, const store::BackupCheck &check) {
                            backupChecked(name, check, compactionFailed);
                          });
    failureTold = true;
  }
  // Also when another running copy is signed in as this user and so kept its file.
  if (!failureTold || backup == store::BackupResult::InUse)
    app::showMessage(kBackupFailed);

  s.setUserId(storedUserId);
  app::showSplash(storedUserId);

  bool profiled = true;
  try {
    profiled = store::readFacilityCode(s.db()).has_value();
  } catch (const store::DbError &) {
    // An unreadable profile leads on to the main window; it opens no door list either.
  }
  if (!profiled) {
    // A registration left before its profile: the profile comes first, as after the
    // registration; its save opens the ticket form, whose load enables the menu.
    app::openEmployeeInfo(storedUserId);
    app::closeChild(this);
    return;
  }
  if (store::facilityIsOstrine())
    app::openNewDoorList();
  if (app::MainWindow *main = app::MainWindow::instance())
    main->enableWorkingMenu();
  app::closeChild(this);
}

} // namespace login

namespace app {

void openLogin() {
  if (!login::theLoginWindow)
    new login::LoginWindow;
  QMdiSubWindow *frame = showChild(login::theLoginWindow);
  if (frame)
    frame->move(1, 1); // 15 twips in from each edge
  login::theLoginWindow->findChild<QLineEdit *>(QStringLiteral("tbUserID"))->setFocus();
}

} // namespace app
