#pragma once
// frmPassword: the first window the user meets. It picks the user database by the
// typed ID, tests the password, and on success starts the working state. Its two
// options lead to registration or to a change of ID or password.

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace login {

enum class CredentialMode { None, Change, Register };

// Empties a password box and wipes the text it held from memory: the box lets go of
// its text, which leaves one buffer holding it, and that buffer is zeroed.
void forgetTypedPassword(QLineEdit *box);

// True from a login's start of the check of its copy of the database until the check
// has reported (the report's messages answered).
bool backupCheckRunning();

class LoginWindow : public QWidget {
  Q_OBJECT
public:
  explicit LoginWindow(QWidget *parent = nullptr);
  // The login window while it exists (also while hidden after a registration).
  static LoginWindow *instance();

  // The mode the selected option asks of the credential window.
  CredentialMode credentialMode() const;
  // Both options unselected.
  void clearOptions();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void btnOK_Click();
  // Starts the working state: today's backup copied, its check started beside the
  // window.
  void admit(const QString &storedUserId);
  void optionChosen();

  QLineEdit *tbUserID;
  QLineEdit *tbPassword;
  QPushButton *btnOK;
  QRadioButton *optPassword;
  QRadioButton *optNewReg;
  QButtonGroup *options_;
};

} // namespace login
