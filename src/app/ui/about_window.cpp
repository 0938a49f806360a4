/*
 * Builds the About window with fixed pixel geometry: the program's title and version, the folder
 * where its files are kept, and an OK and a System Info button. System Info starts the first
 * program it finds and can start, from the test list if one was set and otherwise from the
 * platform list. The office status line sits at the bottom, and every time it shows a new state
 * the window's height is fitted to it again. openAbout keeps one window in a static pointer
 * between calls.
 */
#include "app/ui/about_window.h"

#include "app/ui/logo.h"
#include "app/ui/main_window.h"
#include "app/ui/message_box.h"
#include "app/ui/windows.h"
#include "app/version.h"
#include "office/feed.h"
#include "office/ui/office_status_label.h"
#include "store/user_database.h"

#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>

namespace app {

namespace {

// Empty unless a test set it; an empty list means the platform's list is used.
QStringList systemInfoPrograms;

QStringList platformSystemInfoPrograms() {
  // Tried in this order.
  return {QStringLiteral("hardinfo2"),           QStringLiteral("hardinfo"),
          QStringLiteral("kinfocenter"),         QStringLiteral("gnome-system-monitor"),
          QStringLiteral("mate-system-monitor"), QStringLiteral("xfce4-taskmanager")};
}

} // namespace

void setSystemInfoProgramsForTest(const QStringList &programs) { systemInfoPrograms = programs; }

AboutWindow::AboutWindow(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kApplicationTitle));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The width is fixed for good; the height is fixed again by fitOffice below, once the office
  // line has been measured.
  setFixedSize(382, 274);

  auto *logo = new QLabel(this);
  logo->setPixmap(productLogo(64));
  logo->setGeometry(16, 16, 64, 64);

  auto *title = new QLabel(QString::fromLatin1(kApplicationTitle), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont titleFont(QStringLiteral("Book Antiqua"));
  titleFont.setPointSizeF(15.75);
  titleFont.setBold(true);
  titleFont.setItalic(true);
  title->setFont(titleFont);
  title->setGeometry(100, 16, 260, 32);

  auto *versionLine = new QLabel(
      QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision), this);
  versionLine->setObjectName(QStringLiteral("lblVersion"));
  versionLine->setGeometry(100, 56, 260, 20);

  // Where this copy keeps the users' databases, backups and day folders: beside the
  // program for a portable copy, the user's data folder for an installed one.
  const QString folder = QDir::toNativeSeparators(store::session().appFolder());
  auto *folderLine = new QLabel(this);
  folderLine->setObjectName(QStringLiteral("lblFolder"));
  // The label's width is set before the path is elided to it: a long path keeps its start and end,
  // and the tooltip shows it whole.
  folderLine->setGeometry(16, 88, 350, 36);
  folderLine->setText(QStringLiteral("Files are kept in:\n") +
                      folderLine->fontMetrics().elidedText(folder, Qt::ElideMiddle, folderLine->width()));
  folderLine->setToolTip(folder);
  folderLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(16, 128, 350, 4);

  auto *ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(262, 146, 104, 28);
  ok->setDefault(true);
  // OK closes the window through the same call that the keys below use.
  connect(ok, &QPushButton::clicked, this, [this] { closeChild(this); });

  auto *info = new QPushButton(QStringLiteral("&System Info..."), this);
  info->setObjectName(QStringLiteral("cmdSysInfo"));
  info->setGeometry(262, 182, 104, 28);
  connect(info, &QPushButton::clicked, this, &AboutWindow::startSystemInfo);

  // The office database: not set up, connected, out of reach, and what waits for it.
  // Its reason from libpq can run to several lines, and the tickets waiting come after
  // it: the window is as tall as the whole line.
  auto *office = new office::OfficeStatusLabel(office::Feed::instance(), this);
  // The line sits at 218, is at least 48 high, and the window ends 8 below it: a 48-high line
  // gives 274, the size set above, and a line needing 80 gives 306.
  auto fitOffice = [this, office] {
    const int height = std::max(48, office->heightForWidth(350));
    office->setGeometry(16, 218, 350, height);
    setFixedSize(382, 218 + height + 8);
  };
  // The window is refitted whenever the label shows a new state, since the length of the libpq
  // reason changes the label's height.
  connect(office, &office::OfficeStatusLabel::shown, this, fitOffice);
  fitOffice();
}

void AboutWindow::keyPressEvent(QKeyEvent *event) {
  // OK is both the default and the cancel button.
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Escape:
    closeChild(this);
    return;
  default:
    QWidget::keyPressEvent(event);
  }
}

void AboutWindow::startSystemInfo() {
  const QStringList candidates =
      systemInfoPrograms.isEmpty() ? platformSystemInfoPrograms() : systemInfoPrograms;
  // findExecutable searches PATH. A program that is found but fails to start moves on to the next
  // name, and the message appears only when none starts.
  for (const QString &name : candidates) {
    const QString program = QStandardPaths::findExecutable(name);
    if (!program.isEmpty() && QProcess::startDetached(program, {}))
      return;
  }
  showMessage(QStringLiteral("System Information Is Unavailable At This Time"));
}

void openAbout() {
  // Static, so it lasts between calls; the QPointer becomes null when the window is deleted.
  static QPointer<AboutWindow> window;
  showOnly(window);
}

} // namespace app
