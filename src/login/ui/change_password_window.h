#pragma once
// frmChangePSW: registration of a new user ID (a copy of the template database) and
// change of a user's ID or password. The login window's options decide the mode.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace login {

enum class CredentialMode;
struct CredentialChange;

class ChangePasswordWindow : public QWidget {
  Q_OBJECT
public:
  explicit ChangePasswordWindow(QWidget *parent = nullptr);
  static ChangePasswordWindow *instance();

  // Registration disables the two current boxes (and empties them, so nothing typed
  // earlier can name a database to delete); a change enables them.
  void applyMode(CredentialMode mode);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void btnOK_Click();
  // The message of a refused or failed change, and the boxes it empties.
  void tellRefusal(const CredentialChange &change);

  QLineEdit *tbCurrentUserID;
  QLineEdit *tbNewUserID;
  QLineEdit *tbCurrentPSW;
  QLineEdit *tbNewPSW;
  QLineEdit *tbConfirmPSW;
  QPushButton *btnOK;
};

} // namespace login
