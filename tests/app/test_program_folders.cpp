// Which folder the program works in: its own for a portable copy, the user's data
// folder for an installed program, made on first start for its owner alone; and the
// refusal to start without a folder that can be written.
#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "store/program_folders.h"
#include "store/user_database.h"
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testing_support::MessageRecorder;

namespace {

// When the file cannot be opened, QVERIFY records the failure but returns only from touch, so the
// calling test goes on.
void touch(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

// A scratch folder with a program folder and an installed shared folder beside it,
// and XDG_DATA_HOME pointing into it for the time of a test.
struct Machine {
  QTemporaryDir dir;
  // Read before the constructor body changes XDG_DATA_HOME, so the destructor can restore it.
  QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  Machine() {
    // Only the shared folder holds the template here, so the program counts as installed unless a
    // test puts a copy beside it.
    QDir(dir.path()).mkpath(QStringLiteral("usr/bin"));
    QDir(dir.path()).mkpath(QStringLiteral("usr/share/varnel"));
    touch(path("usr/share/varnel/VarnelBase"));
    // AppDataLocation now resolves under home/.local/share in the scratch folder, so no test
    // touches the real user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("home/.local/share")));
  }
  ~Machine() {
    qputenv("XDG_DATA_HOME", oldDataHome);
    store::session().reset();
    store::session().setAppFolder(QString());
  }
  QString path(const char *relative) const { return QDir(dir.path()).filePath(QLatin1String(relative)); }
  QString program() const { return path("usr/bin"); }
  // Resolved from the environment at each call, so in the failing test it names a path below a
  // plain file.
  QString dataFolder() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
};

} // namespace

class TestProgramFolders : public QObject {
  Q_OBJECT
private slots:
  void theTemplateBesideAWritableProgramMakesAPortableCopy() {
    Machine machine;
    // The template beside the program is the one difference from the installed case.
    touch(machine.path("usr/bin/VarnelBase"));
    // Both folders become the program folder, and the data folder passed last goes unused.
    const store::ProgramFolders folders = store::chooseFolders(
        machine.program(), machine.path("usr/bin/../share/varnel"), machine.path("data"));
    QVERIFY(folders.portable);
    QCOMPARE(folders.appFolder, machine.program());
    QCOMPARE(folders.sharedFolder, machine.program());

    MessageRecorder messages;
    // A portable start must neither create the user's data folder nor show a message.
    QVERIFY(app::settleFolders(machine.program()));
    QCOMPARE(store::session().appFolder(), machine.program());
    QCOMPARE(store::session().templatePath(), machine.path("usr/bin/VarnelBase"));
    QVERIFY(!QFileInfo::exists(machine.dataFolder()));
    QCOMPARE(messages.texts(), QStringList());
  }

  void anInstalledProgramWorksInTheUsersDataFolder() {
    Machine machine;
    // The shared folder is passed with .. in it and comes back cleaned, as the sharedFolder check
    // shows.
    const store::ProgramFolders folders = store::chooseFolders(
        machine.program(), machine.path("usr/bin/../share/varnel"), machine.path("data"));
    QVERIFY(!folders.portable);
    QCOMPARE(folders.appFolder, machine.path("data"));
    QCOMPARE(folders.sharedFolder, machine.path("usr/share/varnel"));

    MessageRecorder messages;
    QVERIFY(app::settleFolders(machine.program()));
    QCOMPARE(store::session().appFolder(), machine.dataFolder());
    QVERIFY(machine.dataFolder().startsWith(machine.path("home/.local/share/")));
    QCOMPARE(store::session().sharedFolder(), machine.path("usr/share/varnel"));
    QCOMPARE(store::session().templatePath(), machine.path("usr/share/varnel/VarnelBase"));
    QCOMPARE(store::session().pathOf(QStringLiteral("Trade-bob.mdb")),
             QDir(machine.dataFolder()).filePath(QStringLiteral("Trade-bob.mdb")));
    // Made on first start, for its owner alone.
    QCOMPARE(QFileInfo(machine.dataFolder()).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                                         QFile::ExeOwner | QFile::ReadUser |
                                                                         QFile::WriteUser | QFile::ExeUser);
    QCOMPARE(messages.texts(), QStringList());

    // About names the folder, whole in its tip however long it is.
    {
      // The About form and its label are found by object name among the window's children; the
      // block closes the window before the second start.
      app::MainWindow main;
      main.show();
      main.menuAction(QStringLiteral("About"))->trigger();
      auto *about = main.findChild<QWidget *>(QStringLiteral("frmAbout"));
      QVERIFY(about);
      auto *kept = about->findChild<QLabel *>(QStringLiteral("lblFolder"));
      // Only the tooltip must hold the whole path; the label text may be cut, so just its opening
      // is checked.
      QCOMPARE(kept->toolTip(), machine.dataFolder());
      QVERIFY(kept->text().startsWith(QStringLiteral("Files are kept in:\n")));
    }

    // A second start finds it as it was left.
    touch(QDir(machine.dataFolder()).filePath(QStringLiteral("Trade-bob.mdb")));
    // Settling over an existing folder that holds a database must succeed and keep the file.
    QVERIFY(app::settleFolders(machine.program()));
    QVERIFY(QFileInfo::exists(QDir(machine.dataFolder()).filePath(QStringLiteral("Trade-bob.mdb"))));
  }

  void aDataFolderThatCannotBeMadeStopsTheStart() {
    Machine machine;
    // A plain file where the data folder's parent should be stops the folder from being made.
    touch(machine.path("in-the-way"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(machine.path("in-the-way")));
    // Set beforehand, this folder shows that a refused start leaves the session unchanged.
    store::session().setAppFolder(QStringLiteral("/before"));
    MessageRecorder messages;
    QVERIFY(!app::settleFolders(machine.program()));
    QCOMPARE(
        messages.texts(),
        QStringList{QStringLiteral("The folder for your databases, \"%1\", cannot be created or written, so "
                                   "Varnel cannot start. Please make sure you can write to it, then start "
                                   "Varnel again.")
                        .arg(machine.dataFolder())});
    QCOMPARE(store::session().appFolder(), QStringLiteral("/before"));
    QVERIFY(!store::prepareDataFolder(QString()));
  }
};

QTEST_MAIN(TestProgramFolders)
#include "test_program_folders.moc"
