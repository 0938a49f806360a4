// The running program is not dumpable: no core file and no debugger of another user
// sees the tickets, signatures and passwords it holds.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;
} // namespace

class TestCoreDumps : public QObject {
  Q_OBJECT
private slots:
  // The program itself, started as a user starts it: once running, the files of its
  // /proc entry belong to root, which is how Linux shows a process that is not
  // dumpable. As root the program runs as an unprivileged user, whose own processes
  // would show as theirs.
  void programIsNotDumpable() {
    QTemporaryDir scratch;
    const QString program = scratch.filePath(QStringLiteral("varnel"));
    QVERIFY(QFile::copy(QStringLiteral(VARNEL_APP_DIR "/varnel"), program));
    const bool asRoot = ::geteuid() == 0;
    const uid_t runAs = asRoot ? kNobody : ::geteuid();
    if (asRoot) {
      for (const QString &path : {scratch.path(), program})
        QVERIFY(::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);

    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), scratch.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    running.setProcessEnvironment(env);
    if (asRoot)
      running.setChildProcessModifier([] {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
          ::_exit(77);
      });
    running.start(program, {});
    QVERIFY(running.waitForStarted(30000)); // the program has replaced the child
    const QByteArray entry = "/proc/" + QByteArray::number(running.processId()) + "/status";
    bool notDumpable = false;
    for (int tries = 0; tries < 400 && !notDumpable && running.state() == QProcess::Running; ++tries) {
      struct stat info {};
      notDumpable = ::stat(entry.constData(), &info) == 0 && info.st_uid != runAs;
      if (!notDumpable)
        QTest::qWait(50);
    }
    const bool stillRunning = running.state() == QProcess::Running;
    running.kill();
    running.waitForFinished(30000);
    if (running.exitCode() == 77)
      QSKIP("no unprivileged user to run the program as");
    QVERIFY2(stillRunning, running.readAllStandardError().constData());
    QVERIFY(notDumpable);
  }
};

QTEST_GUILESS_MAIN(TestCoreDumps)
#include "test_core_dumps.moc"
