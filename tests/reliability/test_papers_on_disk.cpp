// What a day at the doors leaves on disk. Every file and folder the program makes is
// its owner's only, whatever the umask; and every new name it makes in a folder (a day
// folder, the export file, a backup, a signature, a receipt copy), like every rollback
// journal it deletes, is followed by a sync of that folder, so a power cut soon after
// does not take it back.
//
// The C library calls that make, rename, delete and sync files are replaced in this
// program by the versions below: each notes what it did inside the test's application
// folder, then does it.
#include "printing/ui/printer.h"
#include "signature/ui/signature_pad.h"
#include "store/clock.h"
#include "store/date_text.h"
#include "store/user_database.h"
#include "tickets/ticket_form_state.h"
#include "tickets/ui/door_list_window.h"
#include "tickets/ui/ticket_form.h"

#include "login/shell_fixture.h"
#include "tickets/user_actions.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Event {
  enum Kind { Made, MadeFolder, RenamedTo, Removed, FolderSynced } kind;
  std::string path;
};

std::mutex eventsLock;
std::vector<Event> events;
std::string watched; // the application folder; empty while nothing is recorded

void note(Event::Kind kind, const char *path) {
  std::lock_guard<std::mutex> hold(eventsLock);
  if (!watched.empty() && path && std::string(path).rfind(watched, 0) == 0)
    events.push_back({kind, path});
}

template <typename F> F real(const char *name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

int openNoting(const char *realName, const char *path, int flags, va_list args) {
  using Open = int (*)(const char *, int, ...);
  static const Open openReal = real<Open>("open");
  static const Open open64Real = real<Open>("open64");
  const mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
  const bool isNew = (flags & O_CREAT) && ::access(path, F_OK) != 0;
  const int fd = (realName[4] == '6' ? open64Real : openReal)(path, flags, mode);
  if (fd >= 0 && isNew)
    note(Event::Made, path);
  return fd;
}

void noteFolderSync(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
    return;
  char path[4096];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  if (n <= 0)
    return;
  path[n] = '\0';
  note(Event::FolderSynced, path);
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openNoting("open", path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openNoting("open64", path, flags, args);
  va_end(args);
  return fd;
}

int mkdir(const char *path, mode_t mode) noexcept {
  static const auto mkdirReal = real<int (*)(const char *, mode_t)>("mkdir");
  const int rc = mkdirReal(path, mode);
  if (rc == 0)
    note(Event::MadeFolder, path);
  return rc;
}

int rename(const char *from, const char *to) noexcept {
  static const auto renameReal = real<int (*)(const char *, const char *)>("rename");
  const int rc = renameReal(from, to);
  if (rc == 0)
    note(Event::RenamedTo, to);
  return rc;
}

int unlink(const char *path) noexcept {
  static const auto unlinkReal = real<int (*)(const char *)>("unlink");
  const int rc = unlinkReal(path);
  if (rc == 0)
    note(Event::Removed, path);
  return rc;
}

int fsync(int fd) {
  static const auto fsyncReal = real<int (*)(int)>("fsync");
  const int rc = fsyncReal(fd);
  if (rc == 0)
    noteFolderSync(fd);
  return rc;
}

int fdatasync(int fd) {
  static const auto fdatasyncReal = real<int (*)(int)>("fdatasync");
  const int rc = fdatasyncReal(fd);
  if (rc == 0)
    noteFolderSync(fd);
  return rc;
}

} // extern "C"

namespace {

void startRecording(const QString &folder) {
  std::lock_guard<std::mutex> hold(eventsLock);
  events.clear();
  watched = QDir(folder).canonicalPath().toStdString();
}

std::vector<Event> recorded() {
  std::lock_guard<std::mutex> hold(eventsLock);
  return events;
}

QString parentOf(const std::string &path) { return QFileInfo(QString::fromStdString(path)).path(); }

// The names made that are still there (a lock file holds nothing and is left out) and
// the rollback journals deleted, each with no sync of its folder after it.
QStringList namesWithoutFolderSync(const std::vector<Event> &all) {
  QStringList missing;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Event &e = all[i];
    const QString path = QString::fromStdString(e.path);
    const bool lasting =
        (e.kind == Event::Made || e.kind == Event::MadeFolder || e.kind == Event::RenamedTo) &&
        QFileInfo::exists(path) && !path.endsWith(QLatin1String(".lock"));
    const bool journalGone = e.kind == Event::Removed && path.endsWith(QLatin1String("-journal"));
    if (!lasting && !journalGone)
      continue;
    bool synced = false;
    for (std::size_t j = i + 1; j < all.size() && !synced; ++j)
      synced = all[j].kind == Event::FolderSynced && QString::fromStdString(all[j].path) == parentOf(e.path);
    if (!synced)
      missing << path;
  }
  return missing;
}

bool happened(const std::vector<Event> &all, Event::Kind kind, const QString &nameEnd) {
  for (const Event &e : all)
    if (e.kind == kind && QString::fromStdString(e.path).endsWith(nameEnd))
      return true;
  return false;
}

} // namespace

class TestPapersOnDisk : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { ::umask(022); }
  void init() { tickets::setCurrentTradeDate(QDate()); }
  void cleanup() {
    printing::printToFileForTest(QString());
    startRecording(QString());
  }

  // A login, a job saved, signed, printed and closed: each step's new names are synced
  // into their folders, and everything written is the owner's only.
  void aDayOfWorkIsPrivateAndDurable() {
    QTemporaryDir printed;
    printing::printToFileForTest(printed.filePath(QStringLiteral("receipt.pdf")));
    Shell shell;
    const QString root = QDir(shell.folder.path()).canonicalPath();
    shell.folder.makeUser(QStringLiteral("u1"), QStringLiteral("pass"), QStringLiteral("40500000"));
    startRecording(root);

    // The login's dated backup is renamed into place once the check beside the window
    // finds its copy whole.
    shell.logIn(QStringLiteral("u1"), QStringLiteral("pass"));
    QVERIFY(shell.workingMenuEnabled());
    shell.awaitBackupCheck();
    {
      auto pragma = store::session().db().prepare("PRAGMA synchronous;");
      QVERIFY(pragma.step());
      QCOMPARE(pragma.integer(0), 3); // EXTRA
    }

    // Keys go to the active window.
    shell.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shell.main));

    // A job at door 250, saved: the commit deletes the rollback journal.
    QWidget *list = tickets::doorListWindow(tickets::DoorListKind::NewDoors);
    QVERIFY(list);
    user::typeInto(list, "tbDoorNo", QStringLiteral("250"));
    user::key(list, Qt::Key_Return);
    tickets::TicketForm *form = tickets::TicketForm::instance(tickets::FormMode::NewDoor);
    QVERIFY(form);
    user::click(form, "optCash");
    user::typeInto(form, "tbTruck", QStringLiteral("T1"));
    QVERIFY(user::pressByKeyboard(form, "btnSave2"));
    QCOMPARE(shell.messages.last(), QStringLiteral("Your job is updated!"));

    // The driver signs: the day folder and the signature file are made.
    user::click(form, "Picture2");
    signature::SignaturePad *pad = signature::SignaturePad::instance();
    QVERIFY(pad);
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(40, 40));
    user::click(pad, "btnSave");
    QTRY_VERIFY(!signature::SignaturePad::instance());

    // Print: the receipt's copy, the close and the day's export file.
    QVERIFY(user::pressByKeyboard(form, "btnPrint"));
    QVERIFY(shell.messages.texts().contains(QStringLiteral("Your job is closed!")));

    const QString day = root + QLatin1Char('/') + store::folderDateText(store::today());
    const std::vector<Event> all = recorded();
    QVERIFY(happened(all, Event::RenamedTo, QStringLiteral(")"))); // Trade-u1.mdb(yyyyMMdd)
    QVERIFY(happened(all, Event::Removed, QStringLiteral("Trade-u1.mdb-journal")));
    QVERIFY(happened(all, Event::MadeFolder, day));
    QVERIFY(happened(all, Event::RenamedTo, QStringLiteral("/sign40500001.BMP")));
    QVERIFY(happened(all, Event::RenamedTo, QStringLiteral("/40500001.pdf")));
    QVERIFY(happened(all, Event::Made, QStringLiteral("/u1-myFile.csv")));
    QCOMPARE(namesWithoutFolderSync(all), QStringList());

    // Owner only: every file 0600, every folder 0700, but for the program's own files
    // the test put there.
    QStringList notPrivate;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo entry(it.next());
      if (entry.fileName() == QLatin1String("VarnelBase") ||
          entry.fileName() == QLatin1String("signature.jpg"))
        continue;
      struct stat info {};
      QVERIFY(::lstat(QFile::encodeName(entry.filePath()).constData(), &info) == 0);
      const mode_t expected = S_ISDIR(info.st_mode) ? 0700 : 0600;
      if ((info.st_mode & 07777) != expected)
        notPrivate << QStringLiteral("%1 %2").arg(entry.filePath()).arg(info.st_mode & 07777, 0, 8);
    }
    QCOMPARE(notPrivate, QStringList());
  }
};

QTEST_MAIN(TestPapersOnDisk)
#include "test_papers_on_disk.moc"
