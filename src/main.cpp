/*
 * Calls app::forbidCoreDumps before the QApplication exists, then returns app::run's result.
 */
#include "app/ui/startup.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  app::forbidCoreDumps();
  QApplication application(argc, argv);
  return app::run(application);
}
