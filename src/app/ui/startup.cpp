#include "app/ui/startup.h"

#include "app/ui/logo.h"
#include "app/ui/main_window.h"
#include "app/ui/message_box.h"
#include "app/version.h"
#include "office/feed.h"
#include "office/service.h"
#include "store/office_outbox.h"
#include "store/program_folders.h"
#include "store/user_database.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include <malloc.h>
#include <sys/prctl.h>

namespace app {

void forbidCoreDumps() { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

void tuneMemory() {
  // Freed small blocks go back at once instead of piling up in the fast bins: a search
  // that drops a year's list of tickets otherwise pays for merging them all later.
  mallopt(M_MXFAST, 0);
}

bool settleFolders(const QString &programFolder) {
  // An installed program's template and placeholder sit in its shared data folder,
  // found from the program's own place, so an unpacked copy finds its own.
  const QString installedShared = QDir(programFolder).filePath(QStringLiteral(VARNEL_SHARED_FROM_PROGRAM));
  const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const store::ProgramFolders folders = store::chooseFolders(programFolder, installedShared, userData);
  if (!folders.portable && !store::prepareDataFolder(folders.appFolder)) {
    showMessage(QStringLiteral("The folder for your databases, \"%1\", cannot be created or written, so "
                               "Varnel cannot start. Please make sure you can write to it, then start "
                               "Varnel again.")
                    .arg(QDir::toNativeSeparators(folders.appFolder)),
                Buttons::Ok, QString(), Icon::Critical);
    return false;
  }
  store::session().setFolders(folders.appFolder, folders.sharedFolder);
  return true;
}

void startOfficeFeed() {
  // No office set up: the feed stays off and the writes record nothing for it.
  if (!office::officeConfigured())
    return;
  store::setOfficeOutboxOn(true);
  store::setTicketQueuedHook([] { office::Feed::instance().wake(); });
  office::Feed::instance().start();
}

int run(QApplication &application) {
  tuneMemory();
  QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  QApplication::setApplicationVersion(
      QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
  // The logo in title bars and task switchers; the desktop entry ties the running
  // program to its menu entry.
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(productLogo(size));
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral(VARNEL_APP_ID));
  if (!settleFolders(QCoreApplication::applicationDirPath()))
    return 1;
  // Half-made copies of a registration or change of ID that was cut off last time.
  store::RemoveCopyLeftovers(store::session().appFolder());
  startOfficeFeed();
  MainWindow window;
  window.show();
  window.start();
  const int result = application.exec();
  // Ends at once: what was not delivered stays in the outbox for the next start.
  office::Feed::instance().stop();
  return result;
}

} // namespace app
