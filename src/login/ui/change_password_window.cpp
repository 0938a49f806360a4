/*
 * Builds the credential window, whose five boxes feed one call to changeCredentials. The O.K.
 * click reads the login window's mode at that moment and packs the boxes into a CredentialRequest.
 * A refusal goes to tellRefusal and leaves the window open. A success either opens the employee
 * profile for a newly registered ID or asks the user to log in again. One window is kept in
 * theWindow; openChangePassword creates it when needed, runs applyMode with the login window's
 * current mode and shows it, so the mode is set again on every opening.
 */
#include "login/ui/change_password_window.h"

#include "app/ui/main_window.h"
#include "app/ui/message_box.h"
#include "app/ui/windows.h"
#include "login/credential_change.h"
#include "login/ui/login_window.h"
#include "store/user_database.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace login {

namespace {

// The single window; QPointer turns null when the window is destroyed, so openChangePassword then
// builds a new one instead of using a dangling pointer.
QPointer<ChangePasswordWindow> theWindow;

const QString kUnreadable =
    QStringLiteral("The user database cannot be opened: the file is damaged or was not "
                   "made by this program.");

// Puts a bold caption at x 10 and its box at x 142 on a row starting at y, and returns the box.
// For y 16 the caption spans 20 to 40 and a plain box 18 to 42, so they sit level. A password box
// masks its text, uses an 18-point font and is 34 high from y itself. The object name lets the box
// be found by name.
QLineEdit *addBox(QWidget *frame, const char *name, const QString &caption, int y, bool password) {
  // The frame's caption is italic; its labels and boxes are not.
  QFont plain = frame->font();
  plain.setItalic(false);
  auto *label = new QLabel(caption, frame);
  QFont bold = plain;
  bold.setBold(true);
  label->setFont(bold);
  label->setForegroundRole(QPalette::Highlight);
  label->setGeometry(10, y + 4, 130, 20);
  auto *box = new QLineEdit(frame);
  box->setObjectName(QString::fromLatin1(name));
  box->setFont(plain);
  if (password) {
    box->setEchoMode(QLineEdit::Password);
    QFont big = plain;
    big.setPointSize(18);
    box->setFont(big);
    box->setGeometry(142, y, 120, 34);
  } else {
    box->setGeometry(142, y + 2, 120, 24);
  }
  return box;
}

// Makes a group box in the parent's font turned italic. Its children inherit that italic, which is
// why addBox sets a non-italic font on each label and box.
QGroupBox *frame(QWidget *parent, const QString &caption, const QRect &where) {
  auto *box = new QGroupBox(caption, parent);
  QFont italic = box->font();
  italic.setItalic(true);
  box->setFont(italic);
  box->setGeometry(where);
  return box;
}

const QString kBadCharacters =
    QStringLiteral("Your ID may not contain any of these characters:  \\ / : * ? \" < > |");

} // namespace

// Stores itself in theWindow first, so instance() and openChangePassword find it. Password rows
// are 38 apart (18, 56, 94) to fit the 34-pixel password boxes; ID rows are 28 apart.
ChangePasswordWindow::ChangePasswordWindow(QWidget *parent) : QWidget(parent) {
  theWindow = this;
  setObjectName(QStringLiteral("frmChangePSW"));
  setWindowTitle(QStringLiteral("Change Password"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(287, 262);

  QGroupBox *ids = frame(this, QStringLiteral("Change User ID"), QRect(6, 4, 275, 76));
  tbCurrentUserID = addBox(ids, "tbCurrentUserID", QStringLiteral("Current User ID"), 16, false);
  tbNewUserID = addBox(ids, "tbNewUserID", QStringLiteral("New ID"), 44, false);

  QGroupBox *passwords = frame(this, QStringLiteral("Change Password"), QRect(6, 84, 275, 134));
  tbCurrentPSW = addBox(passwords, "tbCurrentPSW", QStringLiteral("Current Password"), 18, true);
  tbNewPSW = addBox(passwords, "tbNewPSW", QStringLiteral("New Password"), 56, true);
  tbConfirmPSW = addBox(passwords, "tbConfirmPSW", QStringLiteral("Confirm Password"), 94, true);

  btnOK = new QPushButton(QStringLiteral("O.K."), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  QFont arial(QStringLiteral("Arial"), 9, QFont::Bold);
  btnOK->setFont(arial);
  btnOK->setGeometry(186, 226, 95, 28);
  connect(btnOK, &QPushButton::clicked, this, &ChangePasswordWindow::btnOK_Click);

  // The tab chain runs down the form and ends on O.K.; the event filter makes Enter walk the same
  // chain.
  QWidget::setTabOrder(tbCurrentUserID, tbNewUserID);
  QWidget::setTabOrder(tbNewUserID, tbCurrentPSW);
  QWidget::setTabOrder(tbCurrentPSW, tbNewPSW);
  QWidget::setTabOrder(tbNewPSW, tbConfirmPSW);
  QWidget::setTabOrder(tbConfirmPSW, btnOK);
  // Each box's key presses pass through eventFilter before the box sees them.
  for (QLineEdit *box : {tbCurrentUserID, tbNewUserID, tbCurrentPSW, tbNewPSW, tbConfirmPSW})
    box->installEventFilter(this);
}

// Null when no window has been built yet or the last one was destroyed.
ChangePasswordWindow *ChangePasswordWindow::instance() { return theWindow; }

void ChangePasswordWindow::applyMode(CredentialMode mode) {
  const bool registering = mode == CredentialMode::Register;
  for (QLineEdit *box : {tbCurrentUserID, tbCurrentPSW}) {
    if (registering)
      box->clear();
    box->setEnabled(!registering);
    // Registration paints the unused boxes in the colour of an active window border.
    QPalette palette = box->palette();
    // The disabled Base brush is set in both modes, so a change after a registration restores the
    // application's normal disabled colour instead of keeping Mid.
    palette.setBrush(QPalette::Disabled, QPalette::Base,
                     registering ? QApplication::palette().brush(QPalette::Active, QPalette::Mid)
                                 : QApplication::palette().brush(QPalette::Disabled, QPalette::Base));
    box->setPalette(palette);
  }
  (registering ? tbNewUserID : tbCurrentUserID)->setFocus();
}

bool ChangePasswordWindow::eventFilter(QObject *watched, QEvent *event) {
  // Enter moves on like Tab; no key presses O.K.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Return and the keypad Enter are both caught; returning true consumes the press, so the box
    // never receives it. All other events go to the base filter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ChangePasswordWindow::btnOK_Click() {
  LoginWindow *loginWindow = LoginWindow::instance();
  // The mode is read from the login window at click time, not remembered from applyMode; with no
  // login window it counts as None, and nothing is sent.
  const CredentialMode mode = loginWindow ? loginWindow->credentialMode() : CredentialMode::None;
  if (mode == CredentialMode::None) {
    app::showMessage(
        QStringLiteral("Please choose \"New Register\" or \"Change ID or Password\" in the login "
                       "window first."));
    return;
  }
  // Holds the old database's lock of a change of ID until the click is over.
  const CredentialChange change = changeCredentials(
      store::session(), {mode == CredentialMode::Register, tbCurrentUserID->text(), tbNewUserID->text(),
                         tbCurrentPSW->text(), tbNewPSW->text(), tbConfirmPSW->text()});
  // Every refusal stops here with the window still open, after tellRefusal has emptied only the
  // boxes at fault.
  if (change.outcome != CredentialChange::Outcome::Done) {
    tellRefusal(change);
    return;
  }
  // Used: the passwords leave the boxes and the memory.
  for (QLineEdit *box : {tbCurrentPSW, tbNewPSW, tbConfirmPSW})
    forgetTypedPassword(box);

  // For a registration this is the ID the new database was made for, and the employee window shows
  // it.
  const QString newId = tbNewUserID->text();
  if (mode == CredentialMode::Register) {
    // The new user works in the new database from here on, signed in or not.
    store::session().lockDatabase();
    store::session().shareDatabaseLock();
    app::hideChild(loginWindow);
    app::openEmployeeInfo(newId);
  } else {
    // A change needs a fresh login under the new credentials, so the login window's option choice
    // is cleared before the message.
    loginWindow->clearOptions();
    app::showMessage(QStringLiteral("Your registraion is complete successfully!   Please log in again!"));
  }
  // Reached only on success; each refusal returned earlier.
  app::closeChild(this);
}

// Shows one message per outcome and returns. Where input caused the refusal, it empties the boxes
// involved. WrongCurrentId empties the current ID, WrongCurrentPassword the current password, and
// both password mismatch outcomes the two new-password boxes. Done shows nothing.
void ChangePasswordWindow::tellRefusal(const CredentialChange &change) {
  using Outcome = CredentialChange::Outcome;
  switch (change.outcome) {
  case Outcome::Done:
    return;
  case Outcome::NoId:
    app::showMessage(QStringLiteral("Pleae input your ID !"));
    return;
  case Outcome::BadCharacters:
    app::showMessage(kBadCharacters);
    return;
  case Outcome::TooLong:
    // longestId comes from the change's result; a value of 40 reads "at most 40 letters".
    app::showMessage(QStringLiteral("Your ID is too long: the names of its database, backups and lock file "
                                    "would not fit this computer's file system. Please choose an ID of at "
                                    "most %1 letters (fewer in scripts other than Latin); nothing was "
                                    "changed.")
                         .arg(change.longestId));
    return;
  case Outcome::IdTaken:
    app::showMessage(QStringLiteral("Your ID already is in being!"));
    // Only the new ID box is emptied, so the rest of the form stays filled.
    tbNewUserID->clear();
    return;
  case Outcome::TemplateMissing:
    app::showMessage(QStringLiteral("The template database \"VarnelBase\" is missing from the program's "
                                    "folder, so no new ID can be registered."));
    return;
  case Outcome::TemplateNotCopied:
    app::showMessage(QStringLiteral("The database for the new ID could not be made; nothing was changed."));
    return;
  case Outcome::NotRegistered:
    app::showMessage(QStringLiteral("Your ID was not registered!"));
    tbNewUserID->clear();
    return;
  case Outcome::InUse:
    app::showMessage(QStringLiteral("Your ID cannot be changed now: another copy of the program is signed in "
                                    "with it. Please close that copy and try again; nothing was changed."));
    return;
  case Outcome::NotCopied:
    app::showMessage(QStringLiteral("The database could not be copied to the new ID; nothing was changed."));
    return;
  case Outcome::Unreadable:
    app::showMessage(kUnreadable);
    return;
  case Outcome::WrongCurrentId:
    app::showMessage(QStringLiteral("Current UserID is wrong !"));
    tbCurrentUserID->clear();
    return;
  case Outcome::WrongCurrentPassword:
    app::showMessage(QStringLiteral("Current Password is wrong !"));
    forgetTypedPassword(tbCurrentPSW);
    return;
  case Outcome::ConfirmationDiffers:
    app::showMessage(QStringLiteral("New Password and Confirm Password is wrong !"));
    forgetTypedPassword(tbNewPSW);
    forgetTypedPassword(tbConfirmPSW);
    return;
  case Outcome::PasswordTooShort:
    app::showMessage(QStringLiteral("Please enter more than 4 characters !"), app::Buttons::Ok,
                     QStringLiteral("Notice"), app::Icon::Information);
    forgetTypedPassword(tbNewPSW);
    forgetTypedPassword(tbConfirmPSW);
    return;
  case Outcome::NotPlaced:
    app::showMessage(QStringLiteral("The database for the new ID could not take its name; nothing was "
                                    "changed."));
    return;
  case Outcome::NotWritten:
    app::showMessage(QStringLiteral("UpdateDB has an error!"));
    return;
  // oldFileName names the file left behind, which the user is asked to remove by hand.
  case Outcome::BothKept:
    app::showMessage(
        QStringLiteral("Your ID was changed, but the database of your old ID could not be removed "
                       "and the change could not be taken back. Both IDs now open a database: "
                       "work with the new ID only, and have \"%1\" removed from the program's "
                       "folder.")
            .arg(change.oldFileName));
    return;
  case Outcome::OldNotRemoved:
    app::showMessage(QStringLiteral("Your ID could not be changed: the database of your current ID could not "
                                    "be removed. Nothing was changed; log in with your current ID and "
                                    "password."));
    return;
  }
}

} // namespace login

namespace app {

// Creates the window with no parent when none exists; its constructor sets theWindow, so the
// result of new need not be kept. applyMode runs on every opening, so a reused window takes the
// current mode, and a registration empties the current boxes again.
void openChangePassword() {
  if (!login::theWindow)
    new login::ChangePasswordWindow;
  login::LoginWindow *loginWindow = login::LoginWindow::instance();
  login::theWindow->applyMode(loginWindow ? loginWindow->credentialMode() : login::CredentialMode::None);
  showChild(login::theWindow);
}

} // namespace app
