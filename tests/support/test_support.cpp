/*
 * Implements the shared test helpers: PDF text through the pdftotext tool, a recorder answering
 * message boxes, and a temporary application folder. The folder builds user databases from the
 * template and points the session at them. TempAppFolder resets the session when built and when
 * destroyed, so it must exist before a sign-in and be dropped before the next test makes its own.
 */
#include "support/test_support.h"

#include "store/clock.h"
#include "store/credentials.h"
#include "store/user_database.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace testing_support {

QString pdfText(const QString &pdf) {
  QProcess run;
  // The final "-" sends the text to standard output. Output is read only after waiting up to 30
  // seconds, so a run that fails gives only what it wrote by then.
  run.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
  run.waitForFinished(30000);
  return QString::fromUtf8(run.readAllStandardOutput());
}

MessageRecorder::MessageRecorder() {
  // The handler captures this, so the destructor must remove it. Ok-only boxes are answered Ok
  // without touching the queue; every other box takes the oldest queued answer.
  app::setMessageHandler([this](const app::Message &m) {
    messages_.append(m);
    if (m.buttons == app::Buttons::Ok)
      return app::Answer::Ok;
    if (answers_.isEmpty()) {
      // qFail marks the test failed, but the handler still returns, so the code under test carries
      // on with No.
      QTest::qFail(qPrintable(QStringLiteral("unanswered Yes/No box: ") + m.text), __FILE__, __LINE__);
      return app::Answer::No;
    }
    return answers_.takeFirst();
  });
}

MessageRecorder::~MessageRecorder() { app::setMessageHandler({}); }

QStringList MessageRecorder::texts() const {
  QStringList out;
  for (const auto &m : messages_)
    out << m.text;
  return out;
}

TempAppFolder::TempAppFolder() {
  QFile::copy(QStringLiteral(VARNEL_APP_DIR "/VarnelBase"), dir_.filePath(QStringLiteral("VarnelBase")));
  QFile::copy(QStringLiteral(VARNEL_APP_DIR "/signature.jpg"),
              dir_.filePath(QStringLiteral("signature.jpg")));
  // The reset comes before the new folder is set, so nothing from a previous test's database
  // carries over.
  store::session().reset();
  store::session().setAppFolder(dir_.path());
}

TempAppFolder::~TempAppFolder() {
  // The destructor body runs before dir_ is destroyed, so the session lets go of the database
  // before the folder is deleted.
  store::session().reset();
  store::setClockForTest({});
}

QString TempAppFolder::makeUser(const QString &userId, const QString &password, const QString &facilityCode,
                                const QString &facility) {
  const QString path = dir_.filePath(store::databaseFileNameFor(userId));
  // QFile::copy does not overwrite an existing file, so an earlier database for the same user is
  // removed first.
  QFile::remove(path);
  QFile::copy(dir_.filePath(QStringLiteral("VarnelBase")), path);
  QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  store::Database db(path);
  db.prepare("INSERT INTO Setting (UserID, Password) VALUES (?, ?);")
      .bind(1, userId)
      .bind(2, store::hashPassword(password))
      .run();
  if (!facilityCode.isEmpty()) {
    db.prepare("INSERT INTO Employee_Info (FCode, EmpType) VALUES (?, 'Full Time');")
        .bind(1, facilityCode)
        .run();
    // The seed Trade row stores the facility code in its Ticket column.
    db.prepare("INSERT INTO Trade (Facility, Ticket) VALUES (?, ?);")
        .bind(1, facility)
        .bind(2, facilityCode)
        .run();
  }
  return path;
}

QString TempAppFolder::signIn(const QString &userId, const QString &password, const QString &facilityCode) {
  const QString path = makeUser(userId, password, facilityCode);
  // Sets the two values a login would, the file name and the user id; makeUser alone sets neither.
  store::session().setDatabaseFileName(store::databaseFileNameFor(userId));
  store::session().setUserId(userId);
  return path;
}

} // namespace testing_support
