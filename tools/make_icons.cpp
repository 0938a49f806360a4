// Writes the program's menu icon, the product logo, at the sizes desktops look for:
//   make_icons <icon theme folder> <icon name>
// makes <folder>/<N>x<N>/apps/<icon name>.png for each size.
#include "app/ui/logo.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons <icon theme folder> <icon name>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QDir theme(QString::fromLocal8Bit(argv[1]));
  const QString name = QString::fromLocal8Bit(argv[2]) + QStringLiteral(".png");
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(size));
    if (!QDir().mkpath(folder) || !app::productLogo(size).save(QDir(folder).filePath(name), "PNG")) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(QDir(folder).filePath(name)));
      return 1;
    }
  }
  return 0;
}
