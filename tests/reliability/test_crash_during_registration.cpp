// A registration killed outright (a power cut, the task manager) at moments spread over
// its whole run: afterwards the ID either is registered in full, so its password logs
// in, or can be registered again. Never an ID that does neither.
#include "login/credential_change.h"
#include "login/login_check.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <limits>

using Outcome = login::CredentialChange::Outcome;

namespace {

constexpr int kKillPoints = 12;
const QString kId = QStringLiteral("bob");
const QString kPassword = QStringLiteral("abcd");

bool startChild(QProcess &child, const QString &folder, QElapsedTimer &timer) {
  child.setProgram(QStringLiteral(REGISTER_CHILD));
  child.setArguments({folder, kId, kPassword});
  child.start();
  if (!child.waitForStarted(10000))
    return false;
  while (!child.canReadLine())
    if (!child.waitForReadyRead(20000))
      return false;
  timer.start();
  return child.readLine().trimmed() == "working";
}

} // namespace

class TestCrashDuringRegistration : public QObject {
  Q_OBJECT
private slots:
  void killedAtAnyMomentLeavesAUsableId() {
    // How long an undisturbed registration takes here (the password's hash is most of it).
    qint64 workMs = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 2; ++run) {
      testing_support::TempAppFolder folder;
      QProcess child;
      QElapsedTimer timer;
      QVERIFY(startChild(child, folder.path(), timer));
      QVERIFY(child.waitForFinished(60000));
      workMs = std::min(workMs, timer.elapsed());
      QCOMPARE(child.exitCode(), 0);
    }

    int killedAtWork = 0, registered = 0;
    for (int point = 0; point < kKillPoints; ++point) {
      testing_support::TempAppFolder folder;
      QProcess child;
      QElapsedTimer timer;
      QVERIFY(startChild(child, folder.path(), timer));
      const qint64 killAtUs = workMs * 1000 * point / kKillPoints;
      while (timer.nsecsElapsed() / 1000 < killAtUs && child.state() == QProcess::Running)
        QThread::usleep(200);
      if (child.state() == QProcess::Running) {
        child.kill();
        ++killedAtWork;
      }
      QVERIFY(child.waitForFinished(20000));

      // The program started again: the ID logs in, or it registers afresh and then does.
      const login::LoginCheck check = login::checkLogin(kId, kPassword);
      store::session().reset();
      if (check.outcome == login::LoginCheck::Outcome::Admitted) {
        ++registered;
        continue;
      }
      QCOMPARE(int(check.outcome), int(login::LoginCheck::Outcome::NoDatabase));
      const login::CredentialChange again =
          login::changeCredentials(store::session(), {true, QString(), kId, QString(), kPassword, kPassword});
      QCOMPARE(int(again.outcome), int(Outcome::Done));
      store::session().reset();
      QCOMPARE(int(login::checkLogin(kId, kPassword).outcome), int(login::LoginCheck::Outcome::Admitted));
      store::session().reset();
    }
    qInfo("registration took %lld ms; %d of %d kills hit it; %d left the ID registered", workMs, killedAtWork,
          kKillPoints, registered);
    QVERIFY2(killedAtWork >= kKillPoints * 3 / 4, qPrintable(QString::number(killedAtWork)));
  }
};

QTEST_GUILESS_MAIN(TestCrashDuringRegistration)
#include "test_crash_during_registration.moc"
